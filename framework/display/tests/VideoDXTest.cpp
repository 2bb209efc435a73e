// Video pictures drawn on the software Direct3D 8 device and read back from its back buffer.

#include <gtest/gtest.h>

#include <cstdlib>

#include "DXTestSupport.h"
#include "display/graphics/Video.h"
#include "display/testing/DXPictures.h"
#include "display/testing/OggFixtures.h"
#include "display/testing/SoundTesting.h"

namespace vux {
namespace {

class VideoDXTest : public test::DXRendererFixture {
protected:
    VideoDXTest() : test::DXRendererFixture(D3DFMT_X8R8G8B8) {}

    // Plays a silent fixture to the playback time and draws it scaled to the whole 64x48 back buffer.
    RefCounterPtr<Image> DrawAt(bool luminance, float time, RefCounterPtr<Video>& video) {
        test::OggFixtureOptions options;
        options.channels = 0;
        RefCounterPtr<RendererClock> clock(new RendererClock);
        video = new Video(m_renderer, clock, luminance);
        video->LoadFromStream(new test::MemoryRandomAccessStream(test::MakeOggVideo(options).bytes));
        video->SetDisplaySize(64, 48);
        video->Play();
        clock->Delta = time;
        video->Update();
        m_renderer->BeginFrame();
        m_renderer->Clear(Color(0, 0, 80));
        video->Draw();
        m_renderer->EndDrawing();
        m_renderer->Present();
        return test::BackBufferImage(Device());
    }

    test::ScopedSoundService m_sound{false};
};

TEST_F(VideoDXTest, PictureFillsItsDisplaySize) {
    MakeRenderer(64, 48);
    RefCounterPtr<Video> video;
    RefCounterPtr<Image> picture = DrawAt(false, 2.0f, video);
    test::SavePicture(*picture, "video_frame_rgb.png");
    EXPECT_EQ(video->GetReader()->GetTheora()->GetFrameNumber(), 49);
    // Right half: the coloured area (Y 120, U 90, V 200); the marker block (frame 49) in the top-left corner.
    const std::uint8_t* right = picture->GetPixelPtr(52, 30);
    EXPECT_NEAR(right[0], 235, 20);
    EXPECT_NEAR(right[1], 77, 20);
    EXPECT_NEAR(right[2], 44, 20);
    const std::uint8_t* marker = picture->GetPixelPtr(7, 6);
    const int expected = ((298 * test::FixtureLuma(49, 130)) >> 8) - 19;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(marker[c], expected, 12) << c;
    // Nothing of the clear colour shows: the picture covers the whole buffer.
    const std::uint8_t* corner = picture->GetPixelPtr(62, 46);
    EXPECT_FALSE(corner[0] == 0 && corner[1] == 0 && corner[2] == 80);
}

TEST_F(VideoDXTest, LuminancePicturesFollowTheTextureLayout) {
    MakeRenderer(64, 48);
    RefCounterPtr<Video> video;
    RefCounterPtr<Image> picture = DrawAt(true, 2.0f, video);
    test::SavePicture(*picture, "video_frame_luminance.png");
    ImagePixelType textureType = PixelUndefined;
    ASSERT_TRUE(video->GetSprite()->GetTexture()->GetPixelType(textureType));
    EXPECT_EQ(video->GetFrameImage()->PixelType, textureType);
    // Grey where the colour picture is red: luminance follows luma alone.
    const std::uint8_t* right = picture->GetPixelPtr(52, 30);
    const int grey = ((298 * 120) >> 8) - 19;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(right[c], grey, 12) << c;
}

} // namespace
} // namespace vux
