#pragma once

#include "BrevantaExport.h"

#include "identity/Identifiers.h"

/// What is known of one configured entity. A plain value: a copy holds every field.
class BREVANTA_EXPORT ZAVCfgConfiguredEntityInfo {
public:
    ZAVCfgConfiguredEntityInfo();
    ZAVCfgConfiguredEntityInfo(const ZAVCfgConfiguredEntityInfo&);
    ZAVCfgConfiguredEntityInfo(ZAVCfgConfiguredEntityInfo&&) noexcept = default;
    ZAVCfgConfiguredEntityInfo& operator=(const ZAVCfgConfiguredEntityInfo&);
    ZAVCfgConfiguredEntityInfo& operator=(ZAVCfgConfiguredEntityInfo&&) noexcept = default;
    virtual ~ZAVCfgConfiguredEntityInfo();

    /// Only `plmid` counts.
    int operator==(const ZAVCfgConfiguredEntityInfo& other) const;
    int operator!=(const ZAVCfgConfiguredEntityInfo& other) const;

    /// The fields, for people to read. Of the criteria, CfgCriteria_Evolution, CfgCriteria_Option and unknown codes are
    /// left out.
    ZAVUnicodeString toString() const;

    ZAVUnicodeString pid; ///< The text of the physical identifier.
    ZAVPLMID plmid;
    ZAVListValZAVPLMID dictionaries; ///< The attached models.
    ZAVRawCollint enabledCriteria;   ///< Codes of ZAVCfgCriteria.
    unsigned char xRevision = 0;     ///< Non-zero when the entity takes part in a cross-revision graph.
    ZAVPLMID xRevisionGraphId;
    ZAVUnicodeString xRevisionGraphName;
};
