#include "core/src/Hashing.h"
#include "core/src/Reduce.h"
#include "core/src/Transformations.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

using Id = Formula::Id;
using Op = Formula::Op;

/// A node with a sign: twice its number, and one more when it is negated.
using Literal = std::uint32_t;
/// Signed leaves, in ascending order, that all hold.
using Term = std::vector<Literal>;
using Terms = std::vector<Term>;

constexpr Literal Signed(Id node, bool isNegated)
{
    return 2 * node + (isNegated ? 1 : 0);
}

constexpr Id NodeOf(Literal literal)
{
    return literal / 2;
}

constexpr bool IsNegated(Literal literal)
{
    return literal % 2 != 0;
}

/// Works out the terms of each node, in the signs in which the root needs it.
class Developer {
public:
    explicit Developer(const Formula& formula)
        : m_formula(formula), m_terms(2 * std::size_t{formula.Size()}),
          m_literalsLeft(kBaseLiterals + kLiteralsPerWeight * static_cast<std::int64_t>(formula.Weight()))
    {}

    /// Nothing when the terms would be too many.
    std::optional<Terms> Run()
    {
        const std::vector<bool> needed = Needed();
        for (Literal literal = 0; literal < needed.size() && m_literalsLeft >= 0; ++literal) {
            if (needed[literal]) {
                m_terms[literal] = TermsOf(literal);
            }
        }
        return m_literalsLeft >= 0 ? std::optional(std::move(m_terms[Signed(m_formula.Root(), false)])) : std::nullopt;
    }

private:
    static constexpr std::int64_t kBaseLiterals = 1 << 19;
    static constexpr std::int64_t kLiteralsPerWeight = 32;

    Literal AsOperandOf(Literal user, Id operand) const
    {
        return Signed(operand, IsNegated(user) != (m_formula.OpOf(NodeOf(user)) == Op::Not));
    }

    std::vector<bool> Needed() const
    {
        std::vector<bool> needed(m_terms.size());
        needed[Signed(m_formula.Root(), false)] = true;
        for (auto literal = static_cast<Literal>(needed.size()); literal-- > 0;) {
            if (needed[literal] && m_formula.OpOf(NodeOf(literal)) != Op::Leaf) {
                for (const Id operand : m_formula.OperandsOf(NodeOf(literal))) {
                    needed[AsOperandOf(literal, operand)] = true;
                }
            }
        }
        return needed;
    }

    Terms TermsOf(Literal literal)
    {
        const Id node = NodeOf(literal);
        const Op op = m_formula.OpOf(node);
        if (op == Op::Leaf) {
            m_firstLeaves.Insert(m_formula.CriterionOf(node), node);
            return {Term{Signed(m_firstLeaves[m_formula.CriterionOf(node)], IsNegated(literal))}};
        }
        if (op == Op::True || op == Op::False) {
            return Terms((op == Op::True) != IsNegated(literal) ? 1 : 0);
        }
        std::vector<Terms> parts;
        for (const Id operand : m_formula.OperandsOf(node)) {
            const Terms& part = m_terms[AsOperandOf(literal, operand)];
            if (!std::all_of(part.begin(), part.end(), [this](const Term& term) { return Spend(term); })) {
                return {};
            }
            parts.push_back(part);
        }
        if (op != (IsNegated(literal) ? Op::And : Op::Or)) {
            return ReduceInPairs(std::move(parts), [this](const Terms& a, const Terms& b) { return Product(a, b); });
        }
        Terms sum;
        for (Terms& part : parts) {
            std::move(part.begin(), part.end(), std::back_inserter(sum));
        }
        return Distinct(std::move(sum));
    }

    Terms Product(const Terms& left, const Terms& right)
    {
        const auto contradict = [](Literal a, Literal b) { return NodeOf(a) == NodeOf(b); };
        Terms product;
        for (const Term& a : left) {
            for (const Term& b : right) {
                Term term;
                std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(term));
                if (!Spend(term)) {
                    return {};
                }
                if (std::adjacent_find(term.begin(), term.end(), contradict) == term.end()) {
                    product.push_back(std::move(term));
                }
            }
        }
        return Distinct(std::move(product));
    }

    static Terms Distinct(Terms terms)
    {
        if (std::any_of(terms.begin(), terms.end(), [](const Term& term) { return term.empty(); })) {
            return {Term()};
        }
        if (terms.size() > 1) {
            HashSet<Term, SequenceHash> seen;
            std::erase_if(terms, [&](const Term& term) { return !seen.Insert(term); });
        }
        return terms;
    }

    bool Spend(const Term& term)
    {
        m_literalsLeft -= static_cast<std::int64_t>(term.size()) + 1;
        return m_literalsLeft >= 0;
    }

    const Formula& m_formula;
    std::vector<Terms> m_terms;
    HashMap<Criterion, Id> m_firstLeaves;
    std::int64_t m_literalsLeft;
};

} // namespace

HRESULT Develop(Formula& formula)
{
    std::optional<Terms> terms = Developer(formula).Run();
    if (!terms) {
        return E_FAIL;
    }
    std::vector<Id> conjunctions;
    std::vector<Id> factors;
    for (const Term& term : *terms) {
        factors.clear();
        for (const Literal literal : term) {
            factors.push_back(IsNegated(literal) ? formula.AddNot(NodeOf(literal)) : NodeOf(literal));
        }
        conjunctions.push_back(formula.Add(Op::And, factors));
    }
    formula.SetRoot(formula.Add(Op::Or, conjunctions));
    return S_OK;
}

} // namespace platform
