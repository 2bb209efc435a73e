// What the side paths' check of the popup layer sees once play is left: every entry of the layer, the tutorial's own
// screens the only ones allowed to stay; a popup open, one added and never opened, and one closing are all named.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/testing/DataFixture.h"
#include "display/testing/ContextFixture.h"
#include "game/screens/testing/PopupLayer.h"
#include "screens/core/CompositeScreen.h"
#include "screens/core/ScreenList.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TScreen.h"
#include "screens/core/TransitionSequence.h"
#include "screens/testing/FrameHarness.h"

namespace Tidewell {
namespace {

using vux::RefCounterPtr;
using Entries = std::vector<std::string>;

// A popup of the game, and the tutorial's panel, as small layouts; the popup opens and closes over half a second.
constexpr const char* kLayouts =
    "<project>"
    "<Popups><GameExit><Width>300</Width><Height>200</Height>"
    "  <Transition><Type>fade</Type><Duration>0.5</Duration></Transition></GameExit>"
    "</Popups>"
    "<Screens><Tutor><Panel><Width>100</Width><Height>50</Height></Panel></Tutor>"
    "</Screens></project>";

// Holds back the step it guards for good: the screen it would open never opens.
class NeverFires : public vux::impl::TransitionTrigger {
public:
    bool IsFired() override { return false; }
};

class PopupLayerCheckTest : public vux::test::ProgramFolderTest {
protected:
    PopupLayerCheckTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
        m_program.Write("data/xml/project.xml", kLayouts);
        m_context =
            &m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        m_harness = std::make_unique<vux::test::FrameHarness>(*m_context, 1.0 / 60.0);
        m_manager = new vux::ScreenManager(*m_context, m_harness->Pump());
    }
    ~PopupLayerCheckTest() override { m_manager->Shutdown(); }

    RefCounterPtr<vux::TScreen> MakeScreen(const std::wstring& path) {
        return RefCounterPtr<vux::TScreen>(
            new vux::TScreen(vux::TScreenDescription(path, vux::TScreenKindPopup), *m_context, vux::LoadProgress()));
    }

    vux::test::ContextFixture m_fixture;
    vux::GameContext* m_context = nullptr;
    std::unique_ptr<vux::test::FrameHarness> m_harness;
    RefCounterPtr<vux::ScreenManager> m_manager;
};

TEST_F(PopupLayerCheckTest, NamesEveryEntryButTheTutorialsOwn) {
    // The tutorial's panel lies in the layer while lessons run: allowed.
    const RefCounterPtr<vux::TScreen> panel = MakeScreen(L"project/Screens/Tutor/Panel");
    m_manager->AddPopup(panel.Get());
    m_manager->WaitTransitions();
    EXPECT_EQ(test::EntriesLeft(*m_manager), Entries{});

    // A popup added to the layer whose opening waits for a trigger that never fires: it never opens, and is named.
    const RefCounterPtr<vux::TScreen> held = MakeScreen(L"project/Popups/GameExit");
    const RefCounterPtr<vux::impl::TransitionTrigger> never(new NeverFires);
    const RefCounterPtr<vux::impl::TransitionSequence> entry(
        new vux::impl::TransitionSequence(*m_context, held.Get(), never.Get()));
    m_manager->GetPopupLayer()->GetScreenList().Add(entry.Get());
    m_manager->WaitTransitions();
    const std::string heldBack = "project/Popups/GameExit (held back, hidden, inactive)";
    EXPECT_EQ(test::EntriesLeft(*m_manager), Entries{heldBack});

    // A popup open (its screen not shown by a program here), then closing, is named until its closing is over and the
    // layer lets it go.
    const RefCounterPtr<vux::TScreen> open = MakeScreen(L"project/Popups/GameExit");
    const std::int32_t key = m_manager->AddPopup(open.Get());
    m_manager->WaitTransitions();
    EXPECT_EQ(test::EntriesLeft(*m_manager), (Entries{heldBack, "project/Popups/GameExit (hidden)"}));
    m_manager->RemovePopup(key);
    EXPECT_EQ(test::EntriesLeft(*m_manager),
              (Entries{heldBack, "project/Popups/GameExit (closing, hidden, inactive)"}));
    m_manager->WaitTransitions();
    EXPECT_EQ(test::EntriesLeft(*m_manager), Entries{heldBack});
}

} // namespace
} // namespace Tidewell
