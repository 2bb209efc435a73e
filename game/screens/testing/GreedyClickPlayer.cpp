// Playing the running game of a headless program with the greedy player's choices turned into keys and clicks.
#include "game/screens/testing/GreedyClickPlayer.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/XmlNode.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "game/cityview/BuildingClickStateDrawer.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/PlayCityContext.h"
#include "game/cityview/PlayCityDrawer.h"
#include "game/cityview/TutorBalloonScreen.h"
#include "game/cityview/TutorScreen.h"
#include "game/cityview/buildings/BuildingTaskOverlays.h"
#include "game/cityview/landmarks/DecadeBuildingDrawer.h"
#include "game/screens/GameScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/buildmenu/BuildingChoicePanel.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "game/screens/change/ChangeBuildingPanel.h"
#include "game/screens/change/ChangeBuildingScreen.h"
#include "game/screens/change/ColorPanel.h"
#include "game/screens/change/UpgradePanel.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/testing/ClickPlacer.h"
#include "game/screens/testing/GameExitScript.h"
#include "game/screens/testing/MapClicks.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/WindowPoints.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingList.h"
#include "model/buildings/DecadeBuilding.h"
#include "model/city/BankAccount.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityModel.h"
#include "model/level/BuildLicense.h"
#include "model/level/Level.h"
#include "model/play/GameState.h"
#include "model/play/GameStateStorage.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/SimDriver.h"
#include "model/work/PlayActor.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "screens/core/Screen.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell::test {

namespace {

// Frames an order may take from its first click to its effect, popups and scrolling included.
constexpr int kOrderFrames = 600;
// Frames a button drawn on the map may take to show up after the map scrolled to it.
constexpr int kButtonFrames = 20;
// Frames after a key or click before the next one, so that its effect shows first.
constexpr int kQuietFrames = 2;

// Turns an order's kind into the words that Describe puts before the order's details; the Count
// marker, or any value outside the enum, gives "?".
const char* KindName(GreedyClickPlayer::OrderKind kind) {
    switch (kind) {
    case GreedyClickPlayer::OrderKind::Build:
        return "build";
    case GreedyClickPlayer::OrderKind::Upgrade:
        return "upgrade";
    case GreedyClickPlayer::OrderKind::Paint:
        return "paint";
    case GreedyClickPlayer::OrderKind::Demolish:
        return "demolish";
    case GreedyClickPlayer::OrderKind::DecadePart:
        return "order the landmark's part";
    case GreedyClickPlayer::OrderKind::Colour:
        return "choose the colour of";
    case GreedyClickPlayer::OrderKind::Service:
        return "take the service request of";
    case GreedyClickPlayer::OrderKind::Count:
        break;
    }
    return "?";
}

// The level index of a saved game document; 0 when it has none.
int SavedLevelIndex(const vux::XmlNode& node) {
    // Searches depth first and returns the first non-zero LevelIndex in document order. A
    // LevelIndex node whose text is 0 gives 0, so the search goes on with the next sibling.
    // std::stoi throws std::invalid_argument when the text is not a number, and that exception is
    // not the vux::Exception that StateChanged catches.
    if (node.GetName() == L"LevelIndex") return std::stoi(node.GetText());
    for (vux::RefCounterPtr<vux::XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling())
        if (const int found = SavedLevelIndex(*child); found != 0) return found;
    return 0;
}

// Compares by address against the city's building list, so a building that was demolished and
// removed no longer counts even while the order still holds a reference to it; linear in the
// number of buildings.
bool IsInCity(CityCore::PlayCity& city, const CityCore::Building& building) {
    const auto& items = city.GetCityModel()->GetBuildings()->GetItems();
    return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.Get() == &building; });
}

} // namespace

