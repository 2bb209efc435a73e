// The city model: adding and removing buildings, attractivity, guest redistribution, building events
#include "model/city/CityModel.h"

#include <algorithm>

#include "core/Log.h"
#include "core/XmlNode.h"
#include "model/base/EnumNames.h"
#include "model/base/SavedValues.h"
#include "model/buildings/Recreation.h"

namespace CityCore {

namespace {

// Clears the flag on every way out, so a sink that throws cannot leave the
// guests frozen for the rest of the game.
class BusyGuard {
public:
    // Sets the flag on construction. The destructor writes false rather than the earlier value, so
    // RedistributeGuests builds a guard only after it has seen the flag clear.
    explicit BusyGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& m_flag;
};

void LogBuilding(const wchar_t* what, const Building& building) {
    vux::Log(vux::LogInfo) << what << L" Type: " << building.GetTypeId();
}

void LogClickState(const wchar_t* what, const Building& building) {
    const BuildingClickState& click = building.GetClickState();
    vux::Log(vux::LogInfo) << what << L" Type: " << building.GetTypeId() << L" Management: "
                           << ClickManagementToName(click.Management) << L" OverdueProgress: " << click.OverdueProgress;
}

// A building counts only when its BuildProgress is exactly 1.0f. An empty list gives false.
bool AnyFullyBuilt(const BuildingList& list) {
    return std::any_of(list.GetItems().begin(), list.GetItems().end(),
                       [](const auto& building) { return building->GetBuildState().BuildProgress == 1.0f; });
}

} // namespace

// All four lists start empty. The clock may be null, and Now then falls back to a default
// CityTime.
CityModel::CityModel(const vux::RefCounterPtr<CityClock>& clock)
    : m_clock(clock),
      m_buildings(new BuildingList),
      m_lodgings(new LodgingList),
      m_recreations(new RecreationList),
      m_leisures(new LeisureList) {}

// Clear unsubscribes the model from every building it still lists, and the focus reference is then
// released.
CityModel::~CityModel() {
    Clear();
    m_focused = nullptr;
}

CityTime CityModel::Now() const { return m_clock ? m_clock->GetCityTime() : CityTime(); }

// Each building goes into the full list and into at most one category list. Other categories live
// only in the full list.
void CityModel::Attach(const vux::RefCounterPtr<Building>& building) {
    m_buildings->Add(building);
    building->GetEvents().AddEventSink(this);
    switch (building->GetCategory()) {
    case CategoryLodging:
        m_lodgings->Add(building);
        break;
    case CategoryRecreation:
        m_recreations->Add(building);
        break;
    case CategoryLeisure:
        m_leisures->Add(building);
        break;
    default:
        break;
    }
}

// Removes from every category list without looking at the category, so the building leaves
// whichever list Attach chose.
void CityModel::Detach(Building* building) {
    building->GetEvents().RemoveEventSink(this);
    m_buildings->Remove(building);
    m_lodgings->Remove(building);
    m_recreations->Remove(building);
    m_leisures->Remove(building);
}

// Unsubscribes before emptying the lists, because after Clear the model no longer knows which
// buildings to unsubscribe from. Fires no event and leaves m_info as it is.
void CityModel::Clear() {
    for (const auto& building : m_buildings->GetItems()) building->GetEvents().RemoveEventSink(this);
    m_buildings->Clear();
    m_lodgings->Clear();
    m_recreations->Clear();
    m_leisures->Clear();
}

// The building is attached before BuildingAdded fires, so sinks already find it in the lists. The
// false flag marks it as not an upgrade.
vux::RefCounterPtr<Building> CityModel::AddBuilding(const vux::RefCounterPtr<BuildingInfo>& type, IntPair position) {
    vux::RefCounterPtr<Building> building = CreateBuilding(type, false, position, Now());
    Attach(building);
    LogBuilding(L"Add new building.", *building);
    FireEvent(&CityModelEventSink::BuildingAdded, this, building.Get());
    return building;
}

// `held` keeps the building alive after Detach drops the lists' references, so the log line and
// BuildingRemoved still use a live object. Guests are redistributed before the event, so sinks see
// the new totals.
void CityModel::RemoveBuilding(Building* building) {
    const vux::RefCounterPtr<Building> held(building);
    Detach(building);
    LogBuilding(L"Remove building.", *building);
    RedistributeGuests(nullptr, true);
    FireEvent(&CityModelEventSink::BuildingRemoved, this, building);
}

// The new building is created at the old one's position before the old one is detached. Guests are
// redistributed while neither building is listed, and only then is the new one attached.
// BuildingUpgraded carries both buildings.
vux::RefCounterPtr<Building> CityModel::UpgradeBuilding(Building* oldBuilding,
                                                        const vux::RefCounterPtr<BuildingInfo>& type) {
    const vux::RefCounterPtr<Building> old(oldBuilding);
    vux::RefCounterPtr<Building> building = CreateBuilding(type, true, old->GetPosition(), Now());
    Detach(old.Get());
    RedistributeGuests(nullptr, true);
    Attach(building);
    vux::Log(vux::LogInfo) << L"Upgrade building." << L" OldType: " << old->GetTypeId() << L" NewType: "
                           << building->GetTypeId();
    FireEvent(&CityModelEventSink::BuildingUpgraded, this, BuildingUpgrade{old, building});
    return building;
}

// The lookup searches m_buildings, so a reference can only resolve after Load has filled the list.
void CityModel::LoadBuildingReference(vux::XmlNode& node, const std::wstring& childName,
                                      vux::RefCounterPtr<Building>& out) const {
    const vux::Guid id = ReadRequiredGuid(node, childName);
    if (id.IsZero()) {
        out = nullptr;
        return;
    }
    if (!m_buildings->FindById(id, out)) node.RaiseMissingChild(childName);
}

// The cases are tried in order. Without a fully built recreation the result is 0. With demand and
// no fully built lodging it is 100. When guests grew while demand is unchanged, the previous value
// is kept. Capacity 0 gives 0, and demand at or above capacity gives 100. Otherwise it is the
// ratio, for example demand 30 and capacity 40 give 75.
float CityModel::ComputeAttractivity(int guests, int capacity, int demand) const {
    float attractivity = 0.0f;
    if (!AnyFullyBuilt(*m_recreations))
        attractivity = 0.0f;
    else if (demand >= 1 && !AnyFullyBuilt(*m_lodgings))
        attractivity = 100.0f;
    else if (guests > m_info.GuestCount && demand == m_info.RelaxCapacity)
        attractivity = m_info.Attractivity;
    else if (capacity == 0)
        attractivity = 0.0f;
    else if (demand >= capacity)
        attractivity = 100.0f;
    else
        attractivity = static_cast<float>(demand) * 100.0f / static_cast<float>(capacity);
    // Full attractivity is shown as 80 while beds stay empty, for example 30 guests in 40 beds.
    if (attractivity == 100.0f && guests < capacity) attractivity = 80.0f;
    return attractivity;
}

// Demand is the larger of the base demand and the relax capacity, and guests are the smaller of
// capacity and demand. For example, base 3, relax 30 and capacity 40 give 30 guests and 75%
// occupancy.
void CityModel::RedistributeGuests(Leisure* opened, bool withEvent) {
    // A call made from inside a running redistribution, for example by a list or sink below,
    // returns at once without recomputing.
    if (m_busy) return;
    const BusyGuard guard(m_busy);

    // Every ten beds bring one guest even without recreation.
    int baseDemand = 0;
    for (const auto& lodging : m_lodgings->GetItems()) {
        if (!lodging->IsWorking()) continue;
        // Adds ceil(capacity/10) per lodging, so 25 beds bring 3. A working lodging that is not
        // fully built adds 0.
        const int capacity = lodging->IsFullyBuilt() ? lodging->GetInfo()->economy.Capacity : 0;
        baseDemand += (capacity + 9) / 10;
    }
    const int capacity = m_lodgings->GetTotalCapacity(true);
    const int relax = m_recreations->GetTotalRelaxCapacity(true);
    const int demand = std::max(baseDemand, relax);
    const int guests = std::min(capacity, demand);
    const float occupancy = capacity != 0 ? static_cast<float>(guests) * 100.0f / static_cast<float>(capacity) : 0.0f;

    // Lodgings get their guests before the leisures are balanced, and profit is summed only after
    // both.
    m_lodgings->DistributeGuests(guests, occupancy);
    m_leisures->BalanceRedundancy(guests, m_leisureRandomMode, opened);

    CityInfo totals;
    totals.GuestCount = guests;
    totals.Capacity = capacity;
    totals.RelaxCapacity = demand;
    totals.Attractivity = ComputeAttractivity(guests, capacity, demand);
    totals.Profit = m_buildings->GetTotalDailyIncome();
    // Unchanged totals produce neither a log line nor an event.
    if (totals == m_info) return;
    // After the swap, m_info holds the new totals and `totals` holds the old ones handed to
    // TotalsChanged.
    std::swap(totals, m_info);
    const CityInfo& previous = totals;
    vux::Log(vux::LogInfo) << L"Guests redistributed." << L" GuestCount: " << m_info.GuestCount << L" Capacity: "
                           << m_info.Capacity << L" RelaxCapacity: " << m_info.RelaxCapacity << L" Occupancy: "
                           << (m_info.Capacity != 0 ? m_info.GuestCount * 100 / m_info.Capacity : 0)
                           << L" Attractivity: " << m_info.Attractivity << L" Profit: " << m_info.GetNonNegativeProfit()
                           << L" IsProfitNegative: " << (m_info.Profit < 0 ? 1 : 0);
    if (withEvent) FireEvent(&CityModelEventSink::TotalsChanged, this, previous);
}

// The key names here must match the ones Load reads. Each building is written as its own element
// inside a Buildings container.
void CityModel::Save(vux::XmlNode& node) {
    WriteSavedBool(node, L"LeisureRandomeMode", m_leisureRandomMode);
    XmlNodePtr container;
    node.AddChild(L"Buildings", container);
    for (const auto& building : m_buildings->GetItems()) {
        XmlNodePtr element;
        container->AddChild(Building::kElementName, element);
        building->Save(*element);
    }
    node.SaveChild(L"CityInfo", m_info);
}

// Clear runs first, so loading replaces every building instead of adding to them. A missing
// Buildings child raises an error.
void CityModel::Load(vux::XmlNode& node) {
    Clear();
    m_leisureRandomMode = ReadOptionalBool(node, L"LeisureRandomeMode", false);
    XmlNodePtr container;
    if (!node.GetChild(L"Buildings", container)) node.RaiseMissingChild(L"Buildings");
    for (XmlNodePtr child = container->GetFirstChild(); child; child = child->GetNextSibling()) {
        // Children with any other element name are skipped.
        if (child->GetName() == Building::kElementName) Attach(LoadBuilding(*child));
    }
    node.LoadChild(L"CityInfo", m_info);
    // The saved totals are recomputed from the loaded buildings without TotalsChanged, and
    // ModelLoaded is then the single announcement.
    RedistributeGuests(nullptr, false);
    FireEvent(&CityModelEventSink::ModelLoaded, this);
}

void CityModel::StartBuild(Building* building) {
    LogBuilding(L"Building start to build.", *building);
    FireEvent(&CityModelEventSink::StartBuild, this, building);
}

void CityModel::BuiltUnpainted(Building* building) {
    LogBuilding(L"Building built but not painted.", *building);
    FireEvent(&CityModelEventSink::BuiltUnpainted, this, building);
}

void CityModel::Built(Building* building) {
    LogBuilding(L"Building built.", *building);
    FireEvent(&CityModelEventSink::Built, this, building);
}

void CityModel::Painted(Building* building) {
    vux::Log(vux::LogInfo) << L"Building painted." << L" Color: " << ColorToName(building->GetPaintState().Color)
                           << L" Type: " << building->GetTypeId();
    FireEvent(&CityModelEventSink::Painted, this, building);
}

void CityModel::WorkingChanged(Building* building) {
    const bool working = building->IsWorking();
    LogBuilding(working ? L"Building opened." : L"Building closed.", *building);
    auto* leisure = dynamic_cast<Leisure*>(building);
    // The leisure is passed only when it has just opened, so balancing knows which one is new. A
    // closing building or one that is not a leisure passes null.
    RedistributeGuests(leisure != nullptr && working ? leisure : nullptr, true);
    FireEvent(&CityModelEventSink::WorkingChanged, this, building);
}

void CityModel::AgingStarted(Building* building) { FireEvent(&CityModelEventSink::AgingStarted, this, building); }

void CityModel::AgingChanged(Building* building) {
    const BuildingAgingState& aging = building->GetAgingState();
    vux::Log(vux::LogInfo) << L"Building aging state changed." << L" Type: " << building->GetTypeId() << L" IsAgging: "
                           << (aging.Started ? 1 : 0) << L" Countdown: " << aging.Countdown;
    FireEvent(&CityModelEventSink::AgingChanged, this, building);
}

void CityModel::ClickManage(Building* building) {
    LogClickState(L"Building click manage.", *building);
    FireEvent(&CityModelEventSink::ClickManage, this, building);
}

void CityModel::ClickManagementAccepted(Building* building) {
    LogClickState(L"Building click management accepted.", *building);
    FireEvent(&CityModelEventSink::ClickManagementAccepted, this, building);
}

void CityModel::ClickStateChanged(Building* building, int flags) {
    LogClickState(L"Building click state changed.", *building);
    FireEvent(&CityModelEventSink::ClickStateChanged, this, building, flags);
}

void CityModel::StartDemolishing(Building* building) {
    LogBuilding(L"Building start demolishing.", *building);
    // Sinks receive a counted reference, so they may keep the building beyond the call.
    FireEvent(&CityModelEventSink::StartDemolishing, this, vux::RefCounterPtr<Building>(building));
}

// Only a building that reports being focused can take the focus. If the current holder loses it,
// the focus is cleared without an event.
void CityModel::FocusChanged(Building* building) {
    if (building == m_focused.Get()) {
        if (!building->IsFocused()) m_focused = nullptr;
        return;
    }
    if (!building->IsFocused()) return;
    const vux::RefCounterPtr<Building> previous = m_focused;
    if (previous && previous->IsFocused()) previous->SetFocused(false);
    // Assigned after the previous building is unfocused, so whatever that call does to m_focused
    // is overwritten.
    m_focused = building;
    LogBuilding(L"Building focused.", *building);
    // The event carries the previous holder, which may be null. The new holder is available
    // through GetFocusedBuilding.
    FireEvent(&CityModelEventSink::FocusMoved, this, previous);
}

} // namespace CityCore
