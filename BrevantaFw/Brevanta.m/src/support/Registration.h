#pragma once

#include "runtime/Module.h"

/// Puts a variable into the registration table, the section "kvnom". The linker lays the table out in link order, so
/// a source file has one such variable, an array if it has several entries; the explicit alignment keeps the compiler
/// from padding between them.
#define BREVANTA_REGISTRATION [[gnu::section("kvnom"), gnu::used, gnu::aligned(alignof(ZAVOMRegistration))]]

namespace support {

inline constexpr const char* kFramework = "BrevantaFw";

/// What every registration function returns.
extern ZAVOMModule g_module;

/// The null entries that open and close the table.
extern ZAVOMRegistration g_tableStart;
extern ZAVOMRegistration g_tableEnd;

} // namespace support
