// The level's building and service counts, kept from the city model's events, and their persistence
#include "model/city/CityStatistics.h"

#include "core/XmlNode.h"
#include "core/XmlValue.h"
#include "model/base/SavedValues.h"

namespace CityCore {

// The key spelled "DemlishCount" is part of the saved format; Load reads the same spelling, so
// both sides must change together.
void BuildingStatistics::Save(vux::XmlNode& node) {
    vux::WriteXmlValue<int>(node, L"BuildCount", BuildCount);
    vux::WriteXmlValue<int>(node, L"UpgradeCount", UpgradeCount);
    vux::WriteXmlValue<int>(node, L"DemlishCount", DemlishCount);
}

// All three keys use the required read, so a missing count is not quietly read as zero.
void BuildingStatistics::Load(vux::XmlNode& node) {
    BuildCount = vux::ReadRequiredXmlValue<int>(node, L"BuildCount");
    UpgradeCount = vux::ReadRequiredXmlValue<int>(node, L"UpgradeCount");
    DemlishCount = vux::ReadRequiredXmlValue<int>(node, L"DemlishCount");
}

void ClickManagmentStatistics::Save(vux::XmlNode& node) {
    vux::WriteXmlValue<int>(node, L"HappenedCount", HappenedCount);
    vux::WriteXmlValue<int>(node, L"AcceptedCount", AcceptedCount);
    vux::WriteXmlValue<int>(node, L"OverdueCount", OverdueCount);
    vux::WriteXmlValue<double>(node, L"TotalReactionTime", TotalReactionTime);
}

// TotalReactionTime is written and read as a double, while ClickManagementAccepted adds float
// products to it.
void ClickManagmentStatistics::Load(vux::XmlNode& node) {
    HappenedCount = vux::ReadRequiredXmlValue<int>(node, L"HappenedCount");
    AcceptedCount = vux::ReadRequiredXmlValue<int>(node, L"AcceptedCount");
    OverdueCount = vux::ReadRequiredXmlValue<int>(node, L"OverdueCount");
    TotalReactionTime = vux::ReadRequiredXmlValue<double>(node, L"TotalReactionTime");
}

// The model is taken from the source once, here; if the source later holds another model, these
// statistics keep listening to the first.
CityStatistics::CityStatistics(CityModelSource* city) : CityStatistics(city, city->GetCityModel()) {}

CityStatistics::CityStatistics(CityModelSource* city, const vux::RefCounterPtr<CityModel>& model)
    : m_city(city), m_model(model) {
    // With a null model nothing is registered, and the counts change only through Reset and Load.
    if (m_model) m_model->AddEventSink(this);
}

CityStatistics::~CityStatistics() {
    // Unregisters from the same model it registered with, so that model never calls into a
    // destroyed sink.
    if (m_model) m_model->RemoveEventSink(this);
}

// Assigning fresh objects zeroes every total and empties the per-type map.
void CityStatistics::Reset() {
    m_buildings = BuildingStatistics();
    m_detail.clear();
    m_clickManagement = ClickManagmentStatistics();
}

void CityStatistics::BuildingRemoved(CityModel* /*model*/, Building* building) {
    ++m_buildings.DemlishCount;
    // operator[] creates a zeroed entry for a type first seen here, so the map holds each type
    // ever built, upgraded or removed.
    ++m_detail[building->GetTypeId()].DemlishCount;
}

void CityStatistics::Built(CityModel* /*model*/, Building* building) {
    BuildingStatistics& detail = m_detail[building->GetTypeId()];
    // Built fires for finished upgrades too; the build state picks the counter. A finished upgrade
    // raises UpgradeCount in the totals and in the entry of the building's type.
    if (building->GetBuildState().IsUpgrade) {
        ++m_buildings.UpgradeCount;
        ++detail.UpgradeCount;
    } else {
        ++m_buildings.BuildCount;
        ++detail.BuildCount;
    }
}

void CityStatistics::ClickManagementAccepted(CityModel* /*model*/, Building* building) {
    ++m_clickManagement.AcceptedCount;
    // With WaitTime 10 and OverdueProgress 0.3, this adds 3 seconds.
    const float waited = building->GetInfo()->click.WaitTime * building->GetClickState().OverdueProgress;
    m_clickManagement.TotalReactionTime += waited;
}

void CityStatistics::ClickStateChanged(CityModel* /*model*/, Building* building, int flags) {
    const BuildingClickState& click = building->GetClickState();
    // A change of kind counts as a request only when the new kind is not ClickNone, so clearing a
    // service is not counted.
    if ((flags & BuildingEventSink::kKindChanged) != 0 && click.Management != ClickNone)
        ++m_clickManagement.HappenedCount;
    if ((flags & BuildingEventSink::kOverdueChanged) != 0 && click.IsOverdue()) ++m_clickManagement.OverdueCount;
}

void CityStatistics::Save(vux::XmlNode& node) {
    node.SaveChild(L"Buildings", m_buildings);
    node.SaveChild(L"ClickManagment", m_clickManagement);
    // Each type gets a child named by its type id under DetailBuildings; Load turns those child
    // names back into map keys.
    XmlNodePtr detail;
    node.AddChild(L"DetailBuildings", detail);
    for (auto& [typeId, statistics] : m_detail) {
        XmlNodePtr entry;
        detail->AddChild(typeId, entry);
        statistics.Save(*entry);
    }
}

void CityStatistics::Load(vux::XmlNode& node) {
    // Everything is read into locals and assigned only at the end, so a load that raises part way
    // leaves the current counts unchanged.
    BuildingStatistics buildings;
    ClickManagmentStatistics clicks;
    DetailMap detail;
    node.LoadChild(L"Buildings", buildings);
    node.LoadChild(L"ClickManagment", clicks);
    XmlNodePtr container;
    // A missing DetailBuildings child is raised as an error rather than read as an empty map.
    if (!node.GetChild(L"DetailBuildings", container)) node.RaiseMissingChild(L"DetailBuildings");
    for (XmlNodePtr child = container->GetFirstChild(); child; child = child->GetNextSibling())
        detail[child->GetName()].Load(*child);
    m_buildings = buildings;
    m_clickManagement = clicks;
    m_detail = std::move(detail);
}

} // namespace CityCore
