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
        criterion.group.key = Key(2, what & 3);
        criterion.subject.key = Key(3, where % 3);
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

/// A form of up to that many terms, each an And of literals and of Ors of two: not yet a normal form.
Formula FormOf(Reader& reader, std::int64_t spread, std::size_t mostTerms)
{
    Formula formula;
    std::vector<Formula::Id> terms;
    const auto literal = [&] {
        const std::uint8_t what = reader.Byte();
        const Formula::Id leaf = formula.AddLeaf(CriterionOf(what, reader.Byte(), spread));
        return (what & kNegated) != 0 ? formula.AddNot(leaf) : leaf;
    };
    for (std::size_t term = 0, count = 1 + reader.Number() % mostTerms; term < count && !reader.AtEnd(); ++term) {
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
    const Formula first = FormOf(reader, spread, kMostTerms);
    const Formula second = FormOf(reader, spread, kMostTerms);
    const Formula nudge = FormOf(reader, spread, 1);

    // The normal forms of the two, of their negations and of their junctions, and of the first with a little more and a
    // little less, which differ from it only where the nudge holds; then the negations of the first two. The covers
    // take each, and each pair of them, unless a line has too many stretches.
    std::vector<Formula> forms;
    bool isAllDeveloped = true;
    for (const Formula& formula :
         {first, second, Not(first), Junction(Op::And, first, second), Junction(Op::Or, first, Not(second)),
          Junction(Op::Or, first, nudge), Junction(Op::And, first, Not(nudge))}) {
        if (std::optional<Formula> developed = Developed(formula, forms.empty())) {
            forms.push_back(std::move(*developed));
        } else {
            isAllDeveloped = false;
        }
    }
    for (std::size_t form = 0, developed = forms.size(); form < std::min<std::size_t>(developed, 2); ++form) {
        forms.push_back(Not(forms[form]));
    }

    // Each form also within an And with true, which is no normal form, and so is compared in the circuit: the covers
    // must answer as it does.
    std::vector<ZAVBinary> binaries;
    std::vector<ZAVBinary> wrapped;
    std::vector<const Formula*> pointers;
    for (const Formula& form : forms) {
        binaries.push_back(platform::authoring::CompileEffectivity({.formula = form, .links = {}}));
        wrapped.push_back(platform::authoring::CompileEffectivity(
            {.formula = Junction(Op::And, form, Formula::Constant(true)), .links = {}}));
        pointers.push_back(&form);
    }
    const Meanings meanings(pointers);
    // Each pair with one of the first two; the others add time more than faults.
    for (std::size_t left = 0; left < std::min<std::size_t>(forms.size(), 2); ++left) {
        for (std::size_t right = left + 1; right < forms.size(); ++right) {
            std::array<Answers, 2> answers;
            for (const auto* list : {&binaries, &wrapped}) {
                answers[list == &wrapped ? 1 : 0] = {
                    .equal = Answer(&ZAVCfgExpressionComparisonServices::IsEqual, (*list)[left], (*list)[right]),
                    .intersect =
                        Answer(&ZAVCfgExpressionComparisonServices::IsIntersect, (*list)[left], (*list)[right]),
                    .including =
                        Answer(&ZAVCfgExpressionComparisonServices::IsIncluding, (*list)[left], (*list)[right]),
                };
            }
            ExpectAnswersAgree(meanings, left, right, answers[0]);
            const auto agree = [](std::optional<bool> covers, std::optional<bool> circuit) {
                return !covers || !circuit || *covers == *circuit;
            };
            Expect(agree(answers[0].equal, answers[1].equal) && agree(answers[0].intersect, answers[1].intersect) &&
                       agree(answers[0].including, answers[1].including),
                   "normal forms compare as they do within any other form");
        }
    }
    return isAllDeveloped;
}

std::vector<Seed> NormalSeeds()
{
    // Bytes of a fixed sequence, so that the seeds stay what they are. Each draws its literals from some kinds of
    // criteria, with the units spread as its first byte says: lines of many stretches, past the covers' limit, and of
    // few, such as the five of a feature of two options.
    struct Shape {
        const char* name;
        std::uint8_t spread;
        int terms;
        std::vector<std::uint8_t> kinds;
        std::uint8_t places;
    };
    const std::vector<Shape> shapes = {
        {"every-line", 8, 24, {0, 1, 2, 3, 4, 5, 6, 7}, 255},
        {"many-stretches", 120, 40, {0, 1, 2, 3, 4, 5, 6, 7}, 255},
        {"features-of-two-options", 4, 20, {3}, 2},
        {"short-unit-lines", 2, 20, {0, 1}, 255},
        {"options-and-units", 3, 24, {0, 3, 4}, 2},
        {"trees-and-dates", 6, 16, {5, 6}, 255},
    };
    std::uint64_t state = 0x9E3779B97F4A7C15U;
    const auto next = [&] {
        state = state * 6364136223846793005U + 1442695040888963407U;
        return static_cast<std::uint8_t>(state >> 56);
    };
    std::vector<Seed> seeds;
    for (const Shape& shape : shapes) {
        Writer input;
        input.Byte(shape.spread);
        for (const int terms : {shape.terms, shape.terms, 1}) {
            input.Number(static_cast<std::size_t>(terms - 1));
            for (int term = 0; term < terms; ++term) {
                const int factors = 1 + next() % 3;
                input.Byte(static_cast<std::uint8_t>(factors - 1));
                for (int factor = 0; factor < factors; ++factor) {
                    const bool isPair = next() % 4 == 0;
                    input.Byte(isPair ? kTwoLiterals : 0);
                    for (int literal = 0; literal < (isPair ? 2 : 1); ++literal) {
                        const std::uint8_t kind = shape.kinds[next() % shape.kinds.size()];
                        input.Byte(static_cast<std::uint8_t>((next() & (kNegated | 7)) | kind << 3));
                        input.Byte(static_cast<std::uint8_t>(next() % shape.places));
                    }
                }
            }
        }
        seeds.push_back({shape.name, input.Bytes()});
    }
    return seeds;
}

} // namespace fuzz
