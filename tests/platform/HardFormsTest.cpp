#include "core/FilterConfig.h"
#include "harness/SmallStack.h"
#include "harness/TraceCapture.h"
#include "platform/Meaning.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core_test {
namespace {

/// Small forms that are hard to develop, each built of new options.
class HardForms : public Core {
protected:
    std::vector<Formula::Id> Leaves(Formula& formula, std::size_t count) const
    {
        std::vector<Formula::Id> leaves;
        for (std::size_t option = 0; option < count; ++option) {
            leaves.push_back(formula.Import(MultipleOption(extras, NewId()).formula));
        }
        return leaves;
    }

    /// An And of clauses of three options, each perhaps negated, as many as the options take to be hardest to decide.
    Formula RandomClauses(std::size_t options)
    {
        Formula formula;
        const std::vector<Formula::Id> leaves = Leaves(formula, options);
        std::vector<Formula::Id> clauses;
        for (std::size_t clause = 0; clause < options * 426 / 100; ++clause) {
            std::array<Formula::Id, 3> literals{};
            for (Formula::Id& literal : literals) {
                const Formula::Id leaf = leaves[random() % options];
                literal = random() % 2 == 0 ? formula.AddNot(leaf) : leaf;
            }
            clauses.push_back(formula.Add(Op::Or, literals));
        }
        formula.SetRoot(formula.Add(Op::And, clauses));
        return formula;
    }

    /// An And of clauses of two options, which share none.
    Formula PairedClauses(std::size_t count) const
    {
        Formula formula;
        const std::vector<Formula::Id> leaves = Leaves(formula, 2 * count);
        std::vector<Formula::Id> clauses;
        for (std::size_t clause = 0; clause < count; ++clause) {
            clauses.push_back(formula.Add(Op::Or, std::array{leaves[2 * clause], leaves[2 * clause + 1]}));
        }
        formula.SetRoot(formula.Add(Op::And, clauses));
        return formula;
    }

    /// An And of clauses of two options, which the units of a ladder make the solver find one by one (as their normal
    /// form has two terms, the terms are twice as many as the clauses give), and a clause of the first two options and
    /// the And of many others, which adds to the form only the gates of those options.
    Formula LadderedClauses(std::size_t count, std::size_t others)
    {
        Expression ladder = True();
        for (int step = 0; step < 40; ++step) {
            ladder = std::move(ladder) && (Units(bike, step, {}) || Units(trike, step, {}));
        }
        Formula formula;
        const std::vector<Formula::Id> leaves = Leaves(formula, 2 * count);
        std::vector<Formula::Id> clauses;
        for (std::size_t clause = 0; clause < count; ++clause) {
            clauses.push_back(formula.Add(Op::Or, std::array{leaves[2 * clause], leaves[2 * clause + 1]}));
        }
        const Formula::Id rest = formula.Add(Op::And, Leaves(formula, others));
        clauses.push_back(formula.Add(Op::Or, std::array{leaves[0], leaves[1], rest}));
        clauses.push_back(formula.Import(ladder.formula));
        formula.SetRoot(formula.Add(Op::And, clauses));
        return formula;
    }

    /// An And of sums of new options, of the widths given, and of the ladder of LadderedClauses, which makes the solver
    /// find the terms one by one: twice as many as the sums give, each with an option of each sum, one unit, and every
    /// option of an And of `shared` more. The options of each sum, and the shared ones last, go to `options`.
    Formula LadderedSums(const std::vector<std::size_t>& widths, std::size_t shared,
                         std::vector<std::vector<Criterion>>& options)
    {
        Expression ladder = True();
        for (int step = 0; step < 40; ++step) {
            ladder = std::move(ladder) && (Units(bike, step, {}) || Units(trike, step, {}));
        }
        Formula formula;
        std::vector<Formula::Id> conjuncts;
        options.clear();
        const auto optionsOf = [&](std::size_t count) {
            const std::vector<Formula::Id> leaves = Leaves(formula, count);
            options.emplace_back();
            for (const Formula::Id leaf : leaves) {
                options.back().push_back(formula.CriterionOf(leaf));
            }
            return leaves;
        };
        for (const std::size_t width : widths) {
            conjuncts.push_back(formula.Add(Op::Or, optionsOf(width)));
        }
        conjuncts.push_back(formula.Add(Op::And, optionsOf(shared)));
        conjuncts.push_back(formula.Import(ladder.formula));
        formula.SetRoot(formula.Add(Op::And, conjuncts));
        return formula;
    }

