// Fuzz target "movie": a movie of the test plug-in fed, played, drawn over a few frames, sought and released.
#include <cstdint>
#include <memory>

#include "BytesInputStream.h"
#include "FuzzRenderer.h"
#include "FuzzWorld.h"
#include "core/Exception.h"
#include "display/plugin/FlashPlayer.h"
#include "display/plugin/FlashPlayerNPluginImpl.h"
#include "display/testing/FlashTestSupport.h"

namespace {

constexpr long long MaxPlayedPixels = 256LL * 256;

// One game frame: the movie drawn when `shown`, then presented.
void Frame(vux::Renderer& renderer, vux::FlashPlayer* player) {
    renderer.BeginFrame();
    if (player != nullptr) {
        player->UpdateWindowRect(false);
        player->GetImpl().Show(false);
    }
    renderer.EndDrawing();
    renderer.Present();
}

// Feeds and plays a few frames, goes to the next frame, rewinds and stops.
void Play(vux::Renderer& renderer, vux::FlashPlayer& player) {
    vux::impl::FlashPlayerImpl& movie = player.GetImpl();
    movie.Play();
    for (int frame = 0; frame < 6; ++frame) {
        movie.FeedMovie();
        movie.Idle();
        Frame(renderer, &player);
    }
    movie.TotalFrames();
    movie.GotoFrame(movie.CurrentFrame() + 1);
    Frame(renderer, &player);
    movie.Rewind();
    movie.StopPlay();
    Frame(renderer, &player);
}

} // namespace

// The whole input is the movie file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld::Instance();
    // The plug-in module is taken from the folder it was built in, posing as the program's folder.
    static vux::test::FlashModuleFolder folder(BAYVANE_FLASH_MODULE_DIR);
    vux::test::RecordingRenderer& renderer = FuzzRenderer::Instance();
    try {
        auto player = std::make_unique<vux::FlashPlayer>(&renderer, &renderer.GetWorldProjection());
        try {
            player->LoadFromStream(new BytesInputStream(L"input.vxmv", AsText(data, size)));
            // Every frame paints and copies the whole view (with the sanitizers
            // 0.1 s a frame for a quarter megapixel): a movie larger than
            // 256 x 256 is loaded and released but not played, or a legal size
            // would pass the time limit of an input.
            if (static_cast<long long>(player->MovieWidth) * player->MovieHeight <= MaxPlayedPixels)
                Play(renderer, *player);
        } catch (const vux::Exception&) {
        }
        player.reset();
    } catch (const vux::Exception&) {
    }
    // The plug-in side goes at the third present after its release.
    for (int i = 0; i < vux::impl::kReleasePresents; ++i) Frame(renderer, nullptr);
    // The renderer lives as long as the process: its record of this input's calls goes with the input.
    renderer.Calls.clear();
    renderer.ClearProjections.clear();
    return 0;
}
