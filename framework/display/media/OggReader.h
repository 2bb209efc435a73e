#pragma once
// OggReader: reads an Ogg file with one Theora and an optional Vorbis stream through both decoders.

#include <cstdint>
#include <memory>

#include <ogg/ogg.h>

#include "core/RefCounter.h"
#include "core/Stream.h"
#include "display/media/TheoraDecoder.h"
#include "display/media/VorbisDecoder.h"

namespace vux {

// Positions are 32-bit like the stream interface's, so files over 2 GiB are not supported.
class OggReader {
public:
    OggReader();
    ~OggReader();
    OggReader(const OggReader&) = delete;
    OggReader& operator=(const OggReader&) = delete;

    void Open(const RefCounterPtr<InputRandomAccessStream>& stream);
    // Creates the decoders and brings each through its three headers.
    bool ReadHeaders();
    bool ReadNextVideoFrame();
    // One second of sound into the Vorbis buffer.
    bool DecodeAudio();
    double GetAudioDuration() const;
    double GetAudioStartTime() const;
    // count = the buffered samples, copied when dest is given; the buffer is emptied.
    void TakeAudio(std::int16_t* dest, std::uint32_t& count);
    void Rewind();
    void SkipToFrame(std::int64_t frame);

    impl::TheoraDecoder* GetTheora() const { return m_theora.get(); }
    impl::VorbisDecoder* GetVorbis() const { return m_vorbis.get(); }
    // Blocks read from the stream since it was attached (for the seeking tests).
    long GetBlocksRead() const { return m_blocksRead; }

private:
    bool ReadBlock();
    bool NextPage();
    std::uint32_t GetPagePosition() const { return m_base + m_pageStart; }
    void FeedPage();
    bool TakePageOrBlock();
    void SeekTo(std::uint32_t position);
    void ResetSync();
    void IndexKeyframes(std::int64_t frame);

    RefCounterPtr<InputRandomAccessStream> m_stream;
    std::uint32_t m_pageStart = 0;
    std::uint32_t m_pageEnd = 0;
    std::uint32_t m_base = 0;
    ogg_sync_state m_sync{};
    ogg_page m_page{};
    std::unique_ptr<impl::TheoraDecoder> m_theora;
    std::unique_ptr<impl::VorbisDecoder> m_vorbis;
    long m_blocksRead = 0;
};

} // namespace vux
