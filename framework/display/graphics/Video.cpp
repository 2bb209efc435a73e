// vux::Video: loading, the playback clock, picture and sound decoding, the end of playback and drawing.

#include "display/graphics/Video.h"

#include "core/Exception.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"
#include "display/render/GraphicFactory.h"
#include "display/render/TextureOptions.h"

namespace vux {

// Plays an Ogg stream: pictures decoded by the reader's Theora decoder are copied into an Image
// and uploaded to the texture of a Sprite that draws them, and Vorbis sound is taken in chunks and
// queued to an AudioRenderer. Update and Draw do nothing until a load has created the reader.
// While playing, Update adds the clock's Delta to the playback time, decodes video up to that time
// and audio one chunk ahead of it, then rewinds once every stream has ended, playing again when
// looping. Draw draws the sprite and offers the pending chunk to the audio renderer. Stamp,
// placement and rect come from the sprite once one exists.
Video::Video(const RefCounterPtr<Renderer>& renderer, const RefCounterPtr<RendererClock>& clock, bool luminance)
    : m_renderer(renderer), m_clock(clock), m_framePixelType(luminance ? PixelL : PixelRGBX) {}

Video::~Video() {
    Close();
    // Close leaves the sprite and frame image alone; they are dropped here after the reader and
    // audio.
    m_sprite = nullptr;
    m_frameImage = nullptr;
}

void Video::Load(const std::wstring& locator) {
    RefCounterPtr<InputRandomAccessStream> stream;
    // Fails both when opening reports failure and when it yields no stream.
    if (!ResourceLoader::Instance().GetDataSource().OpenRandomAccess(locator, stream) || !stream)
        ThrowException(L"Error loading video: source file is not found.");
    LoadFromStream(stream);
}

void Video::Close() {
    m_audio = nullptr;
    m_chunkBuffer.clear();
    m_chunkBuffer.shrink_to_fit();
    m_chunkPending = false;
    m_reader.reset();
}

void Video::LoadFromStream(const RefCounterPtr<InputRandomAccessStream>& stream) {
    // Closing first makes a reload discard the old reader, audio and chunk buffer; sprite and
    // image are replaced below.
    Close();
    m_reader = std::make_unique<OggReader>();
    m_reader->Open(stream);
    if (!m_reader->ReadHeaders()) ThrowException(L"Error loading video: failed to decode source file.");
    impl::TheoraDecoder* theora = m_reader->GetTheora();
    if (theora == nullptr) ThrowException(L"Error loading video: failed to obtain frame size.");
    const int width = theora->GetFrameWidth();
    const int height = theora->GetFrameHeight();
    // The image first takes the decoder-chosen pixel type; if the texture reports another type, it
    // is rebuilt in that type so decoded frames match what UpdateFrameImage receives.
    m_frameImage = new Image(width, height, m_framePixelType);
    RefCounterPtr<Texture> texture;
    m_renderer->GetGraphicFactory().CreateTextureFromRect(LeaveBlankAreas, m_frameImage, RectI(0, 0, width, height),
                                                          texture);
    m_sprite = new Sprite(texture, m_renderer.Get());
    ImagePixelType texturePixelType = PixelRGBA;
    if (!texture || !texture->GetPixelType(texturePixelType)) ThrowException(L"Failed to obtain texture pixel type.");
    if (texturePixelType != m_frameImage->PixelType) m_frameImage = new Image(width, height, texturePixelType);
    // -1 can't equal a decoder time, so the first DecodeVideo copies a frame even at time 0.
    m_lastFrameTime = -1.0f;
    if (impl::VorbisDecoder* vorbis = m_reader->GetVorbis()) {
        m_audio = new AudioRenderer(vorbis->GetChannels(), vorbis->GetRate(), vorbis->GetBitsPerSample(),
                                    vorbis->GetCapacity());
        m_chunkBuffer.assign(vorbis->GetCapacity(), 0);
        // The playing state survives a reload, so an already playing video starts its new audio at
        // once.
        if (m_playing) m_audio->Play();
    }
}

void Video::Play() {
    if (m_playing) return;
    m_playing = true;
    m_chunkPending = false;
    if (m_audio) m_audio->Play();
}

void Video::Rewind() {
    // Rewinding also stops playback; Update's end handling calls Play again only when looping.
    if (!m_reader) return;
    if (m_audio) m_audio->Stop();
    m_reader->Rewind();
    m_chunkStart = 0.0;
    m_chunkDuration = 0.0;
    m_chunkPending = false;
    m_playing = false;
    m_playbackTime = 0.0f;
    m_lastFrameTime = -1.0f;
}

bool Video::DecodeVideo() {
    impl::TheoraDecoder* theora = m_reader->GetTheora();
    // A missing picture stream counts as ended so it never holds back the end of playback.
    if (theora == nullptr) return true;
    bool ended = false;
    // Several frames may be read in one update when playback runs ahead, but only the last one is
    // copied.
    while (theora->GetTime() < m_playbackTime) {
        if (!m_reader->ReadNextVideoFrame()) {
            ended = true;
            break;
        }
        theora->SetPendingAdjustment(theora->GetPostProcessingLevel() > 0 ? -1 : 0);
    }
    // Copying only on a changed frame time skips the image copy and texture upload when no new
    // frame was read, e.g. with a Delta of 0.
    if (theora->GetTime() != m_lastFrameTime) {
        m_lastFrameTime = theora->GetTime();
        theora->GetCurrentFrame(*m_frameImage);
        ++m_convertedFrames;
        if (m_sprite && m_sprite->GetTexture()) m_sprite->GetTexture()->UpdateFrameImage(0, *m_frameImage);
    }
    return ended;
}

bool Video::DecodeAudio() {
    if (m_reader->GetVorbis() == nullptr) return true;
    impl::VorbisDecoder* vorbis = m_reader->GetVorbis();
    bool ended = false;
    // Keeps decoding until the decoder is more than one chunk duration past the playback time, so
    // the next chunk is ready ahead of need.
    while (static_cast<double>(vorbis->GetTime()) <= m_playbackTime + m_chunkDuration) {
        if (!m_reader->DecodeAudio()) {
            ended = true;
            break;
        }
    }
    // A new chunk is taken only when none waits and the reader has audio, and either no chunk has
    // a duration yet or the decoder passed the last one's end; a chunk starting at 2.0 lasting 0.5
    // allows the next once the decoder reaches 2.5.
    if (!m_chunkPending && m_reader->GetAudioDuration() > 0.0 &&
        (m_chunkDuration == 0.0 || vorbis->GetTime() >= m_chunkStart + m_chunkDuration)) {
        m_chunkDuration = m_reader->GetAudioDuration();
        m_chunkStart = m_reader->GetAudioStartTime();
        m_reader->TakeAudio(m_chunkBuffer.data(), m_chunkSampleCount);
        m_chunkPending = true;
    }
    return ended;
}

void Video::Update() {
    if (!m_reader || !m_playing) return;
    if (m_clock) m_playbackTime += m_clock->Delta;
    const bool videoEnded = DecodeVideo();
    const bool audioEnded = DecodeAudio();
    // Without an audio renderer this holds at once; otherwise playback time must reach the end of
    // the last chunk taken.
    const bool lastChunkPlayed = !m_audio || m_playbackTime >= m_chunkStart + m_chunkDuration;
    if (audioEnded && lastChunkPlayed && videoEnded) {
        Rewind();
        // Rewind cleared m_playing, so Play passes its guard and restarts the audio.
        if (m_loop) Play();
    }
}

void Video::Draw() {
    if (!m_reader) return;
    if (m_sprite) m_sprite->Draw();
    if (m_playing && m_audio && m_chunkPending) {
        // A chunk the renderer does not accept stays pending and is offered again on the next
        // Draw.
        if (m_audio->QueueChunk(m_chunkBuffer.data(), m_chunkSampleCount, m_chunkStart, m_playbackTime))
            m_chunkPending = false;
    }
}

void Video::SetDisplaySize(int width, int height) {
    // -1 in either size leaves the scale as it is; 640 by 360 shown for a 320 by 180 frame gives a
    // scale of 2, 2.
    if (!m_sprite || width == -1 || height == -1) return;
    int frameWidth = 0;
    int frameHeight = 0;
    m_sprite->GetTexture()->GetFrameSize(frameWidth, frameHeight, 0);
    if (frameWidth <= 0 || frameHeight <= 0) return;
    m_sprite->SetScale(static_cast<float>(width) / static_cast<float>(frameWidth),
                       static_cast<float>(height) / static_cast<float>(frameHeight));
}

// Before a load the Video uses its own Graphic stamp; afterwards the sprite's, which is the one
// Draw actually stamps.
DrawStamp& Video::GetDrawStamp() { return m_sprite ? m_sprite->GetDrawStamp() : Graphic::GetDrawStamp(); }

const GraphicPlacement& Video::GetPlacement() const {
    return m_sprite ? static_cast<const Sprite&>(*m_sprite).GetPlacement() : Graphic::GetPlacement();
}

GraphicPlacement& Video::GetPlacement() { return m_sprite ? m_sprite->GetPlacement() : Graphic::GetPlacement(); }

void Video::GetRect(RectF& rect, bool resolved) {
    if (m_sprite) {
        m_sprite->GetRect(rect, resolved);
        return;
    }
    // With no sprite loaded the rect is empty.
    rect = RectF();
}

} // namespace vux
