// The antichain that holds the terms of a normal form: it keeps no term that contains another, and finds one within a
// given term by following only the paths that can match.
#pragma once

#include "core/src/normal/Terms.h"

#include <cstdint>
#include <vector>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform::develop {

/// Terms of ascending numbers, none of which lies within another that came before it. A term is stored as a path in
/// a tree whose edges are numbers, ascending from the root, so that a search for a term within another follows only
/// the paths that can match.
class Antichain {
public:
    explicit Antichain(std::int64_t& steps) : m_steps(steps), m_nodes(1) {}

    /// Whether a term that is held lies within the given one.
    bool HasWithin(const Term& term) const;

    /// Adds the term unless one within it is held.
    void Add(Term term)
    {
        if (!HasWithin(term)) {
            AddNew(std::move(term));
        }
    }

    /// Adds a term without a search: one that is known to hold none of those held, or any at all where a compaction
    /// follows before the terms are counted or taken.
    void AddNew(Term term);

    std::size_t Size() const { return m_size; }
    std::size_t LiteralCount() const { return m_literals; }
    /// Drops the terms that contain another; those that are left keep their order.
    void Compact();

    /// The terms that are kept, in the order in which they came.
    Terms Take();

private:
    struct Node {
        std::vector<std::pair<Literal, std::uint32_t>> children; ///< ascending
        std::uint32_t term = kNoTerm;                            ///< the term that ends here
    };
    void Insert(std::uint32_t term);

    std::int64_t& m_steps;
    std::vector<Node> m_nodes;
    Terms m_terms;
    std::vector<bool> m_isKept;
    std::size_t m_size = 0;
    std::size_t m_literals = 0;
};

} // namespace platform::develop

#pragma GCC visibility pop
