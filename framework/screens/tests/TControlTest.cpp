// Tests of controls and control lists: events climbing through panels, interactivity, connections
#include <gtest/gtest.h>

#include "display/window/MouseInput.h"
#include "screens/testing/ProbeControls.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/testing/ScreenFixture.h"
#include "screens/tobjects/TObjectLookup.h"

namespace vux {
namespace {

using test::ProbeControlButton;
using test::ProbeControlPanel;

// Notes every control event it hears.
class Heard : public TControlListEventSink {
public:
    // Right clicks are recorded too, so a test can show that one never arrives.
    void Click(TButton*) override { seen.push_back("Click"); }
    void RightClick(TButton*) override { seen.push_back("RightClick"); }
    // The button number is part of the entry, which tells AnyClick 1 apart from AnyClick 2.
    void AnyClick(TButton*, int button) override { seen.push_back("AnyClick " + std::to_string(button)); }
    std::vector<std::string> seen;
};

// The probe factories are members with initializers, so they are installed before the constructor
// body. CreateFromNode therefore builds ProbeControlButton and ProbeControlPanel objects for the
// TButton and TPanel nodes.
class TControlTest : public test::ScreenFixture {
protected:
    TControlTest() {
        m_screen = new test::ProbeScreen(Context(), L"screen");
        // Quit sits at the top level, and Play sits two panels deep, inside Inner, inside Outer.
        m_layout = test::SettingsFromXml(
            "<Menu>"
            "  <TButton><Quit/></TButton>"
            "  <TPanel><Outer>"
            "    <TPanel><Inner><TButton><Play/></TButton></Inner></TPanel>"
            "  </Outer></TPanel>"
            "</Menu>");
        m_list = TObjectList::CreateFromNode(m_screen.Get(), m_layout.Get(), LoadProgress());
    }
    // The list is dropped first in the destructor body, while the screen, the layout and the
    // factories still exist.
    ~TControlTest() override { m_list.Reset(); }

    // Searches nested panels. On a miss it records a failure naming the control and returns an
    // empty pointer.
    template <class T>
    RefCounterPtr<T> Find(const wchar_t* name) {
        RefCounterPtr<T> found;
        EXPECT_TRUE(FindTObjectRecursive(*m_list, name, found)) << WideToUtf8(name);
        return found;
    }

    std::unique_ptr<test::ScopedTObjectFactory> m_buttons = test::InstallProbe<ProbeControlButton>(L"TButton");
    std::unique_ptr<test::ScopedTObjectFactory> m_panels = test::InstallProbe<ProbeControlPanel>(L"TPanel");
    RefCounterPtr<test::ProbeScreen> m_screen;
    RefCounterPtr<SettingsNode> m_layout;
    RefCounterPtr<TObjectList> m_list;
};

TEST_F(TControlTest, ClicksClimbThroughPanelsAndRightClicksOnlyAsAnyClick) {
    Heard heard;
    m_list->GetControlList().AddEventSink(&heard);
    RefCounterPtr<ProbeControlButton> play = Find<ProbeControlButton>(L"Play");
    // Button 1 produces Click and then AnyClick 1. Button 2 produces only AnyClick 2 and never
    // RightClick, even from two panels deep.
    play->Press(1);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"Click", "AnyClick 1"}));
    heard.seen.clear();
    play->Press(2);
    EXPECT_EQ(heard.seen, std::vector<std::string>{"AnyClick 2"});

    // A removed control no longer reaches the list's listeners; an inserted one does.
    RefCounterPtr<ProbeControlButton> quit = Find<ProbeControlButton>(L"Quit");
    // Remove detaches quit from the list's listeners. The test's own pointer keeps the button
    // alive so it can be pressed and appended again.
    m_list->Remove(quit.Get());
    heard.seen.clear();
    quit->Press(1);
    EXPECT_TRUE(heard.seen.empty());
    m_list->Append({RefCounterPtr<TObject>(quit.Get())});
    quit->Press(1);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"Click", "AnyClick 1"}));
    m_list->GetControlList().RemoveEventSink(&heard);
}

