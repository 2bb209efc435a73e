#pragma once
// Tidewell::FreeSpaceTarget: whether a new building would still fit beside a street, and the searches the hint
// rules run with it.

#include <functional>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "game/cityview/MapHit.h"
#include "model/buildings/Building.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/level/TodoTask.h"

namespace Tidewell {

class HintBuilder;
class TodoHintBuilder;

// A building's footprint in cells on land and on the beach; 0 × 0 where it cannot stand.
struct FreeSpaceSizes {
    int landX = 0;
    int landY = 0;
    int beachX = 0;
    int beachY = 0;
};

class FreeSpaceTarget {
public:
    // The category that stands for every category.
    static constexpr int kAllCategories = 3;

    // The types a player can build in `year`: available by then, of the
    // category (any with kAllCategories), and not superseded by an available upgrade.
    class AvailableBuildingsPredicate : public CityCore::BuildingInfoPredicate {
    public:
        AvailableBuildingsPredicate(int year, int category) : m_year(year), m_category(category) {}
        bool Matches(const CityCore::BuildingInfo& info) const override;

    private:
        int m_year;
        int m_category;
    };

    // The largest width and height over the visited types, each its own
    // maximum, separately for the types that stand on land and on the beach.
    class MaxSizeOperation : public CityCore::BuildingInfoOperation {
    public:
        void Apply(const CityCore::BuildingInfo& info) override;
        const FreeSpaceSizes& GetSizes() const { return m_sizes; }

    private:
        FreeSpaceSizes m_sizes;
    };

    // What lies at a cell; Empty outside the searched rectangle.
    using CellKinds = std::function<MapHitKind(int column, int row)>;

    // Walks the rectangle row by row; at every street cell tries the land
    // size, then the beach size, with its top-left corner on the cell below.
    // A candidate fits when it overlaps none of `avoid` and every cell is land
    // (beach). An empty size never fits.
    static bool Search(const vux::RectI& rect, const CellKinds& kinds, const FreeSpaceSizes& sizes,
                       const std::vector<vux::RectI>& avoid);
    static bool Search(const AreaHitTestInfo& cells, const FreeSpaceSizes& sizes, const std::vector<vux::RectI>& avoid);

    // Right and bottom exclusive.
    static bool Overlap(const vux::RectI& a, const vux::RectI& b);

    // The largest available building of a category in a year.
    static FreeSpaceSizes SizesOfCategory(int year, int category);
    // One type's own sizes, each only where the type can be built.
    static FreeSpaceSizes SizesOfType(const CityCore::BuildingInfo& type);
    // A category task's largest type; a type task's own sizes; a task with neither, any type.
    static FreeSpaceSizes SizesOfTask(const CityCore::TodoTask& task, int year);
};

// Searches of the whole map, with nothing to avoid.
bool FreeSpaceForAny(const HintBuilder& builder);
bool FreeSpaceForTask(const HintBuilder& builder, const CityCore::TodoTask& task);
// A type the building factory lacks raises its error.
bool FreeSpaceForType(const HintBuilder& builder, const std::wstring& typeId);

// The first building of the task's NEARBY type around which (within the
// builder's nearby distance) the task's building still fits, away from the
// grown rectangles of the FARAWAY type's buildings; null when none, or when
// the task has no NEARBY condition.
vux::RefCounterPtr<CityCore::Building> FindNearbyBuildingWithSpace(const TodoHintBuilder& builder,
                                                                   const CityCore::TodoTask& task);

} // namespace Tidewell
