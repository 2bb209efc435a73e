#pragma once
// Intrusive reference counting for shared objects.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace vux {

// The count lives inside the object. A new object starts at 0: the first
// RefCounterPtr that takes it makes it 1, and the Release that brings it back
// to 0 deletes it. Not atomic: counted objects live on the main thread.
class VirtualRefCounter {
public:
    VirtualRefCounter() noexcept = default;
    // A copy is a new object with a count of its own.
    VirtualRefCounter(const VirtualRefCounter&) noexcept {}
    VirtualRefCounter& operator=(const VirtualRefCounter&) noexcept { return *this; }
    virtual ~VirtualRefCounter() = default;

    virtual int AddRef() {
        if (m_destroying) return 0;
        return ++m_count;
    }

    virtual int Release() {
        if (m_destroying) return 0;
        const int remaining = --m_count;
        if (remaining == 0) {
            // From here on the destructors may hand this object to code that
            // takes and drops references without deleting it a second time.
            m_destroying = true;
            delete this;
        }
        return remaining;
    }

    int GetRefCount() const noexcept { return m_count; }
    bool IsBeingDestroyed() const noexcept { return m_destroying; }

private:
    bool m_destroying = false;
    std::int32_t m_count = 0;
};

// Every shared class derives from RefCounter, virtually wherever it can be
// reached along more than one path, so that an object has exactly one count.
class RefCounter : public virtual VirtualRefCounter {};

template <class T>
class RefCounterPtr {
public:
    using element_type = T;

    RefCounterPtr() noexcept = default;
    RefCounterPtr(std::nullptr_t) noexcept {}
    RefCounterPtr(T* target) : m_target(target) {
        if (m_target) Counter(m_target)->AddRef();
    }
    RefCounterPtr(const RefCounterPtr& other) : RefCounterPtr(other.m_target) {}
    RefCounterPtr(RefCounterPtr&& other) noexcept : m_target(std::exchange(other.m_target, nullptr)) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefCounterPtr(const RefCounterPtr<U>& other) : RefCounterPtr(static_cast<T*>(other.Get())) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefCounterPtr(RefCounterPtr<U>&& other) noexcept : m_target(other.Detach()) {}

    ~RefCounterPtr() {
        if (m_target) Counter(m_target)->Release();
    }

    RefCounterPtr& operator=(const RefCounterPtr& other) {
        Reset(other.m_target);
        return *this;
    }

    RefCounterPtr& operator=(RefCounterPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(m_target, std::exchange(other.m_target, nullptr));
            if (old) Counter(old)->Release();
        }
        return *this;
    }

    RefCounterPtr& operator=(T* target) {
        Reset(target);
        return *this;
    }

    RefCounterPtr& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    // The new target is counted before the old one is released, so resetting
    // to the object already held never deletes it. The new pointer is stored
    // before the release, so a destructor run by that release sees a
    // consistent holder.
    void Reset(T* target = nullptr) {
        if (target) Counter(target)->AddRef();
        T* old = std::exchange(m_target, target);
        if (old) Counter(old)->Release();
    }

    // Drops the counted reference and leaves the pointer empty.
    void Release() { Reset(); }

    // Hands the counted reference over to the caller.
    [[nodiscard]] T* Detach() noexcept { return std::exchange(m_target, nullptr); }

    void Swap(RefCounterPtr& other) noexcept { std::swap(m_target, other.m_target); }

    T* Get() const noexcept { return m_target; }
    T* operator->() const noexcept { return m_target; }
    T& operator*() const noexcept { return *m_target; }
    explicit operator bool() const noexcept { return m_target != nullptr; }
    bool IsNull() const noexcept { return m_target == nullptr; }

private:
    // Counting does not change the object as its holders see it, so
    // pointers to const objects count too.
    static std::remove_const_t<T>* Counter(T* target) noexcept { return const_cast<std::remove_const_t<T>*>(target); }

    T* m_target = nullptr;
};

template <class T, class... Args>
RefCounterPtr<T> MakeRef(Args&&... args) {
    return RefCounterPtr<T>(new T(std::forward<Args>(args)...));
}

template <class To, class From>
RefCounterPtr<To> StaticPtrCast(const RefCounterPtr<From>& from) {
    return RefCounterPtr<To>(static_cast<To*>(from.Get()));
}

// Bases of a virtual hierarchy are reached with dynamic_cast, never with a
// plain pointer cast.
template <class To, class From>
RefCounterPtr<To> DynamicPtrCast(const RefCounterPtr<From>& from) {
    return RefCounterPtr<To>(dynamic_cast<To*>(from.Get()));
}

template <class T, class U>
bool operator==(const RefCounterPtr<T>& a, const RefCounterPtr<U>& b) noexcept {
    return a.Get() == b.Get();
}
template <class T, class U>
bool operator==(const RefCounterPtr<T>& a, U* b) noexcept {
    return a.Get() == b;
}
template <class T>
bool operator==(const RefCounterPtr<T>& a, std::nullptr_t) noexcept {
    return a.Get() == nullptr;
}
template <class T, class U>
bool operator<(const RefCounterPtr<T>& a, const RefCounterPtr<U>& b) noexcept {
    return std::less<const void*>()(a.Get(), b.Get());
}

} // namespace vux

template <class T>
struct std::hash<vux::RefCounterPtr<T>> {
    std::size_t operator()(const vux::RefCounterPtr<T>& p) const noexcept { return std::hash<T*>()(p.Get()); }
};
