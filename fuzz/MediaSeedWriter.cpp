// fuzz_mediaseeds: writes the seeds of the display's readers with the encoders of the display's test support:
// pictures in every format and pixel type, Ogg videos, and bitmap fonts with their glyph pictures.
//     fuzz_mediaseeds CORPUS_DIR
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/image/Image.h"
#include "display/testing/FontFixtures.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/OggFixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The seed goes to corpus/target/name; missing folders are created, and an existing file is
// truncated, so a rerun replaces each seed.
void WriteSeed(const std::filesystem::path& corpus, const std::string& target, const std::string& name,
               const Bytes& bytes) {
    const std::filesystem::path file = corpus / target / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each of the four pixel types gets a 13x7 PNG for "stbimage" and a 9x6 JP2 for "jpeg2000"; the
// JPEG, codestream and PGF seeds follow with their own sizes.
void WritePictures(const std::filesystem::path& corpus) {
    using vux::test::MakePatternImage;
    // Each entry pairs the suffix of the seed's file name with the pixel type it is made of.
    const struct {
        const char* name;
        vux::ImagePixelType type;
    } types[] = {{"l", vux::PixelL}, {"la", vux::PixelLA}, {"rgb", vux::PixelRGB}, {"rgba", vux::PixelRGBA}};
    for (const auto& type : types) {
        WriteSeed(corpus, "stbimage", std::string("png-") + type.name + ".png",
                  vux::test::EncodePng(*MakePatternImage(13, 7, type.type)));
        WriteSeed(corpus, "jpeg2000", std::string("jp2-") + type.name + ".jp2",
                  vux::test::EncodeJpeg2000(*MakePatternImage(9, 6, type.type), false));
    }
    WriteSeed(corpus, "stbimage", "jpeg-l.jpg", vux::test::EncodeJpeg(*MakePatternImage(16, 9, vux::PixelL)));
    WriteSeed(corpus, "stbimage", "jpeg-rgb.jpg", vux::test::EncodeJpeg(*MakePatternImage(17, 10, vux::PixelRGB)));
    WriteSeed(corpus, "jpeg2000", "codestream-rgb.j2k",
              vux::test::EncodeJpeg2000(*MakePatternImage(9, 6, vux::PixelRGB), true));
    WriteSeed(corpus, "jpeg2000", "jp2-12bit.jp2",
              vux::test::EncodeJpeg2000(*MakePatternImage(8, 8, vux::PixelL), false, 12));
    WriteSeed(corpus, "jpeg2000", "jp2-subsampled.jp2",
              vux::test::EncodeJpeg2000(*MakePatternImage(8, 8, vux::PixelRGB), false, 8, true));
    // Four tiles of three tile-parts each, for the target's tile-part mutations.
    WriteSeed(corpus, "jpeg2000", "codestream-tileparts.j2k",
              vux::test::EncodeJpeg2000InTileParts(*MakePatternImage(24, 20, vux::PixelRGB), 16));
    // The bit count and the pixel type are passed separately, so 24 and 48 both use PixelRGB; the
    // name carries the bits, as {48, PixelRGB} gives "pgf-48.pgf".
    const struct {
        int bits;
        vux::ImagePixelType type;
    } pgf[] = {{8, vux::PixelL}, {16, vux::PixelLA}, {24, vux::PixelRGB}, {32, vux::PixelRGBA}, {48, vux::PixelRGB}};
    for (const auto& entry : pgf)
        WriteSeed(corpus, "pgf", "pgf-" + std::to_string(entry.bits) + ".pgf",
                  vux::test::EncodePgf(*MakePatternImage(11, 7, entry.type), entry.bits));
    WriteSeed(corpus, "pgf", "pgf-24-roi.pgf", vux::test::EncodePgf(*MakePatternImage(11, 7, vux::PixelRGB), 24, true));
}

// The first byte of a video input chooses the frame type and the seek (see video.cpp).
void WriteVideo(const std::filesystem::path& corpus, const std::string& name, std::uint8_t options,
                const vux::test::OggFixtureOptions& fixture) {
    // The vector starts as the single options byte, and the Ogg file is appended after it.
    Bytes bytes{options};
    const Bytes file = vux::test::MakeOggVideo(fixture).bytes;
    bytes.insert(bytes.end(), file.begin(), file.end());
    WriteSeed(corpus, "video", name, bytes);
}

// The seeds "sound" and "extra" copy "silent" and change only some fields, so the frame count of 6
// and keyframe interval of 4 carry over to every video.
void WriteVideos(const std::filesystem::path& corpus) {
    vux::test::OggFixtureOptions silent;
    silent.width = 16;
    silent.height = 16;
    silent.frames = 6;
    silent.keyframeInterval = 4;
    silent.channels = 0;
    WriteVideo(corpus, "silent-rgb.bin", 0x00, silent);
    // The low two bits hold one value and the bits from the third up another: 0x03 | (3 << 2) is
    // 0x0F, and 0x02 | (5 << 2) below is 0x16.
    WriteVideo(corpus, "silent-luminance-seek.bin", 0x03 | (3 << 2), silent);
    vux::test::OggFixtureOptions sound = silent;
    sound.width = 20;
    sound.height = 12;
    sound.offsetX = 2;
    sound.offsetY = 2;
    sound.channels = 1;
    sound.rate = 8000;
    WriteVideo(corpus, "mono-offset-seek.bin", 0x02 | (5 << 2), sound);
    vux::test::OggFixtureOptions extra = silent;
    extra.channels = 2;
    extra.rate = 11025;
    extra.extraStream = true;
    WriteVideo(corpus, "stereo-extra-stream.bin", 0x00, extra);
}

// A font input is the description followed by the glyph picture (see font.cpp).
void WriteFonts(const std::filesystem::path& corpus) {
    // The description is written on its own first, then the PNG is appended to the same bytes for
    // the second seed, so both share one description.
    const auto glyphs = vux::test::FixedWidthGlyphs(L"AB? 1%", 4, 6);
    const std::string description = vux::test::DescribeFont(glyphs);
    Bytes bytes(description.begin(), description.end());
    const Bytes picture = vux::test::EncodePng(*vux::test::FixedWidthStrip(glyphs, 6));
    WriteSeed(corpus, "font", "description-only.txt", bytes);
    bytes.insert(bytes.end(), picture.begin(), picture.end());
    WriteSeed(corpus, "font", "fixed-width.bin", bytes);
}

} // namespace

// Exit status 2 means a wrong argument count, 1 an exception while writing, 0 every seed written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_mediaseeds CORPUS_DIR\n");
        return 2;
    }
    // An exception stops the remaining writers; seeds written before it stay on disk.
    try {
        const std::filesystem::path corpus(argv[1]);
        WritePictures(corpus);
        WriteVideos(corpus);
        WriteFonts(corpus);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz_mediaseeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
