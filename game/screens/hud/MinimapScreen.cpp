// Tidewell::MinimapScreen: the small map of the whole city, its marker and pointers, and scrolling by click and drag.
#include "game/screens/hud/MinimapScreen.h"

#include "core/Log.h"
#include "core/SettingValue.h"
#include "display/graphics/Minificator.h"
#include "display/graphics/Sprite.h"
#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/GroundScroller.h"
#include "game/cityview/PlayCityMinificatedImage.h"
#include "game/screens/hud/SnapshotScreen.h"
#include "game/screens/hud/minimap/MinimapGeometry.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingList.h"
#include "model/city/CityModel.h"
#include "model/level/Disaster.h"
#include "model/map/GroundMap.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

// Puts the renderer's previous world projection back when drawing ends, however it ends.
class ProjectionScope {
public:
    // SetWorldProjection hands back the projection it replaces; a counted reference to it is kept
    // until the destructor puts it back.
    ProjectionScope(vux::Renderer& renderer, vux::WorldProjection* projection)
        : m_renderer(renderer), m_previous(renderer.SetWorldProjection(projection)) {}
    ~ProjectionScope() { m_renderer.SetWorldProjection(m_previous.Get()); }
    ProjectionScope(const ProjectionScope&) = delete;
    ProjectionScope& operator=(const ProjectionScope&) = delete;

private:
    vux::Renderer& m_renderer;
    vux::RefCounterPtr<vux::WorldProjection> m_previous;
};

// The centre point: (0, 0, 200, 100) gives (100, 50).
vux::Vec2F Middle(const vux::RectF& rect) {
    return vux::Vec2F((rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f);
}

// The placement of the picture on a pointer, keeping the pointer's own "Center" (the spot it marks).
void PlaceLike(vux::TImage& object, const vux::GraphicPlacement& placement, bool keepCenter) {
    vux::GraphicPlacement& target = object.GetSprite()->GetPlacement();
    // The Center is saved before the whole placement is overwritten, since the assignment replaces
    // it too.
    const vux::Vec2F center = target.Center;
    target = placement;
    if (keepCenter) target.Center = center;
}

} // namespace

