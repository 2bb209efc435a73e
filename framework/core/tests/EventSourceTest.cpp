// Tests of event sources: firing order, changes and owner deletion while firing, suppression, copies
#include "core/EventSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Destructions are counted in a static field, so a test can check that a payload passed to an
// event is freed once all references to it are gone.
class Payload : public vux::RefCounter {
public:
    ~Payload() override { ++destroyed; }
    // The count is shared by all payloads and by all tests, so a test that uses it resets it
    // first.
    static inline int destroyed = 0;
};

// Pair takes its counted pointer by value, so each call can report the reference count it sees.
class TestSink {
public:
    virtual ~TestSink() = default;
    virtual void Ping(int value) = 0;
    virtual void Pair(int value, vux::RefCounterPtr<Payload> payload) = 0;
};

using Source = vux::EventSourceT<TestSink>;

// Records its calls in a shared journal and runs an optional action.
class RecordingSink : public TestSink {
public:
    // The journal is not owned; it must outlive the sink. Both are declared in that order in every
    // test.
    RecordingSink(std::string name, std::vector<std::string>* journal) : m_name(std::move(name)), m_journal(journal) {}

    void Ping(int value) override {
        m_journal->push_back(m_name + ":" + std::to_string(value));
        RunAction();
    }
    void Pair(int value, vux::RefCounterPtr<Payload> payload) override {
        // Records the payload's reference count as seen inside the call, for example "a:1/2".
        m_journal->push_back(m_name + ":" + std::to_string(value) + "/" + std::to_string(payload->GetRefCount()));
        RunAction();
    }

    // Despite its name, this action runs after every Ping and every Pair call.
    std::function<void()> onPing;

private:
    // A copy runs, so that an action may replace itself.
    void RunAction() {
        // Without the copy, an action that sets onPing to nullptr would destroy the lambda while
        // it is still running.
        if (auto action = onPing) action();
    }

    std::string m_name;
    std::vector<std::string>* m_journal;
};

using Journal = std::vector<std::string>;

// A sink registered twice is called twice, in registration order. Removing a clears only its first
// entry, so the next event reaches b and then a's second entry. NotifyEventSinks delivers in the
// same order as FireEvent.
TEST(EventSourceTest, FiresInRegistrationOrderAndDuplicatesTwice) {
    Journal journal;
    RecordingSink a("a", &journal), b("b", &journal);
    Source source;
    source.AddEventSink(&a);
    source.AddEventSink(&b);
    source.AddEventSink(&a);
    source.FireEvent(&TestSink::Ping, 1);
    EXPECT_EQ(journal, (Journal{"a:1", "b:1", "a:1"}));

    journal.clear();
    source.RemoveEventSink(&a); // first registration only
    source.NotifyEventSinks(&TestSink::Ping, 2);
    EXPECT_EQ(journal, (Journal{"b:2", "a:2"}));
}

