#pragma once
// vux::impl::TheoraDecoder: Theora pictures through libtheora's legacy interface, the keyframe index and conversion.

#include <cstdint>
#include <map>

#include <theora/theora.h>

#include "display/image/Image.h"
#include "display/media/BasicDecoder.h"

namespace vux::impl {

class TheoraDecoder final : public BasicDecoder {
public:
    explicit TheoraDecoder(const ogg_stream_state& stream);
    ~TheoraDecoder() override;

    float GetTime() override { return m_frameTime; }
    void Reset() override;
    void Clear() override;
    bool ProcessDataPacket(ogg_packet& packet) override;
    bool ProcessHeaderPacket(ogg_packet& packet) override;

    // The frame of the current granule position; -1 before the codec is set up.
    std::int64_t GetFrameNumber();
    std::int64_t GetFrameNumber(std::int64_t granulePosition);
    // Writes the current picture (sized to the visible frame) into the image.
    void GetCurrentFrame(Image& image);
    // The greatest indexed keyframe at or before the frame: its frame and page position.
    bool FindKeyframe(std::int64_t frame, std::int64_t& keyframe, std::uint32_t& position) const;
    // Records a keyframe unless its frame is indexed already.
    void IndexKeyframe(std::int64_t frame, std::uint32_t position);
    void RaiseHighestFrame(std::int64_t frame);
    static bool IsKeyframePacket(const ogg_packet& packet);

    const theora_info& GetInfo() const { return m_info; }
    int GetFrameWidth() const { return static_cast<int>(m_info.frame_width); }
    int GetFrameHeight() const { return static_cast<int>(m_info.frame_height); }
    int GetPostProcessingLevel() const { return m_ppLevel; }
    int GetMaxPostProcessingLevel() const { return m_ppLevelMax; }
    void SetPendingAdjustment(int adjustment) { m_ppPending = adjustment; }
    std::int64_t GetHighestFrame() const { return m_highestFrame; }
    const std::map<std::int64_t, std::uint32_t>& GetKeyframeIndex() const { return m_keyframes; }

    // True when the header gave a coded size beyond the picture size limit:
    // the decoder was not made, and the headers stay incomplete.
    bool IsSizeRefused() const { return m_sizeRefused; }
    // The coded size the header gave (whole macroblocks), refused or not.
    long long GetCodedWidth() const { return m_info.width; }
    long long GetCodedHeight() const { return m_info.height; }

    // The conversions of one picture, the chroma steps (4:2:0, 4:2:2 or 4:4:4)
    // taken from the plane sizes; public for the arithmetic tests. False, and
    // the image left alone, when the planes do not hold the visible picture.
    static bool ConvertToRgb(const yuv_buffer& yuv, int offsetX, int offsetY, Image& image);
    static bool ConvertToLuminance(const yuv_buffer& yuv, int offsetX, int offsetY, Image& image);

private:
    // Forgets what the last stream left: the frame, the index and the post-processing levels.
    void ForgetStreamState();

    bool m_codecReady = false;
    bool m_sizeRefused = false;
    // A picture came out of the decoder since it was made, reset or had its
    // post-processing changed: only then does it hand out planes.
    bool m_frameReady = false;
    theora_info m_info{};
    theora_comment m_comment{};
    theora_state m_state{};
    float m_frameTime = -1.0f;
    int m_ppLevelMax = 0;
    int m_ppLevel = 0;
    int m_ppPending = 0;
    std::map<std::int64_t, std::uint32_t> m_keyframes;
    std::int64_t m_highestFrame = -1;
};

} // namespace vux::impl
