/*
 * Converts repository values for the configuration core: physical ids to GUID keys, text to tree
 * indexes, binary data to domain expressions. A failing conversion leaves the caller's body
 * through its Operation, so a helper that returns has succeeded.
 */
#include "support/Expressions.h"

namespace support {

PLMCfgInGuid KeyOf(const Operation& op, const ZAVPLMID& object, const Message& failed)
{
    PLMCfgInGuid key;
    op.Check(ZAVCfgBasicInfraServices::GenerateUuidFromPLMPhysicalId(object, key),
             failed.Or("ERROR: GenerateUuidFromPLMPhysicalId FAILED."));
    return key;
}

RelationEnds EndsOf(const Operation& op, const Record& relation, Here here)
{
    // The null text lets KeyOf use its usual wording, while the place stays that of the caller of
    // EndsOf.
    const Message usual(nullptr, here);
    const ZAVPLMID from = relation.End(A_from, usual);
    const ZAVPLMID to = relation.End(A_to, usual);
    return {{from, KeyOf(op, from, usual)}, {to, KeyOf(op, to, usual)}};
}

PLMCfgInTreeEvalIndex TreeIndexOf(const Operation& op, const PLMCfgInString& text, Here here)
{
    PLMCfgInTreeEvalIndex index;
    op.Check(PLMCfgInTreeEvalIndex::BuildFromString(text, index),
             {"ERROR: Unable to build TreeEvalIndex from string ", here}, text);
    return index;
}

std::unique_ptr<PLMCfgDomainExpressions> Parse(const Operation& op, const PLMCfgBinaryExprData& data, Message null,
                                               PLMCfgBinaryExprParser::PLMCfgEffectivityDecouplingStatus* decoupling,
                                               const char* failed)
{
    std::unique_ptr<PLMCfgDomainExpressions> expressions;
    const HRESULT status = decoupling != nullptr ? PLMCfgBinaryExprParser::Read(data, Out(expressions), *decoupling)
                                                 : PLMCfgBinaryExprParser::Read(data, Out(expressions));
    // A null failed falls through to the usual text; either way the line is reported at the place
    // carried by null.
    op.Check(status, null.Saying(failed).Or("ERROR: PLMCfgBinaryExprParser::Read FAILED."));
    // A successful read that yields no expressions fails with E_FAIL, which keeps the result
    // non-null.
    op.Require(expressions, null);
    return expressions;
}

} // namespace support
