#pragma once
// A counted reference to a screen that follows the screen when it hands its
// place over to a rebuilt replacement.
//
// Requirement on the screen class T (met by vux::Screen): T is a RefCounter
// derived from vux::Screen and offers
//     vux::EventSourceT<vux::impl::ScreenPtrEventSink>& GetScreenPtrEventSource();
// and fires ScreenPtrEventSink::Replaced(old, replacement) on it when it is
// replaced. The replaced screen must hold a reference to itself while it
// fires: the pointers release it from inside that firing.

#include <utility>

#include "core/EventSource.h"
#include "core/Log.h"
#include "core/RefCounter.h"

namespace vux {

class Screen;

namespace impl {

class ScreenPtrEventSink {
public:
    // The watched screen has handed its place over to `replacement`.
    virtual void Replaced(Screen* oldScreen, Screen* replacement) = 0;

protected:
    ~ScreenPtrEventSink() = default;
};

} // namespace impl

template <class T>
class ScreenRefCounterPtr : public impl::ScreenPtrEventSink {
public:
    ScreenRefCounterPtr() noexcept = default;
    ScreenRefCounterPtr(T* screen) { Reset(screen); }
    ScreenRefCounterPtr(const ScreenRefCounterPtr& other) { Reset(other.m_screen); }
    ScreenRefCounterPtr(ScreenRefCounterPtr&& other) {
        Reset(other.m_screen);
        other.Reset();
    }
    virtual ~ScreenRefCounterPtr() { Reset(); }

    ScreenRefCounterPtr& operator=(const ScreenRefCounterPtr& other) {
        Reset(other.m_screen);
        return *this;
    }
    ScreenRefCounterPtr& operator=(ScreenRefCounterPtr&& other) {
        if (this != &other) {
            Reset(other.m_screen);
            other.Reset();
        }
        return *this;
    }
    ScreenRefCounterPtr& operator=(T* screen) {
        Reset(screen);
        return *this;
    }

    // Leaves the old screen's source and releases it, then takes and watches
    // the new one. Resetting to the screen already held changes nothing (the
    // release could otherwise delete the screen before it is taken again).
    void Reset(T* screen = nullptr) {
        if (screen == m_screen) return;
        if (T* old = m_screen) {
            old->GetScreenPtrEventSource().RemoveEventSink(this);
            m_screen = nullptr;
            old->Release();
        }
        m_screen = screen;
        if (m_screen) {
            m_screen->AddRef();
            m_screen->GetScreenPtrEventSource().AddEventSink(this);
        }
    }

    void Release() { Reset(); }

    T* Get() const noexcept { return m_screen; }
    T* operator->() const noexcept { return m_screen; }
    T& operator*() const noexcept { return *m_screen; }
    explicit operator bool() const noexcept { return m_screen != nullptr; }
    bool IsNull() const noexcept { return m_screen == nullptr; }

    // A null replacement, or one that is not a T, leaves the pointer as it is.
    void Replaced(Screen* /*oldScreen*/, Screen* replacement) override {
        if (replacement == nullptr) return;
        if (T* typed = dynamic_cast<T*>(replacement))
            Reset(typed);
        else
            Log(LogWarning) << L"Screen replacement ignored: the new screen is of another class.";
    }

private:
    T* m_screen = nullptr;
};

template <class T>
void ResetScreenRef(ScreenRefCounterPtr<T>& pointer, T* screen) {
    pointer.Reset(screen);
}

template <class T, class U>
bool operator==(const ScreenRefCounterPtr<T>& a, const U* b) noexcept {
    return a.Get() == b;
}

} // namespace vux