// The four images are looked up while they are all still in the object list; only afterwards are
// the pointers taken out of it.
MinimapScreen::MinimapScreen(SnapshotScreen& snapshot, CityScreen& cityScreen, vux::ScreenManager& manager,
                             vux::LoadProgress progress)
    : CityUISubScreen(manager, LayoutPath, progress), m_snapshot(&snapshot), m_cityScreen(&cityScreen) {
    vux::TObjectList& objects = GetTObjectList();
    m_marker = vux::RequireTObject<vux::TImage>(objects, L"Marker");
    m_pointer = vux::RequireTObject<vux::TImage>(objects, L"Pointer");
    m_characterPointer = vux::RequireTObject<vux::TImage>(objects, L"CharacterPointer");
    m_hurricanePointer = vux::RequireTObject<vux::TImage>(objects, L"HurricanePointer");
    // The pointers are drawn by the minimap itself, once per point.
    objects.Remove(m_pointer.Get());
    objects.Remove(m_characterPointer.Get());
    objects.Remove(m_hurricanePointer.Get());

    const vux::RefCounterPtr<vux::SettingsNode> properties = GetProperties();
    // Size of the picture on the panel; it later scales the rendered result and sizes the local
    // and absolute rectangles.
    m_minimapWidth = vux::ReadSettingValue<int>(*properties, L"MinimapWidth", 100);
    m_minimapHeight = vux::ReadSettingValue<int>(*properties, L"MinimapHeight", 100);

    // The bottom-left corner of the picture stands at ("LeftOffset", -"BottomOffset") from the bottom-left
    // corner of the marker's parent (or of the screen); with "RightOffset" its bottom-right corner stands at
    // (-"RightOffset", -"BottomOffset") from the bottom-right corner, so that it keeps to a right-hand frame.
    m_placement.MaintainIntegerPosition = true;
    m_placement.VerticalAnchor = vux::AnchorBottom;
    m_placement.Translation = vux::Vec2F(0.0f, 0.0f);
    const float bottom = -vux::ReadSettingValue<float>(*properties, L"BottomOffset", 0.0f);
    bool noRightOffset = true;
    // Only the presence of RightOffset is learned here, through noRightOffset; the value fetched
    // is ignored, and the number itself is read below.
    properties->GetValue(L"RightOffset", std::wstring(), &noRightOffset);
    if (!noRightOffset) {
        m_placement.HorizontalAnchor = vux::AnchorRight;
        // Center (1, 1) takes the picture's bottom-right corner as the placed point; (0, 1) below
        // takes its bottom-left.
        m_placement.Center = vux::Vec2F(1.0f, 1.0f);
        m_placement.Position = vux::Vec2F(-vux::ReadSettingValue<float>(*properties, L"RightOffset", 0.0f), bottom);
    } else {
        m_placement.HorizontalAnchor = vux::AnchorLeft;
        m_placement.Center = vux::Vec2F(0.0f, 1.0f);
        m_placement.Position = vux::Vec2F(vux::ReadSettingValue<float>(*properties, L"LeftOffset", 0.0f), bottom);
    }
    m_placement.ParentCensor = m_marker.Get();
    // The marker takes the placement whole, Center included, and UpdateViewMarker sets its Center
    // every update anyway; the pointers keep their own Center so the spot each marks lands on its
    // point.
    PlaceLike(*m_marker, m_placement, false);
    for (vux::TImage* pointer : {m_pointer.Get(), m_characterPointer.Get(), m_hurricanePointer.Get()})
        PlaceLike(*pointer, m_placement, true);

    m_markerShadow = vux::Vec2F(vux::ReadSettingValue<float>(*properties, L"MarkerShadowRight", 0.0f),
                                vux::ReadSettingValue<float>(*properties, L"MarkerShadowBottom", 0.0f));

    // The minimap's own projection, separate from the panel projection that GetWorldProjection
    // returns; WindowToMap sets its viewport before each use.
    m_projection = new vux::WorldProjection(GetWorldRect());
    const vux::RefCounterPtr<vux::MinificatedImage> picture(
        new PlayCityMinificatedImage(&cityScreen.GetCityDrawer(), CityCore::MapDrawMode::Plain));
    // Renders the city from a 512-pixel source down to a 256-pixel result, step by step in
    // PreDraw.
    m_minificator = new vux::Minificator(picture, {kSourceSize, kSourceSize}, {kResultSize, kResultSize});
    vux::Sprite& result = *m_minificator->LevelSprites.front();
    result.GetPlacement() = m_placement;
    // Scales the 256-pixel result to the configured size: a 100 by 100 minimap gives 100 / 256,
    // about 0.39, on each axis.
    result.SetScale(static_cast<float>(m_minimapWidth) / static_cast<float>(kResultSize),
                    static_cast<float>(m_minimapHeight) / static_cast<float>(kResultSize));

    // From here on BuildingsChanged can restart the picture; m_subscribed lets the destructor
    // unsubscribe only what was subscribed.
    GetGame().AddEventSink(this);
    m_subscribed = true;
}

MinimapScreen::~MinimapScreen() {
    if (m_subscribed) GetGame().RemoveEventSink(this);
    // Gives back any exclusive mouse capture, in case the minimap goes away in the middle of a
    // drag.
    ReleaseInputCapture();
}

CityCore::PlayCity& MinimapScreen::GetGame() const { return m_cityScreen->GetPlayCity(); }

bool MinimapScreen::IsDemolishMode() const { return GetGame().IsDemolishMode(); }

const vux::RectF& MinimapScreen::GetWorldRect() const { return m_cityScreen->GetScroller().GetView().WorldRect; }

vux::Vec2F MinimapScreen::GetViewCentre() const {
    return Middle(m_cityScreen->GetScroller().GetView().GetVisibleRect());
}

vux::RectF MinimapScreen::GetLocalRect() const {
    // `false` here and `true` in GetAbsoluteRect pick the local frame the marker and pointers use,
    // versus the panel's world frame the mouse is tested in.
    return m_placement.GetRect(static_cast<float>(m_minimapWidth), static_cast<float>(m_minimapHeight), false);
}

