// The city screen: the city's frame, drawing under the scroller, map drags, placing buildings, money texts, the
// environment sound and the automatic hints.
#include "game/cityview/CityScreen.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/TextTable.h"
#include "display/image/Viewport.h"
#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "display/window/KeyboardInput.h"
#include "display/window/Window.h"
#include "model/buildings/BuildingEventSink.h"
#include "model/buildings/BuildingList.h"
#include "model/buildings/DecadeBuilding.h"
#include "model/buildings/WorkSite.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/level/LevelGoals.h"
#include "model/map/GroundDecadeView.h"
#include "model/map/GroundMap.h"
#include "screens/core/CursorSelection.h"
#include "screens/core/TScreen.h"
#include "screens/core/TScreenDescription.h"
#include "screens/tobjects/TFlyingText.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TTavoSound.h"
#include "screens/tobjects/TTavoSoundList.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

bool IsTutorialOver(const CityCore::PlayCity& city) { return !city.GetTutorMode()->IsActive(); }

// Strict overlap of two float rectangles.
bool Overlaps(const vux::RectF& a, const vux::RectF& b) {
    // [0,2) and [2,4) only touch: 2 < 2 is false, so they do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Footprints in cells become floats so they can be compared with the fractional check area.
vux::RectF ToFloat(const vux::RectI& cells) {
    return vux::RectF(static_cast<float>(cells.left), static_cast<float>(cells.top), static_cast<float>(cells.right),
                      static_cast<float>(cells.bottom));
}

const wchar_t* ScrollCursorName(const CityCore::ScrollDirection& direction) {
    static constexpr const wchar_t* kNames[3][3] = {
        {L"Cursor_NW", L"Cursor_N", L"Cursor_NE"},
        {L"Cursor_W", nullptr, L"Cursor_E"},
        {L"Cursor_SW", L"Cursor_S", L"Cursor_SE"},
    };
    // Each of x and y runs from -1 to 1 and picks the row and column: x = 1, y = -1 gives
    // "Cursor_NE". No direction (0,0) gives null, and the cursor is left unchanged.
    return kNames[direction.y + 1][direction.x + 1];
}

vux::RefCounterPtr<vux::WorldProjection> CreateInterfaceProjection(vux::GameContext& context) {
    const vux::RefCounterPtr<vux::WorldProjection> world = context.GetWorldProjection();
    const std::wstring mode =
        vux::GetProjectSettings()->GetValue(L"Screens/Interface/Properties/KeepAspectRatio", std::wstring());
    // Without the setting or a world projection, the shared world projection is used as it is.
    if (mode.empty() || !world) return world;
    // The same world view, placed by the display's own rule (on a wide window "expand" takes its panels out to the
    // window's edges while the popups keep to the game world's picture).
    vux::RefCounterPtr<vux::WorldProjection> projection(new vux::WorldProjection(&world->GetView()));
    projection->GetViewport().ScaleMode = vux::ParseWorldScaleMode(mode);
    return projection;
}

} // namespace

CityScreen::CityScreen(CityCore::PlayCity* playCity, vux::Screen* parentScreen, vux::ScreenManager* screenManager,
                       vux::LoadProgress progress)
    : Screen(parentScreen->GetContext()), m_parentScreen(parentScreen), m_screenManager(screenManager) {
    // The order below matters. The scroller must scroll to the saved centre before the city
    // context and drawer are made. ChooseEnvironmentSound needs the context. The event sinks are
    // added last, once everything their handlers touch exists.
    m_interfaceProjection = CreateInterfaceProjection(GetContext());
    m_scroller = new CityCore::GroundScroller(playCity->GetGroundMap().Get(), this, playCity->IsDemolishMode());
    {
        const CityCore::FloatPair cell = playCity->GetViewCenterCell();
        const CityCore::MapPoint point = playCity->GetGroundMap()->GetGrid().CellToPoint(cell.first, cell.second);
        m_scroller->ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(point.x, point.y));
    }
    {
        vux::LoadProgress arrows = progress.SubRange(0.0f, 0.01f, "DragArrows");
        vux::RefCounterPtr<vux::SettingsNode> node;
        // The drag-arrow screen is optional; its slice of the progress is completed either way.
        if (vux::TryLoadSettingsNode(kDragArrowsPath, node)) {
            const vux::RefCounterPtr<vux::TScreen> screen(new vux::TScreen(
                vux::TScreenDescription(kDragArrowsPath, vux::TScreenKindScreen), GetContext(), arrows));
            m_dragArrowsScreen = screen.Get();
        }
        arrows.SetProgress(1.0f);
    }
    m_context = new PlayCityContext(this, screenManager, playCity, progress.SubRange(0.01f, 0.23f, "CityContext"));
    m_cityDrawer = new PlayCityDrawer(m_context.Get(), progress.SubRange(0.23f, 1.0f, "CityDrawer"));

    vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    // A missing size reads as 0, so the check area shrinks to the view centre point.
    m_environmentCheckWidth =
        vux::ReadSettingValue<int>(*project, L"Screens/City/Properties/EnviromnentCheckArea/Width", 0);
    m_environmentCheckHeight =
        vux::ReadSettingValue<int>(*project, L"Screens/City/Properties/EnviromnentCheckArea/Height", 0);
    ChooseEnvironmentSound();

    m_scroller->AddEventSink(this);
    playCity->AddEventSink(this);
    playCity->GetBankAccount()->AddEventSink(this);
    playCity->GetClock()->AddEventSink(this);
    playCity->GetBuildLicense()->AddEventSink(this);
    playCity->GetLevel()->AddEventSink(this);
    playCity->GetCityModel()->AddEventSink(this);
    playCity->GetDisaster()->AddEventSink(this);
}

