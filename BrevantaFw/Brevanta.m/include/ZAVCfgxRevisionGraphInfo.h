#pragma once

#include "BrevantaExport.h"

#include "identity/Identifiers.h"

/// One cross-revision graph. A plain value: a copy holds every field.
class BREVANTA_EXPORT ZAVCfgxRevisionGraphInfo {
public:
    ZAVCfgxRevisionGraphInfo();
    ZAVCfgxRevisionGraphInfo(const ZAVCfgxRevisionGraphInfo&);
    ZAVCfgxRevisionGraphInfo(ZAVCfgxRevisionGraphInfo&&) noexcept = default;
    ZAVCfgxRevisionGraphInfo& operator=(const ZAVCfgxRevisionGraphInfo&);
    ZAVCfgxRevisionGraphInfo& operator=(ZAVCfgxRevisionGraphInfo&&) noexcept = default;
    virtual ~ZAVCfgxRevisionGraphInfo();

    /// Only `plmid` counts.
    int operator==(const ZAVCfgxRevisionGraphInfo& other) const;
    int operator!=(const ZAVCfgxRevisionGraphInfo& other) const;

    /// A line for each field, for people to read.
    ZAVUnicodeString toString() const;

    ZAVUnicodeString pid; ///< The text of the physical identifier.
    ZAVPLMID plmid;
    ZAVUnicodeString name;
};
