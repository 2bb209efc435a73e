// Tests of the screen base: input while active, shown and active state, draw stamps, replacement
#include <gtest/gtest.h>

#include "core/ScreenRefCounterPtr.h"
#include "display/window/KeyboardInput.h"
#include "screens/core/ScreenTransition.h"
#include "screens/testing/ScreenFixture.h"

namespace vux {
namespace {

using test::ProbeScreen;

// Context(), GetWindow(), Renderer() and Journal() come from the fixture; Journal() lists the
// probe screens' callbacks as "name Callback".
class ScreenTest : public test::ScreenFixture {};

// Counts the screen events it hears.
class EventLog : public ScreenEventSink {
public:
    void Shown(Screen*, bool) override { seen.push_back(L"Shown"); }
    void Hidden(Screen*) override { seen.push_back(L"Hidden"); }
    void Opened(Screen*) override { seen.push_back(L"Opened"); }
    void Closing(Screen*) override { seen.push_back(L"Closing"); }
    void Activated(Screen*) override { seen.push_back(L"Activated"); }
    void Deactivated(Screen*) override { seen.push_back(L"Deactivated"); }
    void Replaced(Screen*, Screen*) override { seen.push_back(L"Replaced"); }
    // Events are kept in arrival order, and the tests compare the whole list.
    std::vector<std::wstring> seen;
};

TEST_F(ScreenTest, KeysReachOnlyActiveScreens) {
    RefCounterPtr<ProbeScreen> first(new ProbeScreen(Context(), L"first"));
    RefCounterPtr<ProbeScreen> second(new ProbeScreen(Context(), L"second"));
    KeyboardInput& keyboard = GetWindow().GetKeyboardInput();
    // No screen is active yet, so this key reaches neither screen.
    keyboard.OnKeyDown(5);
    keyboard.OnKeyUp(5);
    EXPECT_TRUE(first->Keys.empty());
    // Activating the first screen lets keys reach it; second stays inactive and hears nothing.
    first->SetActive(true);
    keyboard.OnKeyDown(6);
    keyboard.OnKeyUp(6);
    EXPECT_EQ(first->Keys, std::vector<int>{6});
    EXPECT_TRUE(second->Keys.empty());

    // Capture by the first screen's relay is undone when it is deactivated;
    // a capture held by another is left alone.
    KeyboardInputEventRelay& windowRelay = keyboard.GetRelay();
    // Another screen's relay holds the exclusive capture, so deactivating first must leave that
    // capture in place.
    windowRelay.SetExclusiveReceiver(&second->GetKeyboardRelay());
    first->SetActive(false);
    EXPECT_EQ(windowRelay.GetExclusiveReceiver(), &second->GetKeyboardRelay());
    windowRelay.SetExclusiveReceiver(&first->GetKeyboardRelay());
    // Once first's own relay holds the capture, deactivating first clears the capture to null.
    first->SetActive(true);
    first->SetActive(false);
    EXPECT_EQ(windowRelay.GetExclusiveReceiver(), nullptr);
}

TEST_F(ScreenTest, ActivationIsIdempotentAndShowHideAreAsymmetric) {
    RefCounterPtr<ProbeScreen> screen(new ProbeScreen(Context(), L"s"));
    EventLog events;
    screen->GetEventSource().AddEventSink(&events);
    // A new screen's clock starts with one pause, which activation lifts.
    EXPECT_EQ(screen->GetClock().PauseCount, 1);
    screen->GetClock().Pause(); // someone else's pause
    // The outside pause makes the count 2; the first activation lifts one pause and the repeated
    // activation does nothing, so the count reads 1.
    screen->SetActive(true);
    screen->SetActive(true);
    EXPECT_EQ(screen->GetClock().PauseCount, 1);
    // Show(false) shows a hidden screen and the second Show is ignored. Each Hide fires again, so
    // the log holds Hidden twice.
    screen->Show(false);
    screen->Show(true); // already shown: nothing
    screen->Hide();
    screen->Hide(); // hides again
    // Deactivating pauses the clock again, back to 2; the repeated call does nothing.
    screen->SetActive(false);
    screen->SetActive(false);
    EXPECT_EQ(screen->GetClock().PauseCount, 2);
    EXPECT_EQ(events.seen, (std::vector<std::wstring>{L"Activated", L"Shown", L"Hidden", L"Hidden", L"Deactivated"}));
    EXPECT_EQ(Journal(),
              (std::vector<std::wstring>{L"s OnActivated", L"s OnShow", L"s OnHide", L"s OnHide", L"s OnDeactivated"}));
    screen->GetEventSource().RemoveEventSink(&events);
}

TEST_F(ScreenTest, TransitionsOpenAndCloseTheScreen) {
    RefCounterPtr<ProbeScreen> screen(new ProbeScreen(Context(), L"s"));
    EventLog events;
    screen->GetEventSource().AddEventSink(&events);
    RefCounterPtr<ScreenTransition> opening(new ScreenTransition(screen.Get(), true));
    // A base ScreenTransition has no length. One Update activates the screen and fires Opened,
    // then updates the screen, as the journal shows.
    opening->Update(); // instant: begins, ends, updates the screen
    EXPECT_TRUE(screen->IsActive());
    RefCounterPtr<ScreenTransition> closing(new ScreenTransition(screen.Get(), false));
    // A closing one deactivates the screen before Closing is fired, and OnClosed runs before the
    // screen's update.
    closing->Update();
    EXPECT_FALSE(screen->IsActive());
    EXPECT_EQ(events.seen, (std::vector<std::wstring>{L"Activated", L"Opened", L"Deactivated", L"Closing"}));
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"s OnActivated", L"s OnOpened", L"s Update", L"s OnDeactivated",
                                                    L"s OnClosed", L"s Update"}));
    screen->GetEventSource().RemoveEventSink(&events);
}

