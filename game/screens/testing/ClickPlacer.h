#pragma once
// Tidewell::test::ClickPlacer: places buildings on the city screen of a headless run as a person does, with the
// mouse, and counts every build task the character gets with or without a click.

#include <optional>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "display/window/MouseOverInfo.h"
#include "model/base/ValueTypes.h"
#include "model/content/BuildingInfo.h"
#include "model/map/MapGrid.h"
#include "model/work/PlayActor.h"

namespace vux::test {
class HeadlessPlatform;
} // namespace vux::test

namespace Tidewell {
class CityScreen;
} // namespace Tidewell

namespace Tidewell::test {

class ClickPlacer : public CityCore::PlayActorEventSink {
public:
    ClickPlacer(vux::test::HeadlessPlatform& platform, CityScreen& screen);
    ~ClickPlacer() override;
    ClickPlacer(const ClickPlacer&) = delete;
    ClickPlacer& operator=(const ClickPlacer&) = delete;

    // Takes the type's marker, scrolls the map to the cell and moves the mouse
    // over it, so that the marker stands with its top-left at the cell once
    // the next frame is drawn (without `startMarker`, the marker the player
    // took from the build menu). The click follows in Step. False (with
    // GetFailure) while another placement is on its way.
    bool Order(const vux::RefCounterPtr<CityCore::BuildingInfo>& type, CityCore::IntPair cell, bool startMarker = true);
    // As Order with the marker the player holds, the mouse at a given world point (where a tutorial arrow points)
    // and no other aim: the placement fails unless that point puts the marker, placeable, on the cell.
    bool OrderAt(const vux::RefCounterPtr<CityCore::BuildingInfo>& type, CityCore::IntPair cell,
                 CityCore::MapPoint world);
    // Once a frame while busy: the left click on the drawn marker. False when
    // the placement failed: the marker stood elsewhere, could not be placed,
    // the point was not the marker's, or the click added no build task.
    bool Step();
    bool IsBusy() const { return m_type.Get() != nullptr; }
    // While busy: the marker stands placeable on the wanted cell, but something drawn above it (a panel of the
    // screen) takes the point a click would land on (or another aim put the marker on another cell).
    bool IsPointCovered() const;
    // Moves the mouse to the next point that puts the marker on the wanted cell; false when none is left.
    bool Reaim();
    // Gives the placement up without a click, as a person puts the marker back; no failure.
    void Withdraw();

    // Left clicks made on a marker, and those of them that added a build task.
    int GetClicks() const { return m_clicks; }
    int GetPlacements() const { return m_placements; }
    // Every build task the character was given, and those added outside a click.
    int GetBuildTasks() const { return m_buildTasks; }
    int GetUnclickedBuildTasks() const { return m_unclickedBuildTasks; }
    // What went wrong first; empty when nothing did.
    const std::string& GetFailure() const { return m_failure; }
    // One line per placement: type, cell and the window point clicked.
    const std::vector<std::string>& GetLog() const { return m_log; }

    void TaskAdded(CityCore::PlayActor* actor, int index) override;

private:
    static constexpr int kAimCount = 4;
    bool Fail(const std::string& why);
    CityCore::MapPoint AimPoint() const;
    void MoveToAim();
    std::string Describe() const;

    vux::test::HeadlessPlatform& m_platform;
    CityScreen& m_screen;
    vux::RefCounterPtr<CityCore::PlayActor> m_actor;
    vux::RefCounterPtr<CityCore::BuildingInfo> m_type;
    CityCore::IntPair m_cell{0, 0};
    vux::MousePoint m_point;
    int m_aim = 0;
    std::optional<CityCore::MapPoint> m_fixedAim;
    bool m_clicking = false;
    int m_tasksInClick = 0;
    int m_clicks = 0;
    int m_placements = 0;
    int m_buildTasks = 0;
    int m_unclickedBuildTasks = 0;
    std::string m_failure;
    std::vector<std::string> m_log;
};

} // namespace Tidewell::test
