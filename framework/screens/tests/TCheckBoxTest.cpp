// Check boxes over images written by the test: the two themes, the click matrix, Changed from code and mouse, sounds.
#include <gtest/gtest.h>

#include "screens/testing/ControlFixture.h"
#include "screens/tobjects/TCheckBox.h"

namespace vux {
namespace {

// Records the value of Checked at each Changed call, so a test can compare the whole sequence of
// notifications with the toggles it expects.
class Heard : public TCheckBoxEventSink {
public:
    // Checked is read inside the callback, so each entry is the state after the change.
    void Changed(TCheckBox* box) override { seen.push_back(box->Checked); }
    std::vector<bool> seen;
};

// Boxes come from the ControlFixture, and the constructor writes the picture files that a box with
// Source gfx/box loads.
class TCheckBoxTest : public test::ControlFixture<TCheckBox> {
protected:
    TCheckBoxTest() {
        // There is one 40 by 20 picture for each pairing of true or false with the _s or _m
        // suffix. The hover points 110,110 and 120,110 land on a box at 100,100, and 400,400 does
        // not.
        for (const char* name :
             {"gfx/box_true_s.png", "gfx/box_true_m.png", "gfx/box_false_s.png", "gfx/box_false_m.png"})
            WritePicture(name, 40, 20);
    }
};

// Tests search this name for a fragment such as box_false_s rather than comparing the whole name.
std::wstring CurrentPicture(TCheckBox& box) {
    std::wstring name;
    box.GetCore().GetAnimation().GetCurrentSprite()->GetTexture()->GetName(name);
    return name;
}

TEST_F(TCheckBoxTest, SetCheckedSwapsThePicturesKeepingTheStateAndFiresOnChangeOnly) {
    TCheckBox& box = Make("<Sound><Source>gfx/box</Source><Position>100, 100</Position></Sound>");
    Heard heard;
    box.AddEventSink(&heard);
    EXPECT_FALSE(box.Checked);
    EXPECT_NE(CurrentPicture(box).find(L"box_false_s"), std::wstring::npos);
    // A frame is drawn before the mouse moves, and the ASSERT makes sure the box really is in the
    // mouse-over state before its checked state changes.
    DrawFrame();
    MoveTo(110, 110);
    ASSERT_EQ(box.GetCore().GetState(), impl::TButtonStateMouseOver);

    // Checking a hovered box switches straight to the true _m picture and leaves the button state
    // at MouseOver.
    box.SetChecked(true);
    EXPECT_NE(CurrentPicture(box).find(L"box_true_m"), std::wstring::npos);
    EXPECT_EQ(box.GetCore().GetState(), impl::TButtonStateMouseOver);
    EXPECT_EQ(box.GetCore().GetAnimation().GetPreviousSprite(), nullptr); // no cross-fade
    // Setting the value the box already has must not notify, so only the true and then false
    // changes are heard.
    box.SetChecked(true);
    box.SetChecked(false);
    EXPECT_EQ(heard.seen, (std::vector<bool>{true, false}));
    // The sink is a local, so it is detached while the fixture still holds the box.
    box.RemoveEventSink(&heard);
}

// Each case builds a fresh box, sets enabled and grayed, and clicks once with one button. Only the
// left button on an enabled, ungrayed box changes Checked and fires Changed.
TEST_F(TCheckBoxTest, OnlyALeftClickOnAnEnabledUngrayedBoxToggles) {
    struct Case {
        const char* name;
        int button;
        bool enabled;
        bool grayed;
        bool toggles;
    };
    const Case cases[] = {
        {"left", MouseButtonLeft, true, false, true},      {"right", MouseButtonRight, true, false, false},
        {"middle", MouseButtonMiddle, true, false, false}, {"disabled", MouseButtonLeft, false, false, false},
        {"grayed", MouseButtonLeft, true, true, false},
    };
    for (const Case& c : cases) {
        TCheckBox& box = Make("<Box><Source>gfx/box</Source><Position>100, 100</Position></Box>");
        box.SetEnabled(c.enabled);
        box.GetCore().Grayed = c.grayed;
        Heard heard;
        box.AddEventSink(&heard);
        DrawFrame();
        MoveTo(110, 110);
        ClickWith(c.button);
        EXPECT_EQ(box.Checked, c.toggles) << c.name;
        // A click that does not toggle must fire no Changed at all.
        EXPECT_EQ(heard.seen.size(), c.toggles ? 1u : 0u) << c.name;
        if (c.toggles) {
            ClickWith(c.button); // a second click toggles back
            EXPECT_EQ(heard.seen, (std::vector<bool>{true, false})) << c.name;
        }
        box.RemoveEventSink(&heard);
        // Leaving the mouse and dropping the boxes resets hover and ownership, so the next case's
        // click reaches only its own new box.
        Mouse().OnLeave();
        m_controls.clear();
    }
}

TEST_F(TCheckBoxTest, SoundsPlayOnMouseOverAndOnPressOnlyOverAnEnabledUngrayedBox) {
    const std::string sounds =
        "<SoundMouseover><Start>over_start</Start><Stop>over_stop</Stop></SoundMouseover>"
        "<SoundPressed><Start>press_start</Start><Stop>press_stop</Stop></SoundPressed>";
    TCheckBox& box = Make("<Box><Source>gfx/box</Source><Position>100, 100</Position>" + sounds + "</Box>");
    ASSERT_TRUE(box.GetCore().MouseOverSound);
    ASSERT_TRUE(box.GetCore().PressedSound);
    DrawFrame();
    // Draining here discards any events raised while building and drawing, so later checks see
    // only those caused by the moves.
    TakeSoundEvents();

    MoveTo(110, 110);
    EXPECT_EQ(TakeSoundEvents(), std::vector<std::string>{"over_start"});
    MoveTo(120, 110); // still over: once
    EXPECT_EQ(TakeSoundEvents(), std::vector<std::string>{});
    Mouse().OnButtonDown(MouseButtonLeft);
    // A press stops the mouse-over sound before it starts the pressed sound.
    EXPECT_EQ(TakeSoundEvents(), (std::vector<std::string>{"over_stop", "press_start"}));
    Mouse().OnButtonUp(MouseButtonLeft);
    EXPECT_TRUE(box.Checked);
    // After the release the box is checked and still hovered, so the mouse-over sound starts
    // again. The release itself reports no press_stop.
    EXPECT_EQ(TakeSoundEvents(), std::vector<std::string>{"over_start"});
    // The checked pictures play the same sounds.
    MoveTo(400, 400);
    EXPECT_EQ(TakeSoundEvents(), std::vector<std::string>{"over_stop"});
    MoveTo(110, 110);
    EXPECT_EQ(TakeSoundEvents(), std::vector<std::string>{"over_start"});
    Mouse().OnLeave();
    // Clearing the controls and draining the events means the loop below starts with no boxes and
    // no pending events.
    m_controls.clear();
    TakeSoundEvents();

    // Neither a grayed nor a disabled box starts a sound, hovered or pressed.
    for (const bool grayed : {true, false}) {
        TCheckBox& quiet = Make("<Quiet><Source>gfx/box</Source><Position>100, 100</Position>" + sounds + "</Quiet>");
        quiet.GetCore().Grayed = grayed;
        // The state is recomputed right after setting Grayed, so the box is already grayed when it
        // is drawn and hovered.
        quiet.GetCore().UpdateState();
        quiet.SetEnabled(grayed); // grayed but enabled, or disabled but not grayed
        DrawFrame();
        TakeSoundEvents();
        MoveTo(110, 110);
        ClickWith(MouseButtonLeft);
        // Only start events are forbidden. Stop events may still appear.
        for (const std::string& event : TakeSoundEvents())
            EXPECT_EQ(event.find("_start"), std::string::npos) << event << (grayed ? " grayed" : " disabled");
        EXPECT_FALSE(quiet.Checked);
        Mouse().OnLeave();
        m_controls.clear();
    }

    // Without the keys the core has no sounds; the key names are exact.
    TCheckBox& plain = Make("<Plain><Source>gfx/box</Source><SoundMouseOver><Start>x</Start></SoundMouseOver></Plain>");
    // This node spells SoundMouseOver with a capital O instead of SoundMouseover, so no mouse-over
    // sound is built.
    EXPECT_FALSE(plain.GetCore().MouseOverSound);
    EXPECT_FALSE(plain.GetCore().PressedSound);
}

} // namespace
} // namespace vux