GreedyClickPlayer::GreedyClickPlayer(vux::test::HeadlessPlatform& platform, TidewellGame& game)
    : m_platform(platform), m_game(game), m_city(game.GetMainGame()) {
    // The placer and the map helper both work on the same city screen, which stays the game
    // screen's own for the whole run.
    CityScreen& map = game.GetGameScreen()->GetCityScreen();
    m_placer = std::make_unique<ClickPlacer>(platform, map);
    m_map = std::make_unique<MapClicks>(map);
    m_policy = std::make_unique<CityCore::sim::GreedyPolicy>();
    // The driver gets the platform's fixed frame length, so the greedy player's sense of time
    // matches the frames Play is called on.
    m_driver =
        std::make_unique<CityCore::sim::SimDriver>(*m_policy, *m_city, static_cast<float>(platform.GetFrameSeconds()));
    // The driver is told at once that the build was accepted, though nothing is clicked yet: the
    // order only waits in m_orders until Act reaches it, and StillApplies may still drop it then.
    m_driver->SetBuildOrder([this](const vux::RefCounterPtr<CityCore::BuildingInfo>& type, CityCore::IntPair cell) {
        Order order;
        order.kind = OrderKind::Build;
        order.type = type;
        order.cell = cell;
        Queue(order);
        return true;
    });
    // Every other kind of order the greedy player gives arrives through the PlayerHands overrides
    // below, which also only queue.
    m_driver->SetHands(this);
    // The plots it picks are those the city screen accepts.
    m_driver->GetOracle().SetStreetInFrontRequired(true);
    // Registers for StateChanged; the destructor removes the registration before anything else
    // goes.
    m_city->AddEventSink(this);
}

GreedyClickPlayer::~GreedyClickPlayer() {
    // The sink is removed first so that no state change reaches a half-destroyed object. The
    // driver is then destroyed while the policy, the city and this object, which it was given,
    // still exist.
    m_city->RemoveEventSink(this);
    m_driver.reset();
}

CityCore::PlayCity& GreedyClickPlayer::City() const { return *m_city; }

// [Orders]

void GreedyClickPlayer::Upgrade(const vux::RefCounterPtr<CityCore::Building>& building) {
    Order order;
    order.kind = OrderKind::Upgrade;
    order.building = building;
    Queue(order);
}

void GreedyClickPlayer::Paint(const vux::RefCounterPtr<CityCore::Building>& building, CityCore::BuildingColor color) {
    Order order;
    order.kind = OrderKind::Paint;
    order.building = building;
    order.color = color;
    Queue(order);
}

void GreedyClickPlayer::Demolish(const vux::RefCounterPtr<CityCore::Building>& building) {
    Order order;
    order.kind = OrderKind::Demolish;
    order.building = building;
    Queue(order);
}

// Reports success at once, as the build order does; whether the landmark's part was really ordered
// shows only in IsDone later.
bool GreedyClickPlayer::OrderDecadePart(const vux::RefCounterPtr<CityCore::DecadeBuilding>& landmark) {
    Order order;
    order.kind = OrderKind::DecadePart;
    order.landmark = landmark;
    Queue(order);
    return true;
}

void GreedyClickPlayer::ChooseColor(const vux::RefCounterPtr<CityCore::Building>& building,
                                    CityCore::BuildingColor color) {
    Order order;
    order.kind = OrderKind::Colour;
    order.building = building;
    order.color = color;
    Queue(order);
}

void GreedyClickPlayer::AcceptService(const vux::RefCounterPtr<CityCore::Building>& building) {
    Order order;
    order.kind = OrderKind::Service;
    order.building = building;
    Queue(order);
}

// Remembers the level of the most recent order, so that Act can throw away the whole queue when
// the level moves on. This holds because the driver only orders during the level it is looking at.
void GreedyClickPlayer::Queue(Order order) {
    m_ordersLevel = City().GetLevelIndex();
    m_orders.push_back(std::move(order));
}

// Called by the city on each state change. Every call appends one entry to m_stateChanges and one
// to m_savedLevels, so the two lists stay the same length.
void GreedyClickPlayer::StateChanged(CityCore::PlayCity* city, int flags) {
    m_stateChanges.push_back(flags);
    int saved = 0;
    // When the saved document cannot be read, saved stays 0 and a problem line is kept, so the
    // pair still shows that nothing was read.
    try {
        saved = SavedLevelIndex(*CityCore::LoadGameStateDocument(CityCore::GameStateId::kGame));
    } catch (const vux::Exception& error) {
        m_problems.push_back("the saved game cannot be read: " + vux::WideToUtf8(error.GetMessage()));
    }
    m_savedLevels.emplace_back(city->GetLevelIndex(), saved);
}

