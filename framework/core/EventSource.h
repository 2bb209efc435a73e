#pragma once
// Event sources: one source per sink interface, firing one sink operation at
// a time on raw, never owned sink pointers.

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/RefCounter.h"

namespace vux {

template <class Sink>
class EventSourceT {
public:
    // Shared and counted, so that a sink may destroy the source (and its
    // owner) while the source fires: the firing loop keeps the data alive.
    class EventSourceImplData : public RefCounter {
    public:
        std::vector<Sink*> sinks; // null = place emptied by a removal
        bool suppressed = false;
        Sink* exclusiveReceiver = nullptr;
        bool firing = false;
    };

    EventSourceT() : m_data(new EventSourceImplData) {}
    // Sinks register with one particular source: a copy starts empty.
    EventSourceT(const EventSourceT&) : m_data(new EventSourceImplData) {}
    EventSourceT& operator=(const EventSourceT&) { return *this; }

    // No duplicate check: a sink added twice is called twice.
    void AddEventSink(Sink* sink) {
        auto& sinks = m_data->sinks;
        if (!m_data->firing) {
            for (auto& entry : sinks) {
                if (entry == nullptr) {
                    entry = sink;
                    return;
                }
            }
        }
        // While firing, appended sinks lie beyond the running loop's end.
        sinks.push_back(sink);
    }

    // Empties the first entry holding the sink; the array never shrinks so
    // that indices of a running loop stay valid.
    void RemoveEventSink(Sink* sink) {
        if (sink == nullptr) return;
        for (auto& entry : m_data->sinks) {
            if (entry == sink) {
                entry = nullptr;
                return;
            }
        }
    }

    bool HasEventSink(const Sink* sink) const {
        if (sink == nullptr) return false;
        for (Sink* entry : m_data->sinks)
            if (entry == sink) return true;
        return false;
    }

    // Registered sinks, with null entries where sinks were removed.
    const std::vector<Sink*>& GetSinkEntries() const { return m_data->sinks; }

    void SetSuppressed(bool suppressed) { m_data->suppressed = suppressed; }
    bool IsSuppressed() const { return m_data->suppressed; }

    void SetExclusiveReceiver(Sink* receiver) { m_data->exclusiveReceiver = receiver; }
    Sink* GetExclusiveReceiver() const { return m_data->exclusiveReceiver; }

    bool IsFiring() const { return m_data->firing; }

    // Calls the operation on every sink registered when firing began. Each
    // argument is passed as the operation declares it, so a by-value counted
    // pointer gives every call its own reference.
    // The operation may belong to a base interface of Sink.
    template <class Base, class R, class... Params, class... Args>
    requires std::is_base_of_v<Base, Sink>
    void FireEvent(R (Base::*operation)(Params...), Args&&... args) const { Fire(operation, args...); }

    template <class Base, class R, class... Params, class... Args>
    requires std::is_base_of_v<Base, Sink>
    void FireEvent(R (Base::*operation)(Params...) const, Args&&... args) const { Fire(operation, args...); }

    // Names used by callers for the one- and two-argument forms.
    template <class Op, class A>
    void NotifyEventSinks(Op operation, A&& a) const {
        FireEvent(operation, std::forward<A>(a));
    }
    template <class Op, class A, class B>
    void FireEvent2(Op operation, A&& a, B&& b) const {
        FireEvent(operation, std::forward<A>(a), std::forward<B>(b));
    }
    template <class Op, class A, class B>
    void FireEvent2ByMember(Op operation, A&& a, B&& b) const {
        FireEvent(operation, std::forward<A>(a), std::forward<B>(b));
    }

private:
    // Restores the firing flag and drops the loop's reference on every way
    // out, also when a sink lets an exception pass.
    class FiringScope {
    public:
        explicit FiringScope(EventSourceImplData* data) : m_data(data), m_wasFiring(data->firing) {
            m_data->firing = true;
        }
        ~FiringScope() { m_data->firing = m_wasFiring; }
        FiringScope(const FiringScope&) = delete;
        FiringScope& operator=(const FiringScope&) = delete;

    private:
        RefCounterPtr<EventSourceImplData> m_data;
        bool m_wasFiring;
    };

    template <class Op, class... Args>
    void Fire(Op operation, Args&... args) const {
        EventSourceImplData* data = m_data.Get();
        if (data->suppressed) return;
        if (Sink* receiver = data->exclusiveReceiver) {
            (receiver->*operation)(args...);
            return;
        }
        // `this` may be destroyed by a sink from here on; only `data` is used.
        FiringScope scope(data);
        const std::size_t count = data->sinks.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Re-read every entry: sinks may be removed or added meanwhile
            // and the array may have been reallocated.
            if (Sink* sink = data->sinks[i]) (sink->*operation)(args...);
        }
    }

    RefCounterPtr<EventSourceImplData> m_data;
};

template <class Sink, class Op, class... Args>
void FireEvent(const EventSourceT<Sink>& source, Op operation, Args&&... args) {
    source.FireEvent(operation, std::forward<Args>(args)...);
}

template <class Sink, class Op, class A>
void NotifyEventSinks(const EventSourceT<Sink>& source, Op operation, A&& a) {
    source.FireEvent(operation, std::forward<A>(a));
}

template <class Sink, class Op, class A, class B>
void FireEvent2(const EventSourceT<Sink>& source, Op operation, A&& a, B&& b) {
    source.FireEvent(operation, std::forward<A>(a), std::forward<B>(b));
}

template <class Sink, class Op, class A, class B>
void FireEvent2ByMember(const EventSourceT<Sink>& source, Op operation, A&& a, B&& b) {
    source.FireEvent(operation, std::forward<A>(a), std::forward<B>(b));
}

} // namespace vux
