#pragma once
// The bases of the lessons about buildings: finding the lesson's building and pointing at its cell, following the
// build menu, and taking part in placements through the build marker's checker.

#include <optional>
#include <string>

#include "game/cityview/BuildMarker.h"
#include "game/screens/tutorial/runners/TextLessonRunners.h"
#include "model/base/EnumNames.h"
#include "model/buildings/Building.h"
#include "model/map/MapGrid.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell {

class BuildingMenuScreen;

// Building terms of the lessons.
// Painted, or of a type that cannot be painted.
bool IsBuildingPaintedEnough(const CityCore::Building& building);
// Built (construction complete) and painted enough.
bool IsBuildingBuiltAndPainted(const CityCore::Building& building);
bool IsBuildingWaitingForColor(const CityCore::Building& building);
// The point the building's drawer is anchored at, in world coordinates.
vux::Vec2F GetBuildingPoint(const CityCore::Building& building);
// The world point to click with the build marker of `type` up so that the building lands with its top-left on `cell`:
// the middle of its footprint there. Without a type, the cell's corner.
vux::Vec2F BuildCellClickPoint(const CityCore::MapGrid& grid, const CityCore::CellPos& cell,
                               const CityCore::BuildingInfo* type);

// A lesson about one building of the city: "BuildingId" (type id), "BuildingIndex" (which match, from 0),
// "ThisYearBuilding" (only buildings built in this city year match) and "BuildCell" (a cell to point at and scroll to;
// "0, 0" for none). Finished when the text is closed.
class TutorLessonRunnerBuild : public TutorLessonRunnerSimple {
public:
    TutorLessonRunnerBuild(TutorialGuardScreen* guard, const vux::RefCounterPtr<TutorLesson>& lesson);

    // Shows the lesson, looks for the building and, with a build cell, points at the plot ("BuildingArrow") and
    // scrolls there ("BuildCellScrollOffset" to the right of it). The plot is the build cell when the lesson's
    // building can stand there now, else the nearest one where it can; no arrow when it can stand nowhere.
    void Start() override;
    // Sets the building to the lesson's building, or to null.
    virtual void FindBuilding();

    CityCore::Building* GetBuilding() const { return m_building.Get(); }
    const std::wstring& GetBuildingId() const { return m_buildingId; }
    int GetBuildingIndex() const { return m_buildingIndex; }
    bool IsThisYearBuilding() const { return m_thisYearBuilding; }
    const CityCore::CellPos& GetBuildCell() const { return m_buildCell; }
    // The plot chosen at the start: the build cell, or the buildable plot nearest to it.
    const CityCore::CellPos& GetPlotCell() const { return m_plotCell; }
    // Where the lesson's map arrow points: the middle of the lesson's building standing on the plot, where a click
    // with the build marker puts it there; the plot's corner when the lesson names no known type.
    vux::Vec2F BuildCellClickPoint() const;

protected:
    // The `index`-th building of the type in the city's list (only those built this year with `thisYear`), or null;
    // an empty type id matches nothing.
    vux::RefCounterPtr<CityCore::Building> FindBuildingOfType(const std::wstring& typeId, int index,
                                                              bool thisYear) const;
    bool IsBuiltThisYear(const CityCore::Building& building) const;
    // The catalogue's type of "BuildingId", or null.
    vux::RefCounterPtr<CityCore::BuildingInfo> FindBuildingType() const;
    // The build cell when the building can stand there, else the buildable plot nearest to it; none when the map has
    // no place for it.
    std::optional<CityCore::CellPos> ChoosePlot() const;
    void SetBuilding(const vux::RefCounterPtr<CityCore::Building>& building) { m_building = building; }
    // The world point of a cell's corner on the ground map's grid.
    vux::Vec2F CellCornerPoint(const CityCore::CellPos& cell) const;
    void LetClockRun();
    void ClearArrows();
    // Scrolls the first building of the type (of any year), if there is one, into the middle of the guard's screen.
    void ScrollToFirstBuildingOfType(const std::wstring& typeId);

    // The head-up display's build menu; null when the game screen has none. The helpers below do nothing then.
    BuildingMenuScreen* GetBuildMenu() const;
    bool IsMenuOpenOn(CityCore::BuildingCategory category) const;
    // While locked, neither Escape nor a click outside closes the choice panel.
    void SetMenuLocked(bool locked);
    void SetTooltipPinned(bool pinned);
    // Unpins the tooltip and lets it follow the mouse where it stands now.
    void ReleaseTooltip();

private:
    std::wstring m_buildingId;
    int m_buildingIndex;
    bool m_thisYearBuilding;
    CityCore::CellPos m_buildCell;
    CityCore::CellPos m_plotCell;
    vux::RefCounterPtr<CityCore::Building> m_building;
};

// A building lesson that follows the build menu on "Category" ("lodging", "recreation", "leisure" or "all"; other
// text gives "lodging"): once the player opens it on that category its stage-1 arrows show and it stays open (the
// lock); once it is closed again the control arrows go.
class TutorLessonRunnerFastBuild : public TutorLessonRunnerBuild {
public:
    TutorLessonRunnerFastBuild(TutorialGuardScreen* guard, const vux::RefCounterPtr<TutorLesson>& lesson);

    void Start() override;
    void Update(float seconds) override;
    // The menu's lock goes.
    void Stop() override;

    virtual void OnMenuOpened();
    virtual void OnMenuClosed();

    CityCore::BuildingCategory GetCategory() const { return m_category; }
    bool IsMenuOpened() const { return m_menuOpened; }
    bool IsMenuClosed() const { return m_menuClosed; }

private:
    CityCore::BuildingCategory m_category;
    bool m_menuOpened = false;
    bool m_menuClosed = false;
};

// Listens to one button found by name in a list of T-objects (through its panels), until told to stop or destroyed.
// The button is held, so that a panel rebuilt meanwhile cannot leave a dangling listener behind.
class ButtonListening {
public:
    explicit ButtonListening(vux::TButtonEventSink& sink) : m_sink(sink) {}
    ~ButtonListening() { Stop(); }
    ButtonListening(const ButtonListening&) = delete;
    ButtonListening& operator=(const ButtonListening&) = delete;

    // Stops listening to the button before; false when the list has no button of the name.
    bool Listen(const vux::TObjectList& list, const std::wstring& name);
    void Stop();
    vux::TButton* GetButton() const { return m_button.Get(); }

private:
    vux::TButtonEventSink& m_sink;
    vux::RefCounterPtr<vux::TButton> m_button;
};

// The city screen's slot for the build marker's checker, filled by one runner between its start and its stop: the
// checker then rules every marker that comes, and the one that is up. Emptied on destruction, so that the city screen
// never keeps a checker that is gone.
class PlacementCheckerHook {
public:
    PlacementCheckerHook(TutorialGuardScreen& guard, BuildMarkerAdditionalChecker& checker)
        : m_guard(guard), m_checker(checker) {}
    ~PlacementCheckerHook() { Remove(); }
    PlacementCheckerHook(const PlacementCheckerHook&) = delete;
    PlacementCheckerHook& operator=(const PlacementCheckerHook&) = delete;

    void Install();
    // Empties the slots that still hold this checker.
    void Remove();
    bool IsInstalled() const { return m_installed; }

private:
    TutorialGuardScreen& m_guard;
    BuildMarkerAdditionalChecker& m_checker;
    bool m_installed = false;
};

} // namespace Tidewell
