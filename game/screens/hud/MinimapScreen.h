#pragma once
// Tidewell::MinimapScreen: the small map of the whole city, a panel of the head-up display.

#include <vector>

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "display/graphics/GraphicPlacement.h"
#include "display/graphics/Minificator.h"
#include "display/graphics/Sprite.h"
#include "display/image/Vec2.h"
#include "display/image/WorldProjection.h"
#include "display/window/MouseOverInfo.h"
#include "game/screens/hud/CityUISubScreen.h"
#include "model/play/PlayCity.h"
#include "screens/tobjects/TImage.h"

namespace Tidewell {

class CityScreen;
class SnapshotScreen;

// The city drawn small (refreshed every ten seconds and when the buildings
// change), a marker over the part the city view shows, and pointers at the
// buildings waiting for the player, the hurricanes and the heroine. A click
// scrolls the city view to the clicked point; the marker can be dragged.
class MinimapScreen : public CityUISubScreen, public CityCore::PlayCityEventSink {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Interface/Screens/Minimap";
    static constexpr float kRefreshPeriod = 10.0f;
    static constexpr int kSourceSize = 512;
    static constexpr int kResultSize = 256;

    // Where the mouse is for the minimap.
    enum class Hit { Outside = 0, Picture = 1, Marker = 2 };

    // The layout's "Marker", "Pointer", "CharacterPointer" and
    // "HurricanePointer" (TImage) are required.
    MinimapScreen(SnapshotScreen& snapshot, CityScreen& cityScreen, vux::ScreenManager& manager,
                  vux::LoadProgress progress);
    ~MinimapScreen() override;

    void Update() override;
    // One rendering step of the picture; the sprite appears once a rendering is complete.
    void PreDraw() override;
    void Draw() override;

    void KeyDown(vux::KeyboardInput& input, int code) override;
    void ButtonDown(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;
    void ButtonUp(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;
    void Move(vux::MouseInput& input, const vux::MouseOverInfo& info) override;
    void MouseOverQuery(vux::MouseInput& input, vux::MouseOverInfo& info) override;

    void BuildingsChanged(CityCore::PlayCity* city) override;

    Hit HitTest(const vux::MousePoint& point);
    // The local minimap rectangle (where the marker and pointers are placed) and the absolute one (screen world).
    vux::RectF GetLocalRect() const;
    vux::RectF GetAbsoluteRect() const;
    // A world point of the map in the local minimap frame.
    vux::Vec2F MapToMinimap(vux::Vec2F world) const;
    // The map point under a window point of the minimap.
    vux::Vec2F WindowToMap(const vux::MousePoint& point);

    vux::TImage& GetMarker() const { return *m_marker; }
    vux::TImage& GetPointer() const { return *m_pointer; }
    vux::TImage& GetCharacterPointer() const { return *m_characterPointer; }
    vux::TImage& GetHurricanePointer() const { return *m_hurricanePointer; }
    const std::vector<vux::Vec2F>& GetBuildingPoints() const { return m_buildingPoints; }
    const std::vector<vux::Vec2F>& GetHurricanePoints() const { return m_hurricanePoints; }
    vux::Minificator& GetMinificator() const { return *m_minificator; }
    // Null until the first rendering is complete.
    vux::Sprite* GetSprite() const { return m_sprite.Get(); }
    bool IsArmed() const { return m_armed; }
    bool IsDragged() const { return m_dragged; }
    float GetRefreshCountdown() const { return m_refreshCountdown; }

protected:
    void OnDeactivated() override;

private:
    CityCore::PlayCity& GetGame() const;
    bool IsDemolishMode() const;
    const vux::RectF& GetWorldRect() const;
    vux::Vec2F GetViewCentre() const;
    void Restart();
    void UpdateRefreshTimer();
    void UpdateViewMarker();
    void RebuildBuildingPointers();
    void UpdateCharacterPointer();
    void RebuildHurricanePointers();
    void DrawPointers();
    // The marker as drawn: its scaled picture with its parent's anchors.
    vux::RectF GetMarkerRect() const;
    const vux::DrawStamp& GetMarkerStamp() const;
    void DragView(const vux::MousePoint& point);

    vux::ScreenRefCounterPtr<SnapshotScreen> m_snapshot;
    vux::RefCounterPtr<CityScreen> m_cityScreen;
    vux::RefCounterPtr<vux::WorldProjection> m_projection;
    int m_minimapWidth = 100;
    int m_minimapHeight = 100;
    vux::GraphicPlacement m_placement;
    vux::Vec2F m_markerShadow;
    vux::RefCounterPtr<vux::TImage> m_marker;
    vux::RefCounterPtr<vux::TImage> m_pointer;
    vux::RefCounterPtr<vux::TImage> m_characterPointer;
    vux::RefCounterPtr<vux::TImage> m_hurricanePointer;
    std::vector<vux::Vec2F> m_buildingPoints;
    std::vector<vux::Vec2F> m_hurricanePoints;
    bool m_pointersDirty = true;
    vux::RefCounterPtr<vux::Minificator> m_minificator;
    vux::MousePoint m_pressPoint;
    vux::Vec2F m_pressCentre;
    bool m_armed = false;
    bool m_dragged = false;
    float m_refreshCountdown = kRefreshPeriod;
    vux::RefCounterPtr<vux::Sprite> m_sprite;
    bool m_subscribed = false;
};

} // namespace Tidewell
