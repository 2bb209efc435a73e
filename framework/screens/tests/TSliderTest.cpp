// Sliders over images written by the test: clamping, thumb placement, hit tests and scripted drags.
#include <gtest/gtest.h>

#include <limits>

#include "screens/testing/ControlFixture.h"
#include "screens/tobjects/TSlider.h"

namespace vux {
namespace {

// Records each event the slider sends as a string, so a test can compare the whole sequence at
// once; std::to_string prints a float with six decimals, which is why 0.25 appears as "Value
// 0.250000".
class Heard : public TSliderEventSink {
public:
    void ValueChanged(TSlider* slider) override { seen.push_back("Value " + std::to_string(slider->Value)); }
    void ThumbReleased(TSlider*) override { seen.push_back("Released"); }
    std::vector<std::string> seen;
};

// Tests create sliders from layout XML with Make and drive the pointer with MoveTo and Mouse.
class TSliderTest : public test::ControlFixture<TSlider> {
protected:
    TSliderTest() {
        // Every layout below names gfx/thumb as its Source, and each thumb in these tests is 20 by
        // 20; the expected positions and drag fractions are all derived from that size.
        WritePicture("gfx/thumb_s.png", 20, 20);
        WritePicture("gfx/thumb_m.png", 20, 20);
        WritePicture("gfx/thumb_p.png", 20, 20);
    }

    // Thumb placement and hit tests are read after a frame is drawn, so tests call this after
    // changing a value and before checking positions.
    void Frame() { DrawFrame(true); }
    // HitTest takes window coordinates, so the layout point is converted with ToWindow first; the
    // tests expect 0 outside, 1 on the track and 2 on the thumb.
    int HitAt(TSlider& slider, float x, float y) {
        const MousePoint point = ToWindow(x, y);
        return slider.HitTest(point.X, point.Y);
    }
};

// A track 220 long with a 20 wide thumb leaves a free length of 200, the span over which Value
// runs from 0 to 1.
const char* const kHorizontal =
    "<Volume><Source>gfx/thumb</Source><Width>220</Width><Height>20</Height><Position>100, 100</Position></Volume>";

TEST_F(TSliderTest, SetValueClampsAndFiresOnChangeOnly) {
    TSlider& slider = Make(kHorizontal);
    Heard heard;
    slider.AddEventSink(&heard);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each input is paired with the value expected after it: the repeat of 0.25 changes nothing,
    // -3 and 7 clamp to 0 and 1, and NaN leaves the value at 1.
    const float inputs[] = {0.25f, 0.25f, -3.0f, 7.0f, nan, 0.0f};
    const float expected[] = {0.25f, 0.25f, 0.0f, 1.0f, 1.0f, 0.0f};
    for (size_t i = 0; i < std::size(inputs); ++i) {
        slider.SetValue(inputs[i]);
        EXPECT_EQ(slider.Value, expected[i]) << i;
    }
    // Only real changes are reported, so the repeat and the NaN add no entry: four events for six
    // calls.
    EXPECT_EQ(heard.seen,
              (std::vector<std::string>{"Value 0.250000", "Value 0.000000", "Value 1.000000", "Value 0.000000"}));
    slider.RemoveEventSink(&heard);
}

TEST_F(TSliderTest, ThumbSitsAlongTheTrackCentredAcrossIt) {
    TSlider& horizontal = Make(kHorizontal);
    TSlider& vertical = Make(
        "<V><Source>gfx/thumb</Source><Width>40</Width><Height>120</Height>"
        "<Position>300, 100</Position><Orientation>Horizontal</Orientation></V>");
    EXPECT_TRUE(horizontal.IsHorizontal());
    EXPECT_FALSE(vertical.IsHorizontal()); // only the exact lower-case word is horizontal
    horizontal.SetValue(0.5f);
    vertical.SetValue(1.0f);
    Frame();
    // At 0.5 the thumb sits 0.5 times 200 along the track, so 100 plus 100 gives x 200; across the
    // track there is no spare room, so y stays 100.
    EXPECT_FLOAT_EQ(horizontal.GetThumb().GetPlacement().Position.x, 200.0f);
    EXPECT_FLOAT_EQ(horizontal.GetThumb().GetPlacement().Position.y, 100.0f);
    // The other slider's thumb is centred across its 40 wide track, at 300 plus 10, and at value 1
    // it is the full free length of 100 down, at 200.
    EXPECT_FLOAT_EQ(vertical.GetThumb().GetPlacement().Position.x, 310.0f);
    EXPECT_FLOAT_EQ(vertical.GetThumb().GetPlacement().Position.y, 200.0f);

    // Edges of the track count; the thumb (at 100..120 along the track) is 2.
    EXPECT_EQ(HitAt(horizontal, 99, 110), 0);
    // 100,100 and 319,119 are the first and last pixel of the 220 by 20 track; 322 lies past its
    // right end.
    EXPECT_EQ(HitAt(horizontal, 100, 100), 1);
    EXPECT_EQ(HitAt(horizontal, 319, 119), 1);
    EXPECT_EQ(HitAt(horizontal, 322, 110), 0);
    EXPECT_EQ(HitAt(horizontal, 205, 110), 2);
}

TEST_F(TSliderTest, DragMovesTheValueByTheFreeLengthAndReleasesOnce) {
    TSlider& slider = Make(kHorizontal);
    Heard heard;
    slider.AddEventSink(&heard);
    Frame();
    MoveTo(110, 110); // over the thumb at 0
    // Hovering over the thumb changes its button state without any press.
    EXPECT_EQ(slider.GetThumb().GetState(), impl::TButtonStateMouseOver);
    MoveTo(150, 110);
    EXPECT_EQ(slider.GetThumb().GetState(), impl::TButtonStateNormal);
    Mouse().OnButtonDown(MouseButtonLeft); // beside the thumb: no drag, no jump
    EXPECT_FALSE(slider.IsDragging());
    EXPECT_EQ(slider.Value, 0.0f);
    Mouse().OnButtonUp(MouseButtonLeft);
    EXPECT_TRUE(heard.seen.empty());

    MoveTo(110, 110);
    Mouse().OnButtonDown(MouseButtonLeft);
    EXPECT_TRUE(slider.IsDragging());
    EXPECT_EQ(slider.GetThumb().GetState(), impl::TButtonStatePressed);
    MoveTo(160, 110); // 50 of the free 200
    // The drag counts from the press point, so moving from 110 to 160 adds 50, and 50 of 200 is
    // 0.25.
    EXPECT_FLOAT_EQ(slider.Value, 0.25f);
    MoveTo(160, 300);  // off the track, still dragging: the value is unchanged, nothing fires
    Mouse().OnLeave(); // leaving the window keeps the drag
    EXPECT_TRUE(slider.IsDragging());
    EXPECT_EQ(slider.GetThumb().GetState(), impl::TButtonStateNormal);
    const bool held[MouseButtonCount] = {true, false, false};
    Mouse().OnEnter(held, 0, 0); // back in with the button still down
    MoveTo(310, 110);            // exactly the free length: 1
    MoveTo(400, 110);            // beyond: clamped, unchanged
    EXPECT_EQ(slider.Value, 1.0f);
    Mouse().OnButtonUp(MouseButtonLeft);
    EXPECT_FALSE(slider.IsDragging());
    // The move to 400 clamps to the value already held, so it reports nothing; the release is
    // reported once.
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"Value 0.250000", "Value 1.000000", "Released"}));

    // A press and release without moving still reports the release.
    heard.seen.clear();
    // Drawn again so the thumb is placed at value 1, from 300 to 320, before the press at 310
    // lands on it.
    Frame();
    MoveTo(310, 110);
    Mouse().OnButtonDown(MouseButtonLeft);
    Mouse().OnButtonUp(MouseButtonLeft);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"Released"}));
    // After the release the pointer is still over the thumb, so its state returns to mouse over
    // rather than normal.
    EXPECT_EQ(slider.GetThumb().GetState(), impl::TButtonStateMouseOver);
    slider.RemoveEventSink(&heard);
}

