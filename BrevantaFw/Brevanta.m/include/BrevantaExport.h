#pragma once

/// Marks what the module exports. Everything else in it is hidden.
#define BREVANTA_EXPORT __attribute__((visibility("default")))

/// Tells a host that has opened a library that it is this module. Returns 1.
extern "C" BREVANTA_EXPORT int KORVANE_RZO2_INTERNAL_Brevanta();
