// vux::impl::TheoraDecoder: header and data packets, post-processing, the keyframe index, YUV to RGB and luminance.

#include "display/media/TheoraDecoder.h"

#include <algorithm>

#include <theora/theoradec.h>

#include "core/Log.h"

namespace vux::impl {

namespace {

std::uint8_t ClampByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

int ScaledLuma(int y) { return (298 * y) >> 8; }

} // namespace

TheoraDecoder::TheoraDecoder(const ogg_stream_state& stream) : BasicDecoder(stream) {
    theora_info_init(&m_info);
    theora_comment_init(&m_comment);
}

TheoraDecoder::~TheoraDecoder() {
    if (m_codecReady) theora_clear(&m_state);
    theora_comment_clear(&m_comment);
    theora_info_clear(&m_info);
}

void TheoraDecoder::Clear() {
    if (m_codecReady) theora_clear(&m_state);
    m_codecReady = false;
    theora_comment_clear(&m_comment);
    theora_info_clear(&m_info);
    theora_info_init(&m_info);
    theora_comment_init(&m_comment);
    m_headerCount = 0;
    m_position = -1;
    m_frameTime = -1.0f;
}

void TheoraDecoder::Reset() {
    m_frameTime = -1.0f;
    m_position = -1;
    if (m_codecReady) m_state.granulepos = -1;
    ResetStream();
}

bool TheoraDecoder::ProcessHeaderPacket(ogg_packet& packet) {
    if (theora_decode_header(&m_info, &m_comment, &packet) != 0) return false;
    if (++m_headerCount == 3) {
        if (theora_decode_init(&m_state, &m_info) != 0) {
            m_headerCount = 2;
            return false;
        }
        m_codecReady = true;
        theora_control(&m_state, TH_DECCTL_GET_PPLEVEL_MAX, &m_ppLevelMax, sizeof(m_ppLevelMax));
        m_ppLevel = m_ppLevelMax;
        theora_control(&m_state, TH_DECCTL_SET_PPLEVEL, &m_ppLevel, sizeof(m_ppLevel));
        m_ppPending = 0;
    }
    return true;
}

bool TheoraDecoder::IsKeyframePacket(const ogg_packet& packet) {
    if (packet.bytes < 1) return false;
    const unsigned first = packet.packet[0];
    return (first & 0x80U) != 0 || (first & 0x40U) == 0;
}

bool TheoraDecoder::ProcessDataPacket(ogg_packet& packet) {
    if (!m_codecReady) return true;
    if (m_ppPending != 0) {
        m_ppLevel += m_ppPending;
        theora_control(&m_state, TH_DECCTL_SET_PPLEVEL, &m_ppLevel, sizeof(m_ppLevel));
        m_ppPending = 0;
    }
    if (packet.granulepos >= 0) {
        ogg_int64_t granule = packet.granulepos;
        theora_control(&m_state, TH_DECCTL_SET_GRANPOS, &granule, sizeof(granule));
    }
    if (theora_decode_packetin(&m_state, &packet) == 0) {
        m_position = m_state.granulepos;
        m_frameTime = static_cast<float>(theora_granule_time(&m_state, m_state.granulepos));
    }
    if (packet.bytes > 0 && IsKeyframePacket(packet)) IndexKeyframe(GetFrameNumber(), GetFirstPagePosition());
    RaiseHighestFrame(GetFrameNumber());
    return true;
}

std::int64_t TheoraDecoder::GetFrameNumber() { return GetFrameNumber(m_position); }

std::int64_t TheoraDecoder::GetFrameNumber(std::int64_t granulePosition) {
    if (!m_codecReady || granulePosition < 0) return -1;
    return theora_granule_frame(&m_state, granulePosition);
}

void TheoraDecoder::IndexKeyframe(std::int64_t frame, std::uint32_t position) {
    if (frame < 0) return;
    m_keyframes.emplace(frame, position);
}

void TheoraDecoder::RaiseHighestFrame(std::int64_t frame) { m_highestFrame = std::max(m_highestFrame, frame); }

bool TheoraDecoder::FindKeyframe(std::int64_t frame, std::int64_t& keyframe, std::uint32_t& position) const {
    if (m_keyframes.empty() || m_highestFrame < frame) return false;
    auto it = m_keyframes.upper_bound(frame);
    if (it == m_keyframes.begin()) return false;
    --it;
    keyframe = it->first;
    position = it->second;
    return true;
}

void TheoraDecoder::GetCurrentFrame(Image& image) {
    const int width = GetFrameWidth();
    const int height = GetFrameHeight();
    if (image.Width != width || image.Height != height) image.Set(width, height, image.PixelType);
    if (!m_codecReady) return;
    const bool rgb = image.PixelType == PixelRGBA || image.PixelType == PixelRGBX;
    if (!rgb && image.PixelType != PixelL) {
        Log(LogWarning) << L"TheoraDecoder::GetCurrentFrame(): unsupported output format: "
                        << static_cast<int>(image.PixelType);
        return;
    }
    yuv_buffer yuv{};
    if (theora_decode_YUVout(&m_state, &yuv) != 0) return;
    const int offsetX = static_cast<int>(m_info.offset_x);
    const int offsetY = static_cast<int>(m_info.offset_y);
    if (rgb)
        ConvertToRgb(yuv, offsetX, offsetY, image);
    else
        ConvertToLuminance(yuv, offsetX, offsetY, image);
}

// The visible picture starts at (offsetX, offsetY) of the coded planes; chroma has half the rows and columns.
void TheoraDecoder::ConvertToRgb(const yuv_buffer& yuv, int offsetX, int offsetY, Image& image) {
    for (int r = 0; r < image.Height; ++r) {
        const int lumaRow = r + offsetY;
        if (lumaRow >= yuv.y_height) break;
        const unsigned char* yRow = yuv.y + static_cast<std::ptrdiff_t>(lumaRow) * yuv.y_stride;
        const unsigned char* uRow = yuv.u + static_cast<std::ptrdiff_t>(lumaRow / 2) * yuv.uv_stride;
        const unsigned char* vRow = yuv.v + static_cast<std::ptrdiff_t>(lumaRow / 2) * yuv.uv_stride;
        std::uint8_t* out = image.GetPixelPtr(0, r);
        for (int c = 0; c < image.Width; ++c) {
            const int lumaColumn = c + offsetX;
            if (lumaColumn >= yuv.y_width) break;
            const int ys = ScaledLuma(yRow[lumaColumn]);
            const int u = uRow[lumaColumn / 2];
            const int v = vRow[lumaColumn / 2];
            out[0] = ClampByte(ys + ((409 * v - 56992) >> 8));
            out[1] = ClampByte(ys + ((34784 - 100 * u - 208 * v) >> 8));
            out[2] = ClampByte(ys + ((516 * u - 70688) >> 8));
            out[3] = 255;
            out += 4;
        }
    }
}

// The luma term alone, with the offset the colour conversion gives neutral chroma, so that coloured
// pictures keep their brightness rather than their red.
void TheoraDecoder::ConvertToLuminance(const yuv_buffer& yuv, int offsetX, int offsetY, Image& image) {
    constexpr int neutralOffset = (409 * 128 - 56992) >> 8;
    for (int r = 0; r < image.Height; ++r) {
        const int lumaRow = r + offsetY;
        if (lumaRow >= yuv.y_height) break;
        const unsigned char* yRow = yuv.y + static_cast<std::ptrdiff_t>(lumaRow) * yuv.y_stride;
        std::uint8_t* out = image.GetPixelPtr(0, r);
        for (int c = 0; c < image.Width; ++c) {
            const int lumaColumn = c + offsetX;
            if (lumaColumn >= yuv.y_width) break;
            out[c] = ClampByte(ScaledLuma(yRow[lumaColumn]) + neutralOffset);
        }
    }
}

} // namespace vux::impl