TEST_F(TSliderTest, VerticalDragFollowsY) {
    TSlider& slider = Make(
        "<V><Source>gfx/thumb</Source><Width>20</Width><Height>120</Height>"
        "<Position>100, 100</Position><Orientation>vertical</Orientation></V>");
    // The track is 120 high with a 20 high thumb, so the free length is 100 and only motion along
    // y moves the value.
    Frame();
    MoveTo(110, 110);
    Mouse().OnButtonDown(MouseButtonLeft);
    MoveTo(150, 160); // x is ignored; 50 of the free 100, within a window pixel
    EXPECT_NEAR(slider.Value, 0.5f, 0.01f);
    Mouse().OnButtonUp(MouseButtonLeft);
    EXPECT_FALSE(slider.IsDragging());
}

TEST_F(TSliderTest, ThumbAsLongAsTheTrackKeepsItsValue) {
    // Track and thumb are both 20 long, leaving a free length of zero, so moving the pointer has
    // nowhere to carry the thumb and the value set before stays 0.5.
    TSlider& slider = Make(
        "<Full><Source>gfx/thumb</Source><Width>20</Width><Height>20</Height><Position>100, 100</Position></Full>");
    slider.SetValue(0.5f);
    Frame();
    MoveTo(110, 110);
    Mouse().OnButtonDown(MouseButtonLeft);
    ASSERT_TRUE(slider.IsDragging());
    MoveTo(115, 110);
    EXPECT_EQ(slider.Value, 0.5f);
    Mouse().OnButtonUp(MouseButtonLeft);
}

} // namespace
} // namespace vux
