#include "fuzz/Checks.h"
#include "fuzz/Fuzz.h"
#include "fuzz/Meaning.h"

#include "core/Comparison.h"
#include "core/Expression.h"
#include "core/host/Authoring.h"

#include <array>
#include <optional>

namespace fuzz {
namespace {

using platform::Criterion;
using platform::Formula;
using Kind = Criterion::Kind;
using Op = Formula::Op;
using View = PLMCfgExpressionView;

/// More terms only add time: two forms of this many reach the covers' weight already.
constexpr std::size_t kMostTerms = 48;
constexpr std::uint8_t kNegated = 0x80;
constexpr std::uint8_t kTwoLiterals = 0x40;

PLMCfgInGuid Key(std::uint8_t kind, std::int64_t number)
{
    PLMCfgInGuid::Bytes bytes{};
    bytes[0] = kind;
    for (std::size_t byte = 1; byte < 9; ++byte) {
        bytes[byte] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(number) >> (8 * (byte - 1)));
    }
    return bytes;
}

Criterion::Bound Bound(std::vector<std::int64_t> levels, bool isNamed)
{
    Criterion::Bound bound;
    if (isNamed) {
        bound.key = Key(9, levels.back() * 16 + static_cast<std::int64_t>(levels.size()));
    }
    bound.index = PLMCfgInTreeEvalIndex(std::move(levels));
    return bound;
}

/// A criterion of a few lines: the units of three models, the last of which has room for more stretches than the covers
/// take; options of a single-selection and of a multiple-selection feature; a tree of product states; dates.
Criterion CriterionOf(std::uint8_t what, std::uint8_t where, std::int64_t spread)
{
    Criterion criterion;
    const auto kind = static_cast<std::uint8_t>((what >> 3) & 7);
    switch (kind) {
    case 0:
    case 1:
    case 2: {
        criterion.kind = Kind::Unit;
        criterion.model.key = Key(1, kind);
        const std::int64_t room = kind == 2 ? 4 * spread : spread;
        const std::int64_t from = where % room;
        const std::int64_t width = what & 7;
        if (width != 7 || kind == 2) {
            criterion.from = Bound({from}, false);
        }
        if (width != 6) {
            criterion.to = Bound({from + width}, false);
        }
        if (criterion.from.index.IsEmpty() && criterion.to.index.IsEmpty()) {
            criterion.to = Bound({from}, false);
        }
        break;
    }
    case 3:
        criterion.kind = Kind::SingleOption;
        criterion.group.key = Key(2, what & 1);
        criterion.subject.key = Key(3, where % 6);
        break;
    case 4:
        criterion.kind = Kind::MultipleOption;
        criterion.group.key = Key(4, 0);
        criterion.subject.key = Key(5, where % 4);
        break;
    case 5: {
        criterion.kind = Kind::ProductState;
        criterion.isTree = true;
        criterion.model.key = Key(6, 0);
        const std::int64_t trunk = 1 + where % 4;
        std::vector<std::int64_t> from = {trunk};
        if ((what & 1) != 0) {
            from.push_back(1 + (where >> 2) % 3);
        }
        criterion.from = Bound(from, true);
        if ((what & 2) != 0) {
            criterion.to = Bound({trunk + (what >> 2 & 1)}, true);
        }
        break;
    }
    default:
        criterion.kind = Kind::Date;
        criterion.from = Bound({86'400 * (where % spread)}, false);
        criterion.to = Bound({86'400 * (where % spread + (what & 7))}, false);
    }
    return criterion;
}

/// A form of many terms, each an And of literals and of Ors of two: not yet a normal form.
Formula FormOf(Reader& reader, std::int64_t spread)
{
    Formula formula;
    std::vector<Formula::Id> terms;
    const auto literal = [&] {
        const std::uint8_t what = reader.Byte();
        const Formula::Id leaf = formula.AddLeaf(CriterionOf(what, reader.Byte(), spread));
        return (what & kNegated) != 0 ? formula.AddNot(leaf) : leaf;
    };
    for (std::size_t term = 0, count = 1 + reader.Number() % kMostTerms; term < count && !reader.AtEnd(); ++term) {
        std::vector<Formula::Id> factors;
        for (std::size_t factor = 0, size = 1 + reader.Byte() % 4; factor < size; ++factor) {
            if ((reader.Byte() & kTwoLiterals) != 0) {
                const std::array pair = {literal(), literal()};
                factors.push_back(formula.Add(Op::Or, pair));
            } else {
                factors.push_back(literal());
            }
        }
        terms.push_back(formula.Add(Op::And, factors));
    }
    formula.SetRoot(terms.empty() ? formula.AddConstant(true) : formula.Add(Op::Or, terms));
    return formula;
}

Formula Not(const Formula& formula)
{
    Formula negated;
    negated.SetRoot(negated.AddNot(negated.Import(formula)));
    return negated;
}

Formula Junction(Op op, const Formula& left, const Formula& right)
{
    Formula junction;
    const std::array operands = {junction.Import(left), junction.Import(right)};
    junction.SetRoot(junction.Add(op, operands));
    return junction;
}

/// The normal form, with its meaning checked, and simplify's where asked; nothing where develop refuses it.
std::optional<Formula> Developed(const Formula& formula, bool isSimplified)
{
    PLMCfgEeEffectivityExpression expression(formula);
    const HRESULT status = expression.develop();
    Expect(status == S_OK || status == E_FAIL, "develop succeeds or refuses");
    if (FAILED(status)) {
        return std::nullopt;
    }
    const Formula developed = expression.getGlobalCriteria();
    ExpectSameMeaning(formula, developed, "develop keeps what an expression means");
    if (isSimplified) {
        CheckRewriting(expression);
    }
    return developed;
}

std::optional<bool> Answer(decltype(&ZAVCfgExpressionComparisonServices::IsEqual) compare, const ZAVBinary& reference,
                           const ZAVBinary& other)
{
    ZAVListValZAVBoolean results;
    const HRESULT status = compare(reference, {other}, View::Source, View::Source, results);
    Expect(status == S_OK || status == E_FAIL, "a comparison of forms answers or is left undecided");
    return status == S_OK ? std::optional<bool>(results[1] != 0) : std::nullopt;
}

} // namespace

bool NormalForms(Bytes input)
{
    Reader reader(input);
    const std::int64_t spread = 4 + reader.Byte() % 124;
    const Formula first = FormOf(reader, spread);
    const Formula second = FormOf(reader, spread);

    // The normal forms of the two, of their negations and of their junctions, and the negations of the first two: the
    // covers take each, and each pair of them, unless a line has too many stretches.
    std::vector<Formula> forms;
    bool isAllDeveloped = true;
    for (const Formula& formula : {first, second, Not(first), Junction(Op::And, first, second),
                                   Junction(Op::Or, first, Not(second))}) {
        if (std::optional<Formula> developed = Developed(formula, forms.empty())) {
            forms.push_back(std::move(*developed));
        } else {
            isAllDeveloped = false;
        }
    }
    for (std::size_t form = 0, developed = forms.size(); form < std::min<std::size_t>(developed, 2); ++form) {
        forms.push_back(Not(forms[form]));
    }

    std::vector<ZAVBinary> binaries;
    std::vector<const Formula*> pointers;
    for (const Formula& form : forms) {
        binaries.push_back(platform::authoring::CompileEffectivity({.formula = form, .links = {}}));
        pointers.push_back(&form);
    }
    const Meanings meanings(pointers);
    for (std::size_t left = 0; left < forms.size(); ++left) {
        for (std::size_t right = left + 1; right < forms.size(); ++right) {
            const Answers answers = {
                .equal = Answer(&ZAVCfgExpressionComparisonServices::IsEqual, binaries[left], binaries[right]),
                .intersect = Answer(&ZAVCfgExpressionComparisonServices::IsIntersect, binaries[left], binaries[right]),
                .including = Answer(&ZAVCfgExpressionComparisonServices::IsIncluding, binaries[left], binaries[right]),
            };
            ExpectAnswersAgree(meanings, left, right, answers);
        }
    }
    return isAllDeveloped;
}

std::vector<Seed> NormalSeeds()
{
    // Bytes of a fixed sequence, so that the seeds stay what they are; their first byte sets the spread of the units.
    std::vector<Seed> seeds;
    std::uint64_t state = 0x9E3779B97F4A7C15U;
    for (const auto& [name, spread, terms] : std::initializer_list<std::tuple<const char*, std::uint8_t, std::uint8_t>>{
             {"few-stretches", 8, 24}, {"some-stretches", 20, 40}, {"many-stretches", 120, 40}, {"small", 12, 6}}) {
        Writer input;
        input.Byte(spread);
        for (int form = 0; form < 2; ++form) {
            input.Number(terms - 1);
            for (int term = 0; term < terms; ++term) {
                input.Byte(static_cast<std::uint8_t>(term % 3));
                for (int byte = 0; byte < 12; ++byte) {
                    state = state * 6364136223846793005U + 1442695040888963407U;
                    input.Byte(static_cast<std::uint8_t>(state >> 56));
                }
            }
        }
        seeds.push_back({name, input.Bytes()});
    }
    return seeds;
}

} // namespace fuzz