vux::RectF MinimapScreen::GetAbsoluteRect() const {
    return m_placement.GetRect(static_cast<float>(m_minimapWidth), static_cast<float>(m_minimapHeight), true);
}

vux::Vec2F MinimapScreen::MapToMinimap(vux::Vec2F world) const {
    return MapWorldToMinimap(GetWorldRect(), GetLocalRect(), world);
}

void MinimapScreen::Restart() {
    // Starts a fresh rendering pass: CurrentStep goes to the last level, and PreDraw treats the
    // picture as unfinished while that is not negative. The pointers are marked for rebuilding at
    // the same time.
    m_refreshCountdown = kRefreshPeriod;
    m_minificator->CurrentStep = static_cast<std::int32_t>(m_minificator->LevelSizes.size()) - 1;
    m_pointersDirty = true;
}

void MinimapScreen::Update() {
    // The timer runs first so that a restart in this update has its dirty pointers rebuilt by
    // RebuildBuildingPointers in the same update.
    UpdateRefreshTimer();
    UpdateViewMarker();
    RebuildBuildingPointers();
    UpdateCharacterPointer();
    RebuildHurricanePointers();
    GetTObjectList().UpdateAll();
}

void MinimapScreen::UpdateRefreshTimer() {
    // Counts down by each frame's time: at 0.02 s a frame, ten seconds is 500 updates before
    // Restart resets it.
    m_refreshCountdown -= GetClock().Delta;
    if (m_refreshCountdown <= 0.0f) Restart();
}

void MinimapScreen::UpdateViewMarker() {
    // The part of the map the city view shows, whatever scale the panels are drawn at.
    const vux::RectF screen = m_cityScreen->GetScroller().GetView().GetVisibleRect();
    const vux::RectF local = GetLocalRect();
    vux::Sprite& sprite = *m_marker->GetSprite();
    // The view's size in minimap units, the marker frame's size and the shadow offsets are turned
    // into the Center and per-axis scale set below.
    const MarkerShape shape =
        ComputeMarkerShape(ViewSizeOnMinimap(screen, GetWorldRect(), local),
                           vux::Vec2F(sprite.GetFrameWidth(), sprite.GetFrameHeight()), m_markerShadow);
    sprite.GetPlacement().Center = shape.Center;
    sprite.SetScale(shape.Scale.x, shape.Scale.y);
    // The marker is placed at the view's centre on the map, converted into the local frame.
    sprite.GetPlacement().Position = MapToMinimap(MarkerCentreInWorld(screen, GetWorldRect()));
}

void MinimapScreen::RebuildBuildingPointers() {
    // Runs only after a Restart, so between restarts the points stay where they were computed.
    if (!m_pointersDirty) return;
    m_pointersDirty = false;
    m_buildingPoints.clear();
    for (const vux::RefCounterPtr<CityCore::Building>& building :
         GetGame().GetCityModel()->GetBuildings()->GetItems()) {
        // Only buildings whose click state is pending get a pointer.
        if (!building->GetClickState().IsPending()) continue;
        const CityCore::FloatPair site = building->GetSitePosition();
        m_buildingPoints.push_back(MapToMinimap(vux::Vec2F(site.first, site.second)));
    }
}

void MinimapScreen::UpdateCharacterPointer() {
    // In demolish mode the pointer stays at its last position; DrawPointers does not draw it then.
    if (IsDemolishMode()) return;
    const GirlDrawer* girl = m_cityScreen->GetCityDrawer().GetGirlDrawer();
    if (girl == nullptr) return;
    const CityCore::MapPoint point = girl->GetActorGirlPosition();
    m_characterPointer->GetSprite()->GetPlacement().Position = MapToMinimap(vux::Vec2F(point.x, point.y));
}

