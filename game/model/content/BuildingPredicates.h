#pragma once
// The predicates and operations over building types used by the model and the
// build menu.

#include <string>

#include "model/base/EnumNames.h"
#include "model/content/BuildingInfoFactory.h"

namespace CityCore {

// No special case for "all": no type is of that category.
class BuildingCategoryPredicate : public BuildingInfoPredicate {
public:
    explicit BuildingCategoryPredicate(BuildingCategory category) : m_category(category) {}
    bool Matches(const BuildingInfo& info) const override { return info.BuildingCategory == m_category; }

private:
    int m_category;
};

// Types first available in decade n (1-based): lower <= year < upper.
class BuildingForDecadePredicate : public BuildingInfoPredicate {
public:
    explicit BuildingForDecadePredicate(int decade);
    bool Matches(const BuildingInfo& info) const override;
    int GetLowerYear() const { return m_lower; }
    int GetUpperYear() const { return m_upper; }

private:
    int m_lower;
    int m_upper;
};

class BuildingNewPredicate : public BuildingInfoPredicate {
public:
    explicit BuildingNewPredicate(std::wstring internalName) : m_name(std::move(internalName)) {}
    bool Matches(const BuildingInfo& info) const override { return info.InternalName == m_name; }

private:
    std::wstring m_name;
};

// The types that upgrade into the named one, whatever UpgradePossible says.
class BuildingOldPredicate : public BuildingInfoPredicate {
public:
    explicit BuildingOldPredicate(std::wstring internalName) : m_name(std::move(internalName)) {}
    bool Matches(const BuildingInfo& info) const override { return info.upgrade.UpgradeWithBuilding == m_name; }

private:
    std::wstring m_name;
};

// Tells whether any visited type can be upgraded or painted.
class CategoryStatisticsOperation : public BuildingInfoOperation {
public:
    void Apply(const BuildingInfo& info) override {
        UpgradePossible = UpgradePossible || info.upgrade.UpgradePossible;
        PaintPossible = PaintPossible || info.paint.PaintPossible;
    }

    bool UpgradePossible = false;
    bool PaintPossible = false;
};

} // namespace CityCore
