#include "query/host/Repository.h"

#include "identity/host/Dictionary.h"
#include "query/src/Store.h"
#include "system/Hex.h"

#include <set>
#include <stdexcept>

namespace platform {
namespace {

const auto s_noStore = std::make_shared<const Store>();
std::shared_ptr<const Store> s_currentStore = s_noStore;

/// One copy of each attribute, category and role name, for the life of the process.
std::string_view Intern(std::string_view name)
{
    static std::set<std::string, std::less<>> names;
    const auto known = names.find(name);
    return known != names.end() ? *known : *names.emplace(name).first;
}

/// Scrambles a counter, one to one, so that identifiers are distinct, evenly spread and the same in every run.
PhysicalId NewPhysicalId()
{
    static std::uint64_t counter = 0;
    std::array<std::uint64_t, 2> halves{};
    for (std::uint64_t& half : halves) {
        half = ++counter * 0x9E3779B97F4A7C15ULL;
        half = (half ^ (half >> 31)) * 0xBF58476D1CE4E5B9ULL;
        half ^= half >> 29;
    }
    PhysicalId id;
    std::memcpy(id.bytes.data(), halves.data(), id.bytes.size());
    return id;
}

void SetAttribute(Object& object, std::string_view name, const TypeInfo* extension, AttributeValue value)
{
    for (Object::Attribute& attribute : object.attributes) {
        if (attribute.name == name && attribute.extension == extension) {
            attribute.value = std::move(value);
            return;
        }
    }
    object.attributes.push_back({Intern(name), extension, std::move(value)});
}

struct AsText {
    ZAVUnicodeString operator()(const ZAVUnicodeString& text) const { return text; }
    ZAVUnicodeString operator()(int number) const { return std::to_string(number); }
    ZAVUnicodeString operator()(bool flag) const { return flag ? "TRUE" : "FALSE"; }
    ZAVUnicodeString operator()(const ZAVBinary& binary) const { return ToHex(binary.Bytes()); }
    ZAVUnicodeString operator()(const ZAVTime& time) const { return std::to_string(time.Seconds()); }
};

} // namespace

bool Object::Carries(const TypeInfo* extension) const
{
    const auto belongs = [&](const Attribute& attribute) { return attribute.extension == extension; };
    return std::any_of(attributes.begin(), attributes.end(), belongs);
}

const AttributeValue* Object::Find(std::string_view attribute, const TypeInfo* extension) const
{
    for (const Attribute& stored : attributes) {
        if (stored.name == attribute && stored.extension == extension) {
            return &stored.value;
        }
    }
    return nullptr;
}

std::optional<ZAVUnicodeString> Object::TextOf(std::string_view attribute, const TypeInfo* extension) const
{
    if (extension == nullptr && attribute == ZAVPLMDicCstDef::s().physicalId) {
        return id.physicalId.ToString();
    }
    const AttributeValue* value = Find(attribute, extension);
    return value != nullptr ? std::optional(std::visit(AsText(), *value)) : std::nullopt;
}

std::shared_ptr<const Store> Store::Current()
{
    return s_currentStore;
}

const Object* Store::Find(const PhysicalId& id) const
{
    const auto* found = m_byId.Find(id);
    return found != nullptr ? *found : nullptr;
}

Object* Store::FindToChange(const ZAVPLMID& id)
{
    return const_cast<Object*>(Find(id));
}

Object& Store::At(const ZAVPLMID& id)
{
    Object* object = FindToChange(id);
    if (object == nullptr) {
        throw std::invalid_argument("the repository holds no " + std::string(id.ToString().View()));
    }
    return *object;
}

Repository::Repository() : m_store(std::make_shared<Store>())
{
    if (s_currentStore != s_noStore) {
        throw std::logic_error("a process has one repository at a time");
    }
    s_currentStore = m_store;
}

Repository::~Repository()
{
    s_currentStore = s_noStore;
    Dictionary::Get().OfferAll();
}

ZAVPLMID Repository::Add(std::string_view type, const ZAVUnicodeString& name, Attributes attributes)
{
    return AddBetween(ZAVPLMID_Null, ZAVPLMID_Null, type, name, attributes);
}

ZAVPLMID Repository::AddUnder(const ZAVPLMID& owner, std::string_view type, const ZAVUnicodeString& name,
                              Attributes attributes)
{
    return AddBetween(owner, ZAVPLMID_Null, type, name, attributes);
}

ZAVPLMID Repository::AddBetween(const ZAVPLMID& from, const ZAVPLMID& to, std::string_view type,
                                const ZAVUnicodeString& name, Attributes attributes)
{
    const TypeInfo* typeInfo = &Dictionary::Get().At(type);
    Object* fromEnd = from.IsNull() ? nullptr : &m_store->At(from);
    Object* toEnd = to.IsNull() ? nullptr : &m_store->At(to);

    Object& object = m_store->m_objects.emplace_back(Object{{NewPhysicalId(), typeInfo}, fromEnd, toEnd});
    object.attributes.reserve(attributes.size() + 2);
    SetAttribute(object, A_name, nullptr, name);
    for (const Attribute& attribute : attributes) {
        SetAttribute(object, attribute.name, nullptr, attribute.value);
    }
    if (object.Find(A_modified) == nullptr) {
        SetAttribute(object, A_modified, nullptr, ZAVTime());
    }

    m_store->m_byId.Insert(object.id.physicalId, &object);
    m_store->m_byType.Add(typeInfo, &object);
    if (fromEnd != nullptr) {
        fromEnd->fromOf.Add(typeInfo, &object);
    }
    if (toEnd != nullptr) {
        toEnd->toOf.Add(typeInfo, &object);
    }
    return ZAVPLMID(object.id);
}

ZAVPLMID Repository::Relate(const ZAVPLMID& from, std::string_view relation, const ZAVPLMID& to, Attributes attributes)
{
    ZAVUnicodeString name = NameOf(from);
    name.Append(">").Append(to.IsNull() ? ZAVUnicodeString() : NameOf(to));
    return AddBetween(from, to, relation, name, attributes);
}

void Repository::Set(const ZAVPLMID& object, std::string_view attribute, AttributeValue value)
{
    SetAttribute(m_store->At(object), attribute, nullptr, std::move(value));
}

void Repository::Extend(const ZAVPLMID& object, std::string_view extension, Attributes attributes)
{
    for (const Attribute& attribute : attributes) {
        SetAttribute(m_store->At(object), attribute.name, &Dictionary::Get().At(extension), attribute.value);
    }
}

void Repository::PointAt(const ZAVPLMID& holder, const ZAVPLMID& target, const Semantics& semantics)
{
    Object& source = m_store->At(holder);
    Object* pointed = m_store->FindToChange(target);
    const auto index = static_cast<unsigned>(source.relations.size());
    const ZAVPLMSemanticRelation relation{target, Intern(semantics.category), Intern(semantics.role),
                                          semantics.position.value_or(index + 1), semantics.status};
    source.relations.push_back({relation, pointed});
    if (pointed != nullptr) {
        pointed->holders.Add(source.id.type, {&source, index});
    }
}

void Repository::AddPath(const ZAVPLMID& holder, const char* kind, const ZAVPLMID& target, double dependencyIndex)
{
    Object& source = m_store->At(holder);
    Object* pointed = m_store->FindToChange(target);
    source.paths.push_back({{ZAVPLMPathTypeH(kind), target, dependencyIndex}, pointed});
    if (pointed != nullptr) {
        pointed->holders.Add(source.id.type, {&source, std::nullopt});
    }
}

void Repository::MarkUnreadable(const ZAVPLMID& object, const ZAVUnicodeString& reason)
{
    m_store->At(object).whyUnreadable = std::make_unique<ZAVUnicodeString>(reason);
}

void Repository::SetReport(const ZAVUnicodeString& reason)
{
    m_store->m_report = reason;
}

ZAVUnicodeString Repository::NameOf(const ZAVPLMID& object) const
{
    return m_store->At(object).TextOf(A_name).value_or(ZAVUnicodeString());
}

} // namespace platform
