#pragma once
// The lessons of the first building: opening the build menu, choosing the type, placing it, choosing its colour, and
// the lessons that show a building or restrict where one may stand.

#include "game/cityview/BuildMarker.h"
#include "game/screens/tutorial/runners/BuildLessonRunners.h"
#include "screens/tobjects/TControlEventSinks.h"

namespace Tidewell {

// "todos": finished once the building stands or the build menu is open on lodging.
class TutorLessonRunnerBungalow1 : public TutorLessonRunnerBuild {
public:
    using TutorLessonRunnerBuild::TutorLessonRunnerBuild;

    bool IsFinished() override;
};

// "bungalow2": opens the build menu on lodging and holds it open; the stage-0 arrows show while the "ChoiceButton"
// is at rest, the stage-1 arrows while the mouse is over it; finished when it is clicked (at once without such a
// button, or when the building already stands).
class TutorLessonRunnerBungalow2 : public TutorLessonRunnerBuild, public vux::TButtonEventSink {
public:
    using TutorLessonRunnerBuild::TutorLessonRunnerBuild;

    void Start() override;
    // The menu's lock goes; the button is no longer heard.
    void Stop() override;
    bool IsFinished() override { return m_done; }
    void StateChanged(vux::TButton* button, int state) override;
    void Click(vux::TButton* button) override;

    vux::TButton* GetChoiceButton() const { return m_choiceButton.GetButton(); }

private:
    ButtonListening m_choiceButton{*this};
    bool m_done = false;
};

// "bungalow3": hears placements; finished once the building has been placed.
class TutorLessonRunnerBungalow3 : public TutorLessonRunnerBuild, public BuildMarkerAdditionalChecker {
public:
    using TutorLessonRunnerBuild::TutorLessonRunnerBuild;

    void Start() override;
    void Stop() override;
    bool IsFinished() override { return GetBuilding() != nullptr; }
    void BuildingPlaced(const CityCore::BuildingInfo& type, const CityCore::CellPos& cell) override;

    bool IsCheckerInstalled() const { return m_checker.IsInstalled(); }

private:
    PlacementCheckerHook m_checker{GetGuard(), *this};
};

// "bungalow4": points at the building ("ColorArrowPosition" from its anchor) until its colour is chosen; the clock
// runs from then on. Finished when there is no building, or once it is built and painted enough.
class TutorLessonRunnerBungalow4 : public TutorLessonRunnerBuild {
public:
    using TutorLessonRunnerBuild::TutorLessonRunnerBuild;

    void Start() override;
    void Update(float seconds) override;
    bool IsFinished() override;

private:
    bool m_done = false;
};

// "lection5": shows the building with a plain arrow; finished when the text is closed.
class TutorLessonRunnerDiner3 : public TutorLessonRunnerBuild {
public:
    using TutorLessonRunnerBuild::TutorLessonRunnerBuild;

    void Start() override;
};

// "faraway1": shows the first old bungalow and refuses every placement whose FARAWAY condition collects a building;
// finished once the lesson's building has been placed and its colour chosen.
class TutorLessonRunnerFarawayNearby : public TutorLessonRunnerBuild, public BuildMarkerAdditionalChecker {
public:
    using TutorLessonRunnerBuild::TutorLessonRunnerBuild;

    void Start() override;
    void Stop() override;
    bool IsFinished() override;
    void ConditionBuildingsChanged(const CityCore::Level::BuildingRefs& nearby,
                                   const CityCore::Level::BuildingRefs& faraway) override;
    bool IsPlacementAllowed(const CityCore::BuildingInfo& type, const CityCore::CellPos& cell) override;
    void BuildingPlaced(const CityCore::BuildingInfo& type, const CityCore::CellPos& cell) override;

    bool IsCheckerInstalled() const { return m_checker.IsInstalled(); }

private:
    PlacementCheckerHook m_checker{GetGuard(), *this};
    bool m_placementOk = false;
};

// The type the lessons about distances show first.
inline constexpr const wchar_t* kOldBungalowTypeId = L"Bungalow1_old";

} // namespace Tidewell
