/*
 * Hashes, compares and clones a wrapped identifier; `clone` constructs in the given buffer, or on
 * the heap when the buffer is null.
 */
#include "PLMCfgPLMID.h"

#include <new>

PLMCFG_DEFINE_TYPE(PLMCfgPLMID, PLMCfgInObjectVal)

unsigned PLMCfgPLMID::hash() const
{
    return m_id.ComputeHashKey();
}

unsigned char PLMCfgPLMID::equals(const PLMCfgInObjectVal& other) const
{
    return m_id == static_cast<const PLMCfgPLMID&>(other).m_id;
}

PLMCfgInObjectVal& PLMCfgPLMID::clone(char* buffer) const
{
    return *(buffer != nullptr ? new (buffer) PLMCfgPLMID(m_id) : new PLMCfgPLMID(m_id));
}