// [Frame]

void GreedyClickPlayer::Play() {
    // After a key or click, Play does nothing on the next kQuietFrames calls. With 2, a click on
    // frame 10 means frames 11 and 12 are skipped and frame 13 acts again.
    if (m_quietFrames > 0) {
        --m_quietFrames;
        return;
    }
    // Popups always come before orders, and at most one key or click is made per frame.
    if (AnswerPopups()) return;
    Act();
}

bool GreedyClickPlayer::AnswerPopups() {
    vux::test::ScreenTrace& trace = m_platform.Trace();
    // The result is checked before the firework because the firework popup stays up behind the
    // result; checked the other way round, Space would be pressed at the firework forever.
    if (trace.IsActive(GameExitScript::kSolved)) {
        CityCore::PlayCity& city = City();
        LevelRecord record;
        record.level = city.GetLevelIndex();
        // The record is taken before Enter is pressed, while the city still shows the level that
        // just ended.
        record.solved = city.GetLevel()->IsSolved();
        record.balance = city.GetBankAccount()->GetBalance();
        record.buildings = city.GetCityModel()->GetBuildings()->GetCount();
        m_levels.push_back(record);
        std::fprintf(stderr, "level %d %s at frame %d: %s\n", record.level, record.solved ? "solved" : "ended",
                     m_platform.Frames(), DescribeCity().c_str());
        Press(vux::KeyCodeEnter, "Enter on the level's result");
        return true;
    }
    // The firework comes first and stays behind the result as a popup of its own: any key ends its first showing.
    if (trace.IsActive(GameExitScript::kFirework)) {
        Press(vux::KeyCodeSpace, "a key for the firework");
        return true;
    }
    if (trace.IsActive(GameExitScript::kLost)) {
        // A lost level is kept with only its number; solved, balance and buildings stay at their
        // defaults.
        LevelRecord record;
        record.level = City().GetLevelIndex();
        m_levels.push_back(record);
        m_problems.push_back("level " + std::to_string(record.level) + " lost: " + DescribeCity());
        Press(vux::KeyCodeEscape, "Escape on the lost level");
        return true;
    }
    if (trace.IsActive(kNewspaperPath)) {
        Press(vux::KeyCodeEscape, "Escape on the newspaper");
        return true;
    }
    if (trace.IsActive(kMessagePopupPath)) {
        Press(vux::KeyCodeEscape, "Escape on a message box");
        return true;
    }
    // Returns true even when no Skip button is found, so nothing else acts while the story screen
    // is up.
    if (vux::Screen* story = trace.GetActive(kStoryOutroPath)) {
        vux::RefCounterPtr<vux::TButton> skip;
        auto* screen = dynamic_cast<vux::TScreen*>(story);
        if (screen != nullptr && vux::FindTObject(screen->GetTObjectList(), L"Skip", skip))
            ClickOn(*skip, "the story's Skip");
        return true;
    }
    return false;
}

void GreedyClickPlayer::Act() {
    CityCore::PlayCity& city = City();
    // Orders queued during the previous level point at buildings and plots of a city that has
    // moved on, so all of them are counted as dropped.
    if (city.GetLevelIndex() != m_ordersLevel && !m_orders.empty()) {
        Note("the level changed: " + std::to_string(m_orders.size()) + " orders left undone");
        m_dropped += static_cast<int>(m_orders.size());
        m_orders.clear();
    }
    // Built anew each frame because whether play is running is read from the current screens.
    const GameExitScript exits(m_platform, [this] { return &m_game; });
    const bool playing = exits.IsPlaying();
    if (!m_orders.empty()) {
        Order& order = m_orders.front();
        // Only an order in its popup goes on while the game screen is covered.
        if (!playing && !m_platform.Trace().IsActive(kChangeBuildingPath)) return;
        // Frames are counted before Step so that the limit in Step and the waits in the stages all
        // see the same count.
        ++order.frames;
        if (Step(order)) m_orders.pop_front();
        return;
    }
    // A change-building popup with no order behind it is closed, so that it does not cover the map
    // for the next order.
    if (m_platform.Trace().IsActive(kChangeBuildingPath)) {
        Press(vux::KeyCodeEscape, "Escape on a popup no order opened");
        return;
    }
    // Only with the queue empty does the greedy player decide. Any order it gives lands in
    // m_orders and starts being carried out on the next frame.
    if (!playing || city.IsLevelEndHandled()) return;
    m_driver->Follow(static_cast<float>(m_platform.GetFrameSeconds()));
}

