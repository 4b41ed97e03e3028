// The antichain of terms: a term goes in unless one within it is held already, and a compaction keeps only those that
// contain no other, in the order in which they came. Every search charges its steps to the budget that it is given.
#include "core/src/normal/Antichain.h"

#include <algorithm>

namespace platform::develop {

bool Antichain::HasWithin(const Term& term) const
{
    std::vector<std::pair<std::uint32_t, std::size_t>> pending = {{0, 0}};
    while (!pending.empty()) {
        const auto [node, position] = pending.back();
        pending.pop_back();
        const Node& at = m_nodes[node];
        if (at.term != kNoTerm) {
            return true;
        }
        const std::size_t left = term.size() - position;
        m_steps -= static_cast<std::int64_t>(std::min(at.children.size(), left)) + 1;
        if (at.children.size() <= left) {
            for (const auto& [literal, child] : at.children) {
                const auto found =
                    std::lower_bound(term.begin() + static_cast<std::ptrdiff_t>(position), term.end(), literal);
                if (found != term.end() && *found == literal) {
                    pending.emplace_back(child, found - term.begin() + 1);
                }
            }
        } else {
            for (std::size_t next = position; next < term.size(); ++next) {
                const auto& children = at.children;
                const auto place = std::lower_bound(children.begin(), children.end(), std::pair(term[next], 0U));
                if (place != children.end() && place->first == term[next]) {
                    pending.emplace_back(place->second, next + 1);
                }
            }
        }
    }
    return false;
}

void Antichain::AddNew(Term term)
{
    m_terms.push_back(std::move(term));
    m_isKept.push_back(true);
    Insert(static_cast<std::uint32_t>(m_terms.size() - 1));
}

void Antichain::Compact()
{
    std::vector<std::uint32_t> bySize;
    for (std::uint32_t term = 0; term < m_terms.size(); ++term) {
        if (m_isKept[term]) {
            bySize.push_back(term);
        }
    }
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](auto a, auto b) { return m_terms[a].size() < m_terms[b].size(); });
    m_nodes.assign(1, Node());
    m_size = 0;
    m_literals = 0;
    for (const std::uint32_t term : bySize) {
        m_isKept[term] = !HasWithin(m_terms[term]);
        if (m_isKept[term]) {
            Insert(term);
        }
    }
}

Terms Antichain::Take()
{
    Terms kept;
    for (std::size_t term = 0; term < m_terms.size(); ++term) {
        if (m_isKept[term]) {
            kept.push_back(std::move(m_terms[term]));
        }
    }
    return kept;
}

void Antichain::Insert(std::uint32_t term)
{
    std::uint32_t node = 0;
    const Term& literals = m_terms[term];
    for (const Literal literal : literals) {
        auto& children = m_nodes[node].children;
        const auto place = std::lower_bound(children.begin(), children.end(), std::pair(literal, 0U));
        if (place != children.end() && place->first == literal) {
            node = place->second;
        } else {
            const auto fresh = static_cast<std::uint32_t>(m_nodes.size());
            children.insert(place, {literal, fresh});
            m_nodes.emplace_back();
            node = fresh;
        }
    }
    m_steps -= static_cast<std::int64_t>(literals.size()) + 1;
    m_nodes[node].term = term;
    m_literals += literals.size();
    ++m_size;
}

} // namespace platform::develop
