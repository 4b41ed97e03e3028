#pragma once

#include "query/host/Repository.h"
#include "system/HashMap.h"

#include <algorithm>
#include <deque>
#include <type_traits>
#include <vector>

namespace platform {

/// Items grouped by the exact type of an object, so that a search for one kind never touches the others.
template <class Item>
class ByType {
public:
    void Add(const TypeInfo* type, Item item)
    {
        const auto isFor = [&](const Group& group) { return group.type == type; };
        const auto known = std::find_if(m_groups.begin(), m_groups.end(), isFor);
        (known != m_groups.end() ? *known : m_groups.emplace_back(Group{type})).items.push_back(item);
    }

    /// Visits the items of the kind, with their exact type where the visit takes it too.
    template <class Visit>
    void ForEach(const TypeInfo* kind, Visit visit) const
    {
        for (const Group& group : m_groups) {
            if (!group.type->IsKindOf(kind)) {
                continue;
            }
            for (const Item& item : group.items) {
                if constexpr (std::is_invocable_v<Visit&, const Item&, const TypeInfo*>) {
                    visit(item, group.type);
                } else {
                    visit(item);
                }
            }
        }
    }

private:
    struct Group {
        const TypeInfo* type;
        std::vector<Item> items;
    };

    std::vector<Group> m_groups;
};

/// An object of the repository, with its links indexed from both ends.
struct Object {
    struct Attribute {
        std::string_view name;
        const TypeInfo* extension;
        AttributeValue value;
    };

    /// The target is null when the repository does not hold it.
    struct Relation : ZAVPLMSemanticRelation {
        const Object* object;
    };

    struct Path : ZAVPLMPathDataH {
        const Object* object;
    };

    /// An object that points at this one, by its relation with that index or else by a path.
    struct Holder {
        const Object* object;
        std::optional<unsigned> relation;
    };

    bool IsKindOf(const TypeInfo* kind) const { return id.type->IsKindOf(kind); }
    bool Carries(const TypeInfo* extension) const;
    /// The stored value. The physical identifier is not stored; TextOf knows it too.
    const AttributeValue* Find(std::string_view attribute, const TypeInfo* extension = nullptr) const;
    std::optional<ZAVUnicodeString> TextOf(std::string_view attribute, const TypeInfo* extension = nullptr) const;

    ZAVPLMID_Simple id;
    const Object* from = nullptr; ///< the owner, or a relation's from end
    const Object* to = nullptr;   ///< an instance's reference, or a relation's to end
    std::vector<Attribute> attributes;
    std::vector<Relation> relations;
    std::vector<Path> paths;
    std::unique_ptr<ZAVUnicodeString> whyUnreadable;

    ByType<const Object*> fromOf; ///< the objects whose `from` this is
    ByType<const Object*> toOf;   ///< the objects whose `to` this is
    ByType<Holder> holders;
};

/// The objects of a repository. Answers share it, so their records stay readable when the repository is gone.
class Store {
public:
    /// That of the living repository, or an empty one.
    static std::shared_ptr<const Store> Current();

    const Object* Find(const PhysicalId& id) const;
    const Object* Find(const ZAVPLMID& id) const { return Find(id.Target().physicalId); }
    const ByType<const Object*>& Objects() const { return m_byType; }
    const ZAVUnicodeString& Report() const { return m_report; }

private:
    friend class Repository;

    Object* FindToChange(const ZAVPLMID& id);
    Object& At(const ZAVPLMID& id);

    std::deque<Object> m_objects;
    HashMap<PhysicalId, Object*> m_byId;
    ByType<const Object*> m_byType;
    ZAVUnicodeString m_report;
};

} // namespace platform