bool GreedyClickPlayer::Step(Order& order) {
    // The count includes frames spent waiting for popups, so an order whose 601st counted frame
    // comes fails, and Fail's true has the order popped.
    if (order.frames > kOrderFrames)
        return Fail(order, "it took more than " + std::to_string(kOrderFrames) + " frames");
    switch (order.kind) {
    case OrderKind::Build:
        return StepBuild(order);
    case OrderKind::Upgrade:
    case OrderKind::Paint:
    case OrderKind::Demolish:
        return StepChange(order);
    default:
        // DecadePart, Colour and Service are all done through a button drawn on the map.
        return StepMapButton(order);
    }
}

bool GreedyClickPlayer::WaitOutHint() {
    // Returns false when no balloon exists or the hint panel reports itself free; otherwise true
    // on every frame until the balloon goes.
    TutorScreen& hints = m_game.GetGameScreen()->GetCityScreen().GetCityContext().GetCityObjects().GetHintPanel();
    TutorBalloonScreen* balloon = hints.GetBalloon();
    if (balloon == nullptr || hints.IsFree()) return false;
    // The header is clicked only once per balloon; later frames of the same balloon just wait.
    if (balloon != m_hintClicked.Get()) {
        m_hintClicked = balloon;
        vux::RefCounterPtr<vux::TText> header;
        if (vux::FindTObject(balloon->GetTObjectList(), L"Header", header)) ClickOn(*header, "the hint's balloon");
    }
    return true;
}

bool GreedyClickPlayer::StillApplies(const Order& order) const {
    CityCore::PlayCity& city = City();
    CityCore::PlayActor& actor = *city.GetActor();
    const std::int64_t balance = city.GetBankAccount()->GetBalance();
    // An order that adds a task to the actor is only worth clicking when the actor's planned tasks
    // have room; Colour and Service are checked without this room.
    const bool queueRoom = actor.GetTaskCount() < actor.GetMaxPlannedTasks();
    CityCore::Building* building = order.building.Get();
    // A building no longer in the city makes every order on it void, before any of the checks
    // below reads it.
    if (building != nullptr && !IsInCity(city, *building)) return false;
    switch (order.kind) {
    case OrderKind::Build:
        return queueRoom && city.GetBuildLicense()->GetAvailable() > 0 && order.type->build.BuildingCost <= balance &&
               m_driver->GetOracle().IsFree(*order.type, order.cell);
    case OrderKind::Upgrade:
        // An upgrade or demolition already queued for this building means the click would have
        // nothing left to add.
        return queueRoom && building->IsReady() && !actor.HasUpgradeTaskFor(*building) &&
               !actor.HasDemolishTaskFor(*building) &&
               city.GetBuildingOffice()->IsUpgradeAvailable(*building->GetInfo()) &&
               building->GetInfo()->upgrade.UpgradeCost <= balance;
    case OrderKind::Paint:
        // A building an upgrade left without a colour is not ready until painted: built is enough.
        return queueRoom && building->IsFullyBuilt() && !actor.HasPaintTaskFor(*building) &&
               !actor.HasDemolishTaskFor(*building) && building->GetInfo()->paint.PaintCost <= balance;
    case OrderKind::Demolish:
        return queueRoom && building->IsReady() && !actor.HasDemolishTaskFor(*building) &&
               building->GetInfo()->demolish.DemolishCost <= balance;
    case OrderKind::DecadePart:
        // Only one landmark task may be planned at a time.
        return queueRoom && !actor.HasDecadeBuildingTask() && order.landmark->GetNextPartCost() <= balance;
    case OrderKind::Colour:
        return building->GetPaintState().IsWaitingForColor();
    case OrderKind::Service:
        return building->GetClickState().IsPending() && building->GetClickState().GetCost() <= balance;
    case OrderKind::Count:
        break;
    }
    return false;
}

