#pragma once

#include "identity/Identifiers.h"
#include "system/Collections.h"
#include "system/LiveObject.h"

#include <string_view>

struct ZAVPLMSemanticRelation;

/// What a record tells of one of its semantic relations. The caller deletes it.
class ZAVPLMSemanticRelationData : private platform::LiveObject {
public:
    /// Whether the holder has seen the present state of what it points at.
    enum class SynchroStatus { Unknown = 0, OutOfSync = 1, Synchronised = 2 };

    explicit ZAVPLMSemanticRelationData(const ZAVPLMSemanticRelation& relation);

    unsigned GetPosition() const { return m_position; }
    HRESULT GetRoleID(ZAVUnicodeString& role) const;
    HRESULT GetSemanticsN(unsigned& position, ZAVUnicodeString& category, ZAVUnicodeString& targetType,
                          ZAVUnicodeString& role) const;

    /// The number of objects that the target's identifier names, and the status of one of them, counted from 0.
    HRESULT GetPathLength(unsigned& length) const;
    HRESULT GetIndexedSynchroStatus(unsigned index, SynchroStatus& status) const;

private:
    std::string_view m_category;
    std::string_view m_role;
    const platform::TypeInfo* m_targetType;
    unsigned m_position;
    unsigned m_pathLength;
    SynchroStatus m_status;
};

/// A pointer from one object, its holder, to another. The texts live as long as the process.
struct ZAVPLMSemanticRelation {
    ZAVPLMID target;
    std::string_view category;
    std::string_view role;
    unsigned position = 0;
    ZAVPLMSemanticRelationData::SynchroStatus status = ZAVPLMSemanticRelationData::SynchroStatus::Synchronised;
};

/// Points into the record that filled it.
using ZAVListPtrZAVPLMSemanticRelation = ZAVListVal<const ZAVPLMSemanticRelation*>;

class ZAVPLMPathTypeH {
public:
    ZAVPLMPathTypeH() = default;
    explicit ZAVPLMPathTypeH(ZAVOmxKeyString id) : m_id(std::move(id)) {}

    const ZAVOmxKeyString& GetId() const { return m_id; }
    bool IsKindOf(std::string_view kind) const { return m_id == kind; }

private:
    ZAVOmxKeyString m_id;
};

/// A typed, numbered pointer from an object to another.
class ZAVPLMPathDataH {
public:
    ZAVPLMPathDataH() = default;
    ZAVPLMPathDataH(ZAVPLMPathTypeH type, ZAVPLMID target, double dependencyIndex)
        : m_type(std::move(type)), m_target(std::move(target)), m_dependencyIndex(dependencyIndex)
    {}

    const ZAVPLMPathTypeH& GetPathTypeH() const { return m_type; }
    const ZAVPLMID& GetTarget() const { return m_target; }

    /// A path has one attribute, A_DependencyIndex; any other key gives E_INVALIDARG.
    HRESULT GetAttrValue(std::string_view key, ZAVOmxAny& value) const;

private:
    ZAVPLMPathTypeH m_type;
    ZAVPLMID m_target;
    double m_dependencyIndex = 0;
};
