// Two normal forms as covers of cubes over the stretches of their lines, and whether one holds wherever the other
// does: an answer given here is the one the circuit would give, and one that would cost more than the forms' size
// allows is left to the circuit.
#include "core/src/deciding/CubeCovers.h"

#include "core/src/deciding/Circuit.h"

#include <algorithm>
#include <bit>

namespace platform {
namespace {

using Op = Formula::Op;

/// A line may have this many stretches, one for each bit of a word.
constexpr std::size_t kMostStretches = 64;
/// Cubes of two covers that are paired one by one, rather than split by halves of a line, when they make this many
/// pairs at most: in all, next to the allowance of work, and in one half.
constexpr std::size_t kPairsPerWork = 16;
constexpr std::size_t kPairsAtOnce = 64;
/// Marks a leaf whose criterion is not numbered.
constexpr std::uint32_t kNoCriterion = UINT32_MAX;
/// The work that a question on two forms may take, for each part of their cubes, at least and at most.
constexpr std::size_t kWorkPerPart = 1024;
constexpr std::size_t kLeastWork = std::size_t{1} << 16;
constexpr std::size_t kMostWork = std::size_t{1} << 27;

bool IsLiteral(const Formula& formula, Formula::Id node)
{
    return formula.OpOf(node) == Op::Leaf ||
           (formula.OpOf(node) == Op::Not && formula.OpOf(formula.OperandsOf(node).front()) == Op::Leaf);
}

/// An And (a term) or an Or (a clause) of literals, or a literal alone.
bool IsJunctionOfLiterals(const Formula& formula, Formula::Id node, Op op)
{
    const Formula::Ids operands = formula.OperandsOf(node);
    return IsLiteral(formula, node) ||
           (formula.OpOf(node) == op && std::all_of(operands.begin(), operands.end(),
                                                    [&](Formula::Id operand) { return IsLiteral(formula, operand); }));
}

Formula::Ids LiteralsOf(const Formula& formula, const Formula::Id& node)
{
    return IsLiteral(formula, node) ? Formula::Ids(&node, 1) : formula.OperandsOf(node);
}

} // namespace

/// What a normal form is made of.
struct CubeCovers::Shape {
    Formula::Id root;              ///< below the negations of the whole
    bool isNegated;                ///< by those negations
    std::optional<Op> junctionsOf; ///< of its cubes, where it has several
};

std::optional<CubeCovers::Shape> CubeCovers::ShapeOf(const Formula& formula)
{
    Shape shape{.root = formula.Root(), .isNegated = false, .junctionsOf = std::nullopt};
    while (formula.OpOf(shape.root) == Op::Not && !IsLiteral(formula, shape.root)) {
        shape.isNegated = !shape.isNegated;
        shape.root = formula.OperandsOf(shape.root).front();
    }
    const Op op = formula.OpOf(shape.root);
    if (op == Op::False || op == Op::True || IsJunctionOfLiterals(formula, shape.root, Op::And)) {
        return shape;
    }
    const Formula::Ids operands = formula.OperandsOf(shape.root);
    const Op inner = op == Op::Or ? Op::And : Op::Or;
    if ((op == Op::Or || op == Op::And) && std::all_of(operands.begin(), operands.end(), [&](Formula::Id operand) {
            return IsJunctionOfLiterals(formula, operand, inner);
        })) {
        shape.junctionsOf = op;
        return shape;
    }
    return std::nullopt;
}

/// The lines of the criteria of some forms, each cut into stretches by the places at which its criteria begin and
/// cease to hold.
class CubeCovers::Lines {
public:
    /// Numbers the criteria of the form's leaves, by node; false once a line has too many places.
    bool Gather(const Formula& formula, std::vector<std::uint32_t>& criterionOfLeaf)
    {
        criterionOfLeaf.assign(formula.Size(), 0);
        for (Formula::Id node = 0; node < formula.Size(); ++node) {
            if (formula.OpOf(node) == Op::Leaf && !Number(formula.CriterionOf(node), criterionOfLeaf[node])) {
                return false;
            }
        }
        return true;
    }