// Each kind counts as done when the model shows its effect, not when the click was made. For a
// build, that is when the placer has finished its clicks.
bool GreedyClickPlayer::IsDone(const Order& order) const {
    const CityCore::PlayActor& actor = *City().GetActor();
    switch (order.kind) {
    case OrderKind::Build:
        return !m_placer->IsBusy();
    case OrderKind::Upgrade:
        return actor.HasUpgradeTaskFor(*order.building);
    case OrderKind::Paint:
        return actor.HasPaintTaskFor(*order.building);
    case OrderKind::Demolish:
        return actor.HasDemolishTaskFor(*order.building);
    case OrderKind::DecadePart:
        return actor.HasDecadeBuildingTask();
    case OrderKind::Colour:
        return !order.building->GetPaintState().IsWaitingForColor();
    case OrderKind::Service:
        return order.building->GetClickState().ManagementStarted;
    case OrderKind::Count:
        break;
    }
    return false;
}

// [Build menu and map]

bool GreedyClickPlayer::StepBuild(Order& order) {
    // Stage 0 checks the order and opens the build menu on the type's category, stage 1 clicks the
    // type's choice, stage 2 hands the placement to the placer once the marker is in hand, and
    // stage 3 on drives the placer until it is done.
    GameScreen& screen = *m_game.GetGameScreen();
    BuildingMenuScreen& menu = *screen.GetHud().GetBuildingMenuScreen();
    BuildingChoicePanel& panel = menu.GetChoicePanel();
    CityScreen& map = screen.GetCityScreen();
    const auto category = static_cast<CityCore::BuildingCategory>(order.type->BuildingCategory);
    switch (order.stage) {
    case 0:
        if (!StillApplies(order)) {
            Drop(order, "the plot, the money or the permit is gone");
            return true;
        }
        // A marker left from an earlier order is put back first; the order stays in stage 0 and
        // checks again after the quiet frames.
        if (map.IsPlacing()) {
            Press(vux::KeyCodeEscape, "Escape to put a marker back");
            return false;
        }
        // The stage moves on whether or not a click was needed; stage 1 waits for the panel to
        // show the category.
        if (!panel.IsOpenOn(category)) ClickOn(menu.GetCategoryButton(category, false), "the build menu's category");
        order.stage = 1;
        return false;
    case 1: {
        if (!panel.IsOpenOn(category)) return false;
        const CityCore::BuildingInfoList& offered = panel.GetBuildings();
        const auto at = std::find_if(offered.begin(), offered.end(),
                                     [&](const auto& type) { return type->InternalName == order.type->InternalName; });
        if (at == offered.end()) return Fail(order, "the build menu's category does not offer it");
        vux::TButton* choice = panel.FindChoiceButton(static_cast<std::size_t>(at - offered.begin()));
        if (choice == nullptr || !choice->IsEnabled() || choice->IsGrayed())
            return Fail(order, "its choice in the build menu cannot be pressed");
        ClickOn(*choice, "the build menu's choice");
        order.stage = 2;
        return false;
    }
    case 2:
        // Waits, within the order's frame limit, for the marker to appear after the choice was
        // clicked.
        if (!map.IsPlacing()) return false;
        if (map.GetBuildMarker()->GetBuildingInfo().InternalName != order.type->InternalName)
            return Fail(order, "the marker is another type's");
        // The placer does the mouse work on the map; when it cannot start, its own reason becomes
        // the failure.
        if (!m_placer->Order(order.type, order.cell, false)) return Fail(order, m_placer->GetFailure());
        order.stage = 3;
        return false;
    default:
        // A panel over the plot's point: a person puts the marker back and builds elsewhere.
        if (m_placer->IsPointCovered()) {
            // Another point of the same cell first, further up the screen.
            if (m_placer->Reaim()) return false;
            m_placer->Withdraw();
            // Keeps the oracle from picking this plot again for this type, so the greedy player
            // does not order the same covered plot over and over.
            m_driver->GetOracle().ExcludePlot(*order.type, order.cell);
            Drop(order, "a panel of the screen covers the plot");
            return true;
        }
        // Step advances the placer by one frame; a false from it ends the order as failed.
        if (m_placer->IsBusy() && !m_placer->Step()) return Fail(order, m_placer->GetFailure());
        if (m_placer->IsBusy()) return false;
        Finish(order);
        return true;
    }
}

