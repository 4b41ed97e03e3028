#include "system/LiveObject.h"

#include <atomic>

namespace platform {
namespace {

constinit std::atomic<long> s_count = 0;

} // namespace

long LiveObject::Count()
{
    return s_count.load(std::memory_order_relaxed);
}

LiveObject::LiveObject()
{
    s_count.fetch_add(1, std::memory_order_relaxed);
}

LiveObject::LiveObject(const LiveObject&) noexcept : LiveObject() {}

LiveObject::~LiveObject()
{
    s_count.fetch_sub(1, std::memory_order_relaxed);
}

} // namespace platform