CityScreen::~CityScreen() {
    // The sinks are removed in the constructor's order. The marker, the drawer and the context are
    // released in the reverse order of their creation.
    if (m_buildMarker) m_buildMarker->RemoveEventSink(this);
    m_scroller->RemoveEventSink(this);
    CityCore::PlayCity& city = GetPlayCity();
    city.RemoveEventSink(this);
    city.GetBankAccount()->RemoveEventSink(this);
    city.GetClock()->RemoveEventSink(this);
    city.GetBuildLicense()->RemoveEventSink(this);
    city.GetLevel()->RemoveEventSink(this);
    city.GetCityModel()->RemoveEventSink(this);
    city.GetDisaster()->RemoveEventSink(this);
    ReleaseInputCapture();
    vux::ClearFadingEffects(m_fadingEffects);
    m_buildMarker.Reset();
    m_cityDrawer.Reset();
    m_context.Reset();
}

// [Frame]

void CityScreen::Update() {
    // While a button is held or something is drawn above the map, the scroller is told the mouse
    // is taken.
    const CityCore::ScrollDirection direction = m_scroller->Update(IsMouseTakenAbove());
    if (IsActive()) SelectScrollCursor(direction);
    GetPlayCity().UpdateCity(GetClock().Delta);
    m_cityDrawer->GetMapDrawer().Update();
    if (m_buildMarker) m_buildMarker->Update();
    vux::UpdateFadingEffects(m_fadingEffects);
    UpdateEnvironmentSound();
    // Each time a service starts to hold up the jobs behind it, the player hears what unblocks the queue.
    const bool blocked = !GetPlayCity().IsDemolishMode() && IsQueueBlockedByService(GetPlayCity());
    if (blocked && !m_queueBlocked) m_autoHintGenerator = new AutoHintGeneratorServiceBlocksQueue(&GetPlayCity());
    // Keeping the last frame's state means a queue that stays blocked gives one hint, not one per
    // frame.
    m_queueBlocked = blocked;
    PollAutoHint();
}

bool CityScreen::IsMouseTakenAbove() const {
    vux::MouseInput& mouse = GetContext().GetWindow().GetMouseInput();
    // Any held button counts as taken, so edge scrolling stops during presses and drags.
    for (const bool held : mouse.Buttons)
        if (held) return true;
    const vux::DrawStamp over = mouse.QueryMouseOver(mouse.Position);
    // With this screen drawn at frame 5, pass 2, a stamp of 5/3 or 6/0 means something lies above
    // it, while 5/1 does not.
    return over.Frame > GetDrawFrame() || (over.Frame == GetDrawFrame() && over.Pass > GetDrawPass());
}

void CityScreen::SelectScrollCursor(const CityCore::ScrollDirection& direction) {
    if (m_dragging) {
        // The drag cursor wins over the scroll cursors while a drag runs.
        vux::SelectCursor(GetContext(), vux::CursorKindNamed, L"Cursor_Drag");
    } else if (const wchar_t* name = ScrollCursorName(direction)) {
        vux::SelectCursor(GetContext(), vux::CursorKindNamed, name);
    }
}