    /// Whether the options are odd in number, each node shared.
    Formula Parity(std::size_t options) const
    {
        Formula formula;
        const std::vector<Formula::Id> leaves = Leaves(formula, options);
        Formula::Id parity = leaves.front();
        for (std::size_t next = 1; next < options; ++next) {
            const std::array without = {parity, formula.AddNot(leaves[next])};
            const std::array with = {formula.AddNot(parity), leaves[next]};
            parity = formula.Add(Op::Or, std::array{formula.Add(Op::And, without), formula.Add(Op::And, with)});
        }
        formula.SetRoot(parity);
        return formula;
    }

    /// One pigeon more than holes, each in a hole and no two in one.
    Formula Pigeons(std::size_t holes) const
    {
        Formula formula;
        const std::vector<Formula::Id> in = Leaves(formula, (holes + 1) * holes);
        std::vector<Formula::Id> clauses;
        for (std::size_t pigeon = 0; pigeon <= holes; ++pigeon) {
            const auto first = in.begin() + static_cast<std::ptrdiff_t>(pigeon * holes);
            clauses.push_back(formula.Add(Op::Or, std::vector(first, first + static_cast<std::ptrdiff_t>(holes))));
        }
        for (std::size_t hole = 0; hole < holes; ++hole) {
            for (std::size_t first = 0; first <= holes; ++first) {
                for (std::size_t second = first + 1; second <= holes; ++second) {
                    const std::array apart = {formula.AddNot(in[first * holes + hole]),
                                              formula.AddNot(in[second * holes + hole])};
                    clauses.push_back(formula.Add(Op::Or, apart));
                }
            }
        }
        formula.SetRoot(formula.Add(Op::And, clauses));
        return formula;
    }

    std::mt19937 random{4026};
};

/// A random CNF of clauses of k distinct options each, every one negated or not by a coin, and then one sign turned
/// where the clause would fail in a configuration of its own; so that the form holds there, and the configurations near
/// it, where few clauses fail, show a clause dropped wrongly or a wrong answer. Another of the same configuration
/// intersects it.
class RandomCnf {
public:
    RandomCnf(const std::vector<Formula::Id>& leaves, Formula& formula, std::size_t width, std::size_t clauses,
              const std::vector<bool>& planted, std::mt19937& random)
        : m_planted(planted)
    {
        for (std::size_t clause = 0; clause < clauses; ++clause) {
            std::vector<std::size_t> picked;
            while (picked.size() < width) {
                const std::size_t option = random() % leaves.size();
                if (std::find(picked.begin(), picked.end(), option) == picked.end()) {
                    picked.push_back(option);
                }
            }
            std::vector<bool> isNegated(width);
            bool holds = false;
            for (std::size_t member = 0; member < width; ++member) {
                isNegated[member] = random() % 2 == 0;
                holds = holds || planted[picked[member]] != isNegated[member];
            }
            if (!holds) {
                isNegated[random() % width].flip();
            }
            std::vector<Formula::Id> either;
            for (std::size_t member = 0; member < width; ++member) {
                const Formula::Id leaf = leaves[picked[member]];
                either.push_back(isNegated[member] ? formula.AddNot(leaf) : leaf);
            }
            m_nodes.push_back(formula.Add(Op::Or, either));
        }
        formula.SetRoot(formula.Add(Op::And, m_nodes));
    }

    /// The same without its last clause.
    Formula LessOne(const Formula& formula) const
    {
        Formula less = formula;
        less.SetRoot(less.Add(Op::And, std::span(m_nodes).first(m_nodes.size() - 1)));
        return less;
    }

