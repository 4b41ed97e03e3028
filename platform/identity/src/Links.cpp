#include "identity/Links.h"

#include "system/src/Checkpoint.h"

using platform::Checkpoint;

ZAVPLMSemanticRelationData::ZAVPLMSemanticRelationData(const ZAVPLMSemanticRelation& relation)
    : m_category(relation.category), m_role(relation.role), m_targetType(relation.target.Target().type),
      m_position(relation.position), m_pathLength(relation.target.Size()), m_status(relation.status)
{}

HRESULT ZAVPLMSemanticRelationData::GetRoleID(ZAVUnicodeString& role) const
{
    if (const auto fault = Checkpoint("GetRoleID")) {
        return *fault;
    }
    role = ZAVUnicodeString(m_role);
    return S_OK;
}

HRESULT ZAVPLMSemanticRelationData::GetSemanticsN(unsigned& position, ZAVUnicodeString& category,
                                                  ZAVUnicodeString& targetType, ZAVUnicodeString& role) const
{
    if (const auto fault = Checkpoint("GetSemanticsN")) {
        return *fault;
    }
    position = m_position;
    category = ZAVUnicodeString(m_category);
    targetType = m_targetType != nullptr ? m_targetType->name : std::string();
    role = ZAVUnicodeString(m_role);
    return S_OK;
}

HRESULT ZAVPLMSemanticRelationData::GetPathLength(unsigned& length) const
{
    if (const auto fault = Checkpoint("GetPathLength")) {
        return *fault;
    }
    length = m_pathLength;
    return S_OK;
}

HRESULT ZAVPLMSemanticRelationData::GetIndexedSynchroStatus(unsigned index, SynchroStatus& status) const
{
    if (const auto fault = Checkpoint("GetIndexedSynchroStatus")) {
        return *fault;
    }
    if (index >= m_pathLength) {
        return E_INVALIDARG;
    }
    // Only the target can fall out of step; the way to it has no state.
    status = index + 1 == m_pathLength ? m_status : SynchroStatus::Synchronised;
    return S_OK;
}

HRESULT ZAVPLMPathDataH::GetAttrValue(std::string_view key, ZAVOmxAny& value) const
{
    if (const auto fault = Checkpoint("GetAttrValue")) {
        return *fault;
    }
    if (key != A_DependencyIndex) {
        return E_INVALIDARG;
    }
    value = ZAVOmxAny(m_dependencyIndex);
    return S_OK;
}