void CityScreen::Draw() {
    Screen::Draw();
    vux::Renderer& renderer = *GetContext().GetRenderer();
    // The map fills the whole window, and the view may pass its edges beside the panels: the window beyond the
    // map shows the bay's colour of the screen that holds the city, not the black outside the game's picture.
    if (const auto* holder = dynamic_cast<const vux::TScreen*>(m_parentScreen)) {
        const vux::Color& bay = holder->GetBackgroundColor();
        // A colour with all four channels at zero is treated as unset, and the clear is skipped.
        if (bay.r != 0 || bay.g != 0 || bay.b != 0 || bay.a != 0) renderer.ClearWhole(bay);
    }
    // The map and the marker draw under the scroller's projection; the previous projection is put
    // back so later drawing is unaffected.
    vux::RefCounterPtr<vux::WorldProjection> previous = renderer.SetWorldProjection(m_scroller->GetProjection());
    m_cityDrawer->GetMapDrawer().Draw(CityCore::MapDrawMode::Visible);
    if (m_buildMarker) m_buildMarker->GetDrawer().Draw();
    vux::DrawFadingEffects(m_fadingEffects);
    renderer.SetWorldProjection(previous.Get());
}

void CityScreen::GetRect(vux::RectF& rect) {
    const CityCore::MapGrid& grid = GetPlayCity().GetGroundMap()->GetGrid();
    // The rectangle is the map's size in grid units.
    rect = vux::RectF(0.0f, 0.0f, static_cast<float>(grid.MapWidth), static_cast<float>(grid.MapHeight));
}

// A snapshot draws the whole map (Full) rather than only the visible part used by Draw.
void CityScreen::SnapShot::Draw() { m_screen.m_cityDrawer->GetMapDrawer().Draw(CityCore::MapDrawMode::Full); }

void CityScreen::Reload(vux::LoadProgress progress) {
    vux::RefCounterPtr<CityScreen> replacement(
        new CityScreen(&GetPlayCity(), m_parentScreen, m_screenManager, progress));
    replacement->SetTodoScreen(m_todoScreen);
    replacement->SetAdditionalChecker(m_additionalChecker);
    replacement->SetAutoHintGenerator(m_autoHintGenerator.Get());
    Replace(replacement.Get());
}

void CityScreen::OnActivated() {
    ReleaseInputCapture();
    m_dragCandidate = false;
    m_dragging = false;
}

void CityScreen::OnDeactivated() {
    // Leaving the screen ends any placement silently.
    EndBuildMarker(false);
    ReleaseInputCapture();
    m_dragCandidate = false;
    m_dragging = false;
}

// [Automatic hints]

void CityScreen::PollAutoHint() {
    if (!m_autoHintGenerator) return;
    const std::wstring id = m_autoHintGenerator->NextHintId();
    // A busy panel keeps the generator for the next frame.
    if (id.empty() || m_context->GetCityObjects().ShowAutoHint(id, false)) m_autoHintGenerator.Reset();
}

void CityScreen::LicenseSpent(CityCore::BuildLicense* license) {
    if (license->GetAvailable() == 0 && GetPlayCity().GetLevel()->HasOpenBuildTodo())
        m_autoHintGenerator = new AutoHintMissingBuildLicense;
}

void CityScreen::TodoDoneChanged(CityCore::Level* level, const vux::RefCounterPtr<CityCore::TodoTask>&,
                                 CityCore::TodoVerifierEventSink::Reason) {
    if (level->AreAllTodosDone() && !level->LevelSolved && !level->AreGoalsReached())
        m_autoHintGenerator = new AutoHintGeneratorToDoDoneNoMainGoals(&GetPlayCity());
}

void CityScreen::TotalsChanged(CityCore::CityModel* model, const CityCore::CityInfo& previous) {
    // Negative profit wins over an attractivity drop. The flag passed tells whether profit was
    // already negative before.
    if (model->GetCityInfo().Profit < 0)
        m_autoHintGenerator = new AutoHintGeneratorNegativeProfit(&GetPlayCity(), previous.Profit < 0);
    else if (IsAttractivityDropFromBeds(previous, model->GetCityInfo()))
        m_autoHintGenerator = new AutoHintGeneratorAttractivityDropped(
            &GetPlayCity(), CityCore::AttractivityToStars(previous.Attractivity));
}