// Each case wires actions, fires 1 and then 2, and compares both journals. IsFiring must be false
// once the outer firing returns.
TEST(EventSourceTest, ChangesDuringFiring) {
    struct Case {
        const char* name;
        // Wires the sinks; `source`, a, b, c are registered as a, b unless the
        // case says otherwise.
        std::function<void(Source&, RecordingSink&, RecordingSink&, RecordingSink&)> wire;
        Journal first;
        Journal second;
    };
    const std::vector<Case> cases = {
        {"added while firing waits for the next event",
         [](Source& s, RecordingSink& a, RecordingSink&, RecordingSink& c) {
             // c is added during the first event but only receives the second; a clears its own
             // action so it adds c only once.
             a.onPing = [&s, &a, &c] {
                 s.AddEventSink(&c);
                 a.onPing = nullptr;
             };
         },
         {"a:1", "b:1"},
         {"a:2", "b:2", "c:2"}},
        {"removed before its turn is skipped",
         [](Source& s, RecordingSink& a, RecordingSink& b, RecordingSink&) {
             // b is removed before its turn, so it is skipped right away and stays removed for the
             // next event.
             a.onPing = [&s, &b] { s.RemoveEventSink(&b); };
         },
         {"a:1"},
         {"a:2"}},
        {"removed and added again during firing is not called twice",
         [](Source& s, RecordingSink& a, RecordingSink& b, RecordingSink&) {
             // a is removed and added again after its turn. During firing the emptied entry is not
             // reused, so a goes after b, and the second event reaches b and then a.
             b.onPing = [&s, &a, &b] {
                 s.RemoveEventSink(&a);
                 s.AddEventSink(&a);
                 b.onPing = nullptr;
             };
         },
         {"a:1", "b:1"},
         {"b:2", "a:2"}},
        {"nested firing from a sink",
         [](Source& s, RecordingSink& a, RecordingSink&, RecordingSink&) {
             // The inner event reaches both sinks before the outer loop goes on to b with 1.
             // IsFiring stays true after the inner firing returns, so finishing the inner firing
             // does not clear the outer one's state.
             a.onPing = [&s, &a] {
                 a.onPing = nullptr;
                 s.FireEvent(&TestSink::Ping, 9);
                 EXPECT_TRUE(s.IsFiring()); // still inside the outer loop
             };
         },
         {"a:1", "a:9", "b:9", "b:1"},
         {"a:2", "b:2"}},
    };
    // Every case gets fresh sinks and a fresh source, so no wiring carries over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        RecordingSink a("a", &journal), b("b", &journal), extra("c", &journal);
        Source source;
        source.AddEventSink(&a);
        source.AddEventSink(&b);
        c.wire(source, a, b, extra);
        source.FireEvent(&TestSink::Ping, 1);
        EXPECT_EQ(journal, c.first);
        EXPECT_FALSE(source.IsFiring());
        journal.clear();
        source.FireEvent(&TestSink::Ping, 2);
        EXPECT_EQ(journal, c.second);
    }
}

// a's action frees the source in the middle of firing, yet b still gets the event. Firing must
// therefore not use the freed source after the deletion.
TEST(EventSourceTest, SinkDestroyingTheOwnerDuringFiring) {
    // Runs under AddressSanitizer: a use of the freed source would be reported.
    Journal journal;
    RecordingSink a("a", &journal), b("b", &journal);
    auto source = std::make_unique<Source>();
    source->AddEventSink(&a);
    source->AddEventSink(&b);
    a.onPing = [&source] { source.reset(); };
    source->FireEvent(&TestSink::Ping, 1);
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(journal, (Journal{"a:1", "b:1"}));
}

// An exclusive receiver gets each event in place of every registered sink. Suppression stops all
// delivery, including to the receiver, and still holds after the receiver is cleared. Lifting it
// restores delivery to the registered sinks.
TEST(EventSourceTest, SuppressedAndExclusiveReceiver) {
    Journal journal;
    RecordingSink a("a", &journal), b("b", &journal), receiver("r", &journal);
    Source source;
    source.AddEventSink(&a);
    source.AddEventSink(&b);

    source.SetExclusiveReceiver(&receiver); // not registered as a sink
    EXPECT_EQ(source.GetExclusiveReceiver(), &receiver);
    source.FireEvent(&TestSink::Ping, 1);
    EXPECT_EQ(journal, (Journal{"r:1"}));

    journal.clear();
    source.SetSuppressed(true);
    EXPECT_TRUE(source.IsSuppressed());
    source.FireEvent(&TestSink::Ping, 2);
    source.SetExclusiveReceiver(nullptr);
    source.FireEvent(&TestSink::Ping, 3);
    EXPECT_TRUE(journal.empty());

    source.SetSuppressed(false);
    source.FireEvent(&TestSink::Ping, 4);
    EXPECT_EQ(journal, (Journal{"a:4", "b:4"}));
}

