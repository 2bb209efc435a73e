// Playing the tutorial of a headless run by its texts and arrows, one frame at a time.
#include "game/screens/testing/TutorialPlayer.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

#include "core/Conversions.h"
#include "display/context/GameContext.h"
#include "display/graphics/Text.h"
#include "display/image/WorldProjection.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/GroundScroller.h"
#include "game/cityview/PlayCityDrawer.h"
#include "game/cityview/TutorScreen.h"
#include "game/cityview/buildings/BuildingTaskOverlays.h"
#include "game/screens/GameScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/testing/GameExitScript.h"
#include "game/screens/testing/MapClicks.h"
#include "game/screens/testing/ShownObjects.h"
#include "game/screens/testing/WindowPoints.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "game/screens/tutorial/runners/BuildLessonRunners.h"
#include "game/screens/tutorial/runners/TutorLessonRunner.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingList.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/SimDriver.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "screens/tobjects/PositionExpression.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace Tidewell::test {

namespace {

// A new lesson's text, arrows and scroll settle before the player looks at them, and every action is given time
// to show its effect before the next one.
constexpr int kLessonSettleFrames = 30;
constexpr int kFramesBetweenActions = 20;
// The platform's frame, as the greedy player counts its time.
constexpr float kFrameSeconds = 1.0f / 60.0f;
// A second: longer than a refused click's sign plays.
constexpr int kLongestSignFrames = 60;

std::string Narrow(const std::wstring& text) { return vux::WideToUtf8(text); }

// The texts a player may be asked to read in a list: shown, not empty, in shown panels.
std::vector<vux::RefCounterPtr<vux::TText>> ShownTexts(vux::TObjectList& list) {
    std::vector<vux::RefCounterPtr<vux::TText>> texts;
    CollectShown<vux::TText>(
        list, texts, [](vux::TText& text) { return text.GetText() != nullptr && !text.GetText()->GetText().empty(); });
    return texts;
}

} // namespace

TutorialPlayer::TutorialPlayer(vux::test::HeadlessPlatform& platform, TidewellGame& game)
    : m_platform(platform), m_game(game) {}

TutorialPlayer::~TutorialPlayer() = default;

bool TutorialPlayer::IsOver() const {
    const TutorialGuardScreen* guard = m_game.GetTutorialGuard();
    const CityCore::PlayCity* city = m_game.GetMainGame();
    return guard != nullptr && guard->GetRunner() == nullptr && city != nullptr &&
           city->GetTutorMode()->GetLessonId() == CityCore::TutorMode::kTutorOverMarker;
}

void TutorialPlayer::Note(const std::string& line) {
    const std::string lesson = m_seen.empty() ? std::string("-") : Narrow(m_seen.back());
    m_log.push_back(lesson + ": " + line);
}

bool TutorialPlayer::Fail(const std::string& why) {
    if (m_failure.empty()) {
        const std::string lesson = m_seen.empty() ? std::string("-") : Narrow(m_seen.back());
        m_failure = "in lesson " + lesson + ": " + why;
    }
    return true;
}

