#pragma once

#include <cstdlib>

/// The value of an environment variable, or null when it is not set.
inline const char* ZAVGetEnv(const char* name)
{
    return std::getenv(name);
}