// Removing a sink outside firing leaves a null entry in its place. The next add fills that first
// empty entry, so c takes a's slot ahead of b. Removing a sink that was never added changes
// nothing.
TEST(EventSourceTest, EmptiedEntriesAreReusedOutsideFiring) {
    Journal journal;
    RecordingSink a("a", &journal), b("b", &journal), c("c", &journal), stranger("x", &journal);
    Source source;
    source.AddEventSink(&a);
    source.AddEventSink(&b);
    source.RemoveEventSink(&stranger); // never added: nothing changes
    EXPECT_EQ(source.GetSinkEntries(), (std::vector<TestSink*>{&a, &b}));

    source.RemoveEventSink(&a);
    EXPECT_EQ(source.GetSinkEntries(), (std::vector<TestSink*>{nullptr, &b}));
    source.AddEventSink(&c);
    EXPECT_EQ(source.GetSinkEntries(), (std::vector<TestSink*>{&c, &b}));
    EXPECT_TRUE(source.HasEventSink(&c));
    EXPECT_FALSE(source.HasEventSink(&a));
}

// Each sink sees a count of 2, as the existing comment explains, and the payload is freed exactly
// once after firing. When b throws, the exception reaches the caller, c is never called, the
// payload is still freed, and IsFiring is false afterwards.
TEST(EventSourceTest, CountedArgumentsAndThrowingSinks) {
    Payload::destroyed = 0;
    Journal journal;
    RecordingSink a("a", &journal), b("b", &journal), c("c", &journal);
    Source source;
    source.AddEventSink(&a);
    source.AddEventSink(&b);
    source.AddEventSink(&c);

    // Each call gets its own reference: the caller's plus the by-value copy.
    source.FireEvent2(&TestSink::Pair, 1, vux::RefCounterPtr<Payload>(new Payload));
    EXPECT_EQ(journal, (Journal{"a:1/2", "b:1/2", "c:1/2"}));
    EXPECT_EQ(Payload::destroyed, 1);

    journal.clear();
    b.onPing = [] { throw std::runtime_error("sink failed"); };
    EXPECT_THROW(source.FireEvent2ByMember(&TestSink::Pair, 2, vux::RefCounterPtr<Payload>(new Payload)),
                 std::runtime_error);
    EXPECT_EQ(journal, (Journal{"a:2/2", "b:2/2"}));
    EXPECT_EQ(Payload::destroyed, 2);
    EXPECT_FALSE(source.IsFiring());

    // The source still works, and adding while not firing reuses no entry
    // wrongly: the flag really was restored.
    b.onPing = nullptr;
    source.RemoveEventSink(&c);
    source.AddEventSink(&c);
    // Three entries means c refilled its own emptied slot; an append would have given four.
    EXPECT_EQ(source.GetSinkEntries().size(), 3u);
}

class BaseSink {
public:
    virtual ~BaseSink() = default;
    virtual void Changed(int value) = 0;
};

class DerivedSink : public BaseSink {
public:
    virtual void Cleared() {}
};

// A member of the base interface can be fired through a source typed on the derived interface.
TEST(EventSourceTest, OperationOfABaseInterface) {
    struct Listener : DerivedSink {
        void Changed(int value) override { last = value; }
        int last = 0;
    } listener;
    vux::EventSourceT<DerivedSink> source;
    source.AddEventSink(&listener);
    source.FireEvent(&BaseSink::Changed, 5);
    EXPECT_EQ(listener.last, 5);
}

// A copy of a source starts with no sinks, while the original keeps its own. The free function
// vux::FireEvent delivers through the source it is given.
TEST(EventSourceTest, CopiedSourceStartsEmpty) {
    Journal journal;
    RecordingSink a("a", &journal);
    Source source;
    source.AddEventSink(&a);
    Source copy(source);
    copy.FireEvent(&TestSink::Ping, 1);
    EXPECT_TRUE(journal.empty());
    vux::FireEvent(source, &TestSink::Ping, 2);
    EXPECT_EQ(journal, (Journal{"a:2"}));
}

} // namespace
