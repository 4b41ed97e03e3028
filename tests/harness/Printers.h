/*
 * Provides PrintTo overloads, which GoogleTest finds by argument-dependent lookup, so they must
 * stay in the namespace of the types they print.
 */
#pragma once

#include "identity/Identifiers.h"
#include "system/Hex.h"

#include <ostream>

// How GoogleTest shows the platform's values.

inline void PrintTo(const ZAVUnicodeString& text, std::ostream* out)
{
    *out << '"' << text.View() << '"';
}

inline void PrintTo(const ZAVBinary& binary, std::ostream* out)
{
    *out << "0x" << platform::ToHex(binary.Bytes());
}

inline void PrintTo(const ZAVPLMID& id, std::ostream* out)
{
    *out << id.ToString().View();
}
