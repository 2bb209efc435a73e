// Tidewell::SnapshotScreen: the snapshot panel's buttons, the city's picture saved to a file, and the two popups.
#include "game/screens/hud/SnapshotScreen.h"

#include "core/Exception.h"
#include "display/render/Renderer.h"
#include "display/render/SnapShot.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/PlayCityMinificatedImage.h"
#include "game/screens/hud/snapshot/SnapshotFiles.h"
#include "game/screens/hud/snapshot/SnapshotPanelScreen.h"
#include "game/screens/hud/snapshot/StatisticsPanelScreen.h"
#include "model/base/GlobalBalanceTracker.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

// The city screen's picture with every tile cleared first: the map's diamond leaves the corner tiles partly
// undrawn, and those parts would keep whatever the tile's target held before.
class ClearedSnapShot : public vux::SnapShotObject {
public:
    // Holds references only, so both objects must outlive it. RenderCity keeps it on the stack for
    // one CreateSnapshotImage call.
    ClearedSnapShot(vux::SnapShotObject& city, vux::Renderer& renderer) : m_city(city), m_renderer(renderer) {}
    vux::WorldProjection& GetWorldProjection() override { return m_city.GetWorldProjection(); }
    void Draw() override {
        // Clearing must come before the city is drawn. Reversed, the clear would wipe the city.
        m_renderer.ClearWhole(PlayCityMinificatedImage::kBackground);
        m_city.Draw();
    }

private:
    vux::SnapShotObject& m_city;
    vux::Renderer& m_renderer;
};

} // namespace

// The layout loads without progress, and the given progress is split in half between the two
// popups. The buttons' enabled state is fixed here from demolish mode at construction.
// IsOverButton checks the mode again on every call.
SnapshotScreen::SnapshotScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress)
    : CityUISubScreen(manager, LayoutPath, vux::LoadProgress()), m_cityScreen(&cityScreen) {
    m_snapshotPopup = new SnapshotPanelScreen(manager, progress.SubRange(0.0f, 0.5f, "SnapshotPopup"));
    m_statisticsPopup = new StatisticsPanelScreen(cityScreen, progress.SubRange(0.5f, 1.0f, "StatisticsPopup"));
    m_snapshotButton = vux::RequireTObject<vux::TButton>(GetTObjectList(), L"Snapshot");
    m_statisticsButton = vux::RequireTObject<vux::TButton>(GetTObjectList(), L"Statistics");
    const bool enabled = !cityScreen.GetPlayCity().IsDemolishMode();
    m_snapshotButton->SetEnabled(enabled);
    m_statisticsButton->SetEnabled(enabled);
}

// Releases the popups in reverse order of creation.
SnapshotScreen::~SnapshotScreen() {
    m_statisticsPopup = nullptr;
    m_snapshotPopup = nullptr;
}

bool SnapshotScreen::IsOverButton(const vux::MousePoint& point) {
    if (m_cityScreen->GetPlayCity().IsDemolishMode()) return false;
    // Each button is null-checked, and a disabled button never counts as a hit.
    for (vux::TButton* button : {m_snapshotButton.Get(), m_statisticsButton.Get()}) {
        if (button != nullptr && button->IsEnabled() && button->GetCore().HitTest(point.X, point.Y)) return true;
    }
    return false;
}

// Dispatches on the button's name, and other names are ignored. Both popups run modally through
// the screen manager.
void SnapshotScreen::Click(vux::TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"Snapshot") {
        // Counted also when the picture cannot be made.
        ++CityCore::GlobalBalanceTracker::Get().snapshots->Value;
        const std::wstring path = TakeSnapshot();
        // An empty path means TakeSnapshot already showed the error, so no popup opens.
        if (path.empty()) return;
        m_snapshotPopup->SetSnapshotPath(path);
        m_snapshotPopup->UpdateMessage();
        GetScreenManager().RunModalScreen(m_snapshotPopup.Get(), false, 0.0);
    } else if (name == L"Statistics") {
        GetScreenManager().RunModalScreen(m_statisticsPopup.Get(), false, 0.0);
    }
}

// Wraps the city screen's snapshot object so every tile is cleared to the minimap background
// before the city is drawn into it.
void SnapshotScreen::RenderCity(vux::RefCounterPtr<vux::Image>& image) {
    vux::Renderer& renderer = *m_cityScreen->GetContext().GetRenderer();
    ClearedSnapShot picture(m_cityScreen->GetSnapShotObject(), renderer);
    vux::CreateSnapshotImage(picture, renderer, image);
}

// A missing image is turned into a vux::Exception, so it is reported like a render or save
// failure: a message box and an empty path. Exceptions of other types are not caught here.
std::wstring SnapshotScreen::TakeSnapshot() {
    try {
        vux::RefCounterPtr<vux::Image> image;
        RenderCity(image);
        if (!image) vux::ThrowException(L"Failed to create snapshot.");
        return SaveSnapshot(GetSnapshotFolder(), *image, LocalNow());
    } catch (const vux::Exception& e) {
        GetScreenManager().ShowMessageBox(e.GetMessage());
        return std::wstring();
    }
}

} // namespace Tidewell
