// vux::impl::VorbisDecoder: Vorbis headers, synthesis and the 16-bit sample buffer.

#include "display/media/VorbisDecoder.h"

#include <algorithm>
#include <cmath>

namespace vux::impl {

VorbisDecoder::VorbisDecoder(const ogg_stream_state& stream) : BasicDecoder(stream) {
    vorbis_info_init(&m_info);
    vorbis_comment_init(&m_comment);
}

VorbisDecoder::~VorbisDecoder() { ClearCodec(); }

// Block and DSP state are cleared only if synthesis was set up. Info and comment are always
// cleared, so they must be initialised again before reuse.
void VorbisDecoder::ClearCodec() {
    if (m_dspReady) {
        vorbis_block_clear(&m_block);
        vorbis_dsp_clear(&m_dsp);
        m_dspReady = false;
    }
    vorbis_comment_clear(&m_comment);
    vorbis_info_clear(&m_info);
}

void VorbisDecoder::Clear() {
    ClearCodec();
    vorbis_info_init(&m_info);
    vorbis_comment_init(&m_comment);
    m_headerCount = 0;
    m_position = 0;
    m_filled = 0;
}

void VorbisDecoder::Reset() {
    m_filled = 0;
    m_position = 0;
    if (m_dspReady) vorbis_synthesis_restart(&m_dsp);
    ResetStream();
}

float VorbisDecoder::GetTime() {
    return m_rate == 0 ? 0.0f : static_cast<float>(static_cast<double>(m_position) / m_rate);
}

bool VorbisDecoder::ProcessHeaderPacket(ogg_packet& packet) {
    if (vorbis_synthesis_headerin(&m_info, &m_comment, &packet) != 0) return false;
    // Synthesis is set up only after the third header. A failure rolls the count back to two, so
    // another third header can be tried.
    if (++m_headerCount == 3) {
        if (vorbis_synthesis_init(&m_dsp, &m_info) != 0) {
            vorbis_dsp_clear(&m_dsp);
            m_headerCount = 2;
            return false;
        }
        vorbis_block_init(&m_dsp, &m_block);
        m_dspReady = true;
        m_channels = static_cast<std::uint8_t>(std::clamp(m_info.channels, 0, 255));
        m_rate = static_cast<std::uint32_t>(std::max(m_info.rate, 0L));
        // One second of audio: at 44100 Hz stereo this is 88200 interleaved samples.
        m_capacity = m_channels * m_rate;
        m_samples.assign(m_capacity, 0);
        m_filled = 0;
    }
    return true;
}

bool VorbisDecoder::ProcessDataPacket(ogg_packet& packet) {
    if (m_dspReady && vorbis_synthesis(&m_block, &packet) == 0) vorbis_synthesis_blockin(&m_dsp, &m_block);
    return true;
}

std::int16_t VorbisDecoder::ToSample(float value) {
    // Rounds to nearest and clamps: 1.0 gives 32767, and anything below about -1.00002 saturates
    // at -32768.
    const double scaled = std::floor(static_cast<double>(value) * 32767.0 + 0.5);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

bool VorbisDecoder::DecodePcm() {
    if (!m_dspReady || m_channels == 0) return false;
    while (m_filled < m_capacity) {
        float** pcm = nullptr;
        const int available = vorbis_synthesis_pcmout(&m_dsp, &pcm);
        // With no frames ready, the next packet is fed in. Running out of packets returns false
        // with the buffer partly filled.
        if (available < 1) {
            ogg_packet packet;
            if (NextPacket(packet) != 1) return false;
            ProcessPacket(packet);
            ReleaseConsumedPages();
            continue;
        }
        // Only whole frames that fit are copied; the rest stay in the decoder, since only the
        // copied count is marked read.
        const auto room = static_cast<int>((m_capacity - m_filled) / m_channels);
        const int frames = std::min(available, room);
        std::int16_t* out = m_samples.data() + m_filled;
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < m_channels; ++ch) *out++ = ToSample(pcm[ch][i]);
        m_filled += static_cast<std::uint32_t>(frames) * m_channels;
        vorbis_synthesis_read(&m_dsp, frames);
        // The granule position counts to the end of the decoded frames, so the position becomes
        // that end minus the frames still unread.
        if (m_dsp.granulepos < 0)
            m_position += frames;
        else
            m_position = m_dsp.granulepos + frames - available;
    }
    return true;
}

} // namespace vux::impl
