#pragma once

namespace platform {

/// Lets a smart pointer receive a `T*&` out-parameter, as in `reader.GetStringValue(name, Out(text))`. The owner
/// takes the result over at the end of the full expression, so test it in a statement of its own.
template <class Owner>
class Out {
public:
    using Pointer = typename Owner::element_type*;

    explicit Out(Owner& owner) : m_owner(owner) {}
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;
    ~Out() { m_owner = Owner(m_result); }

    operator Pointer&() { return m_result; }

private:
    Owner& m_owner;
    Pointer m_result = nullptr;
};

} // namespace platform
