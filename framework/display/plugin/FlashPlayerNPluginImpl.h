#pragma once
// vux::impl::FlashPlayerNPluginImpl: a movie played by the plug-in module, shown over the game picture.

#include <cstdint>
#include <memory>

#include "core/RefCounter.h"
#include "core/Stream.h"
#include "display/plugin/FlashPlayerImpl.h"
#include "display/plugin/NPluginInstanceEventHandler.h"
#include "display/plugin/NPluginView.h"
#include "display/render/Renderer.h"
#include "display/render/RendererEventSink.h"

namespace vux::impl {

inline constexpr std::uint32_t kMovieBlockSize = 65536;
// Presents between a player's release and the implementation's deletion.
inline constexpr std::int32_t kReleasePresents = 3;

class FlashPlayerNPluginImpl : public FlashPlayerImpl, public RendererEventSink {
public:
    // Loads the plug-in module on first use; throws when it or its scriptable object fails.
    FlashPlayerNPluginImpl(Renderer& renderer, const RectI& viewRect);
    ~FlashPlayerNPluginImpl() override;
    FlashPlayerNPluginImpl(const FlashPlayerNPluginImpl&) = delete;
    FlashPlayerNPluginImpl& operator=(const FlashPlayerNPluginImpl&) = delete;

    void SetWindowRect(const RectI& rect, bool force) override;
    void Load(const RefCounterPtr<InputStream>& stream) override;
    void FeedMovie() override;
    void GetMovieSize(std::int32_t& width, std::int32_t& height) override;
    std::int32_t TotalFrames() override;
    std::int32_t CurrentFrame() override;
    void Play() override;
    void StopPlay() override;
    bool IsPlaying() override;
    void Rewind() override;
    void GotoFrame(std::int32_t frame) override;
    void Show(bool invalidate) override;
    void Release() override;

    // Ticks the plug-in and composites the view when the movie was drawn and its rectangle is applied.
    void OnDrawingEnded(Renderer& renderer) override;
    void OnBeforePresent(Renderer& renderer) override;
    void OnRendererDestroyed(Renderer& renderer) override;

    NPluginView& GetView() { return *m_view; }
    NPluginInstanceEventHandler& GetInstance() { return *m_instance; }
    bool IsStreamOpen() const { return m_movieStream != nullptr; }
    std::uint32_t GetBytesDelivered() const { return m_bytesDelivered; }

private:
    void Composite(Renderer& renderer);

    Renderer* m_renderer;
    std::unique_ptr<NPluginInstanceEventHandler> m_instance;
    NPluginScriptableObject* m_scriptable = nullptr; // cached by the instance
    std::unique_ptr<NPluginView> m_view;
    std::unique_ptr<NPluginStream> m_movieStream;
    RefCounterPtr<InputStream> m_input;
    bool m_visibleThisFrame = false;
    std::int32_t m_releaseCountdown = 0;
    std::uint32_t m_bytesDelivered = 0;
};

} // namespace vux::impl
