// The screen manager under a scripted frame loop: the screen sequence, popup and overlay layers, modal runs with
// their shade and result, exception safety, reload and shut-down; and a menu clicked by a button's name.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/testing/DataFixture.h"
#include "core/testing/LogRecorder.h"
#include "display/image/WorldProjection.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/ImageFixtures.h"
#include "display/window/MouseInput.h"
#include "screens/core/ScreenList.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/ScreenShade.h"
#include "screens/core/TModalScreen.h"
#include "screens/testing/FrameHarness.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace vux {
namespace {

using test::ProbeScreen;

// Fixture that writes a loader configuration and a project with a centred 400×300 Menu holding two
// 100×40 buttons. It builds an 800×600 game world, a main probe screen, a frame harness stepping
// 0.01 s, and a manager driven by the harness's pump.
class ScreenManagerTest : public test::ProgramFolderTest {
protected:
    ScreenManagerTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
        m_program.Write("data/xml/project.xml",
                        "<project><Screens><Menu>"
                        "  <Width>400</Width><Height>300</Height><Position>center</Position><Center>center</Center>"
                        "  <TButton>"
                        "    <Play><Source>gfx/btn</Source><Position>20, 20</Position></Play>"
                        "    <Quit><Source>gfx/btn</Source><Position>20, 100</Position></Quit>"
                        "  </TButton>"
                        "</Menu></Screens></project>");
        m_program.Write("data/gfx/btn_s.png", test::EncodePng(*test::MakePatternImage(100, 40, PixelRGB)));
        m_context =
            &m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        // As after the first presented frame: draw stamps from here on can claim the mouse.
        m_fixture.GetRenderer().FrameNumber = 0;
        m_main = new ProbeScreen(*m_context, L"main");
        m_harness = std::make_unique<test::FrameHarness>(*m_context, 0.01);
        m_manager = new ScreenManager(*m_context, m_harness->Pump());
    }
    // The manager is shut down and released before the harness, because it was built with the
    // harness's pump.
    ~ScreenManagerTest() override {
        if (m_manager) m_manager->Shutdown();
        m_manager = nullptr;
        m_main = nullptr;
        m_harness.reset();
    }

    // True only when the screen sequence has a current screen and it is this one.
    bool IsCurrent(Screen* screen) {
        ScreenRefCounterPtr<Screen> current;
        return m_manager->GetScreenSequence()->GetCurrentScreen(current) && current.Get() == screen;
    }
    // Counts popup entries, including shades and entries still fading out.
    std::size_t Popups() { return m_manager->GetPopupLayer()->GetScreenList().GetCount(); }
    // The popup layer's entries by what they show now, in drawing order: "shade", the probe's name, or "-" for an
    // entry that shows nothing (closing, or not started yet).
    std::vector<std::wstring> ShownPopups() {
        std::vector<ScreenRefCounterPtr<Screen>> entries;
        m_manager->GetPopupLayer()->GetScreenList().GetScreens(entries);
        std::vector<std::wstring> shown;
        for (const auto& entry : entries) {
            // Layer entries are expected to be transition sequences; anything else, or one with no
            // current screen, is listed as "-".
            auto* sequence = dynamic_cast<impl::TransitionSequence*>(entry.Get());
            ScreenRefCounterPtr<Screen> current;
            if (sequence == nullptr || !sequence->GetCurrentScreen(current) || current.IsNull())
                shown.emplace_back(L"-");
            else if (dynamic_cast<impl::ScreenShade*>(current.Get()) != nullptr)
                shown.emplace_back(L"shade");
            else if (auto* probe = dynamic_cast<ProbeScreen*>(current.Get()))
                shown.push_back(probe->GetName());
            else
                shown.emplace_back(L"?");
        }
        return shown;
    }

    std::unique_ptr<test::ScopedTObjectFactory> m_buttons = test::InstallProbe<TButton>(L"TButton");
    test::ContextFixture m_fixture;
    GameContext* m_context = nullptr;
    std::unique_ptr<test::FrameHarness> m_harness;
    RefCounterPtr<ScreenManager> m_manager;
    RefCounterPtr<ProbeScreen> m_main;
};

