#include "identity/Identifiers.h"

#include "system/Hex.h"
#include "system/src/Checkpoint.h"

#include <algorithm>

using platform::Checkpoint;

std::optional<platform::PhysicalId> platform::PhysicalId::FromString(std::string_view digits)
{
    PhysicalId id;
    const auto decoded = FromHex(digits);
    if (!decoded || decoded->size() != id.bytes.size()) {
        return std::nullopt;
    }
    std::copy(decoded->begin(), decoded->end(), id.bytes.begin());
    return id;
}

std::string platform::PhysicalId::ToString() const
{
    return ToHex({bytes.data(), bytes.size()});
}

HRESULT ZAVIAdpPLMIdentificator::GetAdpType(ZAVAdpType*& type) const
{
    return platform::HandOut<ZAVAdpType>(type, "GetAdpType", m_type);
}

constinit const ZAVPLMID ZAVPLMID_Null;

ZAVPLMID ZAVPLMID::Through(const std::vector<ZAVPLMID>& way, const ZAVPLMID& target)
{
    std::vector<ZAVPLMID_Simple> steps;
    for (const ZAVPLMID& step : way) {
        if (!step.IsNull()) {
            steps.push_back(step.m_target);
        }
    }
    ZAVPLMID complex(target.m_target);
    if (!steps.empty() && !target.IsNull()) {
        complex.m_way = std::make_shared<const std::vector<ZAVPLMID_Simple>>(std::move(steps));
    }
    return complex;
}

int ZAVPLMID::Size() const
{
    if (IsNull()) {
        return 0;
    }
    return m_way ? static_cast<int>(m_way->size()) + 1 : 1;
}

HRESULT ZAVPLMID::GetType(ZAVPLMTypeId& type) const
{
    if (const auto fault = Checkpoint("GetType")) {
        return *fault;
    }
    type = ZAVPLMTypeId(m_target.type);
    return IsNull() ? E_INVALIDARG : S_OK;
}

HRESULT ZAVPLMID::GetAdpIdentificatorFromPLMID(const ZAVPLMID& object, ZAVIAdpPLMIdentificator*& identificator)
{
    if (object.IsNull()) {
        return E_INVALIDARG;
    }
    return platform::HandOut<ZAVIAdpPLMIdentificator>(identificator, "GetAdpIdentificatorFromPLMID",
                                                      *object.m_target.type);
}

HRESULT ZAVPLMID::IsSimple(unsigned char& isSimple, ZAVPLMID_Simple& simpleForm) const
{
    if (const auto fault = Checkpoint("IsSimple")) {
        return *fault;
    }
    isSimple = m_way == nullptr;
    simpleForm = m_target;
    return S_OK;
}

HRESULT ZAVPLMID::IsComplex(unsigned char& isComplex) const
{
    if (const auto fault = Checkpoint("IsComplex")) {
        return *fault;
    }
    isComplex = m_way != nullptr;
    return S_OK;
}

HRESULT ZAVPLMID::IsEqual(const ZAVPLMID& left, const ZAVPLMID& right, unsigned char& isEqual)
{
    if (const auto fault = Checkpoint("IsEqual")) {
        return *fault;
    }
    isEqual = left == right;
    return S_OK;
}

ZAVPLMID_Any ZAVPLMID::GetPhysicalId() const
{
    ZAVPLMID_Any id;
    id.FromString(m_target.physicalId.ToString());
    return id;
}

ZAVUnicodeString ZAVPLMID::ToString() const
{
    if (IsNull()) {
        return "null";
    }
    const auto textOf = [](const ZAVPLMID_Simple& id) { return id.type->name + ':' + id.physicalId.ToString(); };
    std::string text;
    if (m_way) {
        for (const ZAVPLMID_Simple& step : *m_way) {
            text += textOf(step) + '/';
        }
    }
    return text + textOf(m_target);
}

HRESULT ZAVPLMID::GetUnicodeDump(ZAVUnicodeString& dump) const
{
    if (const auto fault = Checkpoint("GetUnicodeDump")) {
        return *fault;
    }
    dump = ToString();
    return S_OK;
}

std::size_t ZAVPLMID::HashOfWay() const
{
    constexpr std::size_t kOddMultiplier = 0x9E3779B97F4A7C15;
    std::size_t hash = 0;
    for (const ZAVPLMID_Simple& step : *m_way) {
        hash = (hash + step.physicalId.Hash()) * kOddMultiplier;
    }
    return hash;
}

int ZAVPLMID::Compare(const ZAVPLMID& left, const ZAVPLMID& right)
{
    const auto compare = [](const ZAVPLMID_Simple& a, const ZAVPLMID_Simple& b) {
        return std::memcmp(a.physicalId.bytes.data(), b.physicalId.bytes.data(), a.physicalId.bytes.size());
    };
    int order = compare(left.m_target, right.m_target);
    if (order == 0) {
        order = left.Size() - right.Size();
    }
    for (int step = 0; order == 0 && step + 1 < left.Size(); ++step) {
        order = compare((*left.m_way)[step], (*right.m_way)[step]);
    }
    return std::clamp(order, -1, 1);
}

HRESULT ZAVPLMIdentifier::ImportFromPLMID(const ZAVPLMID& identifier)
{
    if (const auto fault = Checkpoint("ImportFromPLMID")) {
        return *fault;
    }
    return identifier.IsNull() ? E_INVALIDARG : S_OK;
}
