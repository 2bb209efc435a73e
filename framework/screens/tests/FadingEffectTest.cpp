// Fading-effect lists of flying texts and sprite animations: kept while visible, dropped once faded, disabled
// entries left alone.

#include "screens/tobjects/FadingEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/testing/ImageFixtures.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TFlyingText.h"
#include "screens/tobjects/TSpriteAni.h"

namespace vux {
namespace {

// Writes an 80 by 16 strip and a layout with two flying texts and two sprite animations, loads the
// Fade screen, and sets a 0.25 s frame.
class FadingEffectTest : public test::LayoutFixture {
protected:
    FadingEffectTest() {
        m_program.Write("data/Resources/pics/strip.png", test::EncodePng(*test::MakePatternImage(80, 16, PixelRGBA)));
        WriteXml("project.xml",
                 "<project><Screens><Fade>"
                 "<TFlyingText>"
                 " <Money><Source>fixed</Source><Text>AB</Text><Position>100,200</Position>"
                 "  <FlySpeed>0, -40</FlySpeed><FadeSpeed>0.5</FadeSpeed></Money>"
                 " <Tax><Source>fixed</Source><Text>A</Text><Position>10,20</Position>"
                 "  <FlySpeed>10, 0</FlySpeed><FadeSpeed>1</FadeSpeed></Tax>"
                 "</TFlyingText>"
                 "<TSpriteAni>"
                 " <Puff><Source>pics/strip.png</Source><Frames>5</Frames><AlphaSpeed>-2</AlphaSpeed>"
                 "  <Loop>false</Loop></Puff>"
                 " <Ghost><Source>pics/strip.png</Source><Frames>5</Frames><Alpha>0</Alpha><FrameRate>10</FrameRate>"
                 " </Ghost>"
                 "</TSpriteAni>"
                 "</Fade></Screens></project>");
        Load(L"project/Screens/Fade");
        m_screen->GetClock().Delta = 0.25f;
    }
    // Reads the position of the text's placement, so a test can tell whether an update moved the
    // text.
    static Vec2F PositionOf(TFlyingText& text) { return text.GetText()->GetText()->GetPlacement().Position; }
    // Whether the object's graphic has been drawn.
    static bool Drawn(TObject& object) {
        // The stamp stays NeverDrawn until the object's graphic is drawn.
        RefCounterPtr<Graphic> graphic;
        object.GetGraphic(graphic);
        return graphic->GetDrawStamp() != DrawStamp::NeverDrawn();
    }

    test::ScopedTObjectFactory m_texts{std::make_unique<impl::TFlyingTextFactory>()};
    test::ScopedTObjectFactory m_animations{std::make_unique<impl::TSpriteAniFactory>()};
};

TEST_F(FadingEffectTest, FlyingTextsAreKeptWhileVisibleAndDroppedWithoutAnUpdateOnceFaded) {
    TFlyingText& money = Get<TFlyingText>(L"Money");
    TFlyingText& tax = Get<TFlyingText>(L"Tax");
    m_screen->GetClock().Delta = 1.0f;
    // FadeSpeed 1 over a 1 s frame takes Tax from alpha 1 to 0.
    tax.Update(); // alpha 0 before it is added
    const Vec2F taxPosition = PositionOf(tax);

    FadingEffectList list;
    // Entries keep the order in which they were added, so Tax comes first.
    AddFlyingTextFadingEffect(list, &tax);
    AddFlyingTextFadingEffect(list, &money);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->GetTObject(), &tax);

    // Tax is already at alpha 0, so it is dropped without being updated. Money is updated once:
    // alpha 1 − 0.5 × 1 = 0.5.
    UpdateFadingEffects(list);
    ASSERT_EQ(list.size(), 1u) << "the faded text goes at once";
    EXPECT_EQ(PositionOf(tax), taxPosition) << "and is not updated on its way out";
    EXPECT_EQ(list[0]->GetTObject(), &money);
    EXPECT_FLOAT_EQ(money.GetAlpha(), 0.5f);
    // With FlySpeed 0,-40, one second takes y from 200 to 160.
    EXPECT_EQ(PositionOf(money), Vec2F(100.0f, 160.0f));

    UpdateFadingEffects(list); // alpha 0 now, still updated this time
    EXPECT_FLOAT_EQ(money.GetAlpha(), 0.0f);
    ASSERT_EQ(list.size(), 1u);
    // Money, now at alpha 0, is dropped on this pass.
    UpdateFadingEffects(list);
    EXPECT_TRUE(list.empty());
    EXPECT_FLOAT_EQ(money.GetAlpha(), 0.0f);
}

TEST_F(FadingEffectTest, DisabledFlyingTextIsNeitherUpdatedNorDrawnButStillDroppedOnceFaded) {
    TFlyingText& money = Get<TFlyingText>(L"Money");
    FadingEffectList list;
    AddFlyingTextFadingEffect(list, &money);
    money.SetEnabled(false);
    // While disabled, Money is neither updated, so it stays at alpha 1, nor drawn; it is kept
    // because it is still visible.
    UpdateFadingEffects(list);
    DrawFadingEffects(list);
    EXPECT_EQ(money.GetAlpha(), 1.0f);
    EXPECT_FALSE(Drawn(money));
    ASSERT_EQ(list.size(), 1u);

    money.SetEnabled(true);
    DrawFadingEffects(list);
    EXPECT_TRUE(Drawn(money)) << "an enabled text is drawn";
    // FadeSpeed 0.5 over 2 s is a loss of 1, so this update takes Money to alpha 0.
    m_screen->GetClock().Delta = 2.0f;
    money.Update(); // faded by its owner while disabled
    money.SetEnabled(false);
    // The text is disabled but faded, and a faded entry is dropped regardless of the enabled flag.
    UpdateFadingEffects(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(FadingEffectTest, SpriteAnimationsGoOnceTheirSpriteIsTransparent) {
    TSpriteAni& puff = Get<TSpriteAni>(L"Puff");
    TSpriteAni& ghost = Get<TSpriteAni>(L"Ghost");
    // The frame position is saved so the test can show Ghost is not advanced on its way out.
    const float ghostFrame = ghost.GetSprite()->GetFramePosition();
    FadingEffectList list;
    AddSpriteAniFadingEffect(list, &ghost);
    AddSpriteAniFadingEffect(list, &puff);

    // Ghost is laid out at alpha 0 and goes at once. Puff, with AlphaSpeed -2 and a 0.25 s frame,
    // goes from 1 to 0.5.
    UpdateFadingEffects(list);
    ASSERT_EQ(list.size(), 1u) << "an animation laid out at alpha 0 goes at once";
    EXPECT_EQ(ghost.GetSprite()->GetFramePosition(), ghostFrame) << "without an update";
    EXPECT_EQ(list[0]->GetTObject(), &puff);
    EXPECT_FLOAT_EQ(puff.GetSprite()->GetAlpha(), 0.5f);

    // Only entries still in the list are drawn.
    DrawFadingEffects(list);
    EXPECT_TRUE(Drawn(puff));
    EXPECT_FALSE(Drawn(ghost)) << "gone from the list";
    // The second update takes Puff to 0, and the third drops it.
    UpdateFadingEffects(list);
    EXPECT_FLOAT_EQ(puff.GetSprite()->GetAlpha(), 0.0f);
    ASSERT_EQ(list.size(), 1u);
    UpdateFadingEffects(list);
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace vux