// Popup and overlay keys are positive and distinct, so one can be told from the other when
// removing.
TEST_F(ScreenManagerTest, NewScreenClosesPopupsButLeavesOverlays) {
    RefCounterPtr<ProbeScreen> popup(new ProbeScreen(*m_context, L"popup"));
    RefCounterPtr<ProbeScreen> overlay(new ProbeScreen(*m_context, L"overlay"));
    RefCounterPtr<ProbeScreen> next(new ProbeScreen(*m_context, L"next"));
    m_manager->ShowScreen(m_main.Get(), false, 0.0);
    m_manager->WaitTransitions();
    EXPECT_TRUE(IsCurrent(m_main.Get()));
    const std::int32_t popupKey = m_manager->AddPopup(popup.Get());
    const std::int32_t overlayKey = m_manager->AddOverlay(overlay.Get());
    EXPECT_GT(popupKey, 0);
    EXPECT_NE(popupKey, overlayKey);
    m_manager->WaitTransitions();
    EXPECT_TRUE(popup->IsActive());

    // The same screen again without waiting changes nothing.
    m_manager->ShowScreen(m_main.Get(), false, 0.0);
    EXPECT_EQ(Popups(), 1u);

    m_manager->ShowScreen(next.Get(), false, 0.0);
    EXPECT_FALSE(popup->IsActive()); // at once
    m_manager->WaitTransitions();
    EXPECT_EQ(Popups(), 0u);
    EXPECT_EQ(m_manager->GetOverlayLayer()->GetScreenList().GetCount(), 1u);
    EXPECT_TRUE(IsCurrent(next.Get()));

    // Unknown keys close nothing.
    m_manager->RemoveOverlay(-1);
    m_manager->RemoveOverlay(popupKey);
    EXPECT_EQ(m_manager->GetOverlayLayer()->GetScreenList().GetCount(), 1u);
    m_manager->RemoveOverlay(overlayKey);
    m_manager->WaitTransitions();
    EXPECT_EQ(m_manager->GetOverlayLayer()->GetScreenList().GetCount(), 0u);
}

// Scripted frames run inside the outer RunModalScreen loop. The second callback starts a nested
// run whose own scripted frames are queued before it, so the inner run sees them first.
TEST_F(ScreenManagerTest, ModalRunDeactivatesAndReactivatesWithOneShade) {
    m_manager->ShowScreen(m_main.Get(), false, 0.0);
    m_manager->WaitTransitions();
    RefCounterPtr<ProbeScreen> outer(new ProbeScreen(*m_context, L"outer"));
    RefCounterPtr<ProbeScreen> inner(new ProbeScreen(*m_context, L"inner"));
    bool sawShade = false;
    bool mainActive = true;
    bool outerActiveDuringInner = true;
    m_harness->ThenNothing();
    m_harness->Then([&] {
        mainActive = m_manager->GetScreenSequence()->IsActive();
        std::vector<ScreenRefCounterPtr<Screen>> entries;
        m_manager->GetPopupLayer()->GetScreenList().GetScreens(entries);
        int shades = 0;
        for (const auto& entry : entries) {
            auto* sequence = dynamic_cast<impl::TransitionSequence*>(entry.Get());
            ScreenRefCounterPtr<Screen> current;
            if (sequence && sequence->GetCurrentScreen(current) &&
                dynamic_cast<impl::ScreenShade*>(current.Get()) != nullptr)
                ++shades;
        }
        // Exactly one shade entry is expected while only the outer modal runs.
        sawShade = shades == 1;
        // A second modal run inside the first deactivates the first in turn.
        m_harness->ThenNothing();
        m_harness->Then([&] {
            std::vector<ScreenRefCounterPtr<Screen>> now;
            m_manager->GetPopupLayer()->GetScreenList().GetScreens(now);
            outerActiveDuringInner = outer->IsActive();
            // Two nested runs give a deactivation depth of 2.
            EXPECT_EQ(m_manager->GetDeactivationDepth(), 2u);
            inner->Hide();
        });
        m_manager->RunModalScreen(inner.Get(), true, 0.0);
        EXPECT_TRUE(outer->IsActive()); // back after the inner run
        outer->Hide();
    });
    // Returns only once outer is hidden by the callback above.
    m_manager->RunModalScreen(outer.Get(), true, 0.0);
    EXPECT_TRUE(sawShade);
    EXPECT_FALSE(mainActive);
    EXPECT_FALSE(outerActiveDuringInner);
    EXPECT_TRUE(m_manager->GetScreenSequence()->IsActive());
    EXPECT_EQ(m_manager->GetDeactivationDepth(), 0u);
    // The shade fades in fully before it fades out (0.5 s each), then leaves the layer.
    int frames = 0;
    // At 0.01 s per frame, a 0.5 s fade takes 50 frames. More than 50 frames shows the shade
    // outlived one fade, and the 400 cap keeps the loop finite.
    for (; frames < 400 && Popups() > 0; ++frames) m_manager->FrameRequested(*m_context);
    EXPECT_GT(frames, 50);
    EXPECT_EQ(Popups(), 0u);
}