void CityScreen::ClickStateChanged(CityCore::CityModel*, CityCore::Building* building, int flags) {
    // A building that has just closed for a service: the first time, the player learns to click it.
    if ((flags & CityCore::BuildingEventSink::kKindChanged) != 0 && building->GetClickState().IsPending() &&
        !AutoHintMarks::ServiceCallShown())
        m_autoHintGenerator = new AutoHintGeneratorServiceCall(building);
}

void CityScreen::HurricaneRemoved(CityCore::Disaster*, CityCore::Hurricane*) {
    // Each removed hurricane replaces any pending generator with the after-tornado one.
    m_autoHintGenerator = new AutoHintGeneratorAfterTornado;
}

// [View and sound]

void CityScreen::ScrollToViewCenterCell() {
    const CityCore::FloatPair cell = GetPlayCity().GetViewCenterCell();
    const CityCore::MapPoint point = GetPlayCity().GetGroundMap()->GetGrid().CellToPoint(cell.first, cell.second);
    // The saved fractional cell is turned into a map point and shown at once, without animation.
    m_scroller->ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(point.x, point.y));
}

void CityScreen::Scrolled(CityCore::GroundScroller* scroller) {
    // During an auto scroll, the target is saved rather than the current middle, so the stored
    // centre is where the scroll will end.
    const vux::Vec2F middle =
        scroller->IsAutoScrolling() ? scroller->GetAutoScrollTarget() : scroller->GetMiddlePoint();
    GetPlayCity().SetViewCenterCell(GetPlayCity().GetGroundMap()->GetGrid().PointToCellFraction(middle.x, middle.y));
    ChooseEnvironmentSound();
}

void CityScreen::StateChanged(CityCore::PlayCity*, int flags) {
    if ((flags & CityCore::PlayCityEventSink::kStateReplaced) != 0) {
        ScrollToViewCenterCell();
        ChooseEnvironmentSound();
    }
    // Fading effects are cleared on every state change, whatever its flags.
    vux::ClearFadingEffects(m_fadingEffects);
}

void CityScreen::ChooseEnvironmentSound() {
    const CityCore::FloatPair centre = GetPlayCity().GetViewCenterCell();
    const float halfWidth = static_cast<float>(m_environmentCheckWidth) / 2.0f;
    const float halfHeight = static_cast<float>(m_environmentCheckHeight) / 2.0f;
    // The area is centred on the view cell: centre (10,20) with width 8 and height 6 gives
    // (6,17)-(14,23).
    const vux::RectF area(centre.first - halfWidth, centre.second - halfHeight, centre.first + halfWidth,
                          centre.second + halfHeight);
    // The first choice is always made: no area has been looked at yet.
    if (m_environmentChecked) {
        const float dx = (m_environmentCheckRect.left + m_environmentCheckRect.right) / 2.0f - centre.first;
        const float dy = (m_environmentCheckRect.top + m_environmentCheckRect.bottom) / 2.0f - centre.second;
        // The sound is chosen again only when the view has moved at least
        // kEnvironmentRecheckDistance cells from the last checked area's centre.
        if (std::sqrt(dx * dx + dy * dy) < kEnvironmentRecheckDistance) return;
    }
    m_environmentChecked = true;
    m_environmentCheckRect = area;

    // Precedence: a beach or water tile in the area gives the beach sound, otherwise any building
    // in the area gives the country sound, otherwise the park sound stays.
    std::wstring sound = L"EnviromnentPark";
    bool beach = false;
    const vux::RefCounterPtr<CityCore::GroundDecadeView> view =
        GetPlayCity().GetGroundMap()->GetDecadeView(GetCurrentDecade(GetPlayCity()));
    std::vector<vux::RefCounterPtr<CityCore::GroundTile>> tiles;
    view->CollectVisibleTiles(tiles);
    for (const auto& tile : tiles) {
        const std::wstring& type = tile->element->GetTypeName();
        const vux::RectI cells(tile->X, tile->Y, tile->X + tile->element->Width, tile->Y + tile->element->Height);
        if ((type == L"Beach" || type == L"Water") && Overlaps(ToFloat(cells), area)) {
            beach = true;
            break;
        }
    }
    if (beach) {
        sound = L"EnviromnentBeach";
    } else {
        for (const auto& building : GetPlayCity().GetCityModel()->GetBuildings()->GetItems()) {
            if (Overlaps(ToFloat(building->GetFootprint()), area)) {
                sound = L"EnviromnentCountry";
                break;
            }
        }
    }
    // An unchanged choice keeps the running sound. A change stops the old sound, and the new one
    // starts from UpdateEnvironmentSound.
    if (sound == m_environmentSound) return;
    if (!m_environmentSound.empty())
        m_context->GetCityObjects().GetSoundObjects().GetSoundList().Stop(m_environmentSound);
    m_environmentSound = sound;
    m_environmentOccasion.End();
}

