// vux::impl::TheoraDecoder: header and data packets, post-processing, the keyframe index, YUV to RGB and luminance.

#include "display/media/TheoraDecoder.h"

#include <algorithm>

#include <theora/theoradec.h>

#include "core/Log.h"
#include "display/media/ImageSizeLimit.h"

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

void TheoraDecoder::ForgetStreamState() {
    m_frameReady = false;
    m_sizeRefused = false;
    m_ppLevelMax = 0;
    m_ppLevel = 0;
    m_ppPending = 0;
    m_keyframes.clear();
    m_highestFrame = -1;
}

void TheoraDecoder::Clear() {
    if (m_codecReady) theora_clear(&m_state);
    m_codecReady = false;
    m_state = theora_state{};
    theora_comment_clear(&m_comment);
    theora_info_clear(&m_info);
    theora_info_init(&m_info);
    theora_comment_init(&m_comment);
    m_headerCount = 0;
    m_position = -1;
    m_frameTime = -1.0f;
    ForgetStreamState();
}

void TheoraDecoder::Reset() {
    m_frameTime = -1.0f;
    m_position = -1;
    m_frameReady = false;
    if (m_codecReady) m_state.granulepos = -1;
    ResetStream();
}

bool TheoraDecoder::ProcessHeaderPacket(ogg_packet& packet) {
    if (m_sizeRefused) return false;
    if (theora_decode_header(&m_info, &m_comment, &packet) != 0) return false;
    // The decoder allocates its frames from the coded size: bounded like
    // pictures, before anything is made for it.
    if (m_info.width != 0 && !IsAcceptableImageSize(m_info.width, m_info.height)) {
        m_sizeRefused = true;
        return false;
    }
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
        m_ppLevel = std::clamp(m_ppLevel + m_ppPending, 0, m_ppLevelMax);
        theora_control(&m_state, TH_DECCTL_SET_PPLEVEL, &m_ppLevel, sizeof(m_ppLevel));
        m_ppPending = 0;
        // The post-processing buffers change with the level: the planes of
        // the last picture are not to be read until the next one is decoded.
        m_frameReady = false;
    }
    if (packet.granulepos >= 0) {
        ogg_int64_t granule = packet.granulepos;
        theora_control(&m_state, TH_DECCTL_SET_GRANPOS, &granule, sizeof(granule));
    }
    if (theora_decode_packetin(&m_state, &packet) == 0) {
        m_position = m_state.granulepos;
        m_frameTime = static_cast<float>(theora_granule_time(&m_state, m_state.granulepos));
        // An empty packet repeats the last picture without decoding one.
        if (packet.bytes > 0) m_frameReady = true;
    } else {
        // A packet the decoder refused may have left its picture half written.
        m_frameReady = false;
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
    if (m_sizeRefused || (width != 0 && !IsAcceptableImageSize(width, height))) return;
    if (image.Width != width || image.Height != height) image.Set(width, height, image.PixelType);
    if (!m_codecReady || !m_frameReady) return;
    const bool rgb = image.PixelType == PixelRGBA || image.PixelType == PixelRGBX;
    if (!rgb && image.PixelType != PixelL) {
        Log(LogWarning) << L"TheoraDecoder::GetCurrentFrame(): unsupported output format: "
                        << static_cast<int>(image.PixelType);
        return;
    }
    yuv_buffer yuv{};
    if (theora_decode_YUVout(&m_state, &yuv) != 0) return;
    // The planes must be the coded size the header gave.
    if (yuv.y == nullptr || yuv.u == nullptr || yuv.v == nullptr || yuv.y_width != static_cast<int>(m_info.width) ||
        yuv.y_height != static_cast<int>(m_info.height))
        return;
    const int offsetX = static_cast<int>(m_info.offset_x);
    const int offsetY = static_cast<int>(m_info.offset_y);
    if (rgb)
        ConvertToRgb(yuv, offsetX, offsetY, image);
    else
        ConvertToLuminance(yuv, offsetX, offsetY, image);
}

namespace {

// A chroma plane covers the luma plane's columns (or rows) one to one or one to two.
int ChromaShift(int luma, int chroma) {
    if (chroma == luma) return 0;
    if (chroma * 2 == luma) return 1;
    return -1;
}

// The visible picture lies within the planes.
bool Covers(const yuv_buffer& yuv, int offsetX, int offsetY, const Image& image) {
    return offsetX >= 0 && offsetY >= 0 && yuv.y_width > 0 && yuv.y_height > 0 &&
           static_cast<long long>(offsetX) + image.Width <= yuv.y_width &&
           static_cast<long long>(offsetY) + image.Height <= yuv.y_height;
}

} // namespace

// The visible picture starts at (offsetX, offsetY) of the coded planes; each
// chroma sample covers one or two luma columns and one or two luma rows, as
// the pixel format halves them (4:2:0 both, 4:2:2 the columns, 4:4:4 neither).
bool TheoraDecoder::ConvertToRgb(const yuv_buffer& yuv, int offsetX, int offsetY, Image& image) {
    const int shiftX = ChromaShift(yuv.y_width, yuv.uv_width);
    const int shiftY = ChromaShift(yuv.y_height, yuv.uv_height);
    if (shiftX < 0 || shiftY < 0 || !Covers(yuv, offsetX, offsetY, image)) return false;
    for (int r = 0; r < image.Height; ++r) {
        const int lumaRow = r + offsetY;
        const unsigned char* yRow = yuv.y + static_cast<std::ptrdiff_t>(lumaRow) * yuv.y_stride;
        const unsigned char* uRow = yuv.u + static_cast<std::ptrdiff_t>(lumaRow >> shiftY) * yuv.uv_stride;
        const unsigned char* vRow = yuv.v + static_cast<std::ptrdiff_t>(lumaRow >> shiftY) * yuv.uv_stride;
        std::uint8_t* out = image.GetPixelPtr(0, r);
        for (int c = 0; c < image.Width; ++c) {
            const int lumaColumn = c + offsetX;
            const int ys = ScaledLuma(yRow[lumaColumn]);
            const int u = uRow[lumaColumn >> shiftX];
            const int v = vRow[lumaColumn >> shiftX];
            out[0] = ClampByte(ys + ((409 * v - 56992) >> 8));
            out[1] = ClampByte(ys + ((34784 - 100 * u - 208 * v) >> 8));
            out[2] = ClampByte(ys + ((516 * u - 70688) >> 8));
            out[3] = 255;
            out += 4;
        }
    }
    return true;
}

// The luma term alone, with the offset the colour conversion gives neutral chroma, so that coloured
// pictures keep their brightness rather than their red.
bool TheoraDecoder::ConvertToLuminance(const yuv_buffer& yuv, int offsetX, int offsetY, Image& image) {
    constexpr int neutralOffset = (409 * 128 - 56992) >> 8;
    if (!Covers(yuv, offsetX, offsetY, image)) return false;
    for (int r = 0; r < image.Height; ++r) {
        const int lumaRow = r + offsetY;
        const unsigned char* yRow = yuv.y + static_cast<std::ptrdiff_t>(lumaRow) * yuv.y_stride;
        std::uint8_t* out = image.GetPixelPtr(0, r);
        for (int c = 0; c < image.Width; ++c) out[c] = ClampByte(ScaledLuma(yRow[c + offsetX]) + neutralOffset);
    }
    return true;
}

} // namespace vux::impl
