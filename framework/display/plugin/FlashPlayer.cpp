// The movie graphic: loading, window placement and release of the plug-in player.
#include "display/plugin/FlashPlayer.h"

#include "core/Exception.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"
#include "display/plugin/FlashPlayerNPluginImpl.h"

namespace vux {

// The view starts as 80x60 at the window origin until UpdateWindowRect moves it. Registering as a
// window sink lets each window change force a new placement.
FlashPlayer::FlashPlayer(Renderer* renderer, WorldProjection* projection)
    : m_renderer(renderer),
      m_projection(projection),
      m_impl(new impl::FlashPlayerNPluginImpl(*renderer, RectI(0, 0, 80, 60))) {
    m_renderer->GetWindow().AddEventSink(this);
}

FlashPlayer::~FlashPlayer() {
    // Unregisters before anything else, so no window event reaches a half-destroyed player.
    // Release hands the implementation's deletion to the implementation itself.
    m_renderer->GetWindow().RemoveEventSink(this);
    m_impl->Release();
}

void FlashPlayer::Load(const std::wstring& locator) {
    RefCounterPtr<InputStream> stream;
    if (!ResourceLoader::Instance().GetDataSource().Open(locator, stream) || !stream) RaiseResourceNotFound(locator);
    LoadFromStream(stream);
}

void FlashPlayer::LoadFromStream(const RefCounterPtr<InputStream>& stream) {
    // The play state is read before StopPlay, so a movie that was playing, or any Loop player,
    // plays again after the reload.
    const bool play = Loop || m_impl->IsPlaying();
    m_impl->StopPlay();
    m_impl->Load(stream);
    // The movie's own size is taken only while both dimensions are 0, so a size the caller set is
    // kept.
    if (MovieWidth == 0 && MovieHeight == 0) m_impl->GetMovieSize(MovieWidth, MovieHeight);
    if (play) m_impl->Play();
}

void FlashPlayer::GetRect(RectF& rect, bool resolved) {
    rect = GetPlacement().GetRect(static_cast<float>(MovieWidth), static_cast<float>(MovieHeight), resolved);
}

void FlashPlayer::UpdateWindowRect(bool force) {
    RectF world;
    GetRect(world, true);
    const ProjectionMapping mapping = WorldProjection::GetMapping(m_renderer->GetWindow(), *m_projection);
    const RectI rect = WorldProjection::WorldToScreen(world, mapping);
    // Unchanged pixels skip the plug-in call unless forced.
    if (!force && rect == m_lastWindowRect) return;
    m_lastWindowRect = rect;
    m_impl->SetWindowRect(rect, force);
}

// Every window change forces the view to be placed again.
void FlashPlayer::OnWindowChanged(Window& /*window*/, int /*flags*/) { UpdateWindowRect(true); }

} // namespace vux
