/*
 * Decodes a Vorbis stream into interleaved 16-bit samples, in a buffer that holds one second of
 * audio. Synthesis exists only after three header packets. Data packets then feed it, and
 * DecodePcm pulls further packets until the buffer is full. The caller consumes samples and moves
 * the fill mark back with SetFilled.
 */
#pragma once
// vux::impl::VorbisDecoder: Vorbis sound into a one-second buffer of interleaved 16-bit samples.

#include <cstdint>
#include <vector>

#include <vorbis/codec.h>

#include "display/media/BasicDecoder.h"

namespace vux::impl {

class VorbisDecoder final : public BasicDecoder {
public:
    explicit VorbisDecoder(const ogg_stream_state& stream);
    ~VorbisDecoder() override;

    float GetTime() override;
    void Reset() override;
    void Clear() override;
    bool ProcessDataPacket(ogg_packet& packet) override;
    bool ProcessHeaderPacket(ogg_packet& packet) override;

    // Fills the buffer from the buffered packets; false when they run out first.
    bool DecodePcm();
    static std::int16_t ToSample(float value);

    int GetChannels() const { return m_channels; }
    std::uint32_t GetRate() const { return m_rate; }
    int GetBitsPerSample() const { return 16; }
    std::uint32_t GetCapacity() const { return m_capacity; }
    std::uint32_t GetFilled() const { return m_filled; }
    // DecodePcm appends after this mark and stops at the capacity.
    void SetFilled(std::uint32_t filled) { m_filled = filled; }
    const std::int16_t* GetSamples() const { return m_samples.data(); }

private:
    void ClearCodec();

    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    bool m_dspReady = false;
    std::uint8_t m_channels = 0;
    std::uint32_t m_rate = 0;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_filled = 0;
    std::vector<std::int16_t> m_samples;
};

} // namespace vux::impl
