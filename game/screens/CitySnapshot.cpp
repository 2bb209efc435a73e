// The picture of the whole city that goes with a level's balance-tracking record.
#include "game/screens/CitySnapshot.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "display/context/GameContext.h"
#include "display/graphics/Minificator.h"
#include "display/image/Image.h"
#include "display/render/RenderTarget.h"
#include "display/render/Texture.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/JpegBalanceTrackerImage.h"
#include "game/cityview/PlayCityMinificatedImage.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

namespace {

// The size passed to the minificator, next to the picture's own scaled size, for both width and
// height.
constexpr int kTargetSize = 1024;

// Pauses the game context for as long as it lives.
class ContextPause {
public:
    // Pauses on construction and resumes on destruction, so every return and every throw out of
    // MakeCitySnapshot ends the pause.
    explicit ContextPause(vux::GameContext& context) : m_context(context) { m_context.Pause(true); }
    ~ContextPause() { m_context.Pause(false); }
    ContextPause(const ContextPause&) = delete;
    ContextPause& operator=(const ContextPause&) = delete;

private:
    vux::GameContext& m_context;
};

} // namespace

vux::RefCounterPtr<CityCore::BalanceTrackerImage> MakeCitySnapshot(CityScreen& cityScreen,
                                                                   vux::ScreenManager& manager) {
    const vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    // With the setting off this returns null before the context is paused or anything is drawn.
    if (!vux::ReadSettingValue<bool>(*project, L"GameParameters/BalanceTracking/CreateCitySnapShot", false)) return {};
    vux::GameContext& context = manager.GetContext();
    const ContextPause pause(context);

    const vux::RefCounterPtr<vux::MinificatedImage> picture(
        new PlayCityMinificatedImage(&cityScreen.GetCityDrawer(), CityCore::MapDrawMode::Full));
    const vux::RectF world = cityScreen.GetScroller().GetView().WorldRect;
    // The picture's size is the view's world rectangle, truncated to whole units.
    int width = static_cast<int>(world.right - world.left);
    int height = static_cast<int>(world.bottom - world.top);
    const float divisor =
        vux::ReadSettingValue<float>(*project, L"GameParameters/BalanceTracking/SnapShotMinificator", 4.0f);
    // A divisor of zero or below leaves the full size. For example, a 4096 by 2048 world with the
    // default divisor of 4 gives 1024 by 512.
    if (divisor > 0.0f) {
        height = static_cast<int>(static_cast<float>(height) / divisor);
        width = static_cast<int>(static_cast<float>(width) / divisor);
    }
    const vux::RefCounterPtr<vux::Minificator> minificator(
        new vux::Minificator(picture, {width, height}, {kTargetSize, kTargetSize}));
    // RenderStep is repeated until CurrentStep drops below zero; one failed step gives up with a
    // log line and a null result.
    while (minificator->CurrentStep >= 0) {
        if (!minificator->RenderStep()) {
            vux::Log(vux::LogInfo) << L"City snapshot for Balancing cannot be created.";
            return {};
        }
    }
    // One frame, so that the rendering is carried out.
    context.FireEvent(&vux::GameContextEventSink::FrameRequested, context);

    vux::RefCounterPtr<vux::Image> image;
    // The picture is read back from the first level target; a null target, a null texture or a
    // failed read of frame 0 throws.
    const vux::RefCounterPtr<vux::TextureRenderTarget>& target = minificator->LevelTargets.front();
    const vux::RefCounterPtr<vux::Texture> texture = target ? target->GetTexture() : vux::RefCounterPtr<vux::Texture>();
    if (!texture || !texture->ReadFrameImage(0, image, vux::RectI()) || !image)
        throw vux::Exception(L"Error creating city snapshot. Error constructing texture image.");
    // The quality defaults to 20 when the setting is absent and is passed to the JPEG image as it
    // stands.
    const int quality = vux::ReadSettingValue<int>(*project, L"GameParameters/BalanceTracking/SnapShotQuality", 20);
    return vux::RefCounterPtr<CityCore::BalanceTrackerImage>(new CityCore::JpegBalanceTrackerImage(*image, quality));
}

} // namespace Tidewell
