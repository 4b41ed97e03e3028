#pragma once

#include "query/Records.h"
#include "support/Operation.h"
#include "support/Wording.h"

#include <iterator>
#include <optional>

namespace support {

using RecordSet = ZAVOmxSR<ZAVIPLMCompRecordReadSet>;

/// The attributes of a record. A failing read fails the operation.
class Attributes {
public:
    Attributes(const Operation& op, const Wording& wording, ZAVOmxSR<ZAVIPLMAttributeRead> reader)
        : m_op(op), m_wording(wording), m_reader(std::move(reader))
    {}

    /// A text that must be there.
    ZAVUnicodeString Text(std::string_view attribute, Message null = {}, const char* failed = nullptr) const;
    ZAVUnicodeString TextOrEmpty(std::string_view attribute, Message failed = {}) const;
    /// A text that the object may lack: tells whether it was there and has replaced `text`.
    bool TryText(std::string_view attribute, ZAVUnicodeString& text, Here here = {}) const;
    /// Appends the text of each attribute, or the empty text.
    void AppendTexts(const ZAVListValZAVString& attributes, ZAVListValZAVUnicodeString& texts, Here here = {}) const;

    /// For the other reads.
    const ZAVIPLMAttributeRead* operator->() const { return m_reader.get(); }

private:
    std::unique_ptr<ZAVUnicodeString> Read(std::string_view attribute, Message failed) const;

    const Operation& m_op;
    const Wording& m_wording;
    ZAVOmxSR<ZAVIPLMAttributeRead> m_reader;
};

/// A semantic relation as the record gives it.
struct SemanticRelation {
    ZAVPLMID target;
    std::unique_ptr<ZAVPLMSemanticRelationData> data;
};

/// A view of a record that someone else holds. A failing read fails the operation. Positions count from 1.
class Record {
public:
    Record(const Operation& op, const Wording& wording, const ZAVIPLMRecordRead& record)
        : m_op(op), m_wording(wording), m_record(record)
    {}

    ZAVPLMID Id(Here here = {}) const;

    Attributes ReadAttributes(Message null = {}) const { return OpenReader(nullptr, null); }
    /// Those of an extension, which the object must carry.
    Attributes ReadAttributes(const ZAVPLMTypeId& extension, Message null = {}) const
    {
        return OpenReader(&extension, null);
    }

    /// The object at a link: A_from, A_to or A_Y_Owner.
    ZAVPLMID End(const char* role, Message failed = {}) const;

    int RelationCount(Here here = {}) const;
    SemanticRelation Relation(int position, Here here = {}) const;
    /// The role among the relation's semantics.
    ZAVUnicodeString RoleOf(const SemanticRelation& relation, Here here = {}) const;

    /// Traces the count too.
    int PathCount(Here here = {}) const;
    /// A path that has a type.
    ZAVPLMPathDataH Path(int position, Here here = {}) const;
    /// Traces the target of a path, and gives it in its simple form.
    ZAVPLMID SimpleTarget(const ZAVPLMPathDataH& path, Here here = {}) const;

    /// The error of an error record; null for a sound one. A record that cannot tell fails the operation.
    ZAVOmxSR<ZAVIPLMError> LocalError(Here here = {}) const;

    /// The record with a new reference, to be passed on.
    ZAVOmxSR<ZAVIPLMRecordRead> Share() const;

    /// For the other reads.
    const ZAVIPLMRecordRead* operator->() const { return &m_record; }
    const ZAVIPLMRecordRead& operator*() const { return m_record; }

private:
    Attributes OpenReader(const ZAVPLMTypeId* extension, Message null) const;
    SemanticRelation ReadRelation(int position, Here here) const;

    const Operation& m_op;
    const Wording& m_wording;
    const ZAVIPLMRecordRead& m_record;
};

/// Writes the text and the diagnostic of an error, as far as they can be had, also with tracing off.
void TraceQueryError(const Operation& op, const ZAVIPLMError& error, Here here = {});

/// Fails the operation when the set's report holds an error, and gives the status of the check.
HRESULT CheckResults(const Operation& op, const ZAVIPLMCompRecordReadSet* records, Here here = {});

enum class ErrorRecords {
    Read,        ///< as any other, without asking
    Skip,        ///< after reading the error's severity and tracing its texts
    FlagAndSkip, ///< the same, after the informational line "ERROR"
};

/// What S_OK with a null record from Next means.
enum class NullRecords {
    Fail,     ///< a broken set: the operation fails with E_FAIL
    PassOver, ///< nothing: the next record is asked for
};

/// The records of a set, for one range-for. Each is released before the next is asked for. A failing Next fails the
/// operation with its status, and so does S_OK with a null record, with E_FAIL, unless such records are passed over.
class Records {
public:
    class Iterator {
    public:
        explicit Iterator(Records& records) : m_records(records) {}

        Record operator*() const { return {m_records.m_op, m_records.m_wording, *m_records.m_current}; }
        void operator++() { m_records.Advance(); }
        bool operator==(std::default_sentinel_t) const { return !m_records.m_current; }

    private:
        Records& m_records;
    };

    /// Takes a reference of its own to the set.
    Records(const Operation& op, const Wording& wording, const ZAVIPLMCompRecordReadSet& set,
            ErrorRecords errorRecords = ErrorRecords::Read, Here here = {})
        : m_op(op), m_wording(wording), m_set(ZAVOmxSR<const ZAVIPLMCompRecordReadSet>::Share(&set)),
          m_errorRecords(errorRecords), m_here(here)
    {}

    Iterator begin()
    {
        Advance();
        return Iterator(*this);
    }

    std::default_sentinel_t end() const { return {}; }

    /// In place of the range-for, when one record is enough.
    std::optional<Record> First()
    {
        const Iterator first = begin();
        return first != end() ? std::optional(*first) : std::nullopt;
    }

    /// Before the loop.
    void Treat(NullRecords nullRecords) { m_nullRecords = nullRecords; }

    /// What the last Next gave: S_FALSE at the end of the set.
    HRESULT LastStatus() const { return m_lastStatus; }
    /// Whether the loop has come to the end of the set, and no error record was skipped on the way.
    bool GaveAll() const { return m_lastStatus == S_FALSE && !m_skippedAny; }

private:
    void Advance();
    bool SkipsCurrent();

    const Operation& m_op;
    const Wording& m_wording;
    ZAVOmxSR<const ZAVIPLMCompRecordReadSet> m_set;
    ErrorRecords m_errorRecords;
    NullRecords m_nullRecords = NullRecords::Fail;
    Here m_here;
    ZAVOmxSR<ZAVIPLMRecordRead> m_current;
    HRESULT m_lastStatus = S_OK;
    bool m_skippedAny = false;
};

} // namespace support
