/*
 * Hands out query results as three layers of read-only objects: a set yields records, and a record
 * opens readers for the attributes of its object. All three hold the same shared source, so a
 * record or reader still works after the set is released, and the plain references to objects stay
 * valid because the source keeps the store alive. The interface calls pass a checkpoint, whose
 * fault ends them before they read stored data. CheckResults condenses the report of a set into
 * one status.
 */
#include "query/src/Answers.h"

#include "query/src/Errors.h"
#include "system/Out.h"
#include "system/src/Checkpoint.h"

namespace platform {
namespace {

// Positions count from 1, so with three items 1 to 3 pass and the caller reads items[position -
// 1]. The lower bound is there for 0, which would pass the size check and then index before the
// first item.
template <class Items>
bool HasPosition(const Items& items, int position)
{
    return position >= 1 && static_cast<std::size_t>(position) <= items.size();
}

// Reads the attributes of one object, within one extension if it was opened for one. An attribute
// that the selection does not show reads like one that the object lacks: S_OK and no value.
class AttributeReader final : public ZAVIPLMAttributeRead {
public:
    AttributeReader(SharedSource source, const Object& object, const TypeInfo* extension)
        : m_source(std::move(source)), m_object(object), m_extension(extension)
    {}

    HRESULT GetStringValue(std::string_view attribute, ZAVUnicodeString*& value) const override
    {
        if (const auto fault = Checkpoint(value, "GetStringValue", attribute)) {
            return *fault;
        }
        // This goes through TextOf instead of Read, so no stored type is refused here. S_OK does
        // not promise a text; the caller has to look at the pointer.
        if (auto text = IsSelected(attribute) ? m_object.TextOf(attribute, m_extension) : std::nullopt) {
            value = new ZAVUnicodeString(std::move(*text));
        }
        return S_OK;
    }

    HRESULT GetBinaryValue(std::string_view attribute, ZAVBinary*& value) const override
    {
        if (const auto fault = Checkpoint(value, "GetBinaryValue", attribute)) {
            return *fault;
        }
        return Read<ZAVBinary>(attribute, [&](const ZAVBinary& stored) { value = new ZAVBinary(stored); });
    }

    HRESULT GetIntValue(std::string_view attribute, int& value) const override
    {
        if (const auto fault = Checkpoint("GetIntValue", attribute)) {
            return *fault;
        }
        // Read leaves the output alone when there is no value, so the 0 has to be put there first.
        // A caller cannot tell it from a stored 0.
        value = 0;
        return Read<int>(attribute, [&](int stored) { value = stored; });
    }

    HRESULT GetBooleanValue(std::string_view attribute, unsigned char& value) const override
    {
        if (const auto fault = Checkpoint("GetBooleanValue", attribute)) {
            return *fault;
        }
        value = 0;
        return Read<bool>(attribute, [&](bool stored) { value = stored; });
    }

private:
    bool IsSelected(std::string_view attribute) const
    {
        return m_source->selection.Shows(*m_object.id.type, m_extension, attribute);
    }

    // Passes the stored value on only if it has exactly the type T. Nothing is converted:
    // GetIntValue on a stored bool gives E_INVALIDARG, and the output keeps its 0.
    template <class T, class Take>
    HRESULT Read(std::string_view attribute, Take take) const
    {
        const AttributeValue* stored = IsSelected(attribute) ? m_object.Find(attribute, m_extension) : nullptr;
        if (stored == nullptr) {
            return S_OK;
        }
        if (!std::holds_alternative<T>(*stored)) {
            return E_INVALIDARG;
        }
        take(std::get<T>(*stored));
        return S_OK;
    }

    SharedSource m_source;
    // Borrowed from the store, which m_source keeps alive; the two have to be held together.
    const Object& m_object;
    const TypeInfo* m_extension;
};

// An unreadable object still gives its identifier, ends, relations and paths. Only its attributes
// are refused, and GetLocalError gives the reason.
class Record final : public ZAVIPLMRecordRead {
public:
    Record(SharedSource source, const Object& object) : m_source(std::move(source)), m_object(object) {}

    HRESULT GetPLMID(ZAVPLMID& identifier) const override
    {
        if (const auto fault = Checkpoint("GetPLMID")) {
            return *fault;
        }
        identifier = ZAVPLMID(m_object.id);
        return S_OK;
    }

    HRESULT GetLocalError(ZAVIPLMError*& error) const override
    {
        // Cleared before the checkpoint, so that a call ending in a fault leaves no old pointer
        // behind.
        error = nullptr;
        if (const auto fault = Checkpoint("GetLocalError")) {
            return *fault;
        }
        if (!m_object.whyUnreadable) {
            return S_OK;
        }
        error = NewError({"Unreadable", "An object cannot be read.", *m_object.whyUnreadable});
        // S_FALSE counts as success for SUCCEEDED, so a caller has to compare with S_OK or look at
        // the error.
        return S_FALSE;
    }

    HRESULT GetAttributeAccess(ZAVIPLMAttributeRead*& reader, const ZAVPLMTypeId* extension) const override
    {
        // Null asks for a reader without an extension, whereas an identifier that resolves to no
        // type is refused, before the checkpoint and without touching the reader.
        if (extension != nullptr && extension->Info() == nullptr) {
            return E_INVALIDARG;
        }
        return Open("GetAttributeAccess", reader, extension != nullptr ? extension->Info() : nullptr);
    }

    HRESULT GetExtensionAttributeAccess(ZAVIPLMAttributeRead*& reader, const ZAVPLMType* extension) const override
    {
        return extension != nullptr ? Open("GetExtensionAttributeAccess", reader, &extension->Info()) : E_INVALIDARG;
    }

