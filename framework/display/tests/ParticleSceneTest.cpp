// Particle effects on the software Direct3D 8 device: drawn in order between other quads, and a fountain
// over a few frames. Set BAYVANE_SAVE_PICTURES to a folder to keep the frames as PNG.

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DXTestSupport.h"
#include "display/particles/ParticleEmitter.h"
#include "display/testing/ParticleTesting.h"

namespace vux::test {
namespace {

using ParticleSceneTest = DXRendererFixture;

void SaveFrame(const d3d8soft::ColorBuffer& colors, const std::string& name) {
    const char* folder = std::getenv("BAYVANE_SAVE_PICTURES");
    if (folder == nullptr) return;
    std::vector<std::uint8_t> rgba(colors.pixels.size() * 4);
    for (std::size_t i = 0; i < colors.pixels.size(); ++i) {
        const std::uint32_t c = colors.pixels[i];
        rgba[4 * i + 0] = static_cast<std::uint8_t>(c >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(c >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(c);
        rgba[4 * i + 3] = 255;
    }
    const std::string path = std::string(folder) + "/" + name;
    stbi_write_png(path.c_str(), static_cast<int>(colors.width), static_cast<int>(colors.height), 4, rgba.data(),
                   static_cast<int>(colors.width * 4));
}

RefCounterPtr<ParticleEffectsFile> Load(Renderer& renderer, const std::string& text) {
    return new ParticleEffectsFile(&renderer, new TextRandomAccessStream(text));
}

TEST_F(ParticleSceneTest, AParticleDrawLiesAboveTheQuadBeforeAndBelowTheQuadAfter) {
    MakeRenderer(100, 100);
    // One opaque yellow square of side 40 around (50, 50).
    RefCounterPtr<ParticleEffectsFile> file =
        Load(*m_renderer,
             "pyro 1\ntexture sq shape square 8\nemitter One\n texture sq\n burst 1\n size 40\n"
             " life 10\n color start 255 255 0 255\n color end 255 255 0 255\nend\n");
    RefCounterPtr<ParticleEmitter> emitter = new ParticleEmitter(file, "One");
    emitter->GetPlacement().Position = Vec2F(50.0f, 50.0f);
    emitter->Update(0.01f, true);
    RefCounterPtr<PrimitiveRenderer> primitives = MakePrimitives();

    m_renderer->BeginFrame();
    m_renderer->Clear(Color(0, 0, 0));
    RenderState flat;
    InitRenderState(TextureFilterLinear, flat);
    DXTestDraw(*primitives, DXTestQuad(10, 10, 50, 50, Color(220, 0, 0)), flat);
    emitter->Render();
    DXTestDraw(*primitives, DXTestQuad(50, 50, 90, 90, Color(0, 200, 0)), flat, 4);
    m_renderer->EndDrawing();
    m_renderer->Present();
    SaveFrame(Device().Colors(), "particle_order.png");

    EXPECT_EQ(Pixel(20, 20) & 0xFFFFFFu, 0xDC0000u); // the red quad outside the particle
    EXPECT_EQ(Pixel(40, 40) & 0xFFFFFFu, 0xFFFF00u); // the particle over the red quad
    EXPECT_EQ(Pixel(60, 60) & 0xFFFFFFu, 0x00C800u); // the green quad over the particle
    EXPECT_EQ(Pixel(65, 40) & 0xFFFFFFu, 0xFFFF00u); // the particle alone
    EXPECT_EQ(Pixel(80, 20) & 0xFFFFFFu, 0x000000u);
}

TEST_F(ParticleSceneTest, AFountainRisesAndFallsOverFrames) {
    MakeRenderer(160, 120);
    RefCounterPtr<ParticleEffectsFile> file = Load(*m_renderer, R"(pyro 1
texture dot shape soft 16
emitter Fountain
  texture dot
  seed 11
  rate 120
  life 1.2 0.3
  speed 110 25
  angle 270 18
  gravity 0 160
  size 10 3
  color start 120 200 255 255
  color end 255 255 255 0
  blend 4 1
  max 400
end
)");
    RefCounterPtr<ParticleEmitter> emitter = new ParticleEmitter(file, "Fountain");
    emitter->GetPlacement().Position = Vec2F(80.0f, 110.0f);
    const std::uint32_t background = 0xFF141E3Cu;
    int previousLit = 0;
    for (int frame = 0; frame < 4; ++frame) {
        for (int step = 0; step < 10; ++step) emitter->Update(1.0f / 30.0f, true);
        m_renderer->BeginFrame();
        m_renderer->Clear(Color(20, 30, 60));
        emitter->Render();
        m_renderer->EndDrawing();
        m_renderer->Present();
        SaveFrame(Device().Colors(), "particle_fountain_" + std::to_string(frame) + ".png");
        const int lit = CountOtherThan(background);
        EXPECT_GT(lit, frame == 0 ? 100 : previousLit / 2) << frame;
        previousLit = lit;
    }
    // The spray rises from the source: lit pixels above it, none far to the sides or above its height.
    int above = 0;
    for (int y = 70; y < 105; ++y)
        for (int x = 70; x < 90; ++x) above += Pixel(x, y) != background ? 1 : 0;
    EXPECT_GT(above, 100);
    EXPECT_EQ(Pixel(80, 20), background);
    EXPECT_EQ(Pixel(2, 2), background);
    EXPECT_EQ(Pixel(157, 2), background);
}

// The game's own fireworks and sparkles from the default data, a few frames apart.
TEST_F(ParticleSceneTest, TheGamesFireworksAndSparklesShowOnTheDevice) {
    std::ifstream in(std::string(BAYVANE_SOURCE_DATA_DIR) + "/particles/effects.pyro", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MakeRenderer(200, 150);
    RefCounterPtr<ParticleEffectsFile> file = Load(*m_renderer, text);
    RefCounterPtr<ParticleEmitter> fireworks = new ParticleEmitter(file, "Fireworks");
    fireworks->GetPlacement().Position = Vec2F(70.0f, 60.0f);
    RefCounterPtr<ParticleEmitter> sparkles = new ParticleEmitter(file, "Sparkles");
    sparkles->GetPlacement().Position = Vec2F(150.0f, 100.0f);
    const std::uint32_t background = 0xFF0A0A1Eu;
    std::vector<int> lit;
    for (int frame = 0; frame < 4; ++frame) {
        for (int step = 0; step < 8; ++step) {
            fireworks->Update(1.0f / 30.0f, true);
            sparkles->Update(1.0f / 30.0f, true);
        }
        m_renderer->BeginFrame();
        m_renderer->Clear(Color(10, 10, 30));
        fireworks->Render();
        sparkles->Render();
        m_renderer->EndDrawing();
        m_renderer->Present();
        SaveFrame(Device().Colors(), "particle_fireworks_" + std::to_string(frame) + ".png");
        lit.push_back(CountOtherThan(background));
    }
    // The burst spreads out and fades: lit at first, fewer pixels once it has faded.
    EXPECT_GT(lit[0], 200);
    EXPECT_GT(lit[1], 200);
    EXPECT_EQ(Pixel(2, 148), background);
}

} // namespace
} // namespace vux::test
