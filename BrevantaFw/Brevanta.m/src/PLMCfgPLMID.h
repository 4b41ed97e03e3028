/*
 * Lets a set tell identifiers apart by value; `hash` and `equals` read the same member, and
 * `equals` expects another PLMCfgPLMID.
 */
#pragma once

#include "core/Object.h"

/// An identifier as the element of a PLMCfgInSetVal.
class PLMCfgPLMID final : public PLMCfgInObjectVal {
public:
    PLMCFG_DECLARE_TYPE;

    explicit PLMCfgPLMID(ZAVPLMID id) : m_id(std::move(id)) {}

    const ZAVPLMID& Id() const { return m_id; }

    unsigned hash() const override;
    unsigned char equals(const PLMCfgInObjectVal& other) const override;
    PLMCfgInObjectVal& clone(char* buffer) const override;

private:
    ZAVPLMID m_id;
};
