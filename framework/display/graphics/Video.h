#pragma once
// vux::Video: an Ogg video drawn through a one-frame texture, with its sound through an AudioRenderer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "core/Stream.h"
#include "display/graphics/Graphic.h"
#include "display/graphics/Sprite.h"
#include "display/image/Image.h"
#include "display/media/AudioRenderer.h"
#include "display/media/OggReader.h"
#include "display/render/Renderer.h"
#include "display/render/RendererClock.h"
#include "display/render/Texture.h"

namespace vux {

class Video : public Graphic {
public:
    Video(const RefCounterPtr<Renderer>& renderer, const RefCounterPtr<RendererClock>& clock, bool luminance);
    ~Video() override;

    // Opens the resource through the resource loader's data source.
    void Load(const std::wstring& locator);
    void LoadFromStream(const RefCounterPtr<InputRandomAccessStream>& stream);
    void Close();
    void Play();
    // Back to a stopped first frame.
    void Rewind();
    void Update();
    void Draw();
    // Pixels; -1 for either leaves the size as it is.
    void SetDisplaySize(int width, int height);

    DrawStamp& GetDrawStamp() override;
    const GraphicPlacement& GetPlacement() const override;
    GraphicPlacement& GetPlacement() override;
    void GetRect(RectF& rect, bool resolved) override;

    OggReader* GetReader() const { return m_reader.get(); }
    float GetPlaybackTime() const { return m_playbackTime; }
    void SetPlaybackTime(float time) { m_playbackTime = time; }
    bool IsPlaying() const { return m_playing; }
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    const RefCounterPtr<Sprite>& GetSprite() const { return m_sprite; }
    const RefCounterPtr<Image>& GetFrameImage() const { return m_frameImage; }
    const RefCounterPtr<AudioRenderer>& GetAudioRenderer() const { return m_audio; }
    bool IsChunkPending() const { return m_chunkPending; }
    double GetChunkStart() const { return m_chunkStart; }
    double GetChunkDuration() const { return m_chunkDuration; }
    // Pictures converted into the frame image since the video was made.
    long GetConvertedFrames() const { return m_convertedFrames; }

private:
    bool DecodeVideo();
    bool DecodeAudio();

    RefCounterPtr<Renderer> m_renderer;
    RefCounterPtr<RendererClock> m_clock;
    std::unique_ptr<OggReader> m_reader;
    RefCounterPtr<Image> m_frameImage;
    RefCounterPtr<Sprite> m_sprite;
    RefCounterPtr<AudioRenderer> m_audio;
    ImagePixelType m_framePixelType = PixelRGBX;
    bool m_playing = false;
    bool m_loop = false;
    float m_playbackTime = 0.0f;
    float m_lastFrameTime = -1.0f;
    double m_chunkStart = 0.0;
    double m_chunkDuration = 0.0;
    std::uint32_t m_chunkSampleCount = 0;
    bool m_chunkPending = false;
    std::vector<std::int16_t> m_chunkBuffer;
    long m_convertedFrames = 0;
};

} // namespace vux
