/*
 * Each recorder implements its sink interface by appending one string per callback to the public
 * events vector, which tests may read or compare directly. The building recorder writes only the
 * event name. The city recorder passes most building events through Add, which appends a space and
 * the building's type id, and it names both buildings of an upgrade. Take hands over everything
 * gathered so far and leaves the recorder empty for the next step of a test.
 */
#pragma once
// Records the events of buildings and of the city model as short strings,
// in the order they arrive.

#include <string>
#include <vector>

#include "model/buildings/Building.h"
#include "model/city/CityModel.h"

namespace CityCore::test {

class BuildingEventRecorder : public BuildingEventSink {
public:
    void StartBuild(Building*) override { events.push_back("StartBuild"); }
    void BuiltUnpainted(Building*) override { events.push_back("BuiltUnpainted"); }
    void Built(Building*) override { events.push_back("Built"); }
    void Painted(Building*) override { events.push_back("Painted"); }
    // IsWorking is read when the sink is called, so the string shows the state the building has at
    // that moment, not a flag passed with the event.
    void WorkingChanged(Building* b) override { events.push_back(b->IsWorking() ? "Opened" : "Closed"); }
    void AgingStarted(Building*) override { events.push_back("AgingStarted"); }
    void AgingChanged(Building*) override { events.push_back("AgingChanged"); }
    void ClickManage(Building*) override { events.push_back("ClickManage"); }
    void ClickManagementAccepted(Building*) override { events.push_back("Accepted"); }
    void ClickStateChanged(Building*, int flags) override {
        // Flags are written in decimal, so flags 5 gives ClickStateChanged:5.
        events.push_back("ClickStateChanged:" + std::to_string(flags));
    }
    void StartDemolishing(Building*) override { events.push_back("StartDemolishing"); }
    void FocusChanged(Building* b) override { events.push_back(b->IsFocused() ? "Focused" : "Unfocused"); }
    void FancyAnimationStarted(Building*, float) override { events.push_back("Fancy"); }

    // Swapping with an empty vector returns the recorded events and clears the list in one step,
    // so a second call right after the first returns nothing.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    std::vector<std::string> events;
};

class CityModelEventRecorder : public CityModelEventSink {
public:
    void BuildingAdded(CityModel*, Building* b) override { Add("Added", b); }
    void BuildingRemoved(CityModel*, Building* b) override { Add("Removed", b); }
    void BuildingUpgraded(CityModel*, const BuildingUpgrade& u) override {
        // Both buildings are named through Name, so for type ids a and b the entry reads Upgraded
        // a>b.
        events.push_back("Upgraded " + Name(u.oldBuilding.Get()) + ">" + Name(u.newBuilding.Get()));
    }
    void StartBuild(CityModel*, Building* b) override { Add("StartBuild", b); }
    void BuiltUnpainted(CityModel*, Building* b) override { Add("BuiltUnpainted", b); }
    void Built(CityModel*, Building* b) override { Add("Built", b); }
    void Painted(CityModel*, Building* b) override { Add("Painted", b); }
    void WorkingChanged(CityModel*, Building* b) override { Add(b->IsWorking() ? "Opened" : "Closed", b); }
    void AgingStarted(CityModel*, Building* b) override { Add("AgingStarted", b); }
    void AgingChanged(CityModel*, Building* b) override { Add("AgingChanged", b); }
    void ClickManage(CityModel*, Building* b) override { Add("ClickManage", b); }
    void ClickManagementAccepted(CityModel*, Building* b) override { Add("Accepted", b); }
    void ClickStateChanged(CityModel*, Building* b, int flags) override {
        Add("ClickStateChanged:" + std::to_string(flags), b);
    }
    void StartDemolishing(CityModel*, vux::RefCounterPtr<Building> b) override { Add("StartDemolishing", b.Get()); }
    void TotalsChanged(CityModel*, const CityInfo&) override { events.push_back("TotalsChanged"); }
    void ModelLoaded(CityModel*) override { events.push_back("ModelLoaded"); }
    void FocusMoved(CityModel*, vux::RefCounterPtr<Building> previous) override {
        // A null previous pointer, when no building held the focus before, is written as none.
        events.push_back("FocusMoved from " + (previous ? Name(previous.Get()) : std::string("none")));
    }

    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    std::vector<std::string> events;

private:
    // Each wide character of the type id becomes one char; b is dereferenced, so it must not be
    // null.
    static std::string Name(const Building* b) {
        const std::wstring id = b->GetTypeId();
        return std::string(id.begin(), id.end());
    }
    void Add(const std::string& what, const Building* b) { events.push_back(what + " " + Name(b)); }
};

} // namespace CityCore::test
