// Reading one building type from the building descriptions, and its picture and upgrade names
#include "model/content/BuildingInfo.h"

#include <cmath>
#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/TextTable.h"
#include "core/XmlNode.h"
#include "model/base/EnumNames.h"
#include "model/content/BuildingInfoFactory.h"

namespace CityCore {

namespace {

using NodePtr = vux::RefCounterPtr<vux::XmlNode>;

// Upper bounds of the counts: far above any real type, low enough that sums
// and products of them over a city's buildings cannot overflow.
constexpr int kMaxSideCells = 1000;
constexpr int kMaxFrames = 1000;
// Bounds StartAging and AgingPeriod.
constexpr int kMaxLevels = 100000;

// The message names the building and the key; ThrowException ends the call, so callers never
// continue past a failed key.
[[noreturn]] void RaiseBuildingError(const std::wstring& name, const wchar_t* key) {
    std::wostringstream message;
    message << L"'" << name << L"' building: missing or invalid node '" << key << L"'.";
    vux::ThrowException(message);
}

// Reads the keys of one Building node and reports each failure with that building's name; m_name
// is a reference, so the reader must not outlive the string it was given.
class KeyReader {
public:
    KeyReader(vux::XmlNode& node, const std::wstring& name) : m_node(node), m_name(name) {}

    [[noreturn]] void Fail(const wchar_t* key) const { RaiseBuildingError(m_name, key); }

    std::wstring Text(const wchar_t* key) const { return m_node.GetChildText(key, std::wstring()); }
    bool Present(const wchar_t* key) const {
        bool missing = false;
        // Presence depends only on the missing flag, so a key with empty text still counts as
        // present.
        m_node.GetChildText(key, std::wstring(), &missing);
        return !missing;
    }
    int Int(const wchar_t* key, int fallback = 0) const { return vux::ReadXmlValue<int>(m_node, key, fallback); }
    bool Bool(const wchar_t* key, bool fallback = false) const {
        return vux::ReadXmlValue<bool>(m_node, key, fallback);
    }
    float Float(const wchar_t* key, float fallback = 0.0f) const {
        const float value = vux::ReadXmlValue<float>(m_node, key, fallback);
        // NaN and infinities read as the fallback.
        return std::isfinite(value) ? value : fallback;
    }

