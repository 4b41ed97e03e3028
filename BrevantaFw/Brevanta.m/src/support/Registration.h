#pragma once

#include "runtime/Module.h"

/// Adds a source file's entries to the registration table, the section "kvnom". The linker lays the files' entries
/// out in link order; the explicit alignment keeps the compiler from padding between them.
#define BREVANTA_REGISTRATIONS(...)                                                                                    \
    [[gnu::section("kvnom"), gnu::used,                                                                                \
      gnu::aligned(alignof(ZAVOMRegistration))]] static ZAVOMRegistration s_registrations[] = {__VA_ARGS__}

namespace support {

inline constexpr const char* kFramework = "BrevantaFw";

/// What every registration function returns.
extern ZAVOMModule g_module;

/// The table's bounds, which the linker supplies.
extern const ZAVOMRegistration g_tableBegin[] asm("__start_kvnom");
extern const ZAVOMRegistration g_tableEnd[] asm("__stop_kvnom");

} // namespace support
