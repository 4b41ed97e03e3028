/*
 * Builds one query filter from a list of object ids, runs it and hands back the record set, for
 * tests that need records as their input.
 */
#pragma once

#include "harness/Harness.h"
#include "query/Services.h"

/// The records of the objects themselves.
inline RecordSetPtr RecordsOf(const ZAVListValZAVPLMID& objects)
{
    ZAVOmxSR<ZAVIPLMCompStatementService> service;
    ZAVPLMComponentServices::GetStatementService(Out(service));
    ZAVOmxSR<ZAVIPLMCompStatement> statement;
    service->CreateStatement(nullptr, Out(statement));
    ZAVOmxSR<ZAVIPLMCompQueryFilter> filter;
    statement->GetQueryFilter(Out(filter), 0);
    filter->SetQueryMode(platform::QueryMode::OwnAttributes);
    for (const ZAVPLMID& object : objects) {
        // The condition comes from the object's own type, so two objects of one type add it twice.
        const ZAVPLMType type(*object.Target().type);
        filter->AddSelectCondition(&type);
        filter->AddObjectToTreat(object);
    }
    RecordSetPtr records;
    statement->Query(Out(records));
    return records;
}
