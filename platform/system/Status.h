#pragma once

#include <cstdint>

/// A status: negative for a failure, zero or positive for a success.
using HRESULT = std::int32_t;

constexpr bool FAILED(HRESULT status)
{
    return status < 0;
}

constexpr bool SUCCEEDED(HRESULT status)
{
    return status >= 0;
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT S_MODEL_NOT_FOUND = 0x00090132;
inline constexpr HRESULT S_DECOUPLED_EFFECTIVITY = 0x00090134;
inline constexpr HRESULT S_DECOUPLABLE_EFFECTIVITY = 0x00090135;
inline constexpr HRESULT S_UNDECOUPLABLE_EFFECTIVITY = 0x00090136;

inline constexpr auto E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr auto E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr auto E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr auto E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
inline constexpr auto E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline constexpr auto E_UNABLE_TO_READ_COMPILED_FORM = static_cast<HRESULT>(0x80090112);
inline constexpr auto E_STRICTMODE = static_cast<HRESULT>(0x80090115);
inline constexpr auto E_UNSUPPORTED_TYPE_OF_CRITERIA = static_cast<HRESULT>(0x80090118);
inline constexpr auto E_MODEL_NOT_FOUND = static_cast<HRESULT>(0x80090131);
inline constexpr auto E_WEBSERVICE_FAILED = static_cast<HRESULT>(0x80090136);
inline constexpr auto E_URL_NOT_FOUND = static_cast<HRESULT>(0x80090137);
inline constexpr auto E_IMMUTABLE = static_cast<HRESULT>(0x80094119);
inline constexpr auto E_DICTIONARY_CANNOT_BE_ATTACHED_ON_A_REVISED_REFERENCE = static_cast<HRESULT>(0x80094120);
inline constexpr auto E_EVOLUTION_CRITERIA_CANNOT_BE_SETTED_NOT_UNIQUE_REFERENCE = static_cast<HRESULT>(0x80094121);
inline constexpr auto E_FORBIDDEN_REJECTED_OPERATION = static_cast<HRESULT>(0x80098117);