    /// The configuration where the form holds, and others that differ from it in one to three options.
    std::vector<std::vector<bool>> Configurations(std::mt19937& random) const
    {
        constexpr int kNear = 192;
        std::vector<std::vector<bool>> configurations = {m_planted};
        for (int near = 0; near < kNear; ++near) {
            std::vector<bool> chosen = m_planted;
            for (int flips = near % 3; flips >= 0; --flips) {
                chosen[random() % chosen.size()].flip();
            }
            configurations.push_back(std::move(chosen));
        }
        return configurations;
    }

private:
    std::vector<bool> m_planted;
    std::vector<Formula::Id> m_nodes;
};

/// Where the solver's conflicts cost much, because its clauses are long or many, each call still answers, or refuses
/// with its line and leaves what it was given as it was; simplify always answers. Answers agree with configurations.
TEST_F(HardForms, EveryCallOnLongOrManyClausesAnswersOrRefusesWithItsLine)
{
    using Services = ZAVCfgExpressionComparisonServices;
    const std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> shapes = {
        {3, 50, 213}, {3, 1000, 4260}, {8, 40, 6800}};
    for (const auto& [width, optionCount, clauseCount] : shapes) {
        const std::string name = std::to_string(width) + "-CNF of " + std::to_string(optionCount) + " options";
        Formula cnf;
        const std::vector<Formula::Id> leaves = Leaves(cnf, optionCount);
        std::vector<bool> planted(optionCount);
        for (std::size_t option = 0; option < optionCount; ++option) {
            planted[option] = random() % 2 == 0;
        }
        const RandomCnf clauses(leaves, cnf, width, clauseCount, planted, random);
        const Formula lessOne = clauses.LessOne(cnf);
        Formula other;
        std::vector<Formula::Id> otherLeaves;
        for (const Formula::Id leaf : leaves) {
            otherLeaves.push_back(other.AddLeaf(cnf.CriterionOf(leaf)));
        }
        RandomCnf(otherLeaves, other, width, clauseCount, planted, random);
        std::unordered_map<platform::Criterion, std::size_t> optionOf;
        for (std::size_t option = 0; option < optionCount; ++option) {
            optionOf.emplace(cnf.CriterionOf(leaves[option]), option);
        }
        const std::vector<std::vector<bool>> configurations = clauses.Configurations(random);
        const auto holds = [&](const Formula& formula, const std::vector<bool>& chosen) {
            return Evaluate(formula, formula.Root(),
                            [&](const platform::Criterion& criterion) { return chosen[optionOf.at(criterion)]; });
        };

        for (const bool isSimplify : {true, false}) {
            PLMCfgEeEffectivityExpression expression(cnf);
            const TraceCapture trace;
            const HRESULT status = isSimplify ? expression.simplify() : expression.develop();
            const Formula& result = expression.getGlobalCriteria();
            if (status == S_OK) {
                EXPECT_THAT(trace.Errors(), testing::IsEmpty()) << name;
                EXPECT_TRUE(isSimplify || IsNormal(result)) << name;
                for (const std::vector<bool>& chosen : configurations) {
                    ASSERT_EQ(holds(result, chosen), holds(cnf, chosen)) << name << (isSimplify ? " simplified" : "");
                }
            } else {
                EXPECT_FALSE(isSimplify) << name << ": simplify refused";
                EXPECT_EQ(status, E_FAIL) << name;
                EXPECT_TRUE(IsSame(result, cnf)) << name;
                // One question may meet the solver's limit, or the questions of the call together theirs.
                EXPECT_THAT(
                    trace.Errors(),
                    testing::ElementsAre(testing::AnyOf(
                        "ERROR: develop is left undecided: one of its questions met the solver's limit for one question.",
                        "ERROR: develop is left undecided: its questions together met the solver's limit for one "
                        "call.")))
                    << name;
            }
        }

        const ZAVBinary form = CompileEffectivity({cnf});
        const ZAVBinary wider = CompileEffectivity({lessOne});
        const ZAVBinary another = CompileEffectivity({other});
        // Each comparison with the two that it compares, and how the line of its refusal starts: the bound that it
        // names may be any.
        const std::vector<std::tuple<decltype(&Services::IsEqual), const Formula*, const Formula*, const char*>>
            comparisons = {
                {&Services::IsEqual, &lessOne, &cnf, "ERROR: IsEqual is "},
                {&Services::IsIncluding, &lessOne, &cnf, "ERROR: IsIncluding is "},
                {&Services::IsIncluding, &cnf, &other, "ERROR: IsIncluding is "},
                {&Services::IsIntersect, &cnf, &other, "ERROR: IsIntersect is "},
            };
        for (const auto& [compare, reference, compared, line] : comparisons) {
            const ZAVBinary& referenceForm = reference == &lessOne ? wider : form;
            const ZAVBinary& comparedForm = compared == &cnf ? form : another;
            ZAVListValZAVBoolean results;
            const TraceCapture trace;
            const HRESULT status = compare(referenceForm, {comparedForm}, View::Current, View::Current, results);
            if (status != S_OK) {
                EXPECT_EQ(status, E_FAIL) << name << ' ' << line;
                EXPECT_THAT(trace.Errors(), testing::ElementsAre(testing::StartsWith(line))) << name;
                EXPECT_EQ(results.Size(), 0) << name << ' ' << line;
                continue;
            }
            ASSERT_EQ(results.Size(), 1) << name << ' ' << line;
            EXPECT_THAT(trace.Errors(), testing::IsEmpty()) << name;
            // The form less a clause includes the form, and the two forms hold together where they were made to.
            EXPECT_TRUE(compare != &Services::IsIncluding || compared != &cnf || results[1] != 0) << name;
            EXPECT_TRUE(compare != &Services::IsIntersect || results[1] != 0) << name;
            for (const std::vector<bool>& chosen : configurations) {
                const bool first = holds(*reference, chosen), second = holds(*compared, chosen);
                const bool contradicts = compare == &Services::IsEqual       ? first != second
                                         : compare == &Services::IsIncluding ? second && !first
                                                                             : first && second;
                // Where the answer is true for equal and including, false for intersecting, no configuration may
                // contradict it.
                ASSERT_FALSE(((results[1] != 0) == (compare != &Services::IsIntersect)) && contradicts)
                    << name << ' ' << line;
            }
        }
    }
}

/// Forms heavier together than one call may build (two and a half million nodes and operands) cost seconds before the
/// solver is asked anything, whatever they mean: a ring of clauses of two options each, written over and over. Each
/// call on them refuses at once with its line and leaves what it was given as it was; simplify keeps the form as it
/// stands.
TEST_F(HardForms, EveryCallOnFormsHeavierThanACallBuildsRefusesWithItsLine)
{
    using Services = ZAVCfgExpressionComparisonServices;
    constexpr std::size_t kMostWeight = 2'500'000;
    constexpr std::size_t kOptions = 20;
    // The ring, each clause written as often as its weight of four takes to pass the weight given.
    const auto ring = [&](std::size_t weight) {
        Formula formula;
        const std::vector<Formula::Id> leaves = Leaves(formula, kOptions);
        std::vector<Formula::Id> clauses;
        for (std::size_t clause = 0; clause <= weight / 4; ++clause) {
            clauses.push_back(
                formula.Add(Op::Or, std::array{leaves[clause % kOptions], leaves[(clause + 1) % kOptions]}));
        }
        formula.SetRoot(formula.Add(Op::And, clauses));
        return formula;
    };
    const Formula heavy = ring(kMostWeight);
    const Formula half = ring(kMostWeight / 2);
    const Formula otherHalf = ring(kMostWeight / 2);
    ASSERT_GT(heavy.Weight(), kMostWeight);
    ASSERT_LT(half.Weight(), kMostWeight);
    ASSERT_GT(half.Weight() + otherHalf.Weight(), kMostWeight);

    for (const bool isSimplify : {true, false}) {
        PLMCfgEeEffectivityExpression expression(heavy);
        const TraceCapture trace;
        const HRESULT status = isSimplify ? expression.simplify() : expression.develop();
        EXPECT_TRUE(IsSame(expression.getGlobalCriteria(), heavy)) << isSimplify;
        if (isSimplify) {
            EXPECT_EQ(status, S_OK);
            EXPECT_THAT(trace.Errors(), testing::IsEmpty());
        } else {
            EXPECT_EQ(status, E_FAIL);
            EXPECT_THAT(trace.Errors(), testing::ElementsAre("ERROR: develop is left undecided: its questions together "
                                                             "met the solver's limit for one call."));
        }
    }

    // Each comparison of the heavy form with a light one, and of two forms that each weigh half of what a call may.
    const ZAVBinary heavyForm = CompileEffectivity({heavy});
    const ZAVBinary halfForm = CompileEffectivity({half});
    const ZAVBinary otherHalfForm = CompileEffectivity({otherHalf});
    const ZAVBinary lightForm = CompileEffectivity({PairedClauses(2)});
    const std::vector<std::tuple<decltype(&Services::IsEqual), const char*>> comparisons = {
        {&Services::IsEqual, "IsEqual"},
        {&Services::IsIncluding, "IsIncluding"},
        {&Services::IsIntersect, "IsIntersect"},
    };
    for (const auto& [compare, line] : comparisons) {
        for (const auto& [reference, compared] : {std::pair(&heavyForm, &lightForm), std::pair(&lightForm, &heavyForm),
                                                  std::pair(&halfForm, &otherHalfForm)}) {
            ZAVListValZAVBoolean results;
            results.Append(true);
            const TraceCapture trace;
            EXPECT_EQ(compare(*reference, {*compared}, View::Current, View::Current, results), E_FAIL) << line;
            EXPECT_THAT(trace.Errors(),
                        testing::ElementsAre(std::string("ERROR: ") + line +
                                             " is left undecided: its questions together met the solver's limit for "
                                             "one call."));
            EXPECT_EQ(results.Size(), 0) << line;
        }
    }
}

/// The filter's XML of a formula of options and units, with the formula written out as a tree; nothing where that tree
/// would have more than a million nodes.
std::optional<std::string> FilterXmlOf(const Formula& formula)
{
    std::vector<std::size_t> treeSize(formula.Size());
    for (Formula::Id node = 0; node < formula.Size(); ++node) {
        treeSize[node] = 1;
        for (const Formula::Id operand : formula.OperandsOf(node)) {
            treeSize[node] = std::min<std::size_t>(treeSize[node] + treeSize[operand], 1'000'001);
        }
    }
    if (treeSize[formula.Root()] > 1'000'000) {
        return std::nullopt;
    }
    const auto key = [](const PLMCfgInGuid& guid) { return std::string(guid.toString().View()); };
    std::string xml = "<Filter><Selection>";
    const std::function<void(Formula::Id)> write = [&](Formula::Id node) {
        const Op op = formula.OpOf(node);
        if (op == Op::Leaf) {
            const Criterion& criterion = formula.CriterionOf(node);
            xml += criterion.kind == Criterion::Kind::Unit
                       ? "<Unit><Model id='" + key(criterion.model.key) + "'/><From number='" +
                             std::to_string(criterion.from.index.Levels().front()) + "'/></Unit>"
                       : "<Option id='" + key(criterion.subject.key) + "'><Feature selection='Multiple' id='" +
                             key(criterion.group.key) + "'/></Option>";
            return;
        }
        const char* name = op == Op::Not    ? "Not"
                           : op == Op::And  ? "And"
                           : op == Op::Or   ? "Or"
                           : op == Op::True ? "True"
                                            : "False";
        xml += std::string("<") + name + ">";
        for (const Formula::Id operand : formula.OperandsOf(node)) {
            write(operand);
        }
        xml += std::string("</") + name + ">";
    };
    write(formula.Root());
    return xml + "</Selection></Filter>";
}

/// Develops each formula, which answers with a normal form where no line is given, and otherwise refuses with that
/// line and changes nothing; so do SetExpression, NodeRef2Dnf and the filter's XML where it refuses, each with the same
/// line under its own name (the XML speaks of a selection where every normal form would be too large), and the host's
/// authoring of a filter throws with the same bound. The handler holds the expression given before.
void ExpectEachAnswersOrRefusesWithItsLine(const Expression& before,
                                           const std::vector<std::tuple<const char*, Formula, const char*>>& cases)
{
    ZAVCfgEffectivityExpressionHandler handler;
    ASSERT_EQ(handler.SetExpression(CompileEffectivity(before)), S_OK);
    const ZAVBinary held = handler.getInternal()->GetDNFBinary();
    for (const auto& [name, formula, error] : cases) {
        PLMCfgEeEffectivityExpression expression(formula);
        const TraceCapture trace;
        const HRESULT status = expression.develop();
        if (error == nullptr) {
            EXPECT_EQ(status, S_OK) << name;
            EXPECT_TRUE(IsNormal(expression.getGlobalCriteria())) << name;
            EXPECT_THAT(trace.Errors(), testing::IsEmpty()) << name;
            continue;
        }
        EXPECT_EQ(status, E_FAIL) << name;
        EXPECT_TRUE(IsSame(expression.getGlobalCriteria(), formula)) << name;
        const std::string_view bound = std::string_view(error).substr(std::string_view("ERROR: develop").size());
        std::vector<std::string> errors = {error, "ERROR: SetExpression" + std::string(bound),
                                           "ERROR: NodeRef2Dnf" + std::string(bound)};
        EXPECT_EQ(handler.SetExpression(CompileEffectivity({formula})), E_FAIL) << name;
        EXPECT_EQ(handler.getInternal()->GetDNFBinary(), held) << name;
        EXPECT_EQ(PLMCfgEeDnfConvertor::NodeRef2Dnf(formula), nullptr) << name;
        if (const std::optional<std::string> xml = FilterXmlOf(formula)) {
            ZAVIPLMFilterConfig* filter = nullptr;
            EXPECT_EQ(ZAVCfgXMLFilterParser::Read(*xml, filter), E_FAIL) << name;
            EXPECT_EQ(filter, nullptr) << name;
            std::string read = "ERROR: ZAVCfgXMLFilterParser::Read" + std::string(bound);
            if (const std::size_t at = read.find("its normal form would"); at != std::string::npos) {
                read.replace(at, std::string_view("its normal form").size(), "a selection");
            }
            errors.push_back(std::move(read));
        }
        EXPECT_THAT(trace.Errors(), testing::ElementsAreArray(errors)) << name;
        // The host's authoring names the same bound in what it throws.
        const std::string_view reason = bound.substr(bound.find(": ") + 2, bound.size() - bound.find(": ") - 3);
        try {
            CompileFilter({{ZAVPLMID(), Expression{formula, {}}}});
            ADD_FAILURE() << name << ": compiled";
        } catch (const std::runtime_error& refusal) {
            EXPECT_THAT(refusal.what(), testing::EndsWith(reason)) << name;
        }
    }
}

TEST_F(HardForms, DevelopAnswersOrRefusesEachWithTheLineOfItsLimit)
{
    constexpr const char* kFound =
        "ERROR: develop is refused: it found more than 10,000 terms before they could be reduced to a normal form.";
    constexpr const char* kWork = "ERROR: develop is refused: the solver's work in finding the terms one by one passed "
                                  "its bound for one call.";
    constexpr const char* kQuestion =
        "ERROR: develop is left undecided: one of its questions met the solver's limit for one question.";
    constexpr const char* kCallWork =
        "ERROR: develop is left undecided: its questions together met the solver's limit for one call.";
    // Clauses that hold in a configuration of their own, whose conflicts cost the solver much.
    const auto planted = [&](std::size_t width, std::size_t optionCount, std::size_t clauseCount) {
        Formula cnf;
        const std::vector<Formula::Id> leaves = Leaves(cnf, optionCount);
        std::vector<bool> chosen(optionCount);
        for (std::size_t option = 0; option < optionCount; ++option) {
            chosen[option] = random() % 2 == 0;
        }
        RandomCnf(leaves, cnf, width, clauseCount, chosen, random);
        return cnf;
    };
    const std::vector<std::tuple<const char*, Formula, const char*>> cases = {
        {"13 clauses of two options, 8,192 terms", PairedClauses(13), nullptr},
        {"12 clauses of two options and a ladder, 8,192 terms", LadderedClauses(12, 100), nullptr},
        {"the same beside 4,000 options", LadderedClauses(12, 4000), kWork},
        {"random clauses of 60 options", RandomClauses(60), nullptr},
        {"random clauses of 300 options", RandomClauses(300), kQuestion},
        {"the parity of 40 options", Parity(40), kFound},
        {"10 pigeons in 9 holes", Pigeons(9), kQuestion},
        {"a random 8-CNF of 40 options and 6,800 clauses", planted(8, 40, 6800), kCallWork},
    };
    ExpectEachAnswersOrRefusesWithItsLine(Bell, cases);
}

TEST_F(HardForms, EachCallThatDevelopsNamesTheBoundItMet)
{
    // The formula with an And of new options beside it.
    const auto beside = [&](Formula formula, std::size_t count) {
        const Formula::Id root = formula.Root();
        const Formula::Id others = formula.Add(Op::And, Leaves(formula, count));
        formula.SetRoot(formula.Add(Op::And, std::array{root, others}));
        return formula;
    };
    std::vector<std::vector<Criterion>> options;
    ExpectEachAnswersOrRefusesWithItsLine(
        Bell,
        {
            {"13 clauses of two options and a ladder, 16,384 terms", LadderedClauses(13, 100),
             "ERROR: develop is refused: it found more than 10,000 terms before they could be reduced to a normal form."},
            {"14 clauses of two options, 16,384 terms", PairedClauses(14),
             "ERROR: develop is refused: its normal form would have more than 10,000 terms."},
            {"10 clauses of two options beside 1,000 options, 1,034,240 criteria", beside(PairedClauses(10), 1000),
             "ERROR: develop is refused: its normal form would have more than a million criteria all told."},
            {"a ladder of 5,000 terms of 202 criteria", LadderedSums({5, 5, 5, 5, 2, 2}, 195, options),
             "ERROR: develop is refused: it found terms of more than a million criteria all told before they could be "
             "reduced to a normal form."},
        });
}

/// Whether a normal form of LadderedSums holds each choice of one option of each sum, with every shared option, once
/// with each of two terms of the ladder, and nothing else.
::testing::AssertionResult IsEachChoiceOnce(const std::vector<std::vector<Criterion>>& options, const Formula& result)
{
    // Of each option, its sum (sumCount for the shared ones) and its place there.
    const std::size_t sumCount = options.size() - 1;
    std::unordered_map<Criterion, std::pair<std::size_t, std::size_t>> placeOf;
    for (std::size_t sum = 0; sum < options.size(); ++sum) {
        for (std::size_t place = 0; place < options[sum].size(); ++place) {
            placeOf[options[sum][place]] = {sum, place};
        }
    }
    const std::size_t sharedCount = options.back().size();
    std::vector<std::vector<Criterion>> ladders;
    std::map<std::vector<std::size_t>, std::set<std::size_t>> laddersOf;
    for (const Formula::Id term : TermsOf(result)) {
        std::vector<std::size_t> choice(sumCount, SIZE_MAX);
        std::size_t shared = 0;
        std::vector<Criterion> ladder;
        for (const Formula::Id factor : result.OperandsOf(term)) {
            const auto found =
                result.OpOf(factor) == Op::Leaf ? placeOf.find(result.CriterionOf(factor)) : placeOf.end();
            if (found == placeOf.end()) {
                ladder.push_back(
                    result.CriterionOf(result.OpOf(factor) == Op::Not ? result.OperandsOf(factor).front() : factor));
            } else if (found->second.first == sumCount) {
                ++shared;
            } else if (choice[found->second.first] == SIZE_MAX) {
                choice[found->second.first] = found->second.second;
            } else {
                return ::testing::AssertionFailure() << "a term holds two options of one sum";
            }
        }
        if (std::ranges::count(choice, SIZE_MAX) != 0 || shared != sharedCount) {
            return ::testing::AssertionFailure() << "a term misses a sum or a shared option";
        }
        const auto known = std::ranges::find(ladders, ladder);
        laddersOf[choice].insert(static_cast<std::size_t>(known - ladders.begin()));
        if (known == ladders.end()) {
            ladders.push_back(std::move(ladder));
        }
    }
    if (ladders.size() != 2 ||
        !std::ranges::all_of(laddersOf, [](const auto& entry) { return entry.second.size() == 2; })) {
        return ::testing::AssertionFailure()
               << ladders.size() << " terms of the ladder, for " << laddersOf.size() << " choices";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(HardForms, DevelopThatFindsTheTermsOneByOneGivesTheLargestNormalFormAndRefusesOneMore)
{
    // 2 x 5^4 x 2^3 = 10,000 terms; with a new option beside them, one more. The solver finds some terms that contain
    // others, so that its terms pass the size before they are all found, and the last compaction decides each case.
    const std::vector<std::size_t> sums = {5, 5, 5, 5, 2, 2, 2};
    std::vector<std::vector<Criterion>> atTermsOptions, atCriteriaOptions, unused;
    const Formula atTerms = LadderedSums(sums, 0, atTermsOptions);
    Formula pastTerms = atTerms;
    const Formula::Id product = pastTerms.Root();
    const Formula::Id option = pastTerms.Import(MultipleOption(extras, NewId()).formula);
    pastTerms.SetRoot(pastTerms.Add(Op::Or, std::array{product, option}));
    // Each of the 10,000 terms with 92 options more holds 100 criteria: a million; with 93, past it.
    const Formula atCriteria = LadderedSums(sums, 92, atCriteriaOptions);
    const Formula pastCriteria = LadderedSums(sums, 93, unused);
    const struct {
        const char* name;
        const Formula& formula;
        const std::vector<std::vector<Criterion>>& options; ///< of the answer's sums
        std::size_t criteria;                               ///< of the answer, or 0 where it is refused
        const char* error;
    } cases[] = {
        {"10,000 terms", atTerms, atTermsOptions, 80'000, nullptr},
        {"10,001 terms", pastTerms, unused, 0,
         "ERROR: develop is refused: it found more than 10,000 terms before they could be reduced to a normal form."},
        {"a million criteria", atCriteria, atCriteriaOptions, 1'000'000, nullptr},
        {"a million and 10,000 criteria", pastCriteria, unused, 0,
         "ERROR: develop is refused: it found terms of more than a million criteria all told before they could be "
         "reduced to a normal form."},
    };
    for (const auto& [name, formula, options, criteria, error] : cases) {
        PLMCfgEeEffectivityExpression expression(formula);
        const TraceCapture trace;
        const HRESULT status = expression.develop();
        const Formula& result = expression.getGlobalCriteria();
        if (error == nullptr) {
            ASSERT_EQ(status, S_OK) << name;
            EXPECT_TRUE(IsNormal(result)) << name;
            EXPECT_EQ(TermsOf(result).size(), 10'000U) << name;
            std::size_t criteriaFound = 0;
            for (const Formula::Id term : TermsOf(result)) {
                criteriaFound += result.OperandsOf(term).size();
            }
            EXPECT_EQ(criteriaFound, criteria) << name;
            EXPECT_TRUE(IsEachChoiceOnce(options, result)) << name;
            EXPECT_THAT(trace.Errors(), testing::IsEmpty()) << name;
        } else {
            EXPECT_EQ(status, E_FAIL) << name;
            EXPECT_TRUE(IsSame(result, formula)) << name;
            EXPECT_THAT(trace.Errors(), testing::ElementsAre(error)) << name;
        }
    }
}

} // namespace
} // namespace core_test