    /// Numbers the criterion; false once its line has too many places.
    bool Number(const Criterion& criterion, std::uint32_t& number)
    {
        number = m_criteria.NumberOf(criterion);
        return number != m_lineOf.size() || Add(criterion);
    }

    /// Where a criterion lies, once the lines are cut: on one of them and at its places (Found gives the stretches on
    /// which it holds), on one at a place that the line lacks, or on none.
    enum class Met : std::uint8_t { AtItsPlaces, Between, Elsewhere };
    Met Find(const Criterion& criterion, const Domain& whole, Stretches& found)
    {
        const std::uint32_t* line = m_lines.Find(Variable(criterion));
        if (line == nullptr) {
            return Met::Elsewhere;
        }
        const std::vector<std::uint32_t>& places = m_placesOn[*line];
        const auto before = [this](std::uint32_t place, Circuit::PlaceView view) {
            return Circuit::ByPlace()(m_borders[place], view);
        };
        Circuit::BordersInto(criterion, m_some);
        std::uint64_t holds = 0;
        for (std::size_t border = 0; border < m_some.Size(); ++border) {
            std::size_t passed = 0;
            if (!m_some[border].empty()) {
                const auto at = std::lower_bound(places.begin(), places.end(), m_some[border], before);
                if (at == places.end() || !std::ranges::equal(m_borders[*at], m_some[border])) {
                    return Met::Between;
                }
                passed = static_cast<std::size_t>(at - places.begin()) + 1;
            }
            holds ^= ~((std::uint64_t{1} << passed) - 1);
        }
        found = {*line, holds & whole[*line]};
        return Met::AtItsPlaces;
    }

    /// All the stretches of each line; nothing where a line has too many.
    std::optional<Domain> Cut()
    {
        Domain whole;
        for (std::vector<std::uint32_t>& places : m_placesOn) {
            if (!PutInOrder(places)) {
                return std::nullopt;
            }
            whole.push_back(places.size() + 1 == kMostStretches ? ~std::uint64_t{0}
                                                                : (std::uint64_t{1} << (places.size() + 1)) - 1);
        }
        return whole;
    }

    /// Of each criterion, by its number, where it holds. Stretch s lies past the first s places of its line; a
    /// criterion holds where it lies past an odd number of its borders.
    std::vector<Stretches> HoldsOn(const Domain& whole) const
    {
        std::vector<Stretches> holdsOn;
        for (std::uint32_t criterion = 0, border = 0; criterion < m_lineOf.size(); ++criterion) {
            const std::vector<std::uint32_t>& places = m_placesOn[m_lineOf[criterion]];
            std::uint64_t holds = 0;
            for (; border < m_bordersEnd[criterion]; ++border) {
                const auto passed = m_borders[border].empty()
                                        ? 0
                                        : std::lower_bound(places.begin(), places.end(), border, ByPlace{&m_borders}) -
                                              places.begin() + 1;
                holds ^= ~((std::uint64_t{1} << passed) - 1);
            }
            holdsOn.push_back({m_lineOf[criterion], holds & whole[m_lineOf[criterion]]});
        }
        return holdsOn;
    }

private:
    /// Orders borders by their places.
    struct ByPlace {
        const Circuit::Places* borders;
        bool operator()(std::uint32_t left, std::uint32_t right) const
        {
            return Circuit::ByPlace()((*borders)[left], (*borders)[right]);
        }
    };

    /// Puts the places in order, each once; false where they are too many.
    bool PutInOrder(std::vector<std::uint32_t>& places) const
    {
        std::sort(places.begin(), places.end(), ByPlace{&m_borders});
        places.erase(std::unique(places.begin(), places.end(),
                                 [this](std::uint32_t left, std::uint32_t right) {
                                     return std::ranges::equal(m_borders[left], m_borders[right]);
                                 }),
                     places.end());
        return places.size() + 1 <= kMostStretches;
    }