    HRESULT GetAssociatedObject(std::string_view role, ZAVPLMID& object) const override
    {
        if (const auto fault = Checkpoint("GetAssociatedObject", role)) {
            return *fault;
        }
        if (role != A_Y_Owner && role != A_from && role != A_to) {
            return E_INVALIDARG;
        }
        // An instance keeps its owner where a relation keeps its from end, so both roles read the
        // same field.
        const Object* end = role == A_to ? m_object.to : m_object.from;
        object = end != nullptr ? ZAVPLMID(end->id) : ZAVPLMID_Null;
        return end != nullptr ? S_OK : S_FALSE;
    }

    HRESULT SemanticRelationCount(int& count) const override
    {
        if (const auto fault = Checkpoint("SemanticRelationCount")) {
            return *fault;
        }
        count = static_cast<int>(m_object.relations.size());
        return S_OK;
    }

    HRESULT GetSemanticRelation(int position, ZAVPLMID& target, ZAVPLMSemanticRelationData*& data) const override
    {
        if (const auto fault = Checkpoint(data, "GetSemanticRelation")) {
            return *fault;
        }
        if (!HasPosition(m_object.relations, position)) {
            return E_INVALIDARG;
        }
        const ZAVPLMSemanticRelation& relation = m_object.relations[position - 1];
        target = relation.target;
        // The caller gets a new object with the data of the relation; the target travels
        // separately.
        data = new ZAVPLMSemanticRelationData(relation);
        return S_OK;
    }

    HRESULT GetSRList(ZAVListPtrZAVPLMSemanticRelation& relations) const override
    {
        if (const auto fault = Checkpoint("GetSRList")) {
            return *fault;
        }
        // The list receives pointers into the object's own relations, after whatever it already
        // holds. They must not be used once the store is gone.
        for (const ZAVPLMSemanticRelation& relation : m_object.relations) {
            relations.Append(&relation);
        }
        return S_OK;
    }

    HRESULT PathDataHCount(int& count) const override
    {
        if (const auto fault = Checkpoint("PathDataHCount")) {
            return *fault;
        }
        count = static_cast<int>(m_object.paths.size());
        return S_OK;
    }

    HRESULT GetPathDataH(int position, ZAVPLMPathDataH& path) const override
    {
        if (const auto fault = Checkpoint("GetPathDataH")) {
            return *fault;
        }
        if (!HasPosition(m_object.paths, position)) {
            return E_INVALIDARG;
        }
        // The stored path also knows the object that it leads to; the cast passes on only the
        // interface's part of it.
        path = static_cast<const ZAVPLMPathDataH&>(m_object.paths[position - 1]);
        return S_OK;
    }

private:
    HRESULT Open(const char* call, ZAVIPLMAttributeRead*& reader, const TypeInfo* extension) const
    {
        if (const auto fault = Checkpoint(reader, call)) {
            return *fault;
        }
        // Tested before the extension, so an unreadable object gives E_ACCESSDENIED whether it
        // carries the extension or not.
        if (m_object.whyUnreadable) {
            return E_ACCESSDENIED;
        }
        if (extension != nullptr && !m_object.Carries(extension)) {
            return S_FALSE;
        }
        reader = new AttributeReader(m_source, m_object, extension);
        return S_OK;
    }

    SharedSource m_source;
    const Object& m_object;
};

class RecordSet final : public ZAVIPLMCompRecordReadSet {
public:
    // The report is read through m_source, which is declared first and therefore initialised
    // first; the parameter has been moved from by then. The set keeps the text of this moment,
    // whatever the store reports later.
    RecordSet(SharedSource source, std::vector<const Object*> objects)
        : m_source(std::move(source)), m_objects(std::move(objects)), m_report(m_source->store->Report())
    {}

    HRESULT Next(ZAVIPLMRecordRead*& record) const override
    {
        if (const auto fault = Checkpoint(record, "Next")) {
            return *fault;
        }
        if (m_next == m_objects.size()) {
            return S_FALSE;
        }
        // The position moves only here, so a call that ends in a fault skips no record.
        record = new Record(m_source, *m_objects[m_next++]);
        return S_OK;
    }

    HRESULT GetReport(ZAVIPLMError*& report) const override
    {
        report = nullptr;
        if (const auto fault = Checkpoint("GetReport")) {
            return *fault;
        }
        report = NewReport(m_report);
        return S_OK;
    }

private:
    SharedSource m_source;
    std::vector<const Object*> m_objects;
    ZAVUnicodeString m_report;
    // Equals the number of objects once the set is used up. It is mutable because the interface
    // declares Next const, and nothing sets it back.
    mutable std::size_t m_next = 0;
};

} // namespace

ZAVIPLMRecordRead* NewRecord(SharedSource source, const Object& object)
{
    return new Record(std::move(source), object);
}

ZAVIPLMError* NewReport(const ZAVUnicodeString& reason)
{
    return reason.IsEmpty() ? nullptr : NewError({"Incomplete", "The answer is incomplete.", reason});
}

ZAVIPLMCompRecordReadSet* NewRecordSet(std::shared_ptr<const Store> store, std::vector<const Object*> objects,
                                       Selection selection)
{
    return new RecordSet(std::make_shared<const Source>(Source{std::move(store), std::move(selection)}),
                         std::move(objects));
}

} // namespace platform

// A null set or one with a report gives E_FAIL. Otherwise the status of GetReport is passed on, so
// that a fault in that call is not lost.
HRESULT Brevanta::CheckResults(const ZAVIPLMCompRecordReadSet* records)
{
    if (const auto fault = platform::Checkpoint("CheckResults")) {
        return *fault;
    }
    if (records == nullptr) {
        return E_FAIL;
    }
    ZAVOmxSR<ZAVIPLMError> report;
    const HRESULT status = records->GetReport(platform::Out(report));
    return report ? E_FAIL : status;
}
