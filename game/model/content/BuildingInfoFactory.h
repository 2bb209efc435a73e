#pragma once
// All building types of the building descriptions, in file order, read on the
// first lookup.

#include <memory>
#include <string>
#include <vector>

#include "core/FrameworkSingleton.h"
#include "core/RefCounter.h"
#include "model/content/BuildingInfo.h"

namespace CityCore {

class BuildingInfoPredicate {
public:
    virtual ~BuildingInfoPredicate() = default;
    virtual bool Matches(const BuildingInfo& info) const = 0;
};

class BuildingInfoOperation {
public:
    virtual ~BuildingInfoOperation() = default;
    virtual void Apply(const BuildingInfo& info) = 0;
};

using BuildingInfoList = std::vector<vux::RefCounterPtr<BuildingInfo>>;

class BuildingInfoFactory : public vux::FrameworkSingleton {
public:
    static constexpr const wchar_t* kLocator = L"xml/buildings_info";

    static BuildingInfoFactory& Instance();
    ~BuildingInfoFactory() override;

    // Empties the list and appends every matching type; returns the number of
    // types examined.
    int Select(BuildingInfoList& out, const BuildingInfoPredicate& predicate);
    bool FindInfo(const std::wstring& internalName, vux::RefCounterPtr<BuildingInfo>& out);
    bool FindFirst(const BuildingInfoPredicate& predicate, vux::RefCounterPtr<BuildingInfo>& out);
    void GetInfo(const std::wstring& internalName, vux::RefCounterPtr<BuildingInfo>& out);
    vux::RefCounterPtr<BuildingInfo> GetInfo(const std::wstring& internalName);
    void ForEachMatching(const BuildingInfoPredicate& predicate, BuildingInfoOperation& operation);

    // Every type in file order.
    const BuildingInfoList& GetAll();

private:
    const BuildingInfoList& EnsureLoaded();

    // Installed only when the whole file was read: after a failure every
    // lookup reads again and raises the same error, instead of silently
    // missing the types that came after the bad one.
    std::unique_ptr<BuildingInfoList> m_list;
};

} // namespace CityCore