    // An amount that no 64-bit balance can hold is refused like a bad text.
    std::int64_t Money(const wchar_t* key) const {
        bool missing = false;
        const std::wstring text = m_node.GetChildText(key, std::wstring(), &missing);
        double value = 0.0;
        // A missing key or unparsable text yields 0 without failing; only a finite value beyond
        // the cap fails.
        if (missing || !vux::ParseDouble(text, value)) return 0;
        // The signed 64-bit maximum is about 9.22e18, so a magnitude capped at 9.0e18 still fits
        // after RoundMoney adds 0.5.
        if (!std::isfinite(value) || std::fabs(value) > 9.0e18) Fail(key);
        return RoundMoney(value);
    }
    std::int64_t NonNegativeMoney(const wchar_t* key, bool checked = true) const {
        const std::int64_t value = Money(key);
        // With checked false a negative amount is kept as read; the constructor uses this for
        // amounts that only some categories need.
        if (checked && value < 0) Fail(key);
        return value;
    }
    int NonNegativeInt(const wchar_t* key, bool checked) const {
        const int value = Int(key);
        if (checked && value < 0) Fail(key);
        return value;
    }
    int AtLeastOne(const wchar_t* key, int most, bool checked = true) const {
        const int value = Int(key);
        // Unchecked values are returned as read, for example StartAging on a type that cannot age.
        if (checked && (value < 1 || value > most)) Fail(key);
        return value;
    }
    int AtMost(const wchar_t* key, int most) const {
        const int value = Int(key);
        // There is no lower bound here; the caller treats 0 or less as none.
        if (value > most) Fail(key);
        return value;
    }

private:
    vux::XmlNode& m_node;
    const std::wstring& m_name;
};

// A time of zero or less would stall the character's task queue for good.
float CheckedTime(float value, float fallback, const std::wstring& what) {
    // NaN fails value > 0 and +infinity fails isfinite, so both take the fallback with a warning.
    if (value > 0.0f && std::isfinite(value)) return value;
    vux::Log(vux::LogWarning) << L"Building descriptions: invalid " << what << L"=" << value << L", using " << fallback
                              << L".";
    return fallback;
}

struct SizeRecord {
    float BuildTime = 5.0f;
    float DemolishTime = 5.0f;
    float PaintTime = 5.0f;
    float ManageTime = 5.0f;
};

SizeRecord FindSizeRecord(vux::XmlNode& sizes, int sizeType) {
    const std::wstring sizeName = SizeTypeToName(sizeType);
    for (NodePtr child = sizes.GetFirstChild(); child; child = child->GetNextSibling()) {
        // The first record whose SizeType text matches wins, and later duplicates are ignored; a
        // missing time reads as 5 and an invalid one becomes 5 with a warning.
        if (child->GetChildText(L"SizeType", std::wstring()) != sizeName) continue;
        SizeRecord record;
        const std::wstring where = L"BuildingSizes/" + sizeName + L"/";
        record.BuildTime =
            CheckedTime(vux::ReadXmlValue<float>(*child, L"BuildTime", 5.0f), 5.0f, where + L"BuildTime");
        record.DemolishTime =
            CheckedTime(vux::ReadXmlValue<float>(*child, L"DemolishTime", 5.0f), 5.0f, where + L"DemolishTime");
        record.PaintTime =
            CheckedTime(vux::ReadXmlValue<float>(*child, L"PaintTime", 5.0f), 5.0f, where + L"PaintTime");
        record.ManageTime =
            CheckedTime(vux::ReadXmlValue<float>(*child, L"ManageTime", 5.0f), 5.0f, where + L"ManageTime");
        return record;
    }
    // With no matching record the size name is reported as a missing child.
    sizes.RaiseMissingChild(L"BuildingSize/SizeType/" + sizeName);
}

} // namespace

// Half values round up: 2.5 gives 3 and -2.5 gives -2.
std::int64_t RoundMoney(double value) { return static_cast<std::int64_t>(std::floor(value + 0.5)); }

BuildingInfo::BuildingInfo(vux::XmlNode& node, const BuildingFileSections& sections) {
    InternalName = node.GetChildText(L"InternalName", std::wstring());
    // InternalName is read first because every later failure message names it.
    if (InternalName.empty()) node.RaiseMissingChild(L"InternalName");
    const KeyReader key(node, InternalName);

    // The category must be parsed before the economy keys, because it decides which of them are
    // checked.
    if (!ParseBuildingCategory(key.Text(L"BuildingCategory"), BuildingCategory)) key.Fail(L"BuildingCategory");

    // Below 10 the value is a decade number; computed wide so that a garbled
    // number cannot overflow.
    std::int64_t available = key.Int(L"AvailableDecade");
    // With StartYear 1920, decade 3 gives (1920 + 30 - 10) / 10 * 10 = 1940, and decade 0 gives
    // 1910, which the next check refuses; values of 10 or more are used as years.
    if (available < 10) available = (sections.StartYear + 10 * available - 10) / 10 * 10;
    if (available < sections.StartYear) key.Fail(L"AvailableDecade");
    AvailableDecade = static_cast<int>(available);

    if (!ParseSizeType(key.Text(L"BuildingSizeType"), BuildingSizeType)) key.Fail(L"BuildingSizeType");
    // Each side must lie in 1..1000 cells.
    BuildingSizeX = key.AtLeastOne(L"BuildingSizeX", kMaxSideCells);
    BuildingSizeY = key.AtLeastOne(L"BuildingSizeY", kMaxSideCells);
    BuildingName = key.Text(L"BuildingName");
    PathToElements = sections.PathToElements;
    PathToChoiceButtons = sections.PathToChoiceButtons;
    ElementPath = key.Text(L"ElementPath");
    if (ElementPath.empty()) key.Fail(L"ElementPath");
    AnchorX = key.Int(L"AnchorX");
    AnchorY = key.Int(L"AnchorY");

    // Needs BuildingSizeType parsed above; the record supplies the build, demolish, paint and
    // manage times.
    const SizeRecord size = FindSizeRecord(*sections.sizes, BuildingSizeType);

    economy.owner = this;
    // A key is checked only for the category that uses it: a lodging type must have a non-negative
    // Capacity and CapacityIncome, while other categories store these as read.
    economy.Capacity = key.NonNegativeInt(L"Capacity", BuildingCategory == CategoryLodging);
    economy.CapacityIncome = key.NonNegativeMoney(L"CapacityIncome", BuildingCategory == CategoryLodging);
    economy.NeedGuests = key.NonNegativeInt(L"NeedGuests", BuildingCategory == CategoryLeisure);
    economy.Rent = key.NonNegativeMoney(L"Rent", BuildingCategory == CategoryLeisure);
    economy.RelaxCapacity = key.NonNegativeInt(L"RelaxCapacity", BuildingCategory == CategoryRecreation);
    economy.Cost = key.NonNegativeMoney(L"Cost", BuildingCategory == CategoryRecreation);

    aging.AgingPossible = key.Bool(L"AgingPossible");
    // StartAging and AgingPeriod must lie in 1..100000 only when AgingPossible is set.
    aging.StartAging = key.AtLeastOne(L"StartAging", kMaxLevels, aging.AgingPossible);
    aging.AgingPeriod = key.AtLeastOne(L"AgingPeriod", kMaxLevels, aging.AgingPossible);

    build.owner = this;
    build.CanBuildOnLand = key.Bool(L"CanBuildOnLand", true);
    build.CanBuildOnBeach = key.Bool(L"CanBuildOnBeach");
    build.BuildingCost = key.NonNegativeMoney(L"BuildingCost");
    build.BuildFrames = key.AtLeastOne(L"BuildFrames", kMaxFrames);
    build.BuildTime = size.BuildTime;
    // An absent BuildSound gives SoundHouse; a present one is parsed from its text.
    build.BuildSound = key.Present(L"BuildSound") ? ParseBuildSound(key.Text(L"BuildSound")) : SoundHouse;
    build.Build = sections.Build;

    demolish.owner = this;
    demolish.DemolishPossible = key.Bool(L"DemolishPossible");
    demolish.DemolishGreen = key.Bool(L"DemolishGreen");
    demolish.DemolishCost = key.NonNegativeMoney(L"DemolishCost");
    demolish.DemolishTime = size.DemolishTime;
    demolish.Demolish = sections.Demolish;

    upgrade.owner = this;
    upgrade.UpgradePossible = key.Bool(L"UpgradePossible");
    upgrade.UpgradeCost = key.NonNegativeMoney(L"UpgradeCost");
    upgrade.UpgradeWithBuilding = key.Text(L"UpgradeWithBuilding");
    // The target name is required only when an upgrade is possible; it is not checked against the
    // known types here but resolved later by GetUpgradeInfo.
    if (upgrade.UpgradePossible && upgrade.UpgradeWithBuilding.empty()) key.Fail(L"UpgradeWithBuilding");

    paint.owner = this;
    paint.PaintPossible = key.Bool(L"PaintPossible");
    paint.PaintCost = key.NonNegativeMoney(L"PaintCost");
    // A type that cannot be painted gets a paint time of 0 instead of its size's time.
    paint.PaintTime = paint.PaintPossible ? size.PaintTime : 0.0f;
    paint.Paint = sections.Paint;

    click.owner = this;
    click.CleanPossible = key.Bool(L"CleanPossible");
    click.CleanCost = key.NonNegativeMoney(L"CleanCost");
    click.CleanOverdueCost = key.NonNegativeMoney(L"CleanOverdueCost");
    click.DeliveryPossible = key.Bool(L"DeliveryPossible");
    click.DeliveryCost = key.NonNegativeMoney(L"DeliveryCost");
    click.DeliveryOverdueCost = key.NonNegativeMoney(L"DeliveryOverdueCost");
    click.RepairPossible = key.Bool(L"RepairPossible");
    click.RepairCost = key.NonNegativeMoney(L"RepairCost");
    click.RepairOverdueCost = key.NonNegativeMoney(L"RepairOverdueCost");
    // Every type gets the shared wait time from the file sections.
    click.WaitTime = sections.WaitTime;
    click.ManageTime = size.ManageTime;
    click.Clean = sections.Clean;
    click.Deliver = sections.Deliver;
    click.Repair = sections.Repair;

    fancy.owner = this;
    fancy.FancyAnimationSuffix = key.Text(L"FancyAnimationSuffix");
    // 0 or less: no fancy animation.
    fancy.FancyAnimationFrames = key.AtMost(L"FancyAnimationFrames", kMaxFrames);
    fancy.FancyAnimationFrameRate = key.Float(L"FancyAnimationFrameRate");
    fancy.FancySound = key.Text(L"FancySound");
}

// The shown name is project text looked up under "Buildings/" plus BuildingName.
std::wstring BuildingInfo::GetDisplayName() const { return vux::GetProjectText(L"Buildings/" + BuildingName); }

std::wstring BuildingInfo::GetChoiceButtonPath() const { return PathToChoiceButtons + L"/" + InternalName; }

std::wstring BuildingInfo::GetElementResourcePath() const { return PathToElements + L"/" + ElementPath; }

std::wstring BuildingInfo::GetColoredElementName(BuildingColor color) const {
    if (color == ColorNone) return GetElementResourcePath();
    // Color names are the element path plus "_" and the color's name; ColorNone gives the plain
    // path.
    return GetElementResourcePath() + L"_" + ColorToName(color);
}

std::wstring BuildingInfo::GetBuildAnimationName() const { return GetElementResourcePath() + L"_build"; }

std::wstring BuildingInfo::GetFancyAnimationName(const BuildingFancyInfo& fancyInfo) const {
    // The suffix is appended with no separator, so it must carry its own.
    return GetElementResourcePath() + fancyInfo.FancyAnimationSuffix;
}

bool BuildingInfo::GetUpgradeInfo(vux::RefCounterPtr<BuildingInfo>& target) const {
    if (!upgrade.UpgradePossible) return false;
    // The target is looked up by name on each call; an unknown name also returns false.
    return BuildingInfoFactory::Instance().FindInfo(upgrade.UpgradeWithBuilding, target);
}

bool BuildingInfo::IsUpgradeAvailable(int currentYear) const {
    vux::RefCounterPtr<BuildingInfo> target;
    // With the target available from 1950, year 1940 gives false and 1950 gives true.
    return GetUpgradeInfo(target) && target->AvailableDecade <= currentYear;
}

// Returns a copy of the name.
std::wstring GetUpgradeWithBuilding(const BuildingUpgradeInfo& upgradeInfo) { return upgradeInfo.UpgradeWithBuilding; }

} // namespace CityCore
