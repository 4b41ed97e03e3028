#pragma once

#include "core/BinaryExpression.h"
#include "core/Conversions.h"
#include "support/Records.h"

// Steps from the repository's values to the configuration core's. A failing one fails the operation.

namespace support {

/// The key by which the core knows an object.
PLMCfgInGuid KeyOf(const Operation& op, const ZAVPLMID& object, const Message& failed = {});

inline PLMCfgInString CoreText(const ZAVUnicodeString& text)
{
    return ZAVCfgTypesConversionServices::ConvertString(text);
}

struct RelationEnds {
    struct End {
        ZAVPLMID id;
        PLMCfgInGuid key;
    };

    End from;
    End to;
};

RelationEnds EndsOf(const Operation& op, const Record& relation, Here here = {});

PLMCfgInTreeEvalIndex TreeIndexOf(const Operation& op, const PLMCfgInString& text, Here here = {});

inline bool HasBytes(const PLMCfgBinaryExprData& data)
{
    return data.m_pCompiledBuffer && data.m_pCompiledBuffer->GetLength() != 0;
}

/// The expression of each domain; never null. Asking for the decoupling status chooses the decoupling-aware parser.
std::unique_ptr<PLMCfgDomainExpressions>
Parse(const Operation& op, const PLMCfgBinaryExprData& data, Message null,
      PLMCfgBinaryExprParser::PLMCfgEffectivityDecouplingStatus* decoupling = nullptr, const char* failed = nullptr);

} // namespace support
