#pragma once

#include "query/Statements.h"

#include <list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

/// Which objects an answer holds, and what their records show.
class Selection {
public:
    struct Item {
        const TypeInfo* type;
        const TypeInfo* extension;
        std::optional<std::string> attribute; ///< all of the type's own when absent
    };

    /// Every object with every attribute, those of extensions included.
    static Selection Everything();

    void Add(const TypeInfo* type, const TypeInfo* extension, std::optional<std::string_view> attribute);

    bool Covers(const TypeInfo& type) const;
    bool Shows(const TypeInfo& type, const TypeInfo* extension, std::string_view attribute) const;
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
    bool m_everything = false;
};

struct Hop {
    const TypeInfo* from;
    const TypeInfo* to;
    EndCode link;
    std::optional<std::string> category;
    std::optional<std::string> role;
};

struct AttributeTest {
    enum class Operator { Equal, NotEqual, Greater, Less, Like, InList };

    const TypeInfo* type;
    std::string attribute;
    Operator comparison;
    std::vector<ZAVUnicodeString> values;
};

struct Step;

/// Its parts stand in lists because the interfaces that fill them point at them.
struct Condition {
    ConditionType type = ConditionType::AllOf;
    std::list<Step> steps;
    std::list<AttributeTest> tests;
};

struct Step : std::variant<Hop, Condition> {
    using variant::variant;
};

/// A query as its interfaces have built it.
struct Plan {
    std::string name;
    QueryMode mode = QueryMode::Navigate;
    int level = 1;
    bool caseSensitive = true;
    std::vector<PhysicalId> treated;
    Selection selection;
    std::optional<Condition> criteria;
};

/// Every attribute test of a condition and of those below it.
std::vector<const AttributeTest*> TestsOf(const Condition& condition);

ZAVUnicodeString ToXml(const Plan& plan);

} // namespace platform
