// Tidewell::PlayCityMinificatedImage: the map picture's projection and its drawing under it.

#include "game/cityview/PlayCityMinificatedImage.h"

#include "display/context/GameContext.h"
#include "screens/core/Screen.h"

namespace Tidewell {

namespace {

// Puts the renderer's previous projection back when the drawing ends, however it ends.
class ProjectionRestorer {
public:
    ProjectionRestorer(vux::Renderer& renderer, vux::WorldProjection* projection)
        : m_renderer(renderer), m_previous(renderer.SetWorldProjection(projection)) {}
    ~ProjectionRestorer() { m_renderer.SetWorldProjection(m_previous.Get()); }
    ProjectionRestorer(const ProjectionRestorer&) = delete;
    ProjectionRestorer& operator=(const ProjectionRestorer&) = delete;

private:
    vux::Renderer& m_renderer;
    vux::RefCounterPtr<vux::WorldProjection> m_previous;
};

} // namespace

PlayCityMinificatedImage::PlayCityMinificatedImage(PlayCityDrawer* cityDrawer, CityCore::MapDrawMode drawMode)
    : m_cityDrawer(cityDrawer),
      m_projection(
          new vux::WorldProjection(cityDrawer->GetContext().GetScreen()->GetWorldProjection()->GetView().WorldRect)),
      m_drawMode(drawMode) {}

vux::Renderer* PlayCityMinificatedImage::GetRenderer() {
    return m_cityDrawer->GetContext().GetScreen()->GetContext().GetRenderer().Get();
}

void PlayCityMinificatedImage::Render(int /*width*/, int /*height*/) {
    vux::Renderer& renderer = *GetRenderer();
    // The map's diamond leaves the corners of the picture undrawn: without the
    // clear they would keep whatever the target held before (on some devices
    // the previous frame's screen).
    renderer.ClearWhole(kBackground);
    const ProjectionRestorer restorer(renderer, m_projection.Get());
    // Asked anew each time: the city drawer makes a new map drawer on a load or in a new decade.
    m_cityDrawer->GetMapDrawer().Draw(m_drawMode);
}

} // namespace Tidewell