bool TutorialPlayer::Play() {
    if (!m_failure.empty()) return true;
    TutorialGuardScreen* guard = m_game.GetTutorialGuard();
    GameScreen* screen = m_game.GetGameScreen();
    if (guard == nullptr || screen == nullptr) return false;
    if (!m_placer) m_placer = std::make_unique<ClickPlacer>(m_platform, screen->GetCityScreen());
    if (!m_map) m_map = std::make_unique<MapClicks>(screen->GetCityScreen());
    if (m_placer->IsBusy()) {
        if (!m_placer->Step()) return Fail(m_placer->GetFailure());
        return false;
    }
    if (!m_placer->GetFailure().empty()) return Fail(m_placer->GetFailure());

    // The firework of a solved level comes before its popup; it is passed by like any other firework.
    const bool firework = m_platform.Trace().IsActive(GameExitScript::kFirework);
    if (firework && !m_fireworkAnswered)
        m_platform.Answer(GameExitScript::kFirework, vux::ModalResult(vux::ModalAccepted, std::wstring()));
    m_fireworkAnswered = firework;

    // A refused click's sign is a flash where the click was, never something that stays on the screen.
    m_signFrames = guard->GetDeniedMarkers().empty() ? 0 : m_signFrames + 1;
    if (m_signFrames > kLongestSignFrames) return Fail("a refused click's sign stays on the screen");

    TutorLessonRunner* runner = guard->GetRunner();
    if (runner == nullptr) {
        m_driver.reset();
        return IsOver();
    }
    if (runner != m_runner) {
        m_runner = runner;
        StartLesson(runner->GetLesson().GetId());
    }
    if (!PlayTowardsGoals()) return true;
    if (++m_lessonFrames < kLessonSettleFrames || ++m_quietFrames < kFramesBetweenActions) return false;
    // The level's start popup covers the game: nothing of the lesson can be reached through it.
    if (screen->IsLevelStarted()) return false;
    if (Act(runner->GetLesson().GetId())) m_quietFrames = 0;
    return false;
}

void TutorialPlayer::StartLesson(const std::wstring& lessonId) {
    m_seen.push_back(lessonId);
    // The lessons reached, as they come: a long run shows how far it got.
    std::fprintf(stderr, "lesson %s at frame %d\n", Narrow(lessonId).c_str(), m_platform.Frames());
    m_lessonFrames = 0;
    m_quietFrames = kFramesBetweenActions;
    m_hovered = vux::MousePoint{-1, -1};
    if (m_driver) NoteCityState();
    m_driver.reset();
    if (lessonId.rfind(L"goals", 0) != 0) return;
    // The goals lessons hand the rest of the year to the player, who builds towards the level's goals with the
    // build menu's controls that the lesson allows.
    m_policy = std::make_unique<CityCore::sim::GreedyPolicy>();
    m_driver = std::make_unique<CityCore::sim::SimDriver>(*m_policy, *m_game.GetMainGame(), kFrameSeconds);
    m_driver->SetBuildOrder([this](const vux::RefCounterPtr<CityCore::BuildingInfo>& type, CityCore::IntPair cell) {
        std::ostringstream line;
        line << "greedy: place " << Narrow(type->InternalName) << " at cell (" << cell.first << "," << cell.second
             << ")";
        Note(line.str());
        return m_placer->Order(type, cell);
    });
    // The plots it picks are those the city screen accepts.
    m_driver->GetOracle().SetStreetInFrontRequired(true);
    Note("the greedy player takes over the year");
}

void TutorialPlayer::NoteCityState() {
    CityCore::PlayCity& city = *m_game.GetMainGame();
    const CityCore::CityInfo& info = city.GetCityModel()->GetCityInfo();
    const CityCore::Level& level = *city.GetLevel();
    std::ostringstream line;
    line << "city at " << city.GetClock()->GetYearTime() << " s of the year: guests " << info.GuestCount << "/"
         << level.GetGuestsGoal() << ", attractivity " << info.Attractivity << "/" << level.GetAttractivityGoal()
         << ", balance " << city.GetBankAccount()->GetBalance() << "/" << level.GetBankAccountGoal() << ", buildings "
         << city.GetCityModel()->GetBuildings()->GetCount() << ", to-dos done " << level.AreAllTodosDone();
    Note(line.str());
}

bool TutorialPlayer::PlayTowardsGoals() {
    if (!m_driver || !m_game.GetTutorialGuard()->GetTutorScreen().IsFree()) return true;
    m_driver->Follow(kFrameSeconds);
    if (m_placer->GetFailure().empty()) return true;
    Fail(m_placer->GetFailure());
    return false;
}