TEST_F(TControlTest, InteractivityFollowsContainersAndTheAllowedControls) {
    RefCounterPtr<ProbeControlPanel> outer = Find<ProbeControlPanel>(L"Outer");
    // A panel looked up as a panel is not descended into: find the inner one in the outer's list.
    RefCounterPtr<ProbeControlPanel> inner;
    ASSERT_TRUE(FindTObject(outer->GetChildList(), L"Inner", inner));
    RefCounterPtr<ProbeControlButton> play = Find<ProbeControlButton>(L"Play");
    RefCounterPtr<ProbeControlButton> quit = Find<ProbeControlButton>(L"Quit");
    // This is the baseline before the outer panel is disabled.
    EXPECT_TRUE(play->IsInteractive());
    outer->SetEnabled(false); // silences everything inside, own flags untouched
    EXPECT_FALSE(play->IsInteractive());
    // The disabled container also stops the button from passing events.
    EXPECT_FALSE(play->IsPassing());
    EXPECT_TRUE(play->GetOwnEnabled());
    outer->SetEnabled(true);

    // The filter lives in the shared context. With Names set to Play, quit stops being
    // interactive, but both panels stay interactive even though neither is named.
    AllowedControlsFilter& allowed = Context().GetAllowedControls();
    allowed.Enabled = true;
    allowed.Names = {L"Play"};
    struct Case {
        TControl* control;
        bool interactive;
    };
    for (const Case& c :
         {Case{play.Get(), true}, Case{quit.Get(), false}, Case{outer.Get(), true}, Case{inner.Get(), true}})
        EXPECT_EQ(c.control->IsInteractive(), c.interactive) << WideToUtf8(c.control->GetName());
    allowed.Names = {L"play"}; // names compare exactly
    EXPECT_FALSE(play->IsInteractive());
    // A default-constructed filter restricts nothing again, which the check on quit confirms.
    allowed = AllowedControlsFilter();
    EXPECT_TRUE(quit->IsInteractive());
}

TEST_F(TControlTest, MouseEventsReachOnlyInteractiveControlsOfTheActiveScreen) {
    class MouseProbe : public ProbeControlButton {
    public:
        using ProbeControlButton::ProbeControlButton;
        // Counting Leave calls shows whether mouse events reach this control.
        void Leave(MouseInput&) override { ++leaves; }
        int leaves = 0;
    };
    RefCounterPtr<SettingsNode> node = test::SettingsFromXml("<Probe/>");
    // The probe is built directly on the screen, outside the list, and still receives the window's
    // mouse events.
    RefCounterPtr<MouseProbe> probe(new MouseProbe(m_screen.Get(), node.Get()));
    MouseInput& mouse = GetWindow().GetMouseInput();
    // Enters at 5,5 with no buttons held and then leaves, which delivers exactly one Leave to each
    // control that receives mouse events.
    const auto enterAndLeave = [&mouse] {
        const bool buttons[MouseButtonCount] = {};
        mouse.OnEnter(buttons, 5, 5);
        mouse.OnLeave();
    };
    enterAndLeave();
    EXPECT_EQ(probe->leaves, 0); // the screen is inactive
    m_screen->SetActive(true);
    // On the active screen, a disabled control still gets nothing.
    probe->SetEnabled(false);
    enterAndLeave();
    EXPECT_EQ(probe->leaves, 0);
    probe->SetEnabled(true);
    enterAndLeave();
    // Only when the screen is active and the control is enabled does the single Leave arrive.
    EXPECT_EQ(probe->leaves, 1);

    // A focused control clears the screen's keyboard focus when it goes.
    m_screen->GetKeyboardFocus().Set(probe.Get());
    // Dropping the test's pointer must leave the focus sink null, so the focus does not keep the
    // control alive.
    probe.Reset();
    EXPECT_EQ(m_screen->GetKeyboardFocus().Sink, nullptr);
}

} // namespace
} // namespace vux
