// The lessons that follow the build menu while the player builds: choosing from a category, placing what was chosen,
// and the lessons that restrict where it may stand.
#include "game/screens/tutorial/runners/MenuLessonRunners.h"

#include "core/Conversions.h"
#include "game/cityview/TutorScreen.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "game/screens/tutorial/LessonDisplay.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "game/screens/tutorial/runners/PlaceLessonRunners.h"
#include "model/buildings/BuildingList.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/play/PlayCity.h"
#include "screens/tobjects/TButtonTheme.h"

namespace Tidewell {

// ---------------------------------------------------------------------------------------------------------------
// Lifeguard 1 and 2, hotel 2: the menu
// ---------------------------------------------------------------------------------------------------------------

void TutorLessonRunnerLifeguard1::OnMenuOpened() {
    TutorLessonRunnerFastBuild::OnMenuOpened();
    // Locks after the base handler, so the choice panel cannot be closed while the lesson waits on
    // the button.
    SetMenuLocked(true);
    BuildingMenuScreen* menu = GetBuildMenu();
    // The lesson finishes at once when there is no menu or no button of that name; the default
    // name "" is looked up like any other, and reopening the menu listens afresh.
    m_done = menu == nullptr ||
             !m_choiceButton.Listen(menu->GetTObjectList(), GetLesson().Node()->GetValue(L"ChoiceButton", L""));
}

void TutorLessonRunnerLifeguard1::Stop() {
    TutorLessonRunnerFastBuild::Stop();
    SetMenuLocked(false);
    m_choiceButton.Stop();
}

void TutorLessonRunnerLifeguard1::StateChanged(vux::TButton* /*button*/, int state) {
    // Only the mouse resting on the button counts; other state changes are ignored.
    if (state == vux::impl::TButtonStateMouseOver) m_done = true;
}

void TutorLessonRunnerLifeguard2::Start() {
    TutorLessonRunnerFastBuild::Start();
    // Pinned from the start, before the menu is opened.
    SetTooltipPinned(true);
}

void TutorLessonRunnerLifeguard2::Stop() {
    TutorLessonRunnerFastBuild::Stop();
    SetMenuLocked(false);
    ReleaseTooltip();
}

void TutorLessonRunnerLifeguard2::OnMenuClosed() {
    TutorLessonRunnerFastBuild::OnMenuClosed();
    m_done = true;
}

void TutorLessonRunnerHotel2::OnMenuClosed() {
    TutorLessonRunnerFastBuild::OnMenuClosed();
    m_done = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Placing
// ---------------------------------------------------------------------------------------------------------------

void TutorLessonRunnerFastPlace::Start() {
    TutorLessonRunnerFastBuild::Start();
    // Installed after the base Start, so the checker rules only while this lesson runs.
    m_checker.Install();
    // Looked up once; an unknown "BuildingId" leaves it null, and the lesson then never waits for
    // money.
    m_type = FindBuildingType();
    // Reset so that the call below switches to the wait only when the bank cannot pay; otherwise
    // the base Start's text stays.
    m_waitingForMoney = false;
    FollowTheMoney();
}

void TutorLessonRunnerFastPlace::Stop() {
    TutorLessonRunnerFastBuild::Stop();
    m_checker.Remove();
    // The clock is left as it is; only the wait's flag is reset.
    m_waitingForMoney = false;
}

void TutorLessonRunnerFastPlace::Update(float seconds) {
    TutorLessonRunnerFastBuild::Update(seconds);
    FollowTheMoney();
}

bool TutorLessonRunnerFastPlace::IsBeyondTheBank() const {
    // A building already placed never waits, whatever the bank holds.
    return GetBuilding() == nullptr && m_type && Game().GetBuildingOffice()->IsTooExpensive(*m_type);
}

void TutorLessonRunnerFastPlace::FollowTheMoney() {
    const bool waiting = IsBeyondTheBank();
    // Acts only when the answer changes, so the text is shown once per switch, not each frame.
    if (waiting == m_waitingForMoney) return;
    m_waitingForMoney = waiting;
    if (waiting) {
        // A lesson that stops time would wait for ever: the guests' money comes only while it runs.
        m_clockStoodStill = Clock().IsStopped();
        LetClockRun();
    } else if (GetBuilding() == nullptr && m_clockStoodStill) {
        Clock().SetStopped(true);
    }
    // Virtual, so a subclass's ShowText is what runs on either switch.
    ShowText();
}

void TutorLessonRunnerFastPlace::ShowText() {
    TutorScreen& tutor = GetGuard().GetTutorScreen();
    if (m_waitingForMoney) {
        // The lesson's own request is not shown meanwhile: the wait names what it waits for.
        vux::MessageDescription message = MakeTutorMessage(kWaitForMoneyTextId);
        // m_type is non-null here, since the wait needs a known type.
        vux::ReplaceAllWide(message.Message, L"{building}", m_type->GetDisplayName());
        tutor.ShowText(message, 0.0f, false, false, nullptr);
        return;
    }
    // A lesson text read to its end before is not shown again: the wait's text goes all the same.
    if (!ShowLessonText(GetLesson(), GetGuard()) && !tutor.IsFree()) tutor.HideText(false);
}

void TutorLessonRunnerFastPlace::BuildingPlaced(const CityCore::BuildingInfo& /*type*/,
                                                const CityCore::CellPos& /*cell*/) {
    // Virtual, so a subclass's own search (as in recreation1) decides which building the placement
    // found.
    FindBuilding();
    OnPlacementFound(GetBuilding());
}

void TutorLessonRunnerLifeguard3::Start() {
    TutorLessonRunnerFastPlace::Start();
    // A building that already stands at start is treated like a fresh placement.
    OnPlacementFound(GetBuilding());
}

void TutorLessonRunnerLifeguard3::OnPlacementFound(CityCore::Building* building) {
    // Until a placement is found, the arrows stay and the clock keeps its state.
    if (building == nullptr) return;
    LetClockRun();
    ClearArrows();
}

bool TutorLessonRunnerLifeguard3::IsFinished() {
    const CityCore::Building* building = GetBuilding();
    return building != nullptr && IsBuildingBuiltAndPainted(*building);
}

void TutorLessonRunnerDiner2::Start() {
    TutorLessonRunnerFastPlace::Start();
    // With the building already standing, no pin is set, so Stop has nothing to release.
    if (GetBuilding() != nullptr) {
        LetClockRun();
        return;
    }
    SetTooltipPinned(true);
    // Records that this lesson set the pin, so that Stop releases only its own pin.
    m_tooltipPinned = true;
}

void TutorLessonRunnerDiner2::Stop() {
    TutorLessonRunnerFastPlace::Stop();
    if (!m_tooltipPinned) return;
    m_tooltipPinned = false;
    ReleaseTooltip();
}

void TutorLessonRunnerDiner2::OnPlacementFound(CityCore::Building* building) {
    if (building != nullptr) LetClockRun();
}

bool TutorLessonRunnerDiner2::IsFinished() {
    const CityCore::Building* building = GetBuilding();
    return building != nullptr && IsBuildingBuiltAndPainted(*building);
}

void TutorLessonRunnerHotel1::Update(float seconds) {
    TutorLessonRunnerFastPlace::Update(seconds);
    const CityCore::Building* building = GetBuilding();
    // The clock is released once, when the building exists and no longer waits for its colour;
    // later updates do nothing.
    if (m_clockReleased || building == nullptr || IsBuildingWaitingForColor(*building)) return;
    m_clockReleased = true;
    LetClockRun();
}

bool TutorLessonRunnerHotel1::IsFinished() {
    const CityCore::Building* building = GetBuilding();
    return building != nullptr && IsBuildingBuiltAndPainted(*building);
}

void TutorLessonRunnerRecreation1::Start() {
    TutorLessonRunnerFastPlace::Start();
    OnPlacementFound(GetBuilding());
}

void TutorLessonRunnerRecreation1::FindBuilding() {
    vux::RefCounterPtr<CityCore::Building> found;
    // The first match in list order wins; the lesson's "BuildingId" plays no part here.
    for (const vux::RefCounterPtr<CityCore::Building>& building : Game().GetCityModel()->GetBuildings()->GetItems()) {
        if (building->GetCategory() == CityCore::CategoryRecreation && IsBuiltThisYear(*building)) {
            found = building;
            break;
        }
    }
    // Null when no recreation building was built this year.
    SetBuilding(found);
}

void TutorLessonRunnerRecreation1::OnPlacementFound(CityCore::Building* building) {
    if (building != nullptr) LetClockRun();
}

bool TutorLessonRunnerRecreation1::IsFinished() {
    const CityCore::Building* building = GetBuilding();
    return building != nullptr && IsBuildingBuiltAndPainted(*building);
}

// ---------------------------------------------------------------------------------------------------------------
// Bungalow 8 and park 1: placing with a rule
// ---------------------------------------------------------------------------------------------------------------

void TutorLessonRunnerBungalow8::Start() {
    TutorLessonRunnerFastPlace::Start();
    ScrollToFirstBuildingOfType(kOldBungalowTypeId);
}

bool TutorLessonRunnerBungalow8::IsFinished() {
    const CityCore::Building* building = GetBuilding();
    // The building need not be built yet: placed with its colour chosen is enough.
    return building != nullptr && !IsBuildingWaitingForColor(*building);
}

void TutorLessonRunnerBungalow8::ConditionBuildingsChanged(const CityCore::Level::BuildingRefs& /*nearby*/,
                                                           const CityCore::Level::BuildingRefs& faraway) {
    // Only the FARAWAY list counts; the nearby buildings are ignored.
    m_placementOk = faraway.empty();
}

bool TutorLessonRunnerBungalow8::IsPlacementAllowed(const CityCore::BuildingInfo& /*type*/,
                                                    const CityCore::CellPos& /*cell*/) {
    // Starts false, so every placement is refused until the first condition report; afterwards the
    // last report decides, whatever the type and cell.
    return m_placementOk;
}

bool TutorLessonRunnerBuildPlaceAndColor::IsFinished() {
    const CityCore::Building* building = GetBuilding();
    // Same rule as bungalow8: placed with its colour chosen, built or not.
    return building != nullptr && !IsBuildingWaitingForColor(*building);
}

} // namespace Tidewell