// Escape twice in quick succession: the modal screen hides while its shade still fades in, and is run again at once.
// That shade leaves when its fade-in has ended; the second run has a shade of its own all along.
TEST_F(ScreenManagerTest, ModalRunAgainWhileTheLastShadeFadesInHasItsOwnShade) {
    m_manager->ShowScreen(m_main.Get(), false, 0.0);
    m_manager->WaitTransitions();
    RefCounterPtr<ProbeScreen> pause(new ProbeScreen(*m_context, L"pause"));
    for (int frame = 0; frame < 10; ++frame) m_harness->ThenNothing(); // 0.1 s of the shade's 0.5 s fade-in
    m_harness->Then([&] { pause->Hide(); });
    m_manager->RunModalScreen(pause.Get(), true, 0.0);

    // Filled inside the second run, 120 frames in.
    std::vector<std::wstring> later;
    // Past the old shade's fade-in and fade-out.
    for (int frame = 0; frame < 120; ++frame) m_harness->ThenNothing();
    m_harness->Then([&] {
        later = ShownPopups();
        pause->Hide();
    });
    m_manager->RunModalScreen(pause.Get(), true, 0.0);
    // Only the second run's shade and the screen remain; the first shade has left.
    EXPECT_EQ(later, (std::vector<std::wstring>{L"shade", L"pause"}));
}

// A question over a popup darkens that popup too: its shade lies between the two.
TEST_F(ScreenManagerTest, NestedModalRunShadesThePopupBelowIt) {
    m_manager->ShowScreen(m_main.Get(), false, 0.0);
    m_manager->WaitTransitions();
    RefCounterPtr<ProbeScreen> outer(new ProbeScreen(*m_context, L"outer"));
    RefCounterPtr<ProbeScreen> inner(new ProbeScreen(*m_context, L"inner"));
    std::vector<std::wstring> duringInner;
    m_harness->ThenNothing();
    m_harness->Then([&] {
        m_harness->ThenNothing();
        m_harness->Then([&] {
            duringInner = ShownPopups();
            inner->Hide();
        });
        m_manager->RunModalScreen(inner.Get(), true, 0.0);
        outer->Hide();
    });
    m_manager->RunModalScreen(outer.Get(), true, 0.0);
    // Drawing order puts a shade under each modal, so the inner shade lies between outer and
    // inner.
    EXPECT_EQ(duringInner, (std::vector<std::wstring>{L"shade", L"outer", L"shade", L"inner"}));
    for (int frames = 0; frames < 400 && Popups() > 0; ++frames) m_manager->FrameRequested(*m_context);
    EXPECT_EQ(Popups(), 0u);
}

// The first scripted frame throws inside the modal loop. The exception must reach the caller with
// the main sequence reactivated, the depth back at 0, and the modal deactivated.
TEST_F(ScreenManagerTest, ModalRunIsExceptionSafe) {
    m_manager->ShowScreen(m_main.Get(), false, 0.0);
    m_manager->WaitTransitions();
    RefCounterPtr<ProbeScreen> modal(new ProbeScreen(*m_context, L"modal"));
    m_harness->Then([] { throw std::runtime_error("frame failed"); });
    EXPECT_THROW(m_manager->RunModalScreen(modal.Get(), false, 0.0), std::runtime_error);
    EXPECT_TRUE(m_manager->GetScreenSequence()->IsActive());
    EXPECT_EQ(m_manager->GetDeactivationDepth(), 0u);
    EXPECT_FALSE(modal->IsActive());
    m_manager->WaitTransitions();
    EXPECT_EQ(Popups(), 0u);

    // Once the context stops, nothing is shown.
    m_context->SetRunning(false);
    // With the context stopped, the run returns without adding a popup.
    m_manager->RunModalScreen(modal.Get(), true, 0.0);
    EXPECT_EQ(Popups(), 0u);
    m_context->SetRunning(true);
}

