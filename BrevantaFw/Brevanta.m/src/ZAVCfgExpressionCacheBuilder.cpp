/*
 * Turns the answer of a query into an expression cache in two stages: the usable records go into a
 * hash table under their identifiers, then five visitor passes walk that table and fill the cache.
 * The passes must keep their order, because a later one looks up what an earlier one made. The
 * table keeps the address of each record as a plain integer together with a counted reference, so
 * those references have to be given back by hand before the table goes.
 */
#include "ZAVCfgExpressionCacheBuilder.h"

#include "ZAVCfgCriteriaMapVisitor.h"
#include "ZAVCfgDictionariesMapVisitor.h"
#include "ZAVCfgExpressionsMapVistor.h"
#include "ZAVCfgValuesMapVisitor.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgExpressionCacheBuilder", "CfgNav");

constexpr int kFirstTableSize = 1024;
constexpr Wording kWording = {.recordNull = "ERROR: pCurrentRecord is a NULL pointer"};

struct PassLines {
    const char* title;
    const char* run;
    const char* dump;
};

constexpr PassLines kDictionariesPass = {"Loop 1: create all EE dictionaries", "1.1: run visitor",
                                         "1.2: Initial list of map PLMID > Record after visit"};
constexpr PassLines kCriteriaPass = {
    "Loop 2: create all dictionary-contextual criteria (CFeatures, Series), operation handlers and inherited-effs",
    "2.1: run visitor", "2.2: Initial list of map PLMID > Record after visit"};
constexpr PassLines kValuesPass = {"Loop 3: create config feature options", "3.1: run visitor",
                                   "3.2: Initial list of map PLMID > Record after visit"};
constexpr PassLines kReferencesPass = {"4. create dependent expressions refs", "4.1: run visitor",
                                       "4.2: Initial list of map PLMID > Record after visit"};
constexpr PassLines kDataPass = {"create dependent expressions data", "5.1: run visitor",
                                 "5.2: Initial list of map PLMID > Record after visit"};

/// The records of one build by their identifiers, with one reference to each, and the passes over them.
class RecordTable {
public:
    // Keeps references to the operation and the cache, so both must outlive the table.
    RecordTable(const Operation& op, ZAVCfgExpressionCacheImpl& cache) : m_op(op), m_cache(cache)
    {
        op.Check(ZAVPLMCreatePLMIDHashTable(Out(m_table), kFirstTableSize),
                 "ERROR: ZAVPLMCreatePLMIDHashTable FAILED.");
        op.Require(m_table, "ERROR: pMAP_objectPLMID2Record is a NULL pointer");
    }

    // Two copies would share one table, and the first to be destroyed would empty it under the
    // other.
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;

    /// After a failed build, which has a status already.
    ~RecordTable()
    {
        // Release() leaves m_table null, so after a normal end there is nothing left to do here.
        if (m_table) {
            ZAVCfgExpressionCacheBuilder::ReleaseEntryAndRemoveID(*m_table);
        }
    }

    /// Releases the records that are left, and the table.
    void Release()
    {
        const HRESULT status = ZAVCfgExpressionCacheBuilder::ReleaseEntryAndRemoveID(*m_table);
        // Dropped before the status is tested: when Leave unwinds the build, the destructor must
        // find no table, or it would release the records a second time.
        m_table = {};
        if (FAILED(status)) {
            Operation::Leave(status);
        }
    }

    /// False when the set has no record, not even an error record.
    bool Fill(const ZAVIPLMCompRecordReadSet& readSet)
    {
        m_op.Info("0. Put all records in a map PLMID > Record");
        bool hasRecords = false;
        for (const Record& record : Records(m_op, kWording, readSet)) {
            // Set before the error test, so a set of nothing but error records still goes through
            // the passes, with an empty table.
            hasRecords = true;
            if (const auto error = record.LocalError()) {
                TraceQueryError(m_op, *error);
            } else {
                Insert(record);
            }
        }
        return hasRecords;
    }

