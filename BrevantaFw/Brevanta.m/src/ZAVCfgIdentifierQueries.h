#pragma once

#include "core/Values.h"
#include "support/Operation.h"

#include <list>

/// The queries behind the lookups of ZAVCfgFilteringNavServices. A failing step, or any error in the answer, fails the
/// operation that asks.
class ZAVCfgIdentifierQueries {
public:
    static void AppendByEngineId(const support::Operation& op, const ZAVUnicodeString& typeName,
                                 const std::list<PLMCfgInGuid>& engineIds, ZAVListValZAVPLMID& objects);

    /// One entry for each logical identifier, null where no feature has it.
    static ZAVListValZAVPLMID FeaturesByLogicalId(const support::Operation& op,
                                                  const ZAVListValZAVUnicodeString& logicalIds);

    static void AppendOptionRelations(const support::Operation& op, const ZAVListValZAVPLMID& options,
                                      ZAVListValZAVPLMID& relations);
};