void CityScreen::UpdateEnvironmentSound() {
    if (m_environmentSound.empty()) return;
    vux::RefCounterPtr<vux::TTavoSound> sound;
    // Nothing plays if the sound object is missing or its occasion does not yet want it.
    if (!vux::FindTObject(m_context->GetCityObjects().GetSoundObjects(), m_environmentSound, sound) ||
        !m_environmentOccasion.Wants(*sound))
        return;
    PlaySound(m_environmentSound.c_str());
    m_environmentOccasion.Started(*sound);
}

void CityScreen::PlaySound(const wchar_t* name) {
    m_context->GetCityObjects().GetSoundObjects().GetSoundList().Play(name);
}

// [Money texts]

void CityScreen::AddMoneyText(const wchar_t* templateName, std::int64_t amount, const CityCore::FloatPair& position) {
    vux::RefCounterPtr<vux::TFlyingText> pattern;
    // Without the template in the overlay list, no text appears.
    if (!vux::FindTObject(m_context->GetCityObjects().GetOverlayObjects(), templateName, pattern)) return;
    vux::RefCounterPtr<vux::TFlyingText> text(dynamic_cast<vux::TFlyingText*>(pattern->Clone()));
    // The templates live in a list that CityObjects disables, so each clone is enabled before use.
    text->SetEnabled(true);
    vux::Text& shown = *text->GetText()->GetText();
    shown.SetText(vux::FormatMoney(amount, true));
    text->GetText()->SetKeepText(true);
    // The layout's position is an offset from the building's site.
    vux::Vec2F& at = shown.GetPlacement().Position;
    // A layout offset of (0,-20) at site (5,7) places the text at (5,-13).
    at = vux::Vec2F(at.x + position.first, at.y + position.second);
    vux::AddFlyingTextFadingEffect(m_fadingEffects, text.Get());
}

void CityScreen::BalanceChanged(CityCore::BankAccount*, CityCore::BalanceChange change) {
    // Only losses tied to a place get a flying text; the place is read as a WorkSite.
    if (change.amount >= 0 || change.place == nullptr) return;
    const auto* site = static_cast<const CityCore::WorkSite*>(change.place);
    AddMoneyText(L"MoneyReductionAtBuilding", change.amount, site->GetMapPoint());
}

void CityScreen::ProfitDayPassed(CityCore::CityClock*) {
    vux::TObjectList& overlays = m_context->GetCityObjects().GetOverlayObjects();
    vux::RefCounterPtr<vux::TFlyingText> increase;
    vux::RefCounterPtr<vux::TFlyingText> reduction;
    // Both templates must exist, or no building gets a text that day.
    if (!vux::FindTObject(overlays, L"MoneyIncreaseAtBuilding", increase) ||
        !vux::FindTObject(overlays, L"MoneyReductionAtBuilding", reduction))
        return;
    for (const auto& building : GetPlayCity().GetCityModel()->GetBuildings()->GetItems()) {
        const std::int64_t income = building->GetDailyIncome();
        // Buildings with zero income get no text.
        if (income == 0) continue;
        AddMoneyText(income > 0 ? L"MoneyIncreaseAtBuilding" : L"MoneyReductionAtBuilding", income,
                     building->GetSitePosition());
    }
}

// [Build marker]

void CityScreen::StartBuildMarker(const CityCore::BuildingInfo& type) {
    CityCore::Level::TaskList tasks;
    if (m_todoScreen != nullptr) {
        m_todoScreen->GetVisibleTasks(tasks);
        GetPlayCity().GetLevel()->FilterTodoTasksForBuilding(tasks, type);
        m_todoScreen->FlashTasks(tasks, true);
    }
    // A marker already running is replaced; its sink is dropped first so it sends nothing more.
    if (m_buildMarker) m_buildMarker->RemoveEventSink(this);
    m_buildMarker = new BuildMarker(m_context.Get(), m_cityDrawer.Get(), type, tasks);
    m_buildMarker->SetAdditionalChecker(m_additionalChecker);
    m_buildMarker->AddEventSink(this);
    // Each new placement starts its count of failed attempts at zero.
    m_failedPlacements = 0;
    // Escape reaches this screen while placing, once the tutorial no longer steers the keys.
    if (IsTutorialOver(GetPlayCity()))
        GetContext().GetWindow().GetKeyboardInput().GetRelay().SetExclusiveReceiver(&GetKeyboardRelay());
}

