/*
 * Turns the answer of a query into values: a set is walked record by record, and each record is
 * read through for its id, attributes, relations, paths and error. Platform statuses mostly go
 * through `m_op.Check`, and a result that must be there then goes through `Require`. Iteration
 * starts in `begin`, which calls `Advance`; that asks the set for a record and lets `SkipsCurrent`
 * decide whether the loop sees it. `Record` and `Attributes` only refer to the operation and the
 * wording, so both must outlive them.
 */
#include "support/Records.h"

namespace support {

ZAVUnicodeString Attributes::Text(std::string_view attribute, Message null, const char* failed) const
{
    // A null `failed` leaves the choice to `Read`, which falls back on `textFailed`.
    const auto text = Read(attribute, null.Saying(failed));
    m_op.Require(text, null.Or(m_wording.Null(m_wording.textNull)));
    // The pointer is const but the string it owns is not, so the string can still be moved out.
    return std::move(*text);
}

ZAVUnicodeString Attributes::TextOrEmpty(std::string_view attribute, Message failed) const
{
    const auto text = Read(attribute, failed);
    // A missing text and an empty one look the same to the caller; `TryText` keeps them apart.
    return text ? std::move(*text) : ZAVUnicodeString();
}

bool Attributes::TryText(std::string_view attribute, ZAVUnicodeString& text, Here here) const
{
    const auto read = Read(attribute, {nullptr, here});
    // When the attribute has no text, `text` keeps its former value, so a caller can set a default
    // beforehand.
    if (read) {
        text = std::move(*read);
    }
    return read != nullptr;
}

void Attributes::AppendTexts(const ZAVListValZAVString& attributes, ZAVListValZAVUnicodeString& texts, Here here) const
{
    for (const ZAVString& attribute : attributes) {
        // A missing text still takes a place, so the new entries stay in step with `attributes`:
        // two texts and three attributes make five.
        texts.Append(TextOrEmpty(attribute, {nullptr, here}));
    }
}

std::unique_ptr<ZAVUnicodeString> Attributes::Read(std::string_view attribute, Message failed) const
{
    std::unique_ptr<ZAVUnicodeString> text;
    m_op.Check(m_reader->GetStringValue(attribute, Out(text)), failed.Or(m_wording.textFailed));
    return text;
}

ZAVPLMID Record::Id(Here here) const
{
    ZAVPLMID id;
    m_op.Check(m_record.GetPLMID(id), {m_wording.idFailed, here});
    return id;
}

Attributes Record::OpenReader(const ZAVPLMTypeId* extension, Message null) const
{
    ZAVOmxSR<ZAVIPLMAttributeRead> reader;
    m_op.Check(m_record.GetAttributeAccess(Out(reader), extension), null.Saying(m_wording.readerFailed));
    m_op.Require(reader, null.Or(m_wording.Null(m_wording.readerNull)));
    return {m_op, m_wording, std::move(reader)};
}

ZAVPLMID Record::End(const char* role, Message failed) const
{
    ZAVPLMID end;
    m_op.Check(m_record.GetAssociatedObject(role, end), failed.Or("ERROR: GetAssociatedObject FAILED."));
    return end;
}

int Record::RelationCount(Here here) const
{
    int count = 0;
    m_op.Check(m_record.SemanticRelationCount(count), {"ERROR: SemanticRelationCount FAILED.", here});
    return count;
}

SemanticRelation Record::Relation(int position, Here here) const
{
    SemanticRelation relation = ReadRelation(position, here);
    // `RoleOf` dereferences the data without asking, so a null must stop here.
    m_op.Require(relation.data, {m_wording.Null(m_wording.relationNull), here});
    return relation;
}

SemanticRelation Record::ReadRelation(int position, Here here) const
{
    SemanticRelation relation;
    m_op.Check(m_record.GetSemanticRelation(position, relation.target, Out(relation.data)),
               {"ERROR: GetSemanticRelation FAILED.", here});
    return relation;
}

ZAVUnicodeString Record::RoleOf(const SemanticRelation& relation, Here here) const
{
    unsigned position = 0;
    // The call fills the category and the target type as well; only the role is passed on.
    ZAVUnicodeString category;
    ZAVUnicodeString targetType;
    ZAVUnicodeString role;
    m_op.Check(relation.data->GetSemanticsN(position, category, targetType, role), {m_wording.roleFailed, here});
    return role;
}

int Record::PathCount(Here here) const
{
    int count = 0;
    m_op.Check(m_record.PathDataHCount(count), {"ERROR: PathDataHCount FAILED.", here});
    m_op.Count({"nbPath", here}, count);
    return count;
}

ZAVPLMPathDataH Record::Path(int position, Here here) const
{
    ZAVPLMPathDataH path;
    m_op.Check(m_record.GetPathDataH(position, path), {"ERROR: GetPathDataH failed", here});
    // A path without a type id counts as a failed read, even when `GetPathDataH` succeeded.
    m_op.Require(!path.GetPathTypeH().GetId().IsEmpty(), {"ERROR: GetPathTypeH FAILED.", here});
    return path;
}

ZAVPLMID Record::SimpleTarget(const ZAVPLMPathDataH& path, Here here) const
{
    const ZAVPLMID& target = path.GetTarget();
    m_op.Value({"(*pPLMID)", here}, target);
    unsigned char isSimple = 1;
    ZAVPLMID_Simple simpleForm;
    m_op.Check(target.IsSimple(isSimple, simpleForm), {"ERROR: IsSimple failed", here});
    // Nonzero means that the target is simple already and is given as it is; with 0, the id is
    // built from the simple form that the call filled in.
    return isSimple != 0 ? target : ZAVPLMID(simpleForm);
}

ZAVOmxSR<ZAVIPLMError> Record::LocalError(Here here) const
{
    ZAVOmxSR<ZAVIPLMError> error;
    const HRESULT status = m_op.Check(m_record.GetLocalError(Out(error)), {"ERROR: GetLocalError FAILED.", here});
    // S_OK means a sound record, so whatever the call put out is dropped. Another success status,
    // such as S_FALSE, hands the error on.
    return status != S_OK ? error : ZAVOmxSR<ZAVIPLMError>();
}

ZAVOmxSR<ZAVIPLMRecordRead> Record::Share() const
{
    // Every operation of a record is const; only the platform's lists of records lack the qualifier.
    return ZAVOmxSR<ZAVIPLMRecordRead>::Share(const_cast<ZAVIPLMRecordRead*>(&m_record));
}

void TraceQueryError(const Operation& op, const ZAVIPLMError& error, Here here)
{
    for (const auto read : {&ZAVIPLMError::GetErrorText, &ZAVIPLMError::GetDiagnostic}) {
        std::unique_ptr<ZAVUnicodeString> text;
        // The status is not given to `op.Check`: a text that cannot be had is left out, and the
        // other one is still tried.
        const HRESULT status = (error.*read)(Out(text));
        if (SUCCEEDED(status) && text) {
            op.Line({"Query error: ", here}, *text);
        }
    }
}

HRESULT CheckResults(const Operation& op, const ZAVIPLMCompRecordReadSet* records, Here here)
{
    return op.Check(Brevanta::CheckResults(records), {"ERROR: CheckResults FAILED.", here});
}

void Records::Advance()
{
    for (;;) {
        // Releases the previous record before the next is asked for, so a `Record` view from the
        // last step must not be used any more; `Share` keeps the record itself alive.
        m_current = {};
        m_lastStatus = m_op.Check(m_set->Next(Out(m_current)), {"ERROR: Next FAILED.", m_here});
        if (m_lastStatus != S_OK) {
            // A null current record is what the iterator compares equal to the end, so any status
            // but S_OK ends the loop.
            m_current = {};
            return;
        }
        if (!m_current && m_nullRecords == NullRecords::PassOver) {
            continue;
        }
        m_op.Require(m_current, {m_wording.Null(m_wording.recordNull), m_here});
        // A skipped record sends the loop back to `Next`. For a sound, an error and a sound
        // record, with skipping on, the second `Advance` calls `Next` twice and stops at the third
        // record.
        if (!SkipsCurrent()) {
            return;
        }
    }
}

bool Records::SkipsCurrent()
{
    // Here the record is not asked for its error, so `GaveAll` can be true although error records
    // were among those given.
    if (m_errorRecords == ErrorRecords::Read) {
        return false;
    }
    const auto error = Record(m_op, m_wording, *m_current).LocalError(m_here);
    if (!error) {
        return false;
    }
    if (m_errorRecords == ErrorRecords::FlagAndSkip) {
        m_op.Info({"ERROR", m_here});
    }
    int severity = 0;
    // A severity that cannot be read fails the operation, even though the record is about to be
    // skipped.
    m_op.Check(error->GetSeverity(severity), {"ERROR: GetSeverity FAILED.", m_here});
    TraceQueryError(m_op, *error, m_here);
    // Stays set for the life of the object, so one skipped record makes `GaveAll` false for good.
    m_skippedAny = true;
    return true;
}

} // namespace support
