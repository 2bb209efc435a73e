#pragma once
// Tidewell::PlayCityMinificatedImage: the whole city map drawn through the city drawer, as a minificator's source.

#include "core/Color.h"
#include "core/RefCounter.h"
#include "display/graphics/Minificator.h"
#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "game/cityview/MapDrawer.h"
#include "game/cityview/PlayCityDrawer.h"

namespace Tidewell {

// The minimap's picture (plain mode) and the balance snapshot (full mode).
class PlayCityMinificatedImage : public vux::MinificatedImage {
public:
    // What the picture shows around the map: the deep sea of the HUD's panels.
    static constexpr vux::Color kBackground{0x1B, 0x4F, 0x72, 0xFF};

    // Keeps the city drawer alive. The picture's projection covers the world
    // rectangle of the city screen's projection as it is now, the whole map,
    // and does not follow later changes of the screen's view.
    PlayCityMinificatedImage(PlayCityDrawer* cityDrawer, CityCore::MapDrawMode drawMode);

    // The renderer of the city screen's game context.
    vux::Renderer* GetRenderer() override;
    // Clears the whole target with kBackground, then draws the city drawer's
    // current map drawer in the draw mode under the picture's projection, which stretches the map over the whole target
    // of any size; the renderer's projection is put back afterwards, also when drawing throws.
    void Render(int width, int height) override;

    vux::WorldProjection& GetProjection() const { return *m_projection; }
    CityCore::MapDrawMode GetDrawMode() const { return m_drawMode; }

private:
    vux::RefCounterPtr<PlayCityDrawer> m_cityDrawer;
    vux::RefCounterPtr<vux::WorldProjection> m_projection;
    CityCore::MapDrawMode m_drawMode;
};

} // namespace Tidewell