void CityScreen::EndBuildMarker(bool playCancelSound) {
    // Does nothing without a marker, so right clicks and deactivation can call it freely.
    if (!m_buildMarker) return;
    m_buildMarker->RemoveEventSink(this);
    m_buildMarker.Reset();
    ReleaseInputCapture();
    if (playCancelSound) PlaySound(L"BuildMarkerCancel");
    if (m_todoScreen != nullptr) {
        // Clears the highlights and flashing set by StartBuildMarker and AffectedTasksChanged.
        m_todoScreen->HighlightTasks({});
        m_todoScreen->FlashTasks({}, false);
    }
}

void CityScreen::AffectedTasksChanged(BuildMarker*, const CityCore::Level::TaskList& tasks) {
    if (m_todoScreen != nullptr) m_todoScreen->HighlightTasks(tasks);
}

void CityScreen::PlaceBuilding() {
    // The local copies keep the marker and its type alive after EndBuildMarker resets
    // m_buildMarker.
    vux::RefCounterPtr<BuildMarker> marker = m_buildMarker;
    vux::RefCounterPtr<CityCore::BuildingInfo> type(const_cast<CityCore::BuildingInfo*>(&marker->GetBuildingInfo()));
    if (marker->CanPlace()) {
        const CityCore::CellPos cell = marker->GetDrawer().GetCell();
        GetPlayCity().GetActor()->AddBuildTask(type, CityCore::IntPair{cell.i, cell.j});
        if (m_additionalChecker != nullptr) m_additionalChecker->BuildingPlaced(*type, cell);
        EndBuildMarker(false);
        m_failedPlacements = 0;
        return;
    }
    PlaySound(L"CannotBuildAtThisPlace");
    // Each failure in a row counts. On reaching kFailuresBeforeHint, the "Build" hint is forced
    // and the count starts again.
    if (++m_failedPlacements < kFailuresBeforeHint) return;
    m_context->GetCityObjects().ShowAutoHint(L"Build", true);
    m_failedPlacements = 0;
    // If the marker has ended in the meantime, placing restarts with the same type.
    if (!m_buildMarker) StartBuildMarker(*type);
}

void CityScreen::KeyDown(vux::KeyboardInput&, int code) {
    // Escape only cancels a placement, and plays the cancel sound.
    if (code == vux::KeyCodeEscape && m_buildMarker) {
        m_failedPlacements = 0;
        EndBuildMarker(true);
    }
}

// [Mouse]

vux::Vec2F CityScreen::WindowToWorld(const vux::MousePoint& point) {
    // Maps window pixels through the scroller's projection, so the result follows the current
    // scroll.
    return vux::WorldProjection::ScreenToWorld(
        point.X, point.Y, vux::WorldProjection::GetMapping(GetContext().GetWindow(), *m_scroller->GetProjection()));
}

void CityScreen::ButtonDown(vux::MouseInput&, const vux::MouseButtonEvent& event) {
    // Presses that arrive during a drag are ignored.
    if (m_dragging) return;
    m_pressPosition = vux::MousePoint{event.Info.X, event.Info.Y};
    // A zero stamp means no drawn object took the press, so it fell on the bare map.
    const bool unclaimed = event.Info.Stamp == vux::DrawStamp{0, 0, 0};
    const bool onMarker = m_buildMarker && event.Info.Stamp == m_buildMarker->GetDrawer().GetDrawStamp();
    // Only a left press on the bare map or on the marker can start a drag.
    m_dragCandidate = event.Button == vux::MouseButtonLeft && (unclaimed || onMarker);
    if (m_dragCandidate) m_dragStartCenter = m_scroller->GetMiddlePoint();
}