// [Change-building popup]

vux::TButton* GreedyClickPlayer::PopupButton(const Order& order) const {
    // Returns null when the popup has no panel, or the panel lacks the part the order needs.
    ChangeBuildingScreen& popup = *m_game.GetGameScreen()->GetHud().GetChangeBuildingScreen();
    ChangeBuildingPanel* panel = popup.GetCurrentPanel();
    if (panel == nullptr) return nullptr;
    switch (order.kind) {
    case OrderKind::Upgrade:
        return panel->GetUpgradePanel() != nullptr ? &panel->GetUpgradePanel()->GetUpgradeButton() : nullptr;
    case OrderKind::Demolish:
        return &panel->GetDemolishButton();
    case OrderKind::Paint:
        if (panel->GetColorPanel() == nullptr) return nullptr;
        // A paint order presses the colour's button in stage 2 and the paint button in stage 3.
        return order.stage == 2 ? &panel->GetColorPanel()->GetColourButton(order.color)
                                : &panel->GetColorPanel()->GetPaintButton();
    default:
        return nullptr;
    }
}

// Stage 0 checks and scrolls, stage 1 clicks the building, stages 2 and 3 press the popup's
// buttons, and stage 4 waits for the model to show the order.
bool GreedyClickPlayer::StepChange(Order& order) {
    ChangeBuildingScreen& popup = *m_game.GetGameScreen()->GetHud().GetChangeBuildingScreen();
    const bool popupUp = m_platform.Trace().IsActive(kChangeBuildingPath);
    switch (order.stage) {
    case 0:
        if (!StillApplies(order)) {
            Drop(order, "the building, the money or the queue no longer allow it");
            return true;
        }
        m_map->ScrollTo(order.building->GetSitePosition());
        order.stage = 1;
        return false;
    case 1: {
        // The map drawn at its new place tells where the building shows.
        const std::optional<vux::MousePoint> point = m_map->FindBuildingPoint(*order.building);
        // Waits until more than kButtonFrames counted frames have passed before giving up. The
        // frame count starts with stage 0, so with 20, the 21st frame of the order is the first
        // that may fail.
        if (!point) return order.frames > kButtonFrames && Fail(order, "no free point of the building shows");
        Click(*point, "the building");
        order.stage = 2;
        return false;
    }
    case 2:
    case 3: {
        // The popup must be up, show this order's building and have finished sliding in; a button
        // clicked during the slide would be off its drawn place.
        if (!popupUp || popup.GetBuilding().Get() != order.building.Get() || popup.GetCurrentPanel() == nullptr ||
            popup.GetCurrentPanel()->GetSlideProgress() < 1.0f)
            return false;
        vux::TButton* button = PopupButton(order);
        if (button == nullptr || !button->IsEnabled() || button->IsGrayed())
            return Fail(order, std::string("the popup's ") + (order.stage == 3 ? "paint" : "order") +
                                   " button cannot be pressed");
        // After the colour click, the paint button is only pressed once the colour panel shows
        // that colour as selected.
        if (order.stage == 3 && popup.GetCurrentPanel()->GetColorPanel()->GetSelected() != order.color) return false;
        ClickOn(*button, "the popup's button");
        ++order.clicks;
        // Example: paint goes from 2 to 3 on the colour press and from 3 to 4 on the paint press,
        // while upgrade and demolish go straight from 2 to 4.
        order.stage = order.kind == OrderKind::Paint && order.stage == 2 ? 3 : 4;
        return false;
    }
    default:
        // Checked before any second press, so an order that took effect after one press is never
        // pressed twice.
        if (IsDone(order)) {
            Finish(order);
            return true;
        }
        if (!popupUp) return Fail(order, "the popup closed without the order");
        // A warning shown over the popup the first time: a person reads it and presses again.
        if (order.clicks >= 2) return Fail(order, "the popup keeps the order after a second press");
        vux::TButton* button = PopupButton(order);
        if (button == nullptr || !button->IsEnabled() || button->IsGrayed())
            return Fail(order, "the popup's button cannot be pressed a second time");
        ClickOn(*button, "the popup's button again, after its warning");
        ++order.clicks;
        return false;
    }
}

