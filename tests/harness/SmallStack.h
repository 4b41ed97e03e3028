#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
/// The sanitizers' frames are several times as large as the plain ones.
inline constexpr std::size_t kStackScale = 4;
#else
inline constexpr std::size_t kStackScale = 1;
#endif

/// The stack of the smallest thread on which a host may call: every depth that is accepted must be served on it.
inline constexpr std::size_t kSmallStack = 256 * 1024 * kStackScale;

/// Runs the work on a new thread with a stack of that many bytes, and waits for it. A stack that overflows ends the
/// test program.
inline void RunOnStackOf(std::size_t bytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0 || pthread_attr_setstacksize(&attributes, bytes) != 0) {
        throw std::runtime_error("no thread attributes");
    }
    pthread_t thread;
    const int created = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            (*static_cast<const std::function<void()>*>(argument))();
            return nullptr;
        },
        const_cast<std::function<void()>*>(&work));
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        throw std::runtime_error("no thread");
    }
    pthread_join(thread, nullptr);
}

inline void RunOnSmallStack(const std::function<void()>& work)
{
    RunOnStackOf(kSmallStack, work);
}
