// OggReader: block reading, page framing, stream detection, sound chunks, rewinding and seeking by frame.

#include "display/media/OggReader.h"

#include <cstring>

#include "display/media/ImageSizeLimit.h"

namespace vux {

namespace {

// Each ReadBlock asks the sync layer for a buffer of this many bytes and fills it from the stream;
// near the end of the file fewer may arrive.
constexpr std::uint32_t BlockSize = 4096;

// An Ogg page header stores the stream serial number as a little-endian 32-bit value at bytes 14
// to 17; it is built byte by byte, so host byte order does not matter.
std::uint32_t PageSerial(const ogg_page& page) {
    const unsigned char* h = page.header;
    return static_cast<std::uint32_t>(h[14]) | static_cast<std::uint32_t>(h[15]) << 8 |
           static_cast<std::uint32_t>(h[16]) << 16 | static_cast<std::uint32_t>(h[17]) << 24;
}

// A Theora or Vorbis identification packet opens with a type byte and a six-letter codec name, so
// a packet under seven bytes cannot match and is refused before memcmp reads it.
bool StartsWith(const ogg_packet& packet, unsigned char kind, const char* name) {
    if (packet.bytes < 7 || packet.packet[0] != kind) return false;
    return std::memcmp(packet.packet + 1, name, 6) == 0;
}

} // namespace

OggReader::OggReader() { ogg_sync_init(&m_sync); }

OggReader::~OggReader() {
    m_theora.reset();
    m_vorbis.reset();
    ogg_sync_clear(&m_sync);
}

// m_base keeps the stream position at open, and page positions are m_base plus the page's offset
// from there; the sync state is reset so no bytes from an earlier stream are parsed.
void OggReader::Open(const RefCounterPtr<InputRandomAccessStream>& stream) {
    m_stream = stream;
    m_base = m_stream ? m_stream->GetPosition() : 0;
    m_pageStart = 0;
    m_pageEnd = 0;
    ResetSync();
}

void OggReader::ResetSync() { ogg_sync_reset(&m_sync); }

// Returns false when the stream gives zero bytes or the sync layer has no buffer; only the bytes
// actually read are passed to ogg_sync_wrote.
bool OggReader::ReadBlock() {
    if (!m_stream) return false;
    char* area = ogg_sync_buffer(&m_sync, BlockSize);
    if (area == nullptr) return false;
    std::uint32_t read = 0;
    m_stream->Read(area, BlockSize, read);
    if (read == 0) return false;
    ++m_blocksRead;
    ogg_sync_wrote(&m_sync, static_cast<long>(read));
    return true;
}

// ogg_sync_pageseek gives a page length (positive), zero when it needs more data, or a negative
// count of skipped bytes. For example, 10 skipped bytes and then a 4200-byte page give m_pageEnd
// 10, then a start of 10 and an end of 4210.
bool OggReader::NextPage() {
    for (;;) {
        const long result = ogg_sync_pageseek(&m_sync, &m_page);
        if (result > 0) {
            m_pageStart = m_pageEnd;
            m_pageEnd = m_pageStart + static_cast<std::uint32_t>(result);
            return true;
        }
        if (result == 0) return false;
        // Bytes skipped while looking for the next page capture: the page offsets move past them.
        m_pageEnd += static_cast<std::uint32_t>(-result);
    }
}

// Pages still in the sync buffer go first (the header phase may leave some there); a block only when none is left.
bool OggReader::TakePageOrBlock() {
    if (NextPage()) {
        FeedPage();
        return true;
    }
    return ReadBlock();
}

// Each decoder present gets the same page, together with the file position of the page's start.
void OggReader::FeedPage() {
    const std::uint32_t position = GetPagePosition();
    if (m_theora) m_theora->PageIn(m_page, position);
    if (m_vorbis) m_vorbis->PageIn(m_page, position);
}

// Beginning-of-stream pages each get a temporary stream state so their first packet can be peeked.
// The first Theora stream and the first Vorbis stream keep their state in a decoder. Returns false
// if the stream ends before headers finish.
bool OggReader::ReadHeaders() {
    m_theora.reset();
    m_vorbis.reset();
    bool headerPages = true;
    for (;;) {
        // A picture larger than the limit is refused with the file's name.
        if (m_theora && m_theora->IsSizeRefused())
            impl::CheckImageSize(m_stream ? m_stream->GetName() : std::wstring(), m_theora->GetCodedWidth(),
                                 m_theora->GetCodedHeight());
        // Returns true only after the beginning-of-stream pages are over and every decoder that
        // was created reports its headers complete.
        if (headerPages || (m_theora && !m_theora->HeadersComplete()) || (m_vorbis && !m_vorbis->HeadersComplete())) {
            // fall through to take a page
        } else {
            return true;
        }
        if (!NextPage()) {
            if (!ReadBlock()) return false;
            continue;
        }
        if (headerPages && ogg_page_bos(&m_page) != 0) {
            ogg_stream_state state;
            ogg_stream_init(&state, static_cast<int>(PageSerial(m_page)));
            ogg_stream_pagein(&state, &m_page);
            ogg_packet packet;
            // The packet is peeked, not taken, so it stays in the state handed to the decoder, and
            // ProcessBufferedHeaders can read it from there.
            if (ogg_stream_packetpeek(&state, &packet) == 1) {
                if (!m_theora && StartsWith(packet, 0x80, "theora")) {
                    m_theora = std::make_unique<impl::TheoraDecoder>(state);
                    m_theora->Clear();
                    m_theora->ProcessBufferedHeaders();
                    continue;
                }
                if (!m_vorbis && StartsWith(packet, 0x01, "vorbis")) {
                    m_vorbis = std::make_unique<impl::VorbisDecoder>(state);
                    m_vorbis->Clear();
                    m_vorbis->ProcessBufferedHeaders();
                    continue;
                }
            }
            // Only the states of unrecognised or duplicate streams are cleared here; states handed
            // to decoders are not.
            ogg_stream_clear(&state);
            continue;
        }
        // The first page after the beginning-of-stream pages is fed to the decoders rather than
        // dropped.
        headerPages = false;
        FeedPage();
    }
}

bool OggReader::ReadNextVideoFrame() {
    if (!m_theora) return false;
    for (;;) {
        ogg_packet packet;
        // Packets the decoder already holds are used first; a page or block is taken only when
        // none is left.
        if (m_theora->NextPacket(packet) == 1) {
            const bool done = m_theora->ProcessPacket(packet);
            m_theora->ReleaseConsumedPages();
            if (done) return true;
            continue;
        }
        if (!TakePageOrBlock()) return false;
    }
}

bool OggReader::DecodeAudio() {
    if (!m_vorbis) return false;
    // A full buffer is emptied first, so the decoded samples have room.
    if (m_vorbis->GetFilled() >= m_vorbis->GetCapacity()) m_vorbis->SetFilled(0);
    for (;;) {
        if (m_vorbis->DecodePcm()) return true;
        if (!TakePageOrBlock()) return false;
    }
}

double OggReader::GetAudioDuration() const {
    // The buffered count covers all channels, interleaved. For example, 88200 samples at 2
    // channels and 44100 Hz give 1.0 second; a zero channel count or rate gives 0.
    if (!m_vorbis || m_vorbis->GetChannels() == 0 || m_vorbis->GetRate() == 0) return 0.0;
    return static_cast<double>(m_vorbis->GetFilled()) / m_vorbis->GetChannels() / m_vorbis->GetRate();
}

double OggReader::GetAudioStartTime() const {
    if (!m_vorbis) return 0.0;
    // The buffered duration is subtracted from the decoder's time: a time of 5.0 with 1.0 second
    // buffered gives 4.0.
    return static_cast<double>(m_vorbis->GetTime()) - GetAudioDuration();
}

void OggReader::TakeAudio(std::int16_t* dest, std::uint32_t& count) {
    count = m_vorbis ? m_vorbis->GetFilled() : 0;
    if (count == 0) return;
    // dest must hold count samples; with a null dest the samples are discarded.
    if (dest != nullptr) std::memcpy(dest, m_vorbis->GetSamples(), count * sizeof(std::int16_t));
    m_vorbis->SetFilled(0);
}

void OggReader::SeekTo(std::uint32_t position) {
    if (m_stream) {
        // The position is passed as a signed 32-bit value. Offsets then restart relative to the
        // new base, and the sync buffer is emptied.
        m_stream->Seek(static_cast<std::int32_t>(position), SeekFromStart);
        m_base = m_stream->GetPosition();
    } else {
        m_base = 0;
    }
    m_pageStart = 0;
    m_pageEnd = 0;
    ResetSync();
}

void OggReader::Rewind() {
    SeekTo(0);
    // Reading the headers again recreates both decoders.
    ReadHeaders();
}

// Needs m_theora set. Packets without a granule position are skipped. Keyframes are recorded with
// their first page's position, and the loop stops once a frame number reaches frame or the stream
// ends.
void OggReader::IndexKeyframes(std::int64_t frame) {
    for (;;) {
        ogg_packet packet;
        while (m_theora->NextPacket(packet) == 1) {
            if (packet.granulepos < 0) continue;
            const std::int64_t number = m_theora->GetFrameNumber(packet.granulepos);
            if (impl::TheoraDecoder::IsKeyframePacket(packet))
                m_theora->IndexKeyframe(number, m_theora->GetFirstPagePosition());
            m_theora->RaiseHighestFrame(number);
            m_theora->ReleaseConsumedPages();
            if (number >= frame) return;
        }
        m_theora->ReleaseConsumedPages();
        if (!NextPage()) {
            if (!ReadBlock()) return;
            continue;
        }
        m_theora->PageIn(m_page, GetPagePosition());
    }
}

void OggReader::SkipToFrame(std::int64_t frame) {
    if (!m_theora) return;
    std::int64_t keyframe = 0;
    std::uint32_t position = 0;
    // If no keyframe is known yet, the method indexes ahead and tries again; when there is still
    // none, nothing changes.
    if (!m_theora->FindKeyframe(frame, keyframe, position)) {
        IndexKeyframes(frame);
        if (!m_theora->FindKeyframe(frame, keyframe, position)) return;
    }
    SeekTo(position);
    m_theora->Reset();
    if (m_vorbis) m_vorbis->Reset();
    // Frames are decoded forward from the keyframe until the decoder reaches frame or the file
    // ends.
    while (m_theora->GetFrameNumber() < frame)
        if (!ReadNextVideoFrame()) break;
}

} // namespace vux