bool TutorialPlayer::Act(const std::wstring& /*lessonId*/) {
    if (!CheckArrowsBesideTexts()) return false;
    return CloseText() || ChooseColour() || FollowControlArrows() || PlaceOnBuildCell();
}

bool TutorialPlayer::CheckArrowsBesideTexts() {
    const BuildingMenuScreen* menu = m_game.GetGameScreen()->GetHud().GetBuildingMenuScreen();
    if (menu == nullptr) return true;
    std::vector<vux::RefCounterPtr<vux::TText>> texts = ShownTexts(menu->GetChoicePanel().GetPanel().GetChildList());
    if (!menu->GetChoicePanel().GetPanel().IsEnabled()) texts.clear();
    TutorArrowsScreen& arrows = m_game.GetTutorialGuard()->GetArrowsScreen();
    // An arrow swings to and fro along its direction by the layout's shift.
    const float swing = arrows.GetAnimationShift();
    for (const TutorArrow& arrow : arrows.GetControlArrows()) {
        for (const vux::RefCounterPtr<vux::TImage>& image : {arrow.arrow, arrow.mouse}) {
            if (!image || image->GetSprite() == nullptr) continue;
            vux::RectF drawn;
            image->GetSprite()->GetScaledRect(drawn, true);
            drawn = vux::RectF(drawn.left - swing, drawn.top - swing, drawn.right + swing, drawn.bottom + swing);
            for (const vux::RefCounterPtr<vux::TText>& text : texts) {
                vux::RectF read;
                text->GetText()->GetRect(read, true);
                if (drawn.left < read.right && read.left < drawn.right && drawn.top < read.bottom &&
                    read.top < drawn.bottom)
                    return Fail("an arrow of the lesson covers the build menu's text \"" +
                                Narrow(text->GetText()->GetText()) + "\" (" + Narrow(text->GetName()) + ")");
            }
        }
    }
    return true;
}

void TutorialPlayer::ClickAt(vux::MousePoint point, const std::string& what) {
    std::ostringstream line;
    line << "click " << what << " at (" << point.X << "," << point.Y << ")";
    Note(line.str());
    m_platform.Click(point.X, point.Y, vux::MouseButtonLeft);
}

bool TutorialPlayer::CloseText() {
    TutorialGuardScreen& guard = *m_game.GetTutorialGuard();
    const TutorScreen& tutor = guard.GetTutorScreen();
    if (!guard.GetRunner()->GetLesson().IsSkippable() || tutor.GetPanelPopupKey() == -1 ||
        tutor.GetBalloonPopupKey() == -1 || tutor.GetNextButton().IsGrayed())
        return false;
    ClickAt(CentreOf(tutor.GetNextButton(), *m_platform.Context()), "the tutor's Next");
    return true;
}

bool TutorialPlayer::ChooseColour() {
    // A new cabin waits for its colour: the player clicks yellow among the buttons drawn beside it on the map.
    CityCore::PlayCity& city = *m_game.GetMainGame();
    PlayCityDrawer& drawer = m_game.GetGameScreen()->GetCityScreen().GetCityDrawer();
    for (const vux::RefCounterPtr<CityCore::Building>& building : city.GetCityModel()->GetBuildings()->GetItems()) {
        if (!building->GetPaintState().IsWaitingForColor()) continue;
        vux::RefCounterPtr<CityCore::MapItemDrawer> found;
        drawer.GetMapDrawer().FindItemDrawer(
            BuildingExtraDrawerPredicate(BuildingExtraKind::SelectColor, building.Get()), found);
        auto* colours = dynamic_cast<BuildingSelectColorDrawer*>(found.Get());
        if (colours == nullptr) continue;
        for (const auto& button : colours->GetButtons()) {
            if (button->GetName() != BuildingSelectColorDrawer::kColorButtons[CityCore::ColorYellow] ||
                !button->IsEnabled() || button->IsGrayed())
                continue;
            const std::optional<vux::MousePoint> point = m_map->FindButtonPoint(*button);
            if (!point) {
                // Beside the building, the buttons may stand under a panel: the player drags the map to them.
                if (m_colourScrolls++ > 3)
                    return Fail("the colour buttons of " + Narrow(building->GetTypeId()) +
                                " cannot be reached on the map");
                m_map->ScrollToButton(*button);
                Note("drag the map to the colour buttons");
                return true;
            }
            m_colourScrolls = 0;
            ClickAt(*point, "yellow beside " + Narrow(building->GetTypeId()));
            return true;
        }
    }
    return false;
}