void MinimapScreen::RebuildHurricanePointers() {
    // Cleared first, so demolish mode or the lack of a disaster leaves no hurricane points; unlike
    // the building points, these are rebuilt every update.
    m_hurricanePoints.clear();
    if (IsDemolishMode()) return;
    const CityCore::Disaster* disaster = GetGame().GetDisaster().Get();
    if (disaster == nullptr) return;
    const CityCore::MapGrid& grid = GetGame().GetGroundMap()->GetGrid();
    for (const vux::RefCounterPtr<CityCore::Hurricane>& hurricane : disaster->GetHurricanes()) {
        const CityCore::FloatPair cell = hurricane->GetPosition();
        // Hurricane positions are grid cells, turned into map points before the minimap
        // conversion.
        const CityCore::MapPoint point = grid.CellToPoint(cell.first, cell.second);
        m_hurricanePoints.push_back(MapToMinimap(vux::Vec2F(point.x, point.y)));
    }
}

void MinimapScreen::PreDraw() {
    // One step per frame. The sprite is taken only once CurrentStep has gone negative, and again
    // on each later frame, so every finished pass replaces the picture.
    m_minificator->RenderStep();
    if (m_minificator->CurrentStep >= 0) return;
    const bool first = !m_sprite;
    m_sprite = m_minificator->LevelSprites.front();
    // The log line is written only for the first finished picture.
    if (!first) return;
    const vux::RectF& texture = m_sprite->GetTextureRect();
    vux::Log(vux::LogInfo) << L"First Minimap sprite created successfully." << L" Image size: ("
                           << static_cast<int>(texture.Width()) << L" x " << static_cast<int>(texture.Height())
                           << L").";
}

void MinimapScreen::Draw() {
    // Base drawing comes first, then everything else under the panel's projection, which
    // ProjectionScope puts back when Draw returns.
    vux::Screen::Draw();
    const ProjectionScope scope(*GetContext().GetRenderer(), GetWorldProjection());
    // Nothing is drawn for the picture until the first pass is done.
    if (m_sprite) m_sprite->Draw();
    DrawContent(true, true);
    DrawPointers();
    // Above the pointers, and the minimap's latest draw stamp.
    m_marker->Draw();
}

void MinimapScreen::DrawPointers() {
    // One image serves every building pointer: its Position is moved to each point before it is
    // drawn.
    vux::GraphicPlacement& pointer = m_pointer->GetSprite()->GetPlacement();
    for (const vux::Vec2F& point : m_buildingPoints) {
        pointer.Position = point;
        m_pointer->Draw();
    }
    // Building pointers show even in demolish mode; the hurricane pointers and the heroine's
    // pointer do not.
    if (IsDemolishMode()) return;
    vux::GraphicPlacement& hurricane = m_hurricanePointer->GetSprite()->GetPlacement();
    for (const vux::Vec2F& point : m_hurricanePoints) {
        hurricane.Position = point;
        m_hurricanePointer->Draw();
    }
    const GirlDrawer* girl = m_cityScreen->GetCityDrawer().GetGirlDrawer();
    if (girl != nullptr && !girl->IsHidden()) m_characterPointer->Draw();
}

vux::RectF MinimapScreen::GetMarkerRect() const {
    vux::RectF rect;
    m_marker->GetSprite()->GetScaledRect(rect, true);
    return rect;
}

const vux::DrawStamp& MinimapScreen::GetMarkerStamp() const { return m_marker->GetSprite()->GetDrawStamp(); }

MinimapScreen::Hit MinimapScreen::HitTest(const vux::MousePoint& point) {
    // The snapshot's button takes precedence over the minimap, so a point over it counts as
    // Outside.
    if (m_snapshot && m_snapshot->IsOverButton(point)) return Hit::Outside;
    vux::WorldProjection* projection = GetWorldProjection();
    if (projection == nullptr) return Hit::Outside;
    const vux::ProjectionMapping mapping = vux::WorldProjection::GetMapping(GetContext().GetWindow(), *projection);
    // Window point to the panel's world, where the absolute rectangle and the marker's drawn
    // rectangle both lie.
    const vux::Vec2F world = vux::WorldProjection::ScreenToWorld(point.X, point.Y, mapping);
    if (!GetAbsoluteRect().Contains(world.x, world.y)) return Hit::Outside;
    // Inside the picture, the result is Marker when the point is also inside the marker's
    // rectangle, otherwise Picture.
    return GetMarkerRect().Contains(world.x, world.y) ? Hit::Marker : Hit::Picture;
}

