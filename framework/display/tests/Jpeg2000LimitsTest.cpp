// The JPEG 2000 reader's limits: hostile codestreams refused, each in words that say which check refused it; the
// coding styles of legitimate pictures, up to the largest the size limit admits, let through; the headers read in
// the decoder's order; the check on the header as OpenJPEG read it. (The suite is ImageLoaderTest, whose Jpeg2000
// cases the memcheck run of scripts/test picks.) The hostile files go to the check only: what they take through
// the image loader, and what the decoder takes, is measured in a child process with a bounded address space
// (ImageMemoryTest).

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/testing/FakeStreams.h"
#include "core/testing/MessageOf.h"
#include "display/image/Image.h"
#include "display/media/ImageLoader.h"
#include "display/media/Jpeg2000Limits.h"
#include "display/testing/HostileJpeg2000.h"
#include "display/testing/ImageFixtures.h"

namespace vux {
namespace {

using test::Jpeg2000Coding;
using test::MakeEmptyJpeg2000Codestream;
using test::MessageOf;

std::string LoadJpeg2000(const std::wstring& name, const std::vector<std::uint8_t>& bytes, Image& image) {
    test::FakeInputStream stream(name, bytes);
    return MessageOf([&] { ImageLoader::Instance().Load(stream, image); });
}

TEST(ImageLoaderTest, Jpeg2000HostileCodestreamsAreRefusedWithTheirOwnReasons) {
    for (const test::HostileJpeg2000& file : test::HostileJpeg2000Files()) {
        SCOPED_TRACE(test::Narrow(file.name) + ": " + file.declares);
        EXPECT_EQ(MessageOf([&] { impl::CheckJpeg2000File(file.name, file.bytes); }), file.message);
    }
    // A precinct and a code block for every sample of 2048 x 2048, declared in as few bytes as the format allows.
    EXPECT_EQ(MakeEmptyJpeg2000Codestream(2048, 2048, 1, 8, 0, {.precinctExponent = 0}).size(), 83u);
}

// The headers as the decoder reads them: COD and COC in their order, the last word winning; marker segments it
// reads by their length skipped whatever their bodies hold; records it copies into every tile counted. Each case's
// coding, in the order written, and the check's answer.
TEST(ImageLoaderTest, Jpeg2000HeadersAreReadInTheDecodersOrder) {
    using enum test::Jpeg2000StylePlace;
    const Jpeg2000Coding fine{};
    const Jpeg2000Coding tiny{.precinctExponent = 0};
    const auto coc = [](const Jpeg2000Coding& coding) { return test::Jpeg2000ComponentCodingSegment(coding, 1); };
    const auto cod = [](const Jpeg2000Coding& coding) {
        // A COD of `coding`, as the writer puts it in a main header of one component.
        const auto bytes = MakeEmptyJpeg2000Codestream(16, 16, 1, 8, 0, coding);
        const std::size_t at = 2 + 2 + 41;
        const std::size_t length = std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        return std::vector<std::uint8_t>(bytes.begin() + at,
                                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
    };
    const auto records = [](std::size_t count, std::size_t size) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < count; ++i) {
            std::vector<std::uint8_t> body = {0, 0, 0x09, static_cast<std::uint8_t>(i), 0, 0};
            body.resize(size, 0);
            const auto segment = test::Jpeg2000Segment(0xFF74, body);
            bytes.insert(bytes.end(), segment.begin(), segment.end());
        }
        return bytes;
    };
    const std::string tinyTile0 =
        "Failed to load image \"x/order.j2k\". Reason: decoding its tile 0 would take 2448 MB "
        "(precincts: 4194304, code blocks: 4194304, layers: 1), 256 MB at most.";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    const Case cases[] = {
        {"COC of 1 x 1 precincts, then a COD of the largest",
         MakeEmptyJpeg2000Codestream(2048, 2048, 1, 8, 0, {.before = coc(tiny)}), "no error"},
        {"a COD of 1 x 1 precincts, then a COD of the largest",
         MakeEmptyJpeg2000Codestream(2048, 2048, 1, 8, 0, {.before = cod(tiny)}), "no error"},
        {"a COD of the largest precincts, then a COD of 1 x 1",
         MakeEmptyJpeg2000Codestream(2048, 2048, 1, 8, 0, {.precinctExponent = 0, .before = cod(fine)}), tinyTile0},
        {"a comment holding a COD of 1 x 1 precincts",
         MakeEmptyJpeg2000Codestream(2048, 2048, 1, 8, 0,
                                     {.before = test::Jpeg2000Segment(0xFF64,
                                                                      [&] {
                                                                          auto body = cod(tiny);
                                                                          body.insert(body.begin(), {0, 1});
                                                                          return body;
                                                                      }())}),
         "no error"},
        {"an unknown marker segment in a tile-part header",
         MakeEmptyJpeg2000Codestream(64, 64, 1, 8, 0,
                                     {.place = FirstTile, .before = test::Jpeg2000Segment(0xFF6A, {})}),
         "Failed to load image \"x/order.j2k\". Reason: its codestream's tile-part header holds marker 0xFF6A at byte "
         "77, which the decoder does not read there."},
        {"a COC naming a component the picture lacks",
         MakeEmptyJpeg2000Codestream(64, 64, 1, 8, 0,
                                     {.before = test::Jpeg2000ComponentCodingSegment({.component = 1}, 2)}),
         "Failed to load image \"x/order.j2k\". Reason: the coding style at byte 45 of its codestream's main header is "
         "not one the decoder reads."},
        {"4096 tiles, two transform records of 4 KB",
         MakeEmptyJpeg2000Codestream(4096, 4096, 1, 8, 64, {.before = records(2, 4096)}), "no error"},
        {"4096 tiles, four transform records of 8 KB",
         MakeEmptyJpeg2000Codestream(4096, 4096, 1, 8, 64, {.before = records(4, 8192)}),
         "Failed to load image \"x/order.j2k\". Reason: the decoder would copy its main header's coding into each "
         "of its 4096 tiles, 136 MB in all (component transform records: 32768 bytes), 64 MB at most."},
        {"one tile, four transform records of 64 KB",
         MakeEmptyJpeg2000Codestream(4096, 4096, 1, 8, 0, {.before = records(4, 65533)}), "no error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageOf([&] { impl::CheckJpeg2000Codestream(L"x/order.j2k", c.bytes, 0); }), c.message);
    }
}

// Pictures as encoders code them pass at the largest size the limits admit: the check reads the headers only, so
// that these need not be decoded here.
TEST(ImageLoaderTest, Jpeg2000CodingStylesOfLegitimatePicturesPass) {
    using enum test::Jpeg2000StylePlace;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"8192 x 8192 grey, 5 levels, 64 x 64 blocks", MakeEmptyJpeg2000Codestream(8192, 8192, 1, 8, 0, {.levels = 5}),
         "no error"},
        {"16384 x 4096 grey, 5 levels, 32 x 32 blocks, 256 x 256 precincts",
         MakeEmptyJpeg2000Codestream(16384, 4096, 1, 8, 0, {.levels = 5, .blockExponent = 5, .precinctExponent = 8}),
         "no error"},
        {"4096 x 4096 RGBA, 8 levels, 16 x 16 blocks",
         MakeEmptyJpeg2000Codestream(4096, 4096, 4, 8, 0, {.levels = 8, .blockExponent = 4}), "no error"},
        {"4096 x 4096 RGBA, 8 levels, 8 x 8 blocks",
         MakeEmptyJpeg2000Codestream(4096, 4096, 4, 8, 0, {.levels = 8, .blockExponent = 3}),
         "Failed to load image \"x/big.j2k\". Reason: decoding its tile 0 would take 417 MB (precincts: 100, code "
         "blocks: "
         "1048576, layers: 1), 256 MB at most."},
        {"8192 x 8192 grey in 4096 tiles of 128 x 128, 3 levels, 32 x 32 blocks",
         MakeEmptyJpeg2000Codestream(8192, 8192, 1, 8, 128, {.levels = 3, .blockExponent = 5}), "no error"},
        {"8192 x 2048 RGB, 5 levels, 32 x 32 blocks, 40 layers",
         MakeEmptyJpeg2000Codestream(8192, 2048, 3, 8, 0, {.levels = 5, .blockExponent = 5, .layers = 40}), "no error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageOf([&] { impl::CheckJpeg2000Codestream(L"x/big.j2k", c.bytes, 0); }), c.message);
    }
}

// Small pictures with wavelet levels, smaller code blocks and precincts, several layers, a component's or a tile's
// own coding style decode to their mid-grey.
TEST(ImageLoaderTest, Jpeg2000PicturesWithTheirOwnCodingStylesDecode) {
    using enum test::Jpeg2000StylePlace;
    const std::pair<const char*, Jpeg2000Coding> cases[] = {
        {"levels", {.levels = 5}},
        {"blocks", {.levels = 3, .blockExponent = 4}},
        {"layers", {.levels = 2, .layers = 7}},
        {"component", {.levels = 2, .blockExponent = 5, .place = OneComponent, .component = 1}},
        {"tile", {.levels = 2, .blockExponent = 5, .place = FirstTile}},
    };
    for (const auto& [what, coding] : cases) {
        SCOPED_TRACE(what);
        Image image;
        ASSERT_EQ(LoadJpeg2000(L"x/styled.j2k", MakeEmptyJpeg2000Codestream(96, 64, 3, 8, 0, coding), image),
                  "no error");
        EXPECT_EQ(image.Width, 96);
        EXPECT_EQ(image.Height, 64);
        EXPECT_EQ(image.PixelType, PixelRGB);
        EXPECT_TRUE(image.Pixels == std::vector<std::uint8_t>(image.Pixels.size(), 128));
    }
}

// Tiles in several tile-parts, as encoders write them: by resolution (OpenJPEG's encoder, on a picture of noise,
// whose coded data holds every byte value), and written byte by byte with the parts of two tiles interleaved, a
// tile's count of parts left open, a last part without a length, parts without data. Each decodes.
TEST(ImageLoaderTest, Jpeg2000TilesInSeveralPartsDecode) {
    std::minstd_rand random(7);
    Image noise(96, 80, PixelRGB);
    for (std::uint8_t& byte : noise.Pixels) byte = static_cast<std::uint8_t>(random());
    for (const int tileSide : {32, 128}) {
        SCOPED_TRACE("tiles of " + std::to_string(tileSide));
        const auto bytes = test::EncodeJpeg2000InTileParts(noise, tileSide);
        Image image;
        ASSERT_EQ(LoadJpeg2000(L"x/parts.j2k", bytes, image), "no error");
        EXPECT_TRUE(image.Pixels == noise.Pixels);
    }
    using Part = test::Jpeg2000TilePart;
    const std::vector<std::uint8_t> packet = {0};
    struct Case {
        const char* what;
        std::uint32_t tileSide;
        std::vector<Part> parts;
    };
    const Case cases[] = {
        {"three parts, declared",
         0,
         {{.count = 3, .data = packet}, {.index = 1, .count = 3}, {.index = 2, .count = 3}}},
        {"two tiles interleaved, counts left open",
         32,
         {{.tile = 0, .data = packet}, {.tile = 1, .data = packet}, {.tile = 0, .index = 1}, {.tile = 1, .index = 1}}},
        {"a last part without a length", 0, {{.data = packet}, {.index = 1, .length = 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        ASSERT_EQ(LoadJpeg2000(L"x/parts.j2k", test::MakeJpeg2000TileParts(40, 30, c.tileSide, c.parts), image),
                  "no error");
        EXPECT_EQ(image.Width, 40);
        EXPECT_TRUE(image.Pixels == std::vector<std::uint8_t>(image.Pixels.size(), 128));
    }
}

// Tile-parts the check cannot follow by their lengths are refused, each in its own words (more of them, with what
// they would take unchecked, are among the hostile files); a file cut inside a part's data goes on to the decoder.
TEST(ImageLoaderTest, Jpeg2000TilePartsTheCheckCannotFollowAreRefused) {
    using Part = test::Jpeg2000TilePart;
    const std::vector<std::uint8_t> packet = {0};
    const auto codestream = [](const std::vector<Part>& parts) {
        return test::MakeJpeg2000TileParts(40, 30, 0, parts);
    };
    auto lsot = codestream({{.count = 1, .data = packet}});
    lsot[65 + 3] = 11;
    auto broken = codestream({{.count = 1, .header = {0x00, 0x00}, .data = packet}});
    const auto whole = codestream({{.count = 2, .data = std::vector<std::uint8_t>(40, 0)}, {.index = 1, .count = 2}});
    const std::string refusal = "Failed to load image \"x/parts.j2k\". Reason: its codestream";
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {codestream({{.count = 2, .data = std::vector<std::uint8_t>(8, 0), .length = 18}, {.index = 1, .count = 2}}),
         refusal + " holds marker 0x0000 at byte 83, where a tile-part or the codestream's end must start."},
        {lsot, refusal + "'s tile-part at byte 65 is not one the decoder reads (its marker's length 11, tile 0 of 1)."},
        {codestream({{.tile = 1, .data = packet}}),
         refusal + "'s tile-part at byte 65 is not one the decoder reads (its marker's length 10, tile 1 of 1)."},
        {broken, refusal + "'s tile-part at byte 65 has a header that breaks off at byte 77, where no marker segment "
                           "starts."},
        {std::vector<std::uint8_t>(whole.begin(), whole.begin() + 90), "no error"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(MessageOf([&] { impl::CheckJpeg2000Codestream(L"x/parts.j2k", bytes, 0); }), message);
    }
}

// The components once more on the header as OpenJPEG read it (a check the codestream's own cannot let anything
// past): in words of its own, and without wrapping on the largest sizes.
TEST(ImageLoaderTest, Jpeg2000HeaderComponentsAreCheckedInWordsOfTheirOwn) {
    using Sizes = std::vector<impl::Jpeg2000ComponentSize>;
    constexpr std::uint32_t most = std::numeric_limits<std::uint32_t>::max();
    const std::pair<Sizes, const char*> cases[] = {
        {Sizes(4, {4096, 4096}), "no error"},
        {Sizes(1, {16384, 4096}), "no error"},
        {Sizes(5, {16, 16}),
         "Failed to load image \"x/y.jp2\". Reason: the header as the decoder read it holds 5 components, 4 at most."},
        {Sizes(3, {8192, 8192}),
         "Failed to load image \"x/y.jp2\". Reason: the 3 components of the header as the "
         "decoder read it take more than 256 MB."},
        {Sizes(4, {most, most}),
         "Failed to load image \"x/y.jp2\". Reason: the 4 components of the header as the "
         "decoder read it take more than 256 MB."},
        // 2^62 samples of four bytes: 2^64 bytes, 0 once wrapped.
        {Sizes(1, {1u << 31, 1u << 31}),
         "Failed to load image \"x/y.jp2\". Reason: the 1 components of the header as the decoder read it take more "
         "than 256 MB."},
        {Sizes{{1, 1}, {1, 1}, {65536, 65536}},
         "Failed to load image \"x/y.jp2\". Reason: the 3 components of the "
         "header as the decoder read it take more than 256 MB."},
    };
    for (const auto& [sizes, message] : cases) {
        SCOPED_TRACE(sizes.size());
        EXPECT_EQ(MessageOf([&] { impl::CheckJpeg2000HeaderComponents(L"x/y.jp2", sizes); }), message);
    }
}

} // namespace
} // namespace vux
