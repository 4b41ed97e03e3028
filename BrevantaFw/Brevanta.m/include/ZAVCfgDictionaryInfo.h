#pragma once

#include "BrevantaExport.h"

#include "identity/Identifiers.h"

/// One model (a configuration dictionary) and some of its attributes. A plain value: a copy holds every field.
class BREVANTA_EXPORT ZAVCfgDictionaryInfo {
public:
    ZAVCfgDictionaryInfo();
    ZAVCfgDictionaryInfo(const ZAVCfgDictionaryInfo&);
    ZAVCfgDictionaryInfo(ZAVCfgDictionaryInfo&&) noexcept = default;
    ZAVCfgDictionaryInfo& operator=(const ZAVCfgDictionaryInfo&);
    ZAVCfgDictionaryInfo& operator=(ZAVCfgDictionaryInfo&&) noexcept = default;
    virtual ~ZAVCfgDictionaryInfo();

    /// Only `plmid` counts.
    int operator==(const ZAVCfgDictionaryInfo& other) const;
    int operator!=(const ZAVCfgDictionaryInfo& other) const;

    /// The identifiers, then a line for each attribute name. A value that is missing reads as empty.
    ZAVUnicodeString toString() const;

    ZAVUnicodeString pid; ///< The text of the physical identifier.
    ZAVPLMID plmid;
    ZAVListValZAVUnicodeString attributeNames;
    ZAVListValZAVUnicodeString attributeValues; ///< Parallel to `attributeNames`.
};
