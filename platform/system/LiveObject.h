#pragma once

namespace platform {

/// The base of every object that the platform hands out to be released or deleted. Their number shows a leak.
class LiveObject {
public:
    /// How many exist in the process.
    static long Count();

protected:
    LiveObject();
    LiveObject(const LiveObject&) noexcept;
    LiveObject& operator=(const LiveObject&) = default;
    ~LiveObject();
};

} // namespace platform