    /// Adds a new criterion. Its line's places are put in order whenever the line has gathered twice as many as it
    /// had then, so that a line of too many is seen early.
    bool Add(const Criterion& criterion)
    {
        const std::uint32_t line = m_lines.NumberOf(Variable(criterion));
        if (line == m_placesOn.size()) {
            m_placesOn.emplace_back();
            m_orderedAt.push_back(kMostStretches / 2);
        }
        m_lineOf.push_back(line);
        Circuit::BordersInto(criterion, m_some);
        for (std::size_t border = 0; border < m_some.Size(); ++border) {
            // The line's start is no border: every value lies at or past it.
            if (!m_some[border].empty()) {
                m_placesOn[line].push_back(static_cast<std::uint32_t>(m_borders.Size()));
            }
            m_borders.Add(m_some[border]);
        }
        m_bordersEnd.push_back(static_cast<std::uint32_t>(m_borders.Size()));
        if (m_placesOn[line].size() <= 2 * m_orderedAt[line]) {
            return true;
        }
        m_orderedAt[line] = std::max(kMostStretches, m_placesOn[line].size());
        return PutInOrder(m_placesOn[line]);
    }

    Numbering<Variable, Variable::Hash> m_lines;
    Numbering<Criterion> m_criteria;
    /// Of each criterion, by its number, its line and the end of its borders.
    std::vector<std::uint32_t> m_lineOf;
    std::vector<std::uint32_t> m_bordersEnd;
    Circuit::Places m_borders;
    /// Of each line, the borders that lie on it, and how many it had when they were last put in order.
    std::vector<std::vector<std::uint32_t>> m_placesOn;
    std::vector<std::size_t> m_orderedAt;
    Circuit::Places m_some;
};

std::optional<CubeCovers> CubeCovers::Of(const Formula& first, const Formula& second)
{
    const std::array shapes = {ShapeOf(first), ShapeOf(second)};
    if (!shapes[0] || !shapes[1]) {
        return std::nullopt;
    }
    const std::array<const Formula*, 2> formulas = {&first, &second};
    Lines lines;
    std::array<std::vector<std::uint32_t>, 2> criterionOfLeaf;
    for (std::size_t side = 0; side < 2; ++side) {
        if (!lines.Gather(*formulas[side], criterionOfLeaf[side])) {
            return std::nullopt;
        }
    }
    std::optional<Domain> whole = lines.Cut();
    if (!whole) {
        return std::nullopt;
    }
    const std::vector<Stretches> holdsOn = lines.HoldsOn(*whole);
    CubeCovers covers;
    covers.m_wholeLines = std::move(*whole);
    for (std::size_t side = 0; side < 2; ++side) {
        const Formula& formula = *formulas[side];
        std::vector<Stretches> leaves(formula.Size());
        for (Formula::Id node = 0; node < formula.Size(); ++node) {
            if (formula.OpOf(node) == Op::Leaf) {
                leaves[node] = holdsOn[criterionOfLeaf[side][node]];
            }
        }
        covers.Read(formula, *shapes[side], leaves, covers.m_forms[side]);
    }
    covers.m_allowance =
        std::min(kMostWork, kLeastWork + kWorkPerPart * (covers.m_parts.size() + covers.m_cubeEnds.size()));
    return covers;
}

std::optional<CubeCovers> CubeCovers::Of(const Formula& first)
{
    const std::optional<Shape> shape = ShapeOf(first);
    if (!shape) {
        return std::nullopt;
    }
    auto lines = std::make_shared<Lines>();
    std::vector<std::uint32_t> criterionOfLeaf;
    if (!lines->Gather(first, criterionOfLeaf)) {
        return std::nullopt;
    }
    std::optional<Domain> whole = lines->Cut();
    if (!whole) {
        return std::nullopt;
    }
    const std::vector<Stretches> holdsOn = lines->HoldsOn(*whole);
    std::vector<Stretches> leaves(first.Size());
    for (Formula::Id node = 0; node < first.Size(); ++node) {
        if (first.OpOf(node) == Op::Leaf) {
            leaves[node] = holdsOn[criterionOfLeaf[node]];
        }
    }
    CubeCovers covers;
    covers.m_wholeLines = std::move(*whole);
    covers.Read(first, *shape, leaves, covers.m_forms[0]);
    covers.m_firstLines = std::move(lines);
    covers.m_firstEnds = {covers.m_wholeLines.size(), covers.m_parts.size(), covers.m_cubeEnds.size()};
    return covers;
}

bool CubeCovers::Take(const Formula& second)
{
    const std::optional<Shape> shape = ShapeOf(second);
    if (!m_firstLines || !shape) {
        return false;
    }
    m_wholeLines.resize(m_firstEnds.lines);
    m_parts.resize(m_firstEnds.parts);
    m_cubeEnds.resize(m_firstEnds.cubes);
    m_forms[1] = {};
    // The criteria on the first form's lines take its stretches; the others, lines of their own after the first's.
    std::vector<Stretches> leaves(second.Size());
    Lines own;
    std::vector<std::uint32_t> criterionOfLeaf(second.Size(), kNoCriterion);
    for (Formula::Id node = 0; node < second.Size(); ++node) {
        if (second.OpOf(node) != Op::Leaf) {
            continue;
        }
        const Criterion& criterion = second.CriterionOf(node);
        switch (m_firstLines->Find(criterion, m_wholeLines, leaves[node])) {
        case Lines::Met::AtItsPlaces:
            break;
        case Lines::Met::Between:
            return false;
        case Lines::Met::Elsewhere:
            if (!own.Number(criterion, criterionOfLeaf[node])) {
                return false;
            }
            break;
        }
    }
    const std::optional<Domain> whole = own.Cut();
    if (!whole) {
        return false;
    }
    const std::vector<Stretches> holdsOn = own.HoldsOn(*whole);
    for (Formula::Id node = 0; node < second.Size(); ++node) {
        if (criterionOfLeaf[node] != kNoCriterion) {
            leaves[node] = holdsOn[criterionOfLeaf[node]];
            leaves[node].line += static_cast<std::uint32_t>(m_firstEnds.lines);
        }
    }
    m_wholeLines.insert(m_wholeLines.end(), whole->begin(), whole->end());
    Read(second, *shape, leaves, m_forms[1]);
    m_allowance = std::min(kMostWork, kLeastWork + kWorkPerPart * (m_parts.size() + m_cubeEnds.size()));
    return true;
}

void CubeCovers::Read(const Formula& formula, const Shape& shape, std::span<const Stretches> leaves, Form& form)
{
    form.isNegated = shape.isNegated;
    if (!shape.junctionsOf) {
        if (formula.OpOf(shape.root) != Op::False) {
            AddCube(formula, leaves, LiteralsOf(formula, shape.root), false, form);
        }
        return;
    }
    // A conjunctive form is the negation of the cover of its negated clauses.
    const bool isConjunctive = *shape.junctionsOf == Op::And;
    form.isNegated = form.isNegated != isConjunctive;
    for (const Formula::Id& operand : formula.OperandsOf(shape.root)) {
        AddCube(formula, leaves, LiteralsOf(formula, operand), isConjunctive, form);
    }
}

void CubeCovers::AddCube(const Formula& formula, std::span<const Stretches> leaves,
                         std::span<const Formula::Id> literals, bool negated, Form& form)
{
    const std::size_t begin = m_parts.size();
    for (const Formula::Id literal : literals) {
        const bool isNot = formula.OpOf(literal) == Op::Not;
        const Stretches& leaf = leaves[isNot ? formula.OperandsOf(literal).front() : literal];
        const std::uint64_t holds = isNot != negated ? m_wholeLines[leaf.line] & ~leaf.holds : leaf.holds;
        const auto same = std::find_if(m_parts.begin() + static_cast<std::ptrdiff_t>(begin), m_parts.end(),
                                       [&](const Part& part) { return part.line == leaf.line; });
        if (same == m_parts.end()) {
            m_parts.push_back({leaf.line, holds});
        } else {
            same->stretches &= holds;
        }
    }
    const auto first = m_parts.begin() + static_cast<std::ptrdiff_t>(begin);
    if (std::any_of(first, m_parts.end(), [](const Part& part) { return part.stretches == 0; })) {
        m_parts.resize(begin);
        return;
    }
    m_parts.erase(std::remove_if(first, m_parts.end(),
                                 [&](const Part& part) { return part.stretches == m_wholeLines[part.line]; }),
                  m_parts.end());
    std::sort(m_parts.begin() + static_cast<std::ptrdiff_t>(begin), m_parts.end(),
              [](const Part& left, const Part& right) { return left.line < right.line; });
    form.cubes.push_back(static_cast<std::uint32_t>(m_cubeEnds.size()));
    m_cubeEnds.push_back(static_cast<std::uint32_t>(m_parts.size()));
}

std::span<const CubeCovers::Part> CubeCovers::PartsOf(std::uint32_t cube) const
{
    const std::uint32_t begin = cube == 0 ? 0 : m_cubeEnds[cube - 1];
    return std::span<const Part>(m_parts).subspan(begin, m_cubeEnds[cube] - begin);
}

CubeCovers::Domain CubeCovers::DomainOf(std::uint32_t cube) const
{
    Domain domain = m_wholeLines;
    for (const Part& part : PartsOf(cube)) {
        domain[part.line] = part.stretches;
    }
    return domain;
}

bool CubeCovers::Spend(std::size_t work)
{
    if (work > m_workLeft) {
        m_workLeft = 0;
        return false;
    }
    m_workLeft -= work;
    return true;
}

std::optional<bool> CubeCovers::Implies(bool negatedFirst, bool negatedSecond)
{
    m_workLeft = m_allowance;
    const Form& from = m_forms[0];
    const Form& to = m_forms[1];
    const bool fromIsCover = from.isNegated == negatedFirst;
    const bool toIsCover = to.isNegated == negatedSecond;
    if (fromIsCover && !toIsCover) {
        // No cube of the one meets a cube of the other: pair by pair where the pairs are few next to the allowance,
        // and otherwise by halves of lines, so that cubes that lie apart on a line are not paired.
        if (from.cubes.size() * to.cubes.size() <= m_workLeft / kPairsPerWork) {
            return AllApart(from.cubes, to.cubes, m_wholeLines);
        }
        return LieApart({from.cubes, to.cubes}, m_wholeLines);
    }
    if (!fromIsCover && toIsCover) {
        // Where the first cover does not hold, the second does.
        std::vector<std::uint32_t> both = from.cubes;
        both.insert(both.end(), to.cubes.begin(), to.cubes.end());
        return HoldEverywhere(std::move(both), m_wholeLines);
    }
    // Each cube of the one lies within the other cover: at once where the cover has the same cube, as two developed
    // forms of one meaning mostly do, and otherwise as a question of its own.
    const Form& within = fromIsCover ? from : to;
    const Form& cover = fromIsCover ? to : from;
    std::vector<std::uint32_t> unmatched;
    if (!IndexCubes(cover.cubes)) {
        return std::nullopt;
    }
    for (const std::uint32_t cube : within.cubes) {
        const std::optional<bool> isIndexed = IsIndexed(cube);
        if (!isIndexed) {
            return std::nullopt;
        }
        if (!*isIndexed) {
            unmatched.push_back(cube);
        }
    }
    if (unmatched.size() * cover.cubes.size() > m_workLeft) {
        return std::nullopt;
    }
    for (const std::uint32_t cube : unmatched) {
        if (!Spend(m_wholeLines.size() + cover.cubes.size())) {
            return std::nullopt;
        }
        const std::optional<bool> covered = HoldEverywhere(cover.cubes, DomainOf(cube));
        if (covered != true) {
            return covered;
        }
    }
    return true;
}

std::size_t CubeCovers::HashOf(std::uint32_t cube) const
{
    std::size_t hash = 0;
    for (const Part& part : PartsOf(cube)) {
        hash = MixHash(MixHash(hash, part.line), part.stretches);
    }
    return hash;
}

bool CubeCovers::IndexCubes(std::span<const std::uint32_t> cubes)
{
    m_index.clear();
    for (const std::uint32_t cube : cubes) {
        if (!Spend(PartsOf(cube).size() + 1)) {
            return false;
        }
        m_index.emplace_back(HashOf(cube), cube);
    }
    std::sort(m_index.begin(), m_index.end());
    return true;
}

std::optional<bool> CubeCovers::IsIndexed(std::uint32_t cube)
{
    const std::span<const Part> parts = PartsOf(cube);
    if (!Spend(parts.size() + 1)) {
        return std::nullopt;
    }
    const std::size_t hash = HashOf(cube);
    for (auto same = std::lower_bound(m_index.begin(), m_index.end(), std::pair(hash, std::uint32_t{0}));
         same != m_index.end() && same->first == hash; ++same) {
        const std::span<const Part> others = PartsOf(same->second);
        if (!Spend(others.size() + 1)) {
            return std::nullopt;
        }
        if (std::ranges::equal(parts, others, [](const Part& left, const Part& right) {
                return left.line == right.line && left.stretches == right.stretches;
            })) {
            return true;
        }
    }
    return false;
}

std::optional<bool> CubeCovers::AreDisjoint(std::uint32_t left, std::uint32_t right, const Domain& domain)
{
    const std::span<const Part> lefts = PartsOf(left);
    const std::span<const Part> rights = PartsOf(right);
    if (!Spend(lefts.size() + rights.size() + 1)) {
        return std::nullopt;
    }
    for (auto l = lefts.begin(), r = rights.begin(); l != lefts.end() && r != rights.end();) {
        if (l->line != r->line) {
            ++(l->line < r->line ? l : r);
            continue;
        }
        if ((l->stretches & r->stretches & domain[l->line]) == 0) {
            return true;
        }
        ++l;
        ++r;
    }
    return false;
}

std::optional<bool> CubeCovers::AllApart(std::span<const std::uint32_t> lefts, std::span<const std::uint32_t> rights,
                                         const Domain& domain)
{
    for (const std::uint32_t left : lefts) {
        for (const std::uint32_t right : rights) {
            const std::optional<bool> disjoint = AreDisjoint(left, right, domain);
            if (disjoint != true) {
                return disjoint;
            }
        }
    }
    return true;
}

std::optional<bool> CubeCovers::LieApart(std::array<std::vector<std::uint32_t>, 2> sides, Domain domain)
{
    struct Apart {
        std::array<std::vector<std::uint32_t>, 2> sides;
        Domain domain;
    };
    std::vector<Apart> pending;
    pending.push_back({std::move(sides), std::move(domain)});
    while (!pending.empty()) {
        Apart apart = std::move(pending.back());
        pending.pop_back();
        // Of each side, the cubes that meet the domain; a cube that holds on all of it meets every cube of the other.
        bool isWhole = false;
        for (std::vector<std::uint32_t>& cubes : apart.sides) {
            Question question{std::move(cubes), std::move(apart.domain)};
            const std::optional<Kept> kept = Keep(question);
            if (!kept) {
                return std::nullopt;
            }
            isWhole = isWhole || *kept == Kept::OneWhole;
            cubes = *kept == Kept::None ? std::vector<std::uint32_t>() : std::move(question.cubes);
            apart.domain = std::move(question.domain);
        }
        if (apart.sides[0].empty() || apart.sides[1].empty()) {
            continue;
        }
        if (isWhole) {
            return false;
        }
        if (apart.sides[0].size() * apart.sides[1].size() <= kPairsAtOnce) {
            const std::optional<bool> each = AllApart(apart.sides[0], apart.sides[1], apart.domain);
            if (each != true) {
                return each;
            }
            continue;
        }
        // Each half of the line that most cubes of either side narrow, by itself.
        m_both = apart.sides[0];
        m_both.insert(m_both.end(), apart.sides[1].begin(), apart.sides[1].end());
        const std::uint32_t widest = WidestLine(apart.domain, m_both);
        if (!Spend(apart.domain.size() + m_both.size())) {
            return std::nullopt;
        }
        const std::optional<std::uint64_t> upperHalf = UpperHalf(m_both, apart.domain[widest], widest);
        if (!upperHalf) {
            return std::nullopt;
        }
        Apart upper{apart.sides, apart.domain};
        upper.domain[widest] = *upperHalf;
        apart.domain[widest] &= ~*upperHalf;
        pending.push_back(std::move(upper));
        pending.push_back(std::move(apart));
    }
    return true;
}

std::optional<bool> CubeCovers::HoldEverywhere(std::vector<std::uint32_t> cubes, Domain domain)
{
    std::vector<Question> pending;
    pending.push_back({std::move(cubes), std::move(domain)});
    while (!pending.empty()) {
        Question question = std::move(pending.back());
        pending.pop_back();
        for (;;) {
            const std::optional<Kept> kept = Keep(question);
            if (!kept) {
                return std::nullopt;
            }
            if (*kept == Kept::OneWhole) {
                break;
            }
            if (*kept == Kept::None) {
                return false;
            }
            // Narrowing reads every part of the cubes kept, as keeping them did.
            std::size_t parts = question.cubes.size();
            for (const std::uint32_t cube : question.cubes) {
                parts += PartsOf(cube).size();
            }
            if (!Spend(parts)) {
                return std::nullopt;
            }
            const std::optional<std::uint32_t> widest = NarrowOrPick(question.domain, question.cubes);
            if (!widest) {
                continue;
            }
            // Each half of the line that most cubes narrow, by itself.
            if (!Spend(question.domain.size() + question.cubes.size())) {
                return std::nullopt;
            }
            const std::optional<std::uint64_t> upperHalf = UpperHalf(question.cubes, question.domain[*widest], *widest);
            if (!upperHalf) {
                return std::nullopt;
            }
            Question upper{question.cubes, question.domain};
            upper.domain[*widest] = *upperHalf;
            question.domain[*widest] &= ~*upperHalf;
            pending.push_back(std::move(upper));
        }
    }
    return true;
}

std::optional<CubeCovers::Kept> CubeCovers::Keep(Question& question)
{
    m_kept.clear();
    for (const std::uint32_t cube : question.cubes) {
        const std::span<const Part> parts = PartsOf(cube);
        if (!Spend(parts.size() + 1)) {
            return std::nullopt;
        }
        bool meets = true;
        bool isWhole = true;
        for (const Part& part : parts) {
            const std::uint64_t there = part.stretches & question.domain[part.line];
            if (there == 0) {
                meets = false;
                break;
            }
            isWhole = isWhole && there == question.domain[part.line];
        }
        if (meets && isWhole) {
            return Kept::OneWhole;
        }
        if (meets) {
            m_kept.push_back(cube);
        }
    }
    question.cubes.swap(m_kept);
    return question.cubes.empty() ? Kept::None : Kept::Some;
}

std::optional<std::uint32_t> CubeCovers::NarrowOrPick(Domain& domain, std::span<const std::uint32_t> cubes)
{
    // Of each line, the stretches that the cubes which do not allow it whole allow, and how many they are.
    m_allowed.resize(domain.size());
    m_narrowing.resize(domain.size());
    m_linesMet.clear();
    for (const std::uint32_t cube : cubes) {
        for (const Part& part : PartsOf(cube)) {
            const std::uint64_t there = part.stretches & domain[part.line];
            if (there != domain[part.line]) {
                if (m_narrowing[part.line]++ == 0) {
                    m_linesMet.push_back(part.line);
                }
                m_allowed[part.line] |= there;
            }
        }
    }
    // Where the cubes that narrow a line leave a stretch of it out, only those that allow the line whole can hold
    // there, and they hold there as anywhere else on it: the domain keeps only what is left out.
    bool isNarrowed = false;
    std::uint32_t widest = m_linesMet.front();
    for (const std::uint32_t line : m_linesMet) {
        if (m_allowed[line] != domain[line]) {
            domain[line] &= ~m_allowed[line];
            isNarrowed = true;
        }
        widest = m_narrowing[line] > m_narrowing[widest] ? line : widest;
    }
    for (const std::uint32_t line : m_linesMet) {
        m_allowed[line] = 0;
        m_narrowing[line] = 0;
    }
    return isNarrowed ? std::nullopt : std::optional(widest);
}

std::uint32_t CubeCovers::WidestLine(const Domain& domain, std::span<const std::uint32_t> cubes)
{
    m_narrowing.resize(domain.size());
    m_linesMet.clear();
    for (const std::uint32_t cube : cubes) {
        for (const Part& part : PartsOf(cube)) {
            if ((part.stretches & domain[part.line]) != domain[part.line] && m_narrowing[part.line]++ == 0) {
                m_linesMet.push_back(part.line);
            }
        }
    }
    std::uint32_t widest = m_linesMet.front();
    for (const std::uint32_t line : m_linesMet) {
        widest = m_narrowing[line] > m_narrowing[widest] ? line : widest;
    }
    for (const std::uint32_t line : m_linesMet) {
        m_narrowing[line] = 0;
    }
    return widest;
}

std::optional<std::uint64_t> CubeCovers::UpperHalf(std::span<const std::uint32_t> cubes, std::uint64_t domain,
                                                   std::uint32_t line)
{
    // A half that parted stretches which no cube tells apart would ask the same question on both sides: the cubes of
    // a line of options that each name one option or leave it out would be asked again at each option.
    const auto stretches = static_cast<std::size_t>(std::popcount(domain));
    m_classes.assign(1, domain);
    std::uint64_t last = domain;
    for (const std::uint32_t cube : cubes) {
        const std::span<const Part> parts = PartsOf(cube);
        if (!Spend(parts.size() + m_classes.size())) {
            return std::nullopt;
        }
        const auto part = std::find_if(parts.begin(), parts.end(), [line](const Part& of) { return of.line >= line; });
        const std::uint64_t there = part == parts.end() || part->line != line ? domain : part->stretches & domain;
        if (there == domain || there == last) {
            continue;
        }
        last = there;
        for (std::size_t of = 0, count = m_classes.size(); of < count; ++of) {
            const std::uint64_t inside = m_classes[of] & there;
            if (inside != 0 && inside != m_classes[of]) {
                m_classes[of] &= ~there;
                m_classes.push_back(inside);
            }
        }
        if (m_classes.size() == stretches) {
            break;
        }
    }
    // The classes in the order of their first stretches, and the later half of them.
    std::sort(m_classes.begin(), m_classes.end(),
              [](std::uint64_t left, std::uint64_t right) { return std::countr_zero(left) < std::countr_zero(right); });
    std::uint64_t upper = 0;
    for (std::size_t of = m_classes.size() / 2; of < m_classes.size(); ++of) {
        upper |= m_classes[of];
    }
    return upper;
}

} // namespace platform
