// The common part of play tasks: progress clamping, refunds, persistence and saved building links
#include "model/work/PlayTask.h"

#include <algorithm>
#include <cmath>

#include "core/XmlNode.h"
#include "model/base/SavedValues.h"
#include "model/buildings/Building.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"

namespace CityCore {

// A NaN or any value not above zero gives 0, since the negated comparison is true for NaN;
// anything above 1 gives 1. For example, -0.2 gives 0, 0.4 stays 0.4 and 1.7 gives 1.
float ClampProgress(float value) {
    if (!(value > 0.0f)) return 0.0f;
    return std::min(value, 1.0f);
}

void PlayTask::Save(vux::XmlNode& node) {
    WriteSavedText(node, L"TaskId", GetTypeName());
    SaveValues(node);
}

// The type name is checked before LoadValues runs, so a node saved by another task type fails
// before any of this task's values are read.
void PlayTask::Load(vux::XmlNode& node) {
    if (ReadRequiredText(node, L"TaskId") != GetTypeName()) node.RaiseMissingChild(L"TaskId");
    LoadValues(node);
}

void PlayTask::Charge(std::int64_t amount, const void* place) const { m_city->GetBankAccount()->Spend(amount, place); }

// Adds straight to the balance through SetBalance with no place, where Charge goes through Spend
// with the work site as its place.
void PlayTask::Refund(std::int64_t amount) const {
    BankAccount& account = *m_city->GetBankAccount();
    account.SetBalance(account.GetBalance() + amount, nullptr);
}

CityTime PlayTask::Now() const { return m_city->GetClock()->GetCityTime(); }

bool PlayTask::IsClockStopped() const { return m_city->GetClock()->IsStopped(); }

bool PlayTask::IsInCity(const Building& building) const {
    return m_city->GetCityModel()->GetBuildings()->Contains(&building);
}

vux::RefCounterPtr<Building> PlayTask::LoadRequiredBuilding(vux::XmlNode& node, const std::wstring& childName) const {
    vux::RefCounterPtr<Building> building = LoadOptionalBuilding(node, childName);
    if (!building) node.RaiseMissingChild(childName);
    return building;
}

vux::RefCounterPtr<Building> PlayTask::LoadOptionalBuilding(vux::XmlNode& node, const std::wstring& childName) const {
    vux::RefCounterPtr<Building> building;
    if (m_goneStandIn) {
        const vux::Guid id = ReadRequiredGuid(node, childName);
        if (!id.IsZero() && !m_city->GetCityModel()->GetBuildings()->FindById(id, building)) return m_goneStandIn;
    }
    m_city->GetCityModel()->LoadBuildingReference(node, childName, building);
    return building;
}

void PlayTask::SaveBuilding(vux::XmlNode& node, const std::wstring& childName, const Building* building) {
    // A null building writes a default-constructed Guid.
    WriteGuid(node, childName, building != nullptr ? building->GetId() : vux::Guid());
}

} // namespace CityCore