// [Buttons on the map]

vux::TButton* GreedyClickPlayer::MapButton(const Order& order) const {
    // A landmark order uses the landmark drawer's own button. The other orders look for the
    // building's extra drawer of the kind they need: colour selection for Colour, click state for
    // Service.
    PlayCityDrawer& drawer = m_game.GetGameScreen()->GetCityScreen().GetCityDrawer();
    if (order.kind == OrderKind::DecadePart) {
        DecadeBuildingDrawer* landmark = drawer.GetDecadeBuildingDrawer();
        return landmark != nullptr ? landmark->GetButton() : nullptr;
    }
    const BuildingExtraKind kind =
        order.kind == OrderKind::Colour ? BuildingExtraKind::SelectColor : BuildingExtraKind::ClickState;
    vux::RefCounterPtr<CityCore::MapItemDrawer> found;
    drawer.GetMapDrawer().FindItemDrawer(BuildingExtraDrawerPredicate(kind, order.building.Get()), found);
    if (auto* colours = dynamic_cast<BuildingSelectColorDrawer*>(found.Get())) {
        // The colour button is found by the name the drawer lists for that colour, and is taken
        // only when it can be pressed.
        const std::wstring name = BuildingSelectColorDrawer::kColorButtons[order.color];
        for (const auto& button : colours->GetButtons())
            if (button->GetName() == name && button->IsEnabled() && !button->IsGrayed()) return button.Get();
        return nullptr;
    }
    if (auto* service = dynamic_cast<BuildingClickStateDrawer*>(found.Get()))
        return service->IsAccepted() ? nullptr : service->GetButton();
    return nullptr;
}

// Stage 0 checks and scrolls to the building or the landmark, stage 1 finds and clicks the button,
// and stage 2 waits for the model.
bool GreedyClickPlayer::StepMapButton(Order& order) {
    switch (order.stage) {
    case 0:
        if (!StillApplies(order)) {
            Drop(order, "it no longer applies");
            return true;
        }
        if (order.kind == OrderKind::DecadePart) {
            DecadeBuildingDrawer* landmark =
                m_game.GetGameScreen()->GetCityScreen().GetCityDrawer().GetDecadeBuildingDrawer();
            if (landmark == nullptr) return Fail(order, "the map draws no landmark");
            m_map->ScrollTo(landmark->GetButtonPoint());
        } else {
            m_map->ScrollTo(order.building->GetSitePosition());
        }
        order.stage = 1;
        return false;
    case 1: {
        vux::TButton* button = MapButton(order);
        const std::optional<vux::MousePoint> point =
            button != nullptr ? m_map->FindButtonPoint(*button) : std::optional<vux::MousePoint>();
        if (!point) {
            // Checked again because a service request or colour choice can end by itself while the
            // map scrolls.
            if (!StillApplies(order)) {
                Drop(order, "it no longer applies");
                return true;
            }
            // A hint balloon over the button is waited out without using up the one scroll to the
            // button.
            if (button != nullptr && WaitOutHint()) return false;
            // A button beside the building may show under a panel; a person drags the map to it.
            if (button != nullptr && !order.scrolledToButton && order.frames > kButtonFrames / 2) {
                m_map->ScrollToButton(*button);
                order.scrolledToButton = true;
                return false;
            }
            // Until more than kButtonFrames frames have passed this returns false and the order
            // keeps trying; after that, Fail reports which of the two cases held.
            return order.frames > kButtonFrames &&
                   Fail(order, button == nullptr
                                   ? "the map shows no button for it"
                                   : "its button on the map is covered (" + m_map->DescribeButton(*button) + ")");
        }
        Click(*point, "the button on the map");
        order.stage = 2;
        return false;
    }
    default:
        // No wait of its own here: only the kOrderFrames limit in Step ends an order whose effect
        // never shows.
        if (!IsDone(order)) return false;
        Finish(order);
        return true;
    }
}

// [Notes]

void GreedyClickPlayer::Finish(const Order& order) {
    // Counted by the kind's index; Count is never queued, so the index stays inside the array.
    ++m_done[static_cast<std::size_t>(order.kind)];
    Note("done: " + Describe(order));
}