vux::Vec2F MinimapScreen::WindowToMap(const vux::MousePoint& point) {
    // The minimap's own projection shows the whole map in the picture's rectangle of this screen's world.
    m_projection->GetViewport().Set(GetAbsoluteRect(), GetWorldProjection());
    const vux::ProjectionMapping mapping = vux::WorldProjection::GetMapping(GetContext().GetWindow(), *m_projection);
    return vux::WorldProjection::ScreenToWorld(point.X, point.Y, mapping);
}

void MinimapScreen::MouseOverQuery(vux::MouseInput& /*input*/, vux::MouseOverInfo& info) {
    // Claims with the marker's stamp, the latest of the minimap's draws, for any point inside the
    // picture.
    if (HitTest(vux::MousePoint{info.X, info.Y}) != Hit::Outside) info.Claim(GetMarkerStamp());
}

void MinimapScreen::ButtonDown(vux::MouseInput& /*input*/, const vux::MouseButtonEvent& event) {
    m_dragged = false;
    m_pressPoint = vux::MousePoint{event.Info.X, event.Info.Y};
    // Armed only when the press landed on the marker and the claim recorded for it is the marker's
    // own stamp, so nothing drawn over the marker took the press. A press elsewhere on the picture
    // is handled on release.
    m_armed = event.Info.Stamp == GetMarkerStamp() && HitTest(m_pressPoint) == Hit::Marker;
    if (!m_armed) return;
    // The view centre at the moment of the press is the base every drag offset is added to.
    m_pressCentre = GetViewCentre();
    // Moves and the release reach the minimap also outside its picture.
    GetContext().GetWindow().GetMouseInput().GetRelay().SetExclusiveReceiver(&GetMouseRelay());
}

void MinimapScreen::Move(vux::MouseInput& /*input*/, const vux::MouseOverInfo& info) {
    if (m_armed) DragView(vux::MousePoint{info.X, info.Y});
}

void MinimapScreen::DragView(const vux::MousePoint& point) {
    // Once a move goes past the click threshold from the press point, the press stays a drag until
    // release.
    m_dragged = m_dragged || MovedBeyondClick(m_pressPoint, point);
    if (!m_dragged) return;
    const vux::Vec2F now = WindowToMap(point);
    const vux::Vec2F then = WindowToMap(m_pressPoint);
    // Scrolls by the map distance between press and now: pressed at map (500, 400) and now at
    // (520, 390), a centre of (1000, 800) goes to (1020, 790).
    m_cityScreen->GetScroller().ScrollTo(
        CityCore::ScrollMode::Immediate,
        vux::Vec2F(m_pressCentre.x + (now.x - then.x), m_pressCentre.y + (now.y - then.y)));
}

void MinimapScreen::ButtonUp(vux::MouseInput& /*input*/, const vux::MouseButtonEvent& event) {
    // Disarms and gives back the mouse on every release, dragged or not.
    m_armed = false;
    ReleaseInputCapture();
    // A finished drag does not also count as a click.
    if (m_dragged) return;
    const vux::MousePoint point{event.Info.X, event.Info.Y};
    if (HitTest(point) == Hit::Outside) return;
    // Something drawn after the marker took the mouse.
    if (GetMarkerStamp() < event.Info.Stamp) return;
    // A click on the picture, or on the marker without dragging, moves the view towards the
    // clicked map point in fast mode.
    m_cityScreen->GetScroller().ScrollTo(CityCore::ScrollMode::Fast, WindowToMap(point));
}

void MinimapScreen::KeyDown(vux::KeyboardInput& /*input*/, int code) {
    // The arrow keys scroll the map themselves.
    if (m_armed && code >= vux::KeyCodeLeft && code <= vux::KeyCodeDown) m_armed = false;
}

void MinimapScreen::OnDeactivated() {
    // Disarming on deactivation keeps a pending press from dragging the view later.
    CityUISubScreen::OnDeactivated();
    m_armed = false;
}

// A change of buildings restarts the picture and marks the pointers for rebuilding.
void MinimapScreen::BuildingsChanged(CityCore::PlayCity* /*city*/) { Restart(); }

} // namespace Tidewell
