// Reading every building type of the building descriptions on first lookup, and finding them
#include "model/content/BuildingInfoFactory.h"

#include <cmath>
#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/ResourceLoader.h"
#include "core/ResourceLocator.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/XmlNode.h"
#include "core/XmlResourceCache.h"
#include "model/content/LevelDescriptionsFactory.h"

namespace CityCore {

namespace {

using NodePtr = vux::RefCounterPtr<vux::XmlNode>;

// Returns the named child of the root. A missing child is reported through RaiseMissingChild with
// that name, so EnsureLoaded fails on the first absent section before any building is parsed.
NodePtr RequiredSection(const NodePtr& root, const wchar_t* name) {
    NodePtr section;
    if (!root->GetChild(name, section)) root->RaiseMissingChild(name);
    return section;
}

// An empty text counts the same as an absent child: both are reported through RaiseMissingChild.
// An empty path therefore never reaches a BuildingInfo.
std::wstring RequiredPath(vux::XmlNode& paths, const wchar_t* key) {
    std::wstring text = paths.GetChildText(key, std::wstring());
    if (text.empty()) paths.RaiseMissingChild(key);
    return text;
}

// Lenient on purpose. An absent child or text that ParseFloatPair rejects leaves the offset as
// ActorOffset's default, and nothing is raised.
ActorOffset ReadOffset(vux::XmlNode& positions, const wchar_t* key) {
    ActorOffset offset;
    float x = 0.0f, y = 0.0f;
    bool missing = false;
    const std::wstring text = positions.GetChildText(key, std::wstring(), &missing);
    if (!missing && vux::ParseFloatPair(text, x, y)) {
        offset.x = x;
        offset.y = y;
    }
    return offset;
}

// The setting defaults to 10. Zero, negative, NaN and infinite values fall back to 10 with a
// warning. For example, 0 or -5 log and return 10, while 2.5 is returned as is. NaN fails the
// first test because every comparison with NaN is false.
float ReadWaitTime() {
    const float value =
        vux::ReadSettingValue<float>(*vux::GetProjectSettings(), L"GameParameters/ClickManagement/WaitTime", 10.0f);
    if (value > 0.0f && std::isfinite(value)) return value;
    // A wait of zero or less would stall every service request for good.
    vux::Log(vux::LogWarning) << L"Building descriptions: invalid GameParameters/ClickManagement/WaitTime=" << value
                              << L", using 10.";
    return 10.0f;
}

} // namespace

BuildingInfoFactory& BuildingInfoFactory::Instance() { return vux::SingletonHolderT<BuildingInfoFactory>::Instance(); }

BuildingInfoFactory::~BuildingInfoFactory() = default;

const BuildingInfoList& BuildingInfoFactory::EnsureLoaded() {
    // Fast path. The list exists only after a complete earlier read, so later lookups never touch
    // the file again.
    if (m_list) return *m_list;

    NodePtr root;
    if (!vux::ResourceLoader::Instance().GetXmlResourceCache().Load(vux::ResourceLocator(kLocator), root, true) ||
        !root)
        vux::RaiseResourceNotFound(kLocator);

    // All four sections are looked up before anything else is read. A file missing one of them
    // fails here, with no partly built list.
    const NodePtr paths = RequiredSection(root, L"Paths");
    const NodePtr buildings = RequiredSection(root, L"Buildings");
    BuildingFileSections sections;
    sections.sizes = RequiredSection(root, L"BuildingSizes");
    const NodePtr positions = RequiredSection(root, L"ActorPositions");

    // The paths, actor offsets, wait time and start year are gathered once into sections, and
    // every BuildingInfo is constructed from that same set.
    sections.PathToElements = RequiredPath(*paths, L"PathToElements");
    sections.PathToChoiceButtons = RequiredPath(*paths, L"PathToChoiceButtons");
    sections.Build = ReadOffset(*positions, L"Build");
    sections.Demolish = ReadOffset(*positions, L"Demolish");
    sections.Paint = ReadOffset(*positions, L"Paint");
    sections.Clean = ReadOffset(*positions, L"Clean");
    sections.Deliver = ReadOffset(*positions, L"Deliver");
    sections.Repair = ReadOffset(*positions, L"Repair");
    sections.WaitTime = ReadWaitTime();
    // Asking for the start year creates the level descriptions singleton, whose constructor loads
    // the levels file. A broken levels file therefore also makes building loading fail.
    sections.StartYear = LevelDescriptionsFactory::Instance().GetLoader().GetStartYear();

    auto list = std::make_unique<BuildingInfoList>();
    // Only children named "Building" become types, and others are skipped. File order is kept.
    // Duplicate internal names are not rejected, so FindInfo and GetInfo return the first one in
    // the file.
    for (NodePtr child = buildings->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != L"Building") continue;
        list->push_back(vux::RefCounterPtr<BuildingInfo>(new BuildingInfo(*child, sections)));
    }
    // Installed only after every building was constructed. An exception from a BuildingInfo
    // constructor leaves m_list null.
    m_list = std::move(list);
    return *m_list;
}

const BuildingInfoList& BuildingInfoFactory::GetAll() { return EnsureLoaded(); }

// out is cleared before loading, so it is also empty when loading throws. The return value counts
// all types, not the matches. For example, with 12 types of which 3 match, out holds 3 and 12 is
// returned.
int BuildingInfoFactory::Select(BuildingInfoList& out, const BuildingInfoPredicate& predicate) {
    out.clear();
    const BuildingInfoList& list = EnsureLoaded();
    for (const auto& info : list)
        if (predicate.Matches(*info)) out.push_back(info);
    return static_cast<int>(list.size());
}

// Linear search in file order, returning the first exact match. out is left untouched when nothing
// matches.
bool BuildingInfoFactory::FindInfo(const std::wstring& internalName, vux::RefCounterPtr<BuildingInfo>& out) {
    for (const auto& info : EnsureLoaded()) {
        if (info->InternalName == internalName) {
            out = info;
            return true;
        }
    }
    return false;
}

// Same scan as FindInfo, but with the predicate. On no match it returns false and leaves out as it
// was.
bool BuildingInfoFactory::FindFirst(const BuildingInfoPredicate& predicate, vux::RefCounterPtr<BuildingInfo>& out) {
    for (const auto& info : EnsureLoaded()) {
        if (predicate.Matches(*info)) {
            out = info;
            return true;
        }
    }
    return false;
}

// Throwing variant of FindInfo, with the requested id in the message.
void BuildingInfoFactory::GetInfo(const std::wstring& internalName, vux::RefCounterPtr<BuildingInfo>& out) {
    if (!FindInfo(internalName, out)) {
        std::wostringstream message;
        message << L"Building info with specified id was not found. Id = " << internalName;
        vux::ThrowException(message);
    }
}

vux::RefCounterPtr<BuildingInfo> BuildingInfoFactory::GetInfo(const std::wstring& internalName) {
    vux::RefCounterPtr<BuildingInfo> info;
    GetInfo(internalName, info);
    return info;
}

// The operation sees the matching types in file order. An accumulating operation such as
// CategoryStatisticsOperation keeps its state across the calls.
void BuildingInfoFactory::ForEachMatching(const BuildingInfoPredicate& predicate, BuildingInfoOperation& operation) {
    for (const auto& info : EnsureLoaded())
        if (predicate.Matches(*info)) operation.Apply(*info);
}

} // namespace CityCore
