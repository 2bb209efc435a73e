#pragma once
// The lessons that follow the build menu while the player builds: choosing from a category, placing what was chosen,
// and the lessons that restrict where it may stand.

#include "game/cityview/BuildMarker.h"
#include "game/screens/tutorial/runners/BuildLessonRunners.h"
#include "screens/tobjects/TControlEventSinks.h"

namespace Tidewell {

// "lifeguard1": once the menu is open on the category, the lesson waits for the mouse to rest on its "ChoiceButton";
// finished then, when there is no such button, or when the building already stands.
class TutorLessonRunnerLifeguard1 : public TutorLessonRunnerFastBuild, public vux::TButtonEventSink {
public:
    using TutorLessonRunnerFastBuild::TutorLessonRunnerFastBuild;

    // The menu's lock goes; the button is no longer heard.
    void Stop() override;
    bool IsFinished() override { return GetBuilding() != nullptr || m_done; }
    void OnMenuOpened() override;
    void StateChanged(vux::TButton* button, int state) override;

    vux::TButton* GetChoiceButton() const { return m_choiceButton.GetButton(); }

private:
    ButtonListening m_choiceButton{*this};
    bool m_done = false;
};

// "diner1": the same lesson for another category.
class TutorLessonRunnerDiner1 : public TutorLessonRunnerLifeguard1 {
public:
    using TutorLessonRunnerLifeguard1::TutorLessonRunnerLifeguard1;
};

// "lifeguard2": the choice's tooltip stays pinned while the player reads it; finished once the menu is closed again
// (or the building stands).
class TutorLessonRunnerLifeguard2 : public TutorLessonRunnerFastBuild {
public:
    using TutorLessonRunnerFastBuild::TutorLessonRunnerFastBuild;

    void Start() override;
    // The lock and the pin go; the tooltip follows the mouse again.
    void Stop() override;
    bool IsFinished() override { return GetBuilding() != nullptr || m_done; }
    void OnMenuClosed() override;

private:
    bool m_done = false;
};

// "hotel2": finished once the menu is closed again (or the building stands).
class TutorLessonRunnerHotel2 : public TutorLessonRunnerFastBuild {
public:
    using TutorLessonRunnerFastBuild::TutorLessonRunnerFastBuild;

    bool IsFinished() override { return GetBuilding() != nullptr || m_done; }
    void OnMenuClosed() override;

private:
    bool m_done = false;
};

// The base of the menu lessons that hear placements: the checker is in place from Start to Stop, and a placement looks
// for the lesson's building again. While the lesson's building is still to be placed and the bank cannot pay for it,
// the tutor says to wait for the money instead of the lesson's text (Tutorial/WaitForMoney, its "{building}" the
// building's name), and time runs so that the money comes; once the
// bank can pay, the lesson's text and its clock come back.
class TutorLessonRunnerFastPlace : public TutorLessonRunnerFastBuild, public BuildMarkerAdditionalChecker {
public:
    static constexpr const wchar_t* kWaitForMoneyTextId = L"Tutorial/WaitForMoney";

    using TutorLessonRunnerFastBuild::TutorLessonRunnerFastBuild;

    void Start() override;
    void Stop() override;
    void Update(float seconds) override;
    void ShowText() override;
    void BuildingPlaced(const CityCore::BuildingInfo& type, const CityCore::CellPos& cell) override;

    bool IsCheckerInstalled() const { return m_checker.IsInstalled(); }
    bool IsWaitingForMoney() const { return m_waitingForMoney; }

protected:
    // After a placement has looked for the building, with the result.
    virtual void OnPlacementFound(CityCore::Building* building) { (void)building; }

private:
    // The building is still to be placed and costs more than the bank holds.
    bool IsBeyondTheBank() const;
    // Switches between the lesson's text and the wait for the money when the bank's answer changes.
    void FollowTheMoney();

    PlacementCheckerHook m_checker{GetGuard(), *this};
    vux::RefCounterPtr<CityCore::BuildingInfo> m_type;
    bool m_waitingForMoney = false;
    // The lesson's clock stood still when the wait began: it does again when the wait ends before the placement.
    bool m_clockStoodStill = false;
};

// "lifeguard3": once the building is placed, the arrows go and the clock runs; finished once it is built and painted
// enough.
class TutorLessonRunnerLifeguard3 : public TutorLessonRunnerFastPlace {
public:
    using TutorLessonRunnerFastPlace::TutorLessonRunnerFastPlace;

    void Start() override;
    bool IsFinished() override;

protected:
    void OnPlacementFound(CityCore::Building* building) override;
};

// "diner2": the tooltip stays pinned until the building is placed; then the clock runs. Finished once it is built and
// painted enough.
class TutorLessonRunnerDiner2 : public TutorLessonRunnerFastPlace {
public:
    using TutorLessonRunnerFastPlace::TutorLessonRunnerFastPlace;

    void Start() override;
    // A pin this lesson set goes, too.
    void Stop() override;
    bool IsFinished() override;

protected:
    void OnPlacementFound(CityCore::Building* building) override;

private:
    bool m_tooltipPinned = false;
};

// "bungalow5", "diner3": the clock runs once the building has been placed and its colour chosen; finished once it is
// built and painted enough.
class TutorLessonRunnerHotel1 : public TutorLessonRunnerFastPlace {
public:
    using TutorLessonRunnerFastPlace::TutorLessonRunnerFastPlace;

    void Update(float seconds) override;
    bool IsFinished() override;

    bool IsClockReleased() const { return m_clockReleased; }

private:
    bool m_clockReleased = false;
};

// "recreation1": the lesson's building is the first recreation building of this year, whatever its type; the clock
// runs once it is placed. Finished once it is built and painted enough.
class TutorLessonRunnerRecreation1 : public TutorLessonRunnerFastPlace {
public:
    using TutorLessonRunnerFastPlace::TutorLessonRunnerFastPlace;

    void Start() override;
    void FindBuilding() override;
    bool IsFinished() override;

protected:
    void OnPlacementFound(CityCore::Building* building) override;
};

// "bungalow8": shows the first old bungalow and refuses every placement whose FARAWAY condition collects a building;
// finished once the building has been placed and its colour chosen.
class TutorLessonRunnerBungalow8 : public TutorLessonRunnerFastPlace {
public:
    using TutorLessonRunnerFastPlace::TutorLessonRunnerFastPlace;

    void Start() override;
    bool IsFinished() override;
    void ConditionBuildingsChanged(const CityCore::Level::BuildingRefs& nearby,
                                   const CityCore::Level::BuildingRefs& faraway) override;
    bool IsPlacementAllowed(const CityCore::BuildingInfo& type, const CityCore::CellPos& cell) override;

private:
    bool m_placementOk = false;
};

// "park1": finished once the building has been placed and its colour chosen.
class TutorLessonRunnerBuildPlaceAndColor : public TutorLessonRunnerFastPlace {
public:
    using TutorLessonRunnerFastPlace::TutorLessonRunnerFastPlace;

    bool IsFinished() override;
};

} // namespace Tidewell