void GreedyClickPlayer::Drop(const Order& order, const std::string& why) {
    // Dropped orders are counted apart from problems: the city simply changed before the order's
    // turn came.
    ++m_dropped;
    Note("dropped: " + Describe(order) + ": " + why);
}

// Always returns true, so "frames > limit && Fail(...)" both reports the problem and ends the
// order for Step's caller.
bool GreedyClickPlayer::Fail(const Order& order, const std::string& why) {
    const std::string line = "level " + std::to_string(City().GetLevelIndex()) + ", " + Describe(order) + ": " + why;
    m_problems.push_back(line);
    Note("failed: " + line);
    std::fprintf(stderr, "click player: %s\n", line.c_str());
    // Any marker still in hand is removed, so the next order does not start with a placement it
    // did not ask for.
    if (m_placer->IsBusy() || m_game.GetGameScreen()->GetCityScreen().IsPlacing())
        m_game.GetGameScreen()->GetCityScreen().EndBuildMarker(false);
    // Escape closes a popup the order left open, which Act would otherwise close on the next
    // frame.
    if (m_platform.Trace().IsActive(kChangeBuildingPath)) Press(vux::KeyCodeEscape, "Escape to leave the popup");
    return true;
}

std::string GreedyClickPlayer::Describe(const Order& order) const {
    std::ostringstream out;
    out << KindName(order.kind);
    // Each part is written only when the order has it, so a service order shows its building but
    // no type or cell.
    if (order.type) out << ' ' << vux::WideToUtf8(order.type->InternalName);
    if (order.kind == OrderKind::Build) out << " at cell (" << order.cell.first << ',' << order.cell.second << ')';
    if (order.building)
        out << ' ' << vux::WideToUtf8(order.building->GetTypeId()) << " at (" << order.building->GetPosition().first
            << ',' << order.building->GetPosition().second << ')';
    if (order.color != CityCore::ColorNone) out << " colour " << order.color;
    // Stage and frame tell how far the order got, which matters most in failure lines.
    out << " (stage " << order.stage << ", frame " << order.frames << ')';
    return out.str();
}

std::string GreedyClickPlayer::DescribeCity() const {
    CityCore::PlayCity& city = City();
    const CityCore::CityInfo& info = city.GetCityModel()->GetCityInfo();
    const CityCore::Level& level = *city.GetLevel();
    std::ostringstream line;
    // Each figure is written as the city's value over the level's goal; open to-dos are listed by
    // their ids.
    line << "guests " << info.GuestCount << "/" << level.GetGuestsGoal() << ", attractivity " << info.Attractivity
         << "/" << level.GetAttractivityGoal() << ", balance " << city.GetBankAccount()->GetBalance() << "/"
         << level.GetBankAccountGoal() << ", daily income goal " << (level.IsDailyIncomeGoalReached() ? "met" : "open")
         << ", to-dos " << (level.AreAllTodosDone() ? "done" : "open " + vux::WideToUtf8(level.GetOpenTodoIds()))
         << ", buildings " << city.GetCityModel()->GetBuildings()->GetCount();
    return line.str();
}

void GreedyClickPlayer::Note(const std::string& line) {
    // Every log line carries the level in force when it was written, which is also the level the
    // action was made in.
    m_log.push_back("level " + std::to_string(City().GetLevelIndex()) + ": " + line);
}

void GreedyClickPlayer::Click(vux::MousePoint point, const std::string& what) {
    Note("click " + what + " at (" + std::to_string(point.X) + "," + std::to_string(point.Y) + ")");
    m_platform.Click(point.X, point.Y, vux::MouseButtonLeft);
    // Applies the quiet frames, so the click's effect shows on screen before the next action reads
    // it.
    m_quietFrames = kQuietFrames;
}

void GreedyClickPlayer::ClickOn(vux::TObject& object, const std::string& what) {
    // Clicks the centre of the object as the platform's context places it on screen.
    Click(CentreOf(object, *m_platform.Context()), what);
}

void GreedyClickPlayer::Press(int keyCode, const std::string& what) {
    Note("press " + what);
    // Applies the same quiet frames as a click.
    m_platform.PressKey(keyCode);
    m_quietFrames = kQuietFrames;
}

} // namespace Tidewell::test