TEST_F(ScreenTest, TwoScreensInOneFrameGetConsecutivePasses) {
    RefCounterPtr<ProbeScreen> a(new ProbeScreen(Context(), L"a"));
    RefCounterPtr<ProbeScreen> b(new ProbeScreen(Context(), L"b"));
    // The draw frame is -1 until the screen has drawn in some frame.
    EXPECT_EQ(a->GetDrawFrame(), -1);
    Renderer().BeginFrame();
    // Within one frame both screens get the same frame number, and each Draw takes the next pass
    // number.
    a->Draw();
    b->Draw();
    EXPECT_EQ(a->GetDrawFrame(), b->GetDrawFrame());
    EXPECT_EQ(b->GetDrawPass(), a->GetDrawPass() + 1);
    // The stamps are set without any draw counted on the renderer.
    EXPECT_EQ(Renderer().DrawCounter, 0);
}

TEST_F(ScreenTest, ReplaceMovesActiveStateAndEveryScreenReference) {
    std::vector<std::wstring> journal;
    RefCounterPtr<ProbeScreen> replacement(new ProbeScreen(Context(), L"new", &journal));
    // Replace redirects ScreenRefCounterPtr references such as first and second; the plain
    // RefCounterPtr below is not redirected.
    ScreenRefCounterPtr<ProbeScreen> first(new ProbeScreen(Context(), L"old", &journal));
    ScreenRefCounterPtr<ProbeScreen> second = first;
    RefCounterPtr<ProbeScreen> plain(first.Get());
    first->SetActive(true);
    first->Show(false);
    EventLog events;
    first->GetEventSource().AddEventSink(&events);
    // Replacing with null does nothing and fires no event.
    first->Replace(nullptr);
    EXPECT_TRUE(events.seen.empty());

    // The replacement takes over the active and shown state and gets one update. The old screen
    // fires Replaced, then is deactivated.
    first->Replace(replacement.Get());
    EXPECT_EQ(first.Get(), replacement.Get());
    EXPECT_EQ(second.Get(), replacement.Get());
    EXPECT_TRUE(replacement->IsActive());
    EXPECT_TRUE(replacement->IsShown());
    EXPECT_EQ(replacement->Updates, 1);
    ASSERT_NE(plain.Get(), replacement.Get()); // a plain reference keeps the old screen
    EXPECT_FALSE(plain->IsActive());
    EXPECT_EQ(events.seen, (std::vector<std::wstring>{L"Replaced", L"Deactivated"}));
    plain->GetEventSource().RemoveEventSink(&events);
    // Dropping this last plain reference destroys the old screen, because every screen reference
    // already points to the replacement.
    plain.Reset();
    EXPECT_EQ(journal.back(), L"old destroyed");
}

} // namespace
} // namespace vux
