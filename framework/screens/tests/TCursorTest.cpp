// Real cursors on the cursor layer: click point, following the mouse, click effects, texture priority,
// and leaving the window's mouse when the layer goes.
#include <gtest/gtest.h>

#include "core/testing/DataFixture.h"
#include "display/image/WorldProjection.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/ImageFixtures.h"
#include "display/window/MouseInput.h"
#include "screens/core/CursorScreen.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TCursor.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TSpriteAni.h"

namespace vux {
namespace {

// The fixture writes a program folder holding the loader settings, a 32 by 16 arrow picture, a
// particle effect and two cursor definitions. It then builds an 800 by 600 world and the cursor
// screen that loads those cursors.
class TCursorTest : public test::ProgramFolderTest {
protected:
    TCursorTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        // The 32 by 16 size turns ClickPoint 8,4 into the fractional centre 0.25, 0.25.
        m_program.Write("data/Resources/pics/arrow.png", test::EncodePng(*test::MakePatternImage(32, 16, PixelRGBA)));
        m_program.Write("data/project/Effects/sparks.pyro", "pyro 1\nemitter First\n rate 20\n life 0.3\nend\n");
        m_program.Write("data/xml/framework.xml",
                        "<framework><TCursor>"
                        " <CursorStd><Source>pics/arrow.png</Source><ClickPoint>8, 4</ClickPoint>"
                        "  <ClickParticleEffect><Source>project/Effects/sparks.pyro</Source></ClickParticleEffect>"
                        " </CursorStd>"
                        " <CursorAni><Source>pics/arrow.png</Source></CursorAni>"
                        "</TCursor></framework>");
        m_program.Write("data/xml/project.xml", "<project/>");
        // The 800 by 600 world sets the projection that ClickPointFollowsTheMouse uses to turn
        // window points into world points.
        m_context =
            &m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        m_screen = new impl::CursorScreen(*m_context);
    }
    // The screen is released first, so its cursors leave the window's mouse while the context
    // still exists.
    ~TCursorTest() override { m_screen = nullptr; }

    // Looks only in the screen's own cursor list. The reference stays valid only while that list
    // holds the cursor.
    TCursor& Cursor(const std::wstring& name) {
        RefCounterPtr<TCursor> cursor;
        EXPECT_TRUE(FindTObject(*m_screen->GetCursorList(), name, cursor));
        return *cursor;
    }
    MouseInput& Mouse() { return m_context->GetWindow().GetMouseInput(); }

    // These factories make TCursor and TSpriteAni nodes build real cursors and sprites.
    std::unique_ptr<test::ScopedTObjectFactory> m_cursors = test::InstallProbe<TCursor>(L"TCursor");
    std::unique_ptr<test::ScopedTObjectFactory> m_sprites = test::InstallProbe<TSpriteAni>(L"TSpriteAni");
    test::ContextFixture m_fixture;
    GameContext* m_context = nullptr;
    RefCounterPtr<impl::CursorScreen> m_screen;
};

TEST_F(TCursorTest, ClickPointFollowsTheMouse) {
    TCursor& cursor = Cursor(L"CursorStd");
    const GraphicPlacement& placement = cursor.GetImage().GetSprite()->GetPlacement();
    // ClickPoint is stored as a fraction of the picture, for example 8 / 32 = 0.25 across.
    EXPECT_FLOAT_EQ(placement.Center.x, 8.0f / 32.0f);
    EXPECT_FLOAT_EQ(placement.Center.y, 4.0f / 16.0f);
    EXPECT_EQ(placement.HorizontalAnchor, AnchorNone);
    // A cursor without ClickPoint keeps its centre at 0.
    EXPECT_EQ(Cursor(L"CursorAni").GetImage().GetSprite()->GetPlacement().Center.x, 0.0f);

    const bool buttons[MouseButtonCount] = {};
    Mouse().OnEnter(buttons, 100, 50);
    cursor.Update();
    // The expected point uses the same window-to-world mapping, so the sprite's position equals
    // the mouse in world units. The click point is applied through Center, not as an offset.
    const Vec2F expected = WorldProjection::ScreenToWorld(
        100, 50, WorldProjection::GetMapping(m_context->GetWindow(), *m_context->GetWorldProjection()));
    EXPECT_FLOAT_EQ(placement.Position.x, expected.x);
    EXPECT_FLOAT_EQ(placement.Position.y, expected.y);
    Mouse().OnLeave();
}

TEST_F(TCursorTest, EveryPressStartsAClickEffect) {
    TCursor& cursor = Cursor(L"CursorStd");
    const bool buttons[MouseButtonCount] = {};
    Mouse().OnEnter(buttons, 100, 50);
    Mouse().OnButtonDown(MouseButtonLeft);
    Mouse().OnButtonUp(MouseButtonLeft);
    Mouse().OnButtonDown(MouseButtonRight);
    Mouse().OnButtonUp(MouseButtonRight);
    // One effect per press, left and right alike. The releases add none.
    EXPECT_EQ(cursor.GetRunningEffects().size(), 2u);
    EXPECT_TRUE(Cursor(L"CursorAni").GetRunningEffects().empty()) << "no effect configured";
    Mouse().OnLeave();
}

TEST_F(TCursorTest, CurrentCursorTextureKeepsTopPriority) {
    const bool buttons[MouseButtonCount] = {};
    Mouse().OnEnter(buttons, 100, 50);
    // The priority is checked only after a draw, and a draw after SetCursor gives the newly chosen
    // cursor's texture the same value.
    m_screen->Draw();
    Texture& standard = *Cursor(L"CursorStd").GetImage().GetSprite()->GetTexture();
    EXPECT_EQ(standard.GetPriority(), 32767);
    // SetCursor reports true for a name found in the cursor list.
    EXPECT_TRUE(m_screen->SetCursor(L"CursorAni"));
    m_screen->Draw();
    EXPECT_EQ(Cursor(L"CursorAni").GetImage().GetSprite()->GetTexture()->GetPriority(), 32767);
    Mouse().OnLeave();
}

TEST_F(TCursorTest, CursorsLeaveTheWindowMouseWhenTheLayerGoes) {
    // The pointers are kept only to compare against the mouse's sinks after the cursors are gone,
    // and are never dereferenced.
    const MouseInputEventSink* standard = &Cursor(L"CursorStd");
    const MouseInputEventSink* animated = &Cursor(L"CursorAni");
    EXPECT_TRUE(Mouse().HasEventSink(standard));
    EXPECT_TRUE(Mouse().HasEventSink(animated));
    // Releasing the cursor screen must unregister both cursors from the window's mouse input.
    m_screen = nullptr;
    EXPECT_FALSE(Mouse().HasEventSink(standard));
    EXPECT_FALSE(Mouse().HasEventSink(animated));
    // A press after the layer went must not reach a destroyed cursor.
    const bool buttons[MouseButtonCount] = {};
    Mouse().OnEnter(buttons, 100, 50);
    Mouse().OnButtonDown(MouseButtonLeft);
    Mouse().OnButtonUp(MouseButtonLeft);
    Mouse().OnLeave();
}

} // namespace
} // namespace vux
