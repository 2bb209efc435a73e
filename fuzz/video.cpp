// Fuzz target "video": an Ogg video through the reader, the Theora and Vorbis decoders, the frame conversion and seeks.
#include <cstdint>
#include <string>
#include <vector>

#include "BytesInputStream.h"
#include "FuzzWorld.h"
#include "core/Exception.h"
#include "display/image/Image.h"
#include "display/media/ImageFormatDecoder.h"
#include "display/media/OggReader.h"

namespace {

// As a video does per game frame: the next picture, converted into the frame image.
void PlayFrames(vux::OggReader& reader, vux::Image& frame, int count) {
    vux::impl::TheoraDecoder* theora = reader.GetTheora();
    for (int n = 0; n < count && theora != nullptr; ++n) {
        if (!reader.ReadNextVideoFrame()) break;
        theora->SetPendingAdjustment(theora->GetPostProcessingLevel() > 0 ? -1 : 0);
        theora->GetCurrentFrame(frame);
    }
}

void PlaySound(vux::OggReader& reader, int seconds) {
    std::vector<std::int16_t> chunk;
    for (int n = 0; n < seconds && reader.GetVorbis() != nullptr; ++n) {
        if (!reader.DecodeAudio()) break;
        chunk.resize(reader.GetVorbis()->GetCapacity());
        std::uint32_t count = 0;
        reader.TakeAudio(chunk.data(), count);
        if (count > chunk.size()) bayvane::fuzz::Fail("the sound buffer held more samples than its capacity");
    }
}

} // namespace

// The first byte chooses the frame image's type (bit 0: luminance), whether the
// video is rewound and sought (bit 1) and the frame sought to (bits 2 to 7);
// the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    if (size < 1) return 0;
    FuzzWorld::Instance();
    const bool luminance = (data[0] & 1) != 0;
    const bool seek = (data[0] & 2) != 0;
    const int target = data[0] >> 2;
    try {
        vux::OggReader reader;
        reader.Open(new BytesInputStream(L"input.ogv", AsText(data + 1, size - 1)));
        if (!reader.ReadHeaders() || reader.GetTheora() == nullptr) return 0;
        const int width = reader.GetTheora()->GetFrameWidth();
        const int height = reader.GetTheora()->GetFrameHeight();
        // The harness's own frame image stays within the picture limit; the reader must refuse bigger frames itself.
        if (!vux::impl::IsAcceptableImageSize(width, height)) return 0;
        vux::RefCounterPtr<vux::Image> frame(new vux::Image(width, height, luminance ? vux::PixelL : vux::PixelRGBX));
        PlayFrames(reader, *frame, 24);
        PlaySound(reader, 3);
        if (seek) {
            reader.SkipToFrame(target);
            PlayFrames(reader, *frame, 4);
            reader.Rewind();
            PlayFrames(reader, *frame, 2);
            PlaySound(reader, 1);
        }
    } catch (const vux::Exception&) {
    }
    return 0;
}
