// Tests of the screen pointer: following a replacement screen, and releasing on destruction
#include "core/ScreenRefCounterPtr.h"

#include <gtest/gtest.h>

// The core has no screens of its own; this stand-in offers what the screen
// pointer needs of one.
namespace vux {
// A ref-counted screen with an event source for pointer sinks, plus a static count of destructions
// that the tests read.
class Screen : public virtual RefCounter {
public:
    // Counts destructions, so a test can tell when the last reference is gone.
    ~Screen() override { ++destroyed; }
    EventSourceT<impl::ScreenPtrEventSink>& GetScreenPtrEventSource() { return m_screenPtrSource; }

    // Tells every pointer watching this screen that the replacement takes its place; the local
    // reference keeps this screen alive while those pointers release it during the event, since
    // one of them may hold its last reference.
    void HandOverTo(Screen* replacement) {
        RefCounterPtr<Screen> self(this); // survive the pointers' releases
        m_screenPtrSource.FireEvent2(&impl::ScreenPtrEventSink::Replaced, this, replacement);
    }

    static inline int destroyed = 0;

private:
    EventSourceT<impl::ScreenPtrEventSink> m_screenPtrSource;
};
} // namespace vux

namespace {

class GameScreen : public vux::Screen {};
class OtherScreen : public vux::Screen {};

class ScreenRefCounterPtrTest : public ::testing::Test {
protected:
    // Clears the destruction count before each test, because the count is static and shared by all
    // tests.
    void SetUp() override { vux::Screen::destroyed = 0; }
};

TEST_F(ScreenRefCounterPtrTest, FollowsTheReplacement) {
    vux::RefCounterPtr<GameScreen> oldOwner(new GameScreen);
    vux::RefCounterPtr<GameScreen> newOwner(new GameScreen);
    // Watching adds one reference, so the count becomes 2, and registers the pointer as a sink of
    // the screen.
    vux::ScreenRefCounterPtr<GameScreen> watched(oldOwner.Get());
    EXPECT_EQ(oldOwner->GetRefCount(), 2);
    EXPECT_TRUE(oldOwner->GetScreenPtrEventSource().HasEventSink(&watched));

    // The pointer moves both its reference and its sink registration to the new screen: the old
    // count goes from 2 to 1 and the new one from 1 to 2.
    oldOwner->HandOverTo(newOwner.Get());
    EXPECT_EQ(watched.Get(), newOwner.Get());
    EXPECT_EQ(oldOwner->GetRefCount(), 1);
    EXPECT_EQ(newOwner->GetRefCount(), 2);
    EXPECT_FALSE(oldOwner->GetScreenPtrEventSource().HasEventSink(&watched));
    EXPECT_TRUE(newOwner->GetScreenPtrEventSource().HasEventSink(&watched));
}

TEST_F(ScreenRefCounterPtrTest, NullOrForeignReplacementChangesNothing) {
    vux::RefCounterPtr<GameScreen> owner(new GameScreen);
    vux::RefCounterPtr<OtherScreen> other(new OtherScreen);
    vux::ScreenRefCounterPtr<GameScreen> watched(owner.Get());
    // Neither a null replacement nor a screen that is not a GameScreen changes what the pointer
    // holds or any count.
    owner->HandOverTo(nullptr);
    owner->HandOverTo(other.Get());
    EXPECT_EQ(watched.Get(), owner.Get());
    EXPECT_EQ(owner->GetRefCount(), 2);
    EXPECT_EQ(other->GetRefCount(), 1);
}

TEST_F(ScreenRefCounterPtrTest, DestructionLeavesAnEmptyEntryAndReleases) {
    vux::RefCounterPtr<GameScreen> owner(new GameScreen);
    {
        vux::ScreenRefCounterPtr<GameScreen> watched(owner.Get());
        EXPECT_EQ(owner->GetScreenPtrEventSource().GetSinkEntries().size(), 1u);
    }
    // After the pointer is destroyed its sink slot stays in the list as null instead of being
    // removed, and its reference is released.
    const auto& entries = owner->GetScreenPtrEventSource().GetSinkEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], nullptr);
    EXPECT_EQ(owner->GetRefCount(), 1);
}

TEST_F(ScreenRefCounterPtrTest, OnlyReferenceGoesWithThePointer) {
    {
        vux::ScreenRefCounterPtr<GameScreen> watched(new GameScreen);
        // Resetting to the screen it already holds must not release it first: the count stays at 1
        // and nothing is destroyed.
        watched.Reset(watched.Get()); // the same screen: kept alive
        EXPECT_EQ(watched->GetRefCount(), 1);
        EXPECT_EQ(vux::Screen::destroyed, 0);

        // A copy adds one reference and a second sink entry.
        vux::ScreenRefCounterPtr<GameScreen> copy(watched);
        EXPECT_EQ(copy->GetRefCount(), 2);
        EXPECT_EQ(copy->GetScreenPtrEventSource().GetSinkEntries().size(), 2u);
    }
    EXPECT_EQ(vux::Screen::destroyed, 1);
}

TEST_F(ScreenRefCounterPtrTest, ReplacementReleasesTheLastOutsideReference) {
    // The old screen's only references are the pointer and its own while it
    // hands over; it goes when the hand-over ends.
    vux::RefCounterPtr<GameScreen> replacement(new GameScreen);
    // The pointer holds the only outside reference; while HandOverTo runs, the screen's own local
    // reference keeps it alive, and when that reference ends the count reaches zero.
    vux::ScreenRefCounterPtr<GameScreen> watched(new GameScreen);
    vux::ResetScreenRef<GameScreen>(watched, watched.Get());
    watched->HandOverTo(replacement.Get());
    EXPECT_EQ(vux::Screen::destroyed, 1);
    EXPECT_EQ(watched.Get(), replacement.Get());
}

} // namespace
