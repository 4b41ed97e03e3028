#pragma once

#include "ZAVCfgExpressionCacheImpl.h"
#include "identity/HashTable.h"
#include "support/Records.h"
#include "support/Types.h"

#include <bit>

/// The record behind a value of the builder's table, which holds one reference to each.
inline const ZAVIPLMRecordRead* RecordAt(std::uint64_t value)
{
    return std::bit_cast<const ZAVIPLMRecordRead*>(value);
}

/// The base of the passes of a build. A visitor lives for one walk over the table of records.
class ZAVCfgMapVisitorAdapter : public ZAVPLMIDHashTableVisitor {
public:
    ZAVCfgMapVisitorAdapter(const ZAVCfgMapVisitorAdapter&) = delete;
    ZAVCfgMapVisitorAdapter& operator=(const ZAVCfgMapVisitorAdapter&) = delete;
    ~ZAVCfgMapVisitorAdapter() override = default;

    /// Takes the consumed records out of the table, once the walk is over. A failing step writes its error lines and
    /// gives its status; the records that it has not reached stay in the table, which the build releases at its end.
    HRESULT ReleaseConsumed();

    ZAVBehaviour Visit(const ZAVPLMID& key, std::uint64_t& value) final;

    /// Negative once the visitor's preparations or one of its records have failed.
    HRESULT GetRC() const { return m_rc; }

protected:
    /// A visitor that consumes no record has no list of processed identifiers.
    ZAVCfgMapVisitorAdapter(ZAVCfgExpressionCacheImpl& cache, ZAVPLMIDHashTable& table,
                            ZAVListValZAVPLMID* processedIds)
        : m_cacheImpl(cache), m_pRecordTable(&table), m_pProcessedIds(processedIds)
    {}

    virtual ZAVBehaviour VisitImpl(const ZAVPLMID& id, const ZAVIPLMRecordRead& record) = 0;

    /// Ends the visit of a record: any failure stops the walk with E_FAIL.
    ZAVBehaviour Conclude(HRESULT status);
    /// Keeps the record from the later passes.
    void Consume(const ZAVPLMID& id);

    /// The type of an object. A walk meets many objects of few types, and asks the platform once for each type.
    const ZAVPLMType& TypeOf(const support::Operation& op, const support::Wording& wording, const ZAVPLMID& id,
                             support::Here here = {});

    /// The record of another object, which must be in the table.
    support::Record RecordOf(const support::Operation& op, const support::Wording& wording, const ZAVPLMID& id,
                             support::Message absent, const char* failed = nullptr) const;

    PLMCfgEeExpressionContext& Context() const { return *m_cacheImpl.m_pExpressionContext; }

    /// The evaluator object under a key, which must be there and be a T.
    template <class T>
    T& EvaluatorObject(const support::Operation& op, const PLMCfgInGuid& key, support::Message absent,
                       const char* mistyped = nullptr) const
    {
        PLMCfgInObject* object = Context().GetEEObject(key);
        op.Require(object, absent);
        T* typed = platform::Cast<T>(object);
        op.Require(typed, absent.Saying(mistyped).Or(absent.text));
        return *typed;
    }

    /// Enters an evaluator object that was just created into the cache's map of objects.
    template <class T>
    void Register(const support::Operation& op, const PLMCfgInGuid& key, support::Message absent,
                  const char* mistyped = nullptr) const
    {
        m_cacheImpl.m_mapGuid2Object.Put(key, &EvaluatorObject<T>(op, key, absent, mistyped));
    }

    ZAVCfgExpressionCacheImpl& m_cacheImpl;
    ZAVPLMIDHashTable* m_pRecordTable;
    ZAVListValZAVPLMID* m_pProcessedIds;
    HRESULT m_rc = S_OK;

private:
    platform::HashMap<const platform::TypeInfo*, support::Type> m_typesMet;
};