void CityScreen::Move(vux::MouseInput&, const vux::MouseOverInfo& info) {
    if (!m_dragCandidate) return;
    // The drag starts once either axis passes kDragThreshold pixels from the press. With a
    // threshold of 4, moving from x = 100 to 105 starts it.
    if (!m_dragging && (std::abs(info.X - m_pressPosition.X) > kDragThreshold ||
                        std::abs(info.Y - m_pressPosition.Y) > kDragThreshold))
        m_dragging = true;
    if (!m_dragging) return;
    GetContext().GetWindow().GetMouseInput().GetRelay().SetExclusiveReceiver(&GetMouseRelay());
    const vux::Vec2F pressWorld = WindowToWorld(m_pressPosition);
    const vux::Vec2F currentWorld = WindowToWorld(vux::MousePoint{info.X, info.Y});
    // The centre moves by the press point minus the current point in world units, so the map
    // follows the pointer: moving 10 units right puts the centre 10 units left of where it began.
    m_scroller->ScrollTo(CityCore::ScrollMode::Immediate,
                         vux::Vec2F(m_dragStartCenter.x + pressWorld.x - currentWorld.x,
                                    m_dragStartCenter.y + pressWorld.y - currentWorld.y));
}

void CityScreen::EndDrag() {
    ReleaseInputCapture();
    m_dragCandidate = false;
    m_dragging = false;
}

// A right release cancels any placement with the cancel sound, wherever it lands.
void CityScreen::ButtonUp(vux::MouseInput&, const vux::MouseButtonEvent& event) {
    if (event.Button == vux::MouseButtonRight) {
        EndBuildMarker(true);
        return;
    }
    if (event.Button != vux::MouseButtonLeft) return;
    // Read before EndDrag clears it, so a release that ends a drag neither places nor clicks.
    const bool dragged = m_dragging;
    if (m_dragCandidate) EndDrag();
    if (dragged) return;
    if (m_buildMarker && event.Info.Stamp == m_buildMarker->GetDrawer().GetDrawStamp()) {
        PlaceBuilding();
    } else if (event.Info.Stamp == vux::DrawStamp{0, 0, 0} && !GetPlayCity().IsDemolishMode()) {
        DecadeBuildingClick(vux::MousePoint{event.Info.X, event.Info.Y});
    }
}

// Entering or leaving the screen ends any drag, so a press made elsewhere never drags the map.
void CityScreen::Enter(vux::MouseInput&, const vux::MouseOverInfo&) { EndDrag(); }

void CityScreen::Leave(vux::MouseInput&) { EndDrag(); }

void CityScreen::DecadeBuildingClick(const vux::MousePoint& point) {
    CityCore::PlayCity& city = GetPlayCity();
    // Clicks on decade buildings are ignored while the tutorial runs.
    if (!IsTutorialOver(city)) return;
    const CityCore::CellPos cell = m_cityDrawer->WindowPointToCell(point);
    const vux::RefCounterPtr<AreaHitTestInfo> hits =
        m_cityDrawer->CreateAreaHitTestInfo(vux::RectI(cell.i, cell.j, cell.i + 1, cell.j + 1));
    if (hits->GetHit(cell).kind != MapHitKind::DecadeBuilding) return;
    const int current = GetCurrentDecade(city);
    // Only decades up to the current one are searched, and the first footprint holding the cell
    // wins; footprints are half-open, so right and bottom lie outside.
    for (int decade = 1; decade <= current; ++decade) {
        const vux::RefCounterPtr<CityCore::DecadeBuilding> building =
            city.GetBuildingOffice()->GetDecadeBuilding(decade);
        if (!building || !building->GetSite()) continue;
        const vux::RectI footprint = building->GetWorkSite().GetFootprint();
        if (cell.i < footprint.left || cell.i >= footprint.right || cell.j < footprint.top ||
            cell.j >= footprint.bottom)
            continue;
        // Part 3 at progress 0.5 with last frame 4 gives 3.5 < 4, so the "_Part" text is shown.
        const bool built = static_cast<float>(building->GetPartIndex()) + building->GetProgress() >=
                           static_cast<float>(building->GetSite()->element->GetLastFrame());
        const vux::MessageDescription message(
            vux::GetProjectText(L"DecadeBuildingMessage/MessageHeader"),
            vux::GetProjectText(L"DecadeBuildingMessage/" + building->GetInternalName() +
                                (built ? L"_Built" : L"_Part")),
            {}, std::string());
        // The message goes to the hint panel without checking whether it is busy.
        m_context->GetCityObjects().GetHintPanel().ShowText(message, 0.0f, true, false, nullptr);
        return;
    }
}

} // namespace Tidewell
