#pragma once
// A planned task of the tests: its kind, progress, work site and service request are set by the test.

#include <string>

#include "core/Rect.h"
#include "model/buildings/BuildingStates.h"
#include "model/buildings/WorkSite.h"
#include "model/work/PlayTask.h"

namespace Tidewell::test {

class FakeWorkSite : public CityCore::WorkSite {
public:
    vux::RectI GetFootprint() const override { return vux::RectI(0, 0, 1, 1); }
    CityCore::FloatPair GetMapPoint() const override { return Point; }
    void SetQueueNumber(int number) override { QueueNumber = number; }

    CityCore::FloatPair Point{0.0f, 0.0f};
    int QueueNumber = 0;
};

class FakePlayTask : public CityCore::PlayTask {
public:
    FakePlayTask(CityCore::LevelContext* city, std::wstring kind) : CityCore::PlayTask(city), Kind(std::move(kind)) {}

    std::wstring GetTypeName() const override { return L"Fake"; }
    std::wstring GetKindName() const override { return Kind; }
    bool Update(CityCore::ActorGirl& /*girl*/, float /*dt*/) override { return false; }
    bool Cancel(bool /*forced*/) override { return Cancellable; }
    bool IsCancellable() const override { return Cancellable; }
    float GetProgress() const override { return Progress; }
    // The site is a member, so the pointer stays valid as long as the task lives. const_cast is
    // needed because the getter is const but returns a non-const pointer.
    CityCore::WorkSite* GetWorkSite() const override { return const_cast<FakeWorkSite*>(&Site); }
    CityCore::BuildingClickState* GetClickRequest() const override { return Request; }

    std::wstring Kind;
    float Progress = 0.0f;
    bool Cancellable = true;
    FakeWorkSite Site;
    CityCore::BuildingClickState* Request = nullptr;

protected:
    void SaveValues(vux::XmlNode& /*node*/) override {}
    void LoadValues(vux::XmlNode& /*node*/) override {}
};

} // namespace Tidewell::test
