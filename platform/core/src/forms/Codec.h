// What all compiled forms share: their tags, the encoder and the decoder of their bytes, and the compiled effectivity
// form. docs/formats.md describes them.
#pragma once

#include "core/Domains.h"
#include "core/Formula.h"

#include <functional>
#include <optional>
#include <string>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform {

enum class FormTag : char {
    LinkedEffectivity = 'E',
    LinkedApplicability = 'A',
    Effectivity = 'X',
    Filter = 'F',
    Composition = 'R',
};

class Encoder {
public:
    explicit Encoder(FormTag tag);

    void PutNumber(std::uint64_t number);
    template <class Enum>
    void PutEnum(Enum value)
    {
        PutNumber(static_cast<std::uint64_t>(value));
    }
    void PutKey(const PLMCfgInGuid& key);
    void PutIndex(const PLMCfgInTreeEvalIndex& index);
    /// By key, with all that its meaning depends on.
    void PutCriterion(const Criterion& criterion);
    void PutFormula(const Formula& formula, const std::function<void(const Criterion&)>& putCriterion);

    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

/// Reads what an Encoder wrote. From the first fault on it gives only zeros, so that its user need look only once, at
/// the end.
class Decoder {
public:
    /// Checks the header.
    Decoder(std::string_view bytes, FormTag tag);

    static bool HasTag(std::string_view bytes, FormTag tag);

    std::uint64_t Number(std::uint64_t highest = UINT64_MAX);
    template <class Enum>
    Enum EnumUpTo(Enum last)
    {
        return static_cast<Enum>(Number(static_cast<std::uint64_t>(last)));
    }
    bool Flag() { return Number(1) != 0; }
    /// The length of a list. No list has more elements than there are bytes left.
    std::size_t Count() { return Number(m_rest.size()); }
    ZAVCfgDiversityDomain Domain() { return EnumUpTo(CfgDomain_ConfigChange_Variant); }
    PLMCfgInGuid Key();
    PLMCfgInTreeEvalIndex Index(bool isTree);
    Criterion ReadCriterion();
    Formula ReadFormula(const std::function<Criterion()>& readCriterion);
    /// ReadFormula into a formula that it empties first, reusing its storage.
    void ReadFormula(Formula& formula, const std::function<Criterion()>& readCriterion);

    /// A fault unless the condition holds; gives the condition.
    bool Require(bool condition);
    bool IsSound() const { return m_isSound; }
    /// S_OK when all bytes were read without a fault, else E_UNABLE_TO_READ_COMPILED_FORM.
    HRESULT Finish() const { return m_isSound && m_rest.empty() ? S_OK : E_UNABLE_TO_READ_COMPILED_FORM; }

private:
    std::string_view m_rest;
    bool m_isSound = true;
};

/// The compiled effectivity form. No bytes mean true.
std::string EncodeEffectivity(const Formula& formula);
HRESULT DecodeEffectivity(std::string_view bytes, Formula& formula);

} // namespace platform

#pragma GCC visibility pop