    /// Each pass finds all that the earlier ones made, so that the order within a pass does not matter.
    void RunPasses()
    {
        // These carry results from one pass to another without becoming part of the cache: the
        // first two go to the dictionaries and criteria passes, the last one to the dictionaries
        // pass and then to the data pass. They must live until the last pass has ended.
        ZAVListValZAVPLMID processedIds;
        ZAVCfgExpressionCacheImpl::KeyMap mapSeriesMaster;
        ZAVCfgExpressionCacheImpl::KeyListMap mapOwner2AttachedModels;
        const bool withDescription = m_cache.m_withDescription;

        Run<ZAVCfgDictionariesMapVisitor>(kDictionariesPass, mapSeriesMaster, mapOwner2AttachedModels, &processedIds,
                                          withDescription);
        Run<ZAVCfgCriteriaMapVisitor>(kCriteriaPass, &processedIds, mapSeriesMaster, withDescription);
        Run<ZAVCfgValuesMapVisitor>(kValuesPass);
        // The same visitor runs twice. With false it gives effectivities a placeholder only, so
        // that in the second run a link to an effectivity finds its object, whichever of the two
        // is visited first. The null map is enough here, since only the full treatment of an
        // effectivity reads it.
        Run<ZAVCfgExpressionsMapVisitor>(kReferencesPass, false, nullptr);
        Run<ZAVCfgExpressionsMapVisitor>(kDataPass, true, &mapOwner2AttachedModels);
    }

private:
    void Insert(const Record& record)
    {
        const ZAVPLMID id = record.Id();
        m_op.Value("currentPLMID", id);
        // The table holds 64-bit values, so the record's address is stored as its bits; RecordAt
        // turns them back into a record.
        const auto value = std::bit_cast<std::uint64_t>(&*record);
        // The table keeps the first of two records of one object.
        if (m_op.Check(m_table->Insert(id, value), "ERROR: Insert FAILED.") == S_OK) {
            // Taken only for a record that was really stored, to match the one Release for each
            // entry later. Of two records of one object, the second gets no reference.
            record->AddRef();
        }
    }

    template <class Visitor, class... Arguments>
    void Run(const PassLines& lines, Arguments&&... arguments)
    {
        m_op.Info(lines.title);
        {
            Visitor visitor(m_cache, *m_table, std::forward<Arguments>(arguments)...);
            m_op.Info(lines.run);
            const HRESULT status = m_table->Visit(visitor);
            // Visit can succeed while a callback has failed, so the visitor's own status is asked
            // for too. A failure of Visit itself goes first.
            m_op.Check(FAILED(status) ? status : visitor.GetRC(), "ERROR: Visit FAILED.");
            if (const HRESULT released = visitor.ReleaseConsumed(); FAILED(released)) {
                Operation::Leave(released);
            }
        }
        if (m_op.Tracing()) {
            Dump(lines.dump);
        }
    }

    void Dump(const char* title) const
    {
        m_op.Info(title);
        ZAVPLMID id;
        std::uint64_t value = 0;
        for (int position = 0; m_table->GetNext(position, &id, value) == S_OK;) {
            m_op.Value("r_PID", id);
        }
    }

    const Operation& m_op;
    ZAVCfgExpressionCacheImpl& m_cache;
    ZAVOmxSR<ZAVPLMIDHashTable> m_table;
};

} // namespace

HRESULT ZAVCfgExpressionCacheBuilder::Build(const ZAVIPLMCompRecordReadSet& readSet,
                                            ZAVCfgExpressionCacheImpl*& out_cache, bool in_withDescription)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheBuilder::Build(class ZAVIPLMCompRecordReadSet &,class ZAVCfgExpressionCacheImpl *&,unsigned char)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        op.Flag("in_withDescription", in_withDescription);
        out_cache = nullptr;
        // Owned here until the records are released as well, so a failure at any step deletes the
        // cache and out_cache stays null. It is declared before the table, which refers to it, and
        // so is destroyed after it.
        auto cache = std::make_unique<ZAVCfgExpressionCacheImpl>(in_withDescription);
        RecordTable table(op, *cache);
        if (table.Fill(readSet)) {
            table.RunPasses();
        } else {
            op.Info("no record found");
        }
        // Called explicitly so that a failure to release the records fails the build; the
        // destructor would drop that status.
        table.Release();
        out_cache = cache.release();
        return S_OK;
    });
}

HRESULT ZAVCfgExpressionCacheBuilder::ReleaseEntryAndRemoveID(ZAVPLMIDHashTable& table)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheBuilder::ReleaseEntryAndRemoveID(class ZAVPLMIDHashTable &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        // The count is only for the trace: the records are released without it too.
        const HRESULT counted = Operation::Attempt([&] {
            int count = 0;
            op.Check(table.Size(count), "ERROR: Size failed");
            op.Count("nbRec", count);
            return S_OK;
        });
        std::uint64_t value = 0;
        for (int position = 0; table.GetNext(position, nullptr, value) == S_OK;) {
            // Gives back the reference taken in Insert. From here until RemoveAll the table may
            // hold addresses of dead records, so nothing may look one up in between.
            RecordAt(value)->Release();
        }
        op.Check(table.RemoveAll(), "ERROR: RemoveAll FAILED.");
        // A failed count still becomes the result, although by now the table is empty.
        return counted;
    });
}

ZAVCfgExpressionCache* NewExpressionCache(const Operation& op, const RecordSet& records, bool withDescription,
                                          Here here)
{
    op.Require(records, {"NULL pointer", here});
    // The handle comes first so that Build can write the cache straight into it. If Build fails,
    // the handle is deleted on the way out. An answer without records still gives a handle, on a
    // cache that has no expressions.
    auto handle = std::make_unique<ZAVCfgExpressionCache>();
    op.Check(ZAVCfgExpressionCacheBuilder::Build(*records, Out(handle->m_pImpl), withDescription),
             {"ERROR: ZAVCfgExpressionCacheBuilder::Build failed.", here});
    return handle.release();
}