// The menu is a TModalScreen built from the layout. A real mouse click on the Quit button must end
// the run with a result named after that button.
TEST_F(ScreenManagerTest, MenuFromLayoutClosesWithTheButtonClickedByName) {
    m_manager->ShowScreen(m_main.Get(), false, 0.0);
    m_manager->WaitTransitions();
    RefCounterPtr<TModalScreen> menu(
        new TModalScreen(TScreenDescription(L"project/Screens/Menu", TScreenKindPopup), *m_context, LoadProgress()));
    const auto clickByName = [&](const wchar_t* name) {
        RefCounterPtr<TButton> button;
        ASSERT_TRUE(FindTObjectRecursive(menu->GetTObjectList(), name, button));
        RectF rect;
        button->GetRect(rect, true);
        // The button rectangle is in world units, while mouse events take window positions. along
        // maps linearly: v = w0 gives s0 and v = w1 gives s1, so the rectangle's centre lands on
        // the matching window point.
        const ProjectionMapping mapping =
            WorldProjection::GetMapping(m_context->GetWindow(), *m_context->GetWorldProjection());
        const auto along = [](float v, float w0, float w1, float s0, float s1) {
            return static_cast<int>(s0 + (v - w0) / (w1 - w0) * (s1 - s0));
        };
        const float cx = (rect.left + rect.right) / 2.0f;
        const float cy = (rect.top + rect.bottom) / 2.0f;
        MouseInput& mouse = m_context->GetWindow().GetMouseInput();
        const bool buttons[MouseButtonCount] = {};
        // The mouse enters with no buttons held before moving to the target, then presses and
        // releases there.
        mouse.OnEnter(buttons, 0, 0);
        mouse.OnMove(along(cx, mapping.World.left, mapping.World.right, mapping.Screen.left, mapping.Screen.right),
                     along(cy, mapping.World.top, mapping.World.bottom, mapping.Screen.top, mapping.Screen.bottom));
        mouse.OnButtonDown(MouseButtonLeft);
        mouse.OnButtonUp(MouseButtonLeft);
    };
    // Two idle frames pass before the click.
    m_harness->ThenNothing();
    m_harness->ThenNothing();
    m_harness->Then([&] { clickByName(L"Quit"); });
    test::LogRecorder log;
    m_manager->RunModalScreen(menu.Get(), true, 0.0);
    ModalResult result;
    menu->GetResult(result);
    EXPECT_EQ(result, ModalResult(L"Quit"));
    // The click is logged with the mouse button and the button's full layout path.
    EXPECT_TRUE(log.Contains("TButton click. Mouse: Left. Id: project/Screens/Menu/TButton/Quit"));
}

// Reload rebuilds the current screen from its layout. A ScreenRefCounterPtr held by the test is
// switched to the rebuilt screen, while the plain RefCounterPtr keeps the old one.
TEST_F(ScreenManagerTest, ReloadReplacesTheScreensAndReferencesFollow) {
    RefCounterPtr<TScreen> menu(
        new TScreen(TScreenDescription(L"project/Screens/Menu", TScreenKindScreen), *m_context, LoadProgress()));
    m_manager->ShowScreen(menu.Get(), false, 0.0);
    m_manager->WaitTransitions();
    ScreenRefCounterPtr<Screen> held(menu.Get());
    m_manager->AddPopup(m_main.Get());
    m_manager->WaitTransitions();
    m_manager->ReloadScreens();
    EXPECT_NE(held.Get(), menu.Get()); // the holder follows the rebuilt screen
    EXPECT_NE(dynamic_cast<TScreen*>(held.Get()), nullptr);
    EXPECT_TRUE(IsCurrent(held.Get()));
    EXPECT_TRUE(m_manager->GetScreenSequence()->IsActive());
    EXPECT_EQ(Popups(), 0u); // popups go at once

    // With an active overlay only the overlays are rebuilt.
    RefCounterPtr<TScreen> overlay(
        new TScreen(TScreenDescription(L"project/Screens/Menu", TScreenKindPopup), *m_context, LoadProgress()));
    ScreenRefCounterPtr<Screen> heldOverlay(overlay.Get());
    m_manager->AddOverlay(overlay.Get());
    m_manager->WaitTransitions();
    const RefCounterPtr<Screen> current(held.Get()); // held: a rebuilt screen cannot take its address
    m_manager->ReloadScreens();
    EXPECT_NE(heldOverlay.Get(), overlay.Get());
    // Only the overlay was rebuilt, so the current screen's address is unchanged.
    EXPECT_EQ(held.Get(), current.Get());
}

// The window goes inactive for a frame while transitions are awaited. Waits counts blocking in the
// pump, and PumpCalls shows the pump ran again after reactivation.
TEST_F(ScreenManagerTest, WaitingWhileTheWindowIsInactiveBlocksInThePump) {
    m_manager->ShowScreen(m_main.Get(), false, 0.0);
    m_harness->SendActivation(true);
    m_harness->ThenActivation(false);
    m_harness->ThenNothing();
    m_harness->ThenActivation(true);
    m_manager->WaitTransitions();
    EXPECT_GE(m_harness->Waits, 1);
    EXPECT_GE(m_harness->PumpCalls, 2);
}

// After Shutdown the root and the sequence are gone, and RemovePopup does nothing.
TEST_F(ScreenManagerTest, ShutdownReleasesTheLayersAndDestructionLogs) {
    m_manager->ShowScreen(m_main.Get(), false, 0.0);
    m_manager->Shutdown();
    EXPECT_EQ(m_manager->GetRootScreen(), nullptr);
    EXPECT_EQ(m_manager->GetScreenSequence(), nullptr);
    m_manager->RemovePopup(1); // nothing left to close
    test::LogRecorder log;
    // Releasing the last reference destroys the manager, which logs its destruction.
    m_manager = nullptr;
    EXPECT_TRUE(log.Contains("ScreenManager was destroyed."));
}

} // namespace
} // namespace vux