vux::MousePoint TutorialPlayer::ControlArrowTip(const TutorArrow& arrow) const {
    TutorArrowsScreen& arrows = m_game.GetTutorialGuard()->GetArrowsScreen();
    // An arrow's position is the point of its tip.
    const vux::Vec2F tip = arrow.arrow->GetSprite()->GetPlacement().GetAnchoredPosition();
    vux::WorldProjection* projection = arrows.GetWorldProjection();
    vux::GameContext& context = *m_platform.Context();
    if (projection == nullptr) projection = context.GetWorldProjection().Get();
    return WorldToWindow(tip.x, tip.y, vux::WorldProjection::GetMapping(context.GetWindow(), *projection));
}

bool TutorialPlayer::FollowControlArrows() {
    const std::vector<TutorArrow>& arrows = m_game.GetTutorialGuard()->GetArrowsScreen().GetControlArrows();
    for (const TutorArrow& arrow : arrows) {
        if (!arrow.mouse) continue;
        ClickAt(ControlArrowTip(arrow), "where the click arrow points");
        return true;
    }
    for (const TutorArrow& arrow : arrows) {
        const vux::MousePoint tip = ControlArrowTip(arrow);
        if (tip == m_hovered) continue;
        m_hovered = tip;
        std::ostringstream line;
        line << "mouse to where the arrow points, (" << tip.X << "," << tip.Y << ")";
        Note(line.str());
        m_platform.MoveMouse(tip.X, tip.Y);
        return true;
    }
    return false;
}

bool TutorialPlayer::PlaceOnBuildCell() {
    CityScreen& city = m_game.GetGameScreen()->GetCityScreen();
    const BuildMarker* marker = city.GetBuildMarker();
    if (marker == nullptr || city.GetScroller().IsAutoScrolling()) return false;
    // The lesson's plot: its "BuildCell", or the plot nearest to it where the building can stand now.
    const auto* build = dynamic_cast<const TutorLessonRunnerBuild*>(m_game.GetTutorialGuard()->GetRunner());
    if (build == nullptr || build->GetBuildCell() == CityCore::CellPos{0, 0}) return false;
    const CityCore::IntPair cell{build->GetPlotCell().i, build->GetPlotCell().j};
    // The player clicks where the lesson's map arrow points; the placement must land on the lesson's plot.
    const std::vector<TutorArrow>& arrows = m_game.GetTutorialGuard()->GetArrowsScreen().GetMapArrows();
    if (arrows.empty()) return Fail("nothing on the map marks the plot the lesson speaks of");
    const vux::Vec2F tip = arrows.front().arrow->GetSprite()->GetPlacement().Position;
    const vux::RefCounterPtr<CityCore::BuildingInfo> type =
        CityCore::BuildingInfoFactory::Instance().GetInfo(marker->GetBuildingInfo().InternalName);
    std::ostringstream line;
    line << "place " << Narrow(type->InternalName) << " where the arrow points, (" << tip.x << "," << tip.y
         << "), for cell (" << cell.first << "," << cell.second << ")";
    Note(line.str());
    if (!m_placer->OrderAt(type, cell, CityCore::MapPoint{tip.x, tip.y})) return Fail(m_placer->GetFailure());
    return true;
}

} // namespace Tidewell::test
