#pragma once
// The part drawers of a building's picture: Tidewell::DemolishBuildingSubDrawer (the demolition frames),
// Tidewell::ClosedBuildingSubDrawer (the grey picture with its closed or for-rent marker) and
// Tidewell::PaintedBuildingSubDrawer (the new colour rising from the bottom while she paints).

#include <string>

#include "core/RefCounter.h"
#include "display/graphics/Sprite.h"
#include "game/cityview/BuildingDrawer.h"
#include "model/content/BuildingInfo.h"
#include "screens/tobjects/TImage.h"

namespace Tidewell {

class DemolishBuildingSubDrawer : public BuildingSubDrawer {
public:
    // The picture by the type's size ("DemolishGreen" for green types), or the one drawn for its exact footprint
    // when the overlay objects have it, is required, placed at the marker point.
    explicit DemolishBuildingSubDrawer(BuildingDrawer& buildingDrawer);

    // While demolition runs: its frame by the progress, in place of the building's picture.
    void Update(float dt, bool& pictureReplaced) override;
    void Draw() override;

    // "DemolishSmall" for 2 × 3 and 1 × 2, "DemolishMedium" for 3 × 3, "DemolishBig" otherwise.
    static std::wstring PictureName(const CityCore::BuildingInfo& type);
    vux::TImage& GetPicture() const { return *m_picture; }

private:
    vux::RefCounterPtr<vux::TImage> m_picture;
};

class ClosedBuildingSubDrawer : public BuildingSubDrawer {
public:
    // "MarkerClosed" is required, and "MarkerForRent" for leisure types; both at the marker point.
    explicit ClosedBuildingSubDrawer(BuildingDrawer& buildingDrawer);

    // A finished building that does not work (and is neither waiting for its first colour nor being demolished)
    // shows its grey picture with a marker: for rent for a leisure building not yet overdue, else closed.
    void Update(float dt, bool& pictureReplaced) override;
    void Draw() override;

    // The marker shown, or null.
    vux::TImage* GetMarker() const { return m_marker; }
    vux::TImage* GetClosedMarker() const { return m_closedMarker.Get(); }
    vux::TImage* GetForRentMarker() const { return m_forRentMarker.Get(); }
    vux::Sprite& GetClosedSprite() const { return *m_closedSprite; }

private:
    vux::RefCounterPtr<vux::Sprite> m_closedSprite;
    vux::TImage* m_marker = nullptr;
    vux::RefCounterPtr<vux::TImage> m_closedMarker;
    vux::RefCounterPtr<vux::TImage> m_forRentMarker;
};

class PaintedBuildingSubDrawer : public BuildingSubDrawer {
public:
    using BuildingSubDrawer::BuildingSubDrawer;

    // While a colour is being painted: the painted picture shows its bottom part, the building's picture its top part,
    // by the paint progress. When the painting ends, the building's picture gets its whole frame back, so a painting
    // that ends without its painted picture never leaves the building clipped.
    void Update(float dt, bool& pictureReplaced) override;
    void Draw() override;

    vux::Sprite* GetPaintedSprite() const { return m_paintedSprite.Get(); }

private:
    vux::RefCounterPtr<vux::Sprite> m_paintedSprite;
};

// The sprite's whole frame visible again.
void ShowWholeFrame(vux::Sprite& sprite);

} // namespace Tidewell
