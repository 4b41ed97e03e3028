// Two normal forms as covers of cubes, compared without a solver at a cost about that of their size, or not at all.
#pragma once

#include "core/Formula.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform {

/// Two normal forms as covers of cubes, compared without a solver at a cost about that of their size, or not at all.
///
/// The places at which the criteria of a line begin and cease to hold cut the line into stretches, on each of which
/// every criterion of the line holds or does not: they are the values of the line as the circuit sees them. A cube
/// allows some stretches of each line, and a cover holds where one of its cubes does. A disjunctive normal form is the
/// cover of its terms; a conjunctive one is the negation of the cover of its negated clauses. Whether a cover holds
/// everywhere is asked of each half of the line that most of its cubes narrow, and so on, after keeping of each line
/// only the stretches that those cubes leave out where there are any. A half holds whole classes of stretches that no
/// cube tells apart, such as the stretches before and after an option that the cubes either name or leave out.
/// Whether two covers share no configuration is asked of their cubes pair by pair, or, where the pairs are many, of
/// each half of a line in the same way. The answers are those that the circuit would give; only the work differs.
class CubeCovers {
public:
    /// Nothing unless each form is a normal form of either kind, or the negation of one, whose lines have at most 64
    /// stretches each.
    static std::optional<CubeCovers> Of(const Formula& first, const Formula& second);
    /// The first form alone, so that its cubes are read once for all the second forms that Take reads in turn.
    static std::optional<CubeCovers> Of(const Formula& first);
    /// Reads the second form, in place of the one before. False where it is no normal form of either kind, where one
    /// of its criteria begins or ceases to hold at a place of a line of the first form that none of the first's does
    /// (Of both forms then cuts the line at both), or where its own lines have too many stretches.
    bool Take(const Formula& second);

    /// Whether the first form, or its negation, holds only where the second, or its negation, does. Nothing once the
    /// question has taken more work than the size of the covers allows.
    std::optional<bool> Implies(bool negatedFirst, bool negatedSecond);

private:
    /// A line, and the stretches of it that a cube allows; a cube allows every line that it does not name whole.
    struct Part {
        std::uint32_t line;
        std::uint64_t stretches;
    };

    /// The cubes of a cover, and whether the form means the cover's negation.
    struct Form {
        std::vector<std::uint32_t> cubes;
        bool isNegated = false;
    };

    /// A criterion, as the stretches of its line on which it holds.
    struct Stretches {
        std::uint32_t line;
        std::uint64_t holds;
    };

    using Domain = std::vector<std::uint64_t>;

    /// Cubes that are asked whether they hold wherever the domain allows.
    struct Question {
        std::vector<std::uint32_t> cubes;
        Domain domain;
    };
    enum class Kept : std::uint8_t { None, Some, OneWhole };

    class Lines;

    struct Shape;
    /// Where the form is a normal form, what it is made of.
    static std::optional<Shape> ShapeOf(const Formula& formula);
    void Read(const Formula& formula, const Shape& shape, std::span<const Stretches> leaves, Form& form);
    /// Adds the cube of the literals (each negated, for a clause) unless it allows nothing.
    void AddCube(const Formula& formula, std::span<const Stretches> leaves, std::span<const Formula::Id> literals,
                 bool negated, Form& form);
    std::span<const Part> PartsOf(std::uint32_t cube) const;
    /// The whole lines, less what the cube does not allow.
    Domain DomainOf(std::uint32_t cube) const;
    /// Puts the cubes in the index, which they replace; false once the allowance is spent.
    bool IndexCubes(std::span<const std::uint32_t> cubes);
    /// Whether the index holds the same cube, the same parts.
    std::optional<bool> IsIndexed(std::uint32_t cube);
    std::size_t HashOf(std::uint32_t cube) const;
    /// Whether the cubes share no configuration that the domain allows.
    std::optional<bool> AreDisjoint(std::uint32_t left, std::uint32_t right, const Domain& domain);
    /// Whether no cube of the one side meets one of the other in the domain, pair by pair.
    std::optional<bool> AllApart(std::span<const std::uint32_t> lefts, std::span<const std::uint32_t> rights,
                                 const Domain& domain);
    /// The same, asked of each half of the line that most cubes of either side narrow, and so on.
    std::optional<bool> LieApart(std::array<std::vector<std::uint32_t>, 2> sides, Domain domain);
    /// Whether one of the cubes holds in each configuration that the domain allows.
    std::optional<bool> HoldEverywhere(std::vector<std::uint32_t> cubes, Domain domain);
    /// Keeps the cubes that meet the domain, unless one allows it whole.
    std::optional<Kept> Keep(Question& question);
    /// Narrows the domain of each line to the stretches that the cubes which narrow the line leave out, where there are
    /// any; where there are none, gives the line that most cubes narrow.
    std::optional<std::uint32_t> NarrowOrPick(Domain& domain, std::span<const std::uint32_t> cubes);
    /// The line that most of the cubes narrow, of which one cube narrows some line.
    std::uint32_t WidestLine(const Domain& domain, std::span<const std::uint32_t> cubes);
    /// The later half of the classes of the line's stretches in its domain, where a class holds the stretches that no
    /// cube tells apart.
    std::optional<std::uint64_t> UpperHalf(std::span<const std::uint32_t> cubes, std::uint64_t domain,
                                           std::uint32_t line);
    /// Counts work; false once the allowance is spent.
    bool Spend(std::size_t work);

    /// Of the first form alone, its lines, and where its lines, parts and cubes end.
    struct Ends {
        std::size_t lines;
        std::size_t parts;
        std::size_t cubes;
    };
    std::shared_ptr<Lines> m_firstLines;
    Ends m_firstEnds{};
    /// Of each line, all its stretches.
    Domain m_wholeLines;
    std::vector<Part> m_parts;
    std::vector<std::uint32_t> m_cubeEnds;
    std::array<Form, 2> m_forms;
    /// The work that a question may take, and what it has left.
    std::size_t m_allowance = 0;
    std::size_t m_workLeft = 0;
    // Storage that the questions reuse.
    std::vector<std::uint32_t> m_kept;
    std::vector<std::uint64_t> m_allowed;
    std::vector<std::uint32_t> m_narrowing;
    std::vector<std::uint32_t> m_linesMet;
    std::vector<std::uint64_t> m_classes;
    std::vector<std::uint32_t> m_both;
    /// Cubes by their hashes.
    std::vector<std::pair<std::size_t, std::uint32_t>> m_index;
};

} // namespace platform

#pragma GCC visibility pop
