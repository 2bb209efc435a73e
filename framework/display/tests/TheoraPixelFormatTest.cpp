// Theora pictures in 4:2:0, 4:2:2 and 4:4:4 against libtheora's own planes, repeated pictures after
// post-processing changes, pictures outside their planes and coded sizes beyond the picture limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <theora/theoraenc.h>

#include "core/testing/MessageOf.h"
#include "display/media/OggReader.h"
#include "display/testing/OggFixtures.h"

namespace vux {
namespace {

// One entry per Theora chroma layout. shiftX and shiftY are the right shifts that turn a luma
// column or row into its chroma column or row, so 4:2:0 halves both, 4:2:2 halves only columns and
// 4:4:4 halves neither.
struct Format {
    const char* label;
    th_pixel_fmt pixelFormat;
    int shiftX; // chroma columns: one per 1 << shiftX luma columns
    int shiftY;
};

// EncodeVideo looks entries up by pixel format, so every th_pixel_fmt a VideoOptions can carry
// must appear here.
constexpr Format Formats[] = {
    {"4:2:0", TH_PF_420, 1, 1},
    {"4:2:2", TH_PF_422, 1, 0},
    {"4:4:4", TH_PF_444, 0, 0},
};

// The defaults give a 40x24 picture at offset (3,5) inside a 48x32 coded frame, four frames and no
// repeats.
struct VideoOptions {
    th_pixel_fmt pixelFormat = TH_PF_420;
    int width = 40;
    int height = 24;
    int picX = 3;
    int picY = 5;
    int frames = 4;
    // After this frame the encoder repeats the picture twice (empty packets); -1: never.
    int duplicateAfter = -1;
};

// Copies one finished Ogg page to the end of the byte stream, header bytes first and then body
// bytes.
void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Every plane changes from sample to sample and from frame to frame, so that
// a chroma sample taken from a neighbouring column or row gives another colour.
unsigned char Sample(int plane, int x, int y, int frame) {
    // Worked example: plane 1, x 2, y 1, frame 0 gives (2*11 + 1*13 + 0 + 70) % 200 = 105, which
    // is stored as 133. Every result lies in 28..227.
    const int value = (x * (5 + plane * 6) + y * (9 + plane * 4) + frame * 23 + plane * 70) % 200;
    return static_cast<unsigned char>(28 + value);
}

// A Theora stream alone, one page per packet, encoded here with libtheoraenc.
std::vector<std::uint8_t> EncodeVideo(const VideoOptions& options) {
    // options.pixelFormat must be one of the Formats entries, because the result of find_if is
    // dereferenced without a check against end.
    const Format& format = *std::find_if(std::begin(Formats), std::end(Formats),
                                         [&](const Format& f) { return f.pixelFormat == options.pixelFormat; });
    th_info info;
    th_info_init(&info);
    // Coded sizes round the picture size plus its offset up to whole 16-pixel macroblocks. The
    // defaults give (40+3+15)/16*16 = 48 wide and (24+5+15)/16*16 = 32 high.
    info.frame_width = static_cast<ogg_uint32_t>((options.width + options.picX + 15) / 16 * 16);
    info.frame_height = static_cast<ogg_uint32_t>((options.height + options.picY + 15) / 16 * 16);
    info.pic_width = static_cast<ogg_uint32_t>(options.width);
    info.pic_height = static_cast<ogg_uint32_t>(options.height);
    info.pic_x = static_cast<ogg_uint32_t>(options.picX);
    info.pic_y = static_cast<ogg_uint32_t>(options.picY);
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = options.pixelFormat;
    info.fps_numerator = 25;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.quality = 48;
    info.keyframe_granule_shift = 6;
    // A null encoder becomes an exception here, before any header is written.
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (encoder == nullptr) throw std::runtime_error("th_encode_alloc failed");

    std::vector<std::uint8_t> out;
    ogg_stream_state stream;
    // Serial 77 must match the serial ReferencePictures opens its stream with, since
    // ogg_stream_pagein refuses pages of another serial.
    ogg_stream_init(&stream, 77);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    ogg_page page;
    // Each call yields the next header packet, and the call returns 0 once all headers are out.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        // The first header alone on the first page, as the format asks.
        if (packet.b_o_s)
            while (ogg_stream_flush(&stream, &page) > 0) AppendPage(out, page);
    }
    while (ogg_stream_flush(&stream, &page) > 0) AppendPage(out, page);

    const int codedW = static_cast<int>(info.frame_width);
    const int codedH = static_cast<int>(info.frame_height);
    // Chroma plane sizes for the default 48x32 frame are 24x16 in 4:2:0, 24x32 in 4:2:2 and 48x32
    // in 4:4:4.
    const int chromaW = codedW >> format.shiftX;
    const int chromaH = codedH >> format.shiftY;
    std::vector<unsigned char> planes[3] = {
        std::vector<unsigned char>(static_cast<std::size_t>(codedW * codedH)),
        std::vector<unsigned char>(static_cast<std::size_t>(chromaW * chromaH)),
        std::vector<unsigned char>(static_cast<std::size_t>(chromaW * chromaH)),
    };
    // Every sample of the whole coded frame is filled, not just the picture window, so the encoder
    // also gets defined data outside the picture.
    for (int f = 0; f < options.frames; ++f) {
        for (int p = 0; p < 3; ++p) {
            const int w = p == 0 ? codedW : chromaW;
            const int h = p == 0 ? codedH : chromaH;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) planes[p][static_cast<std::size_t>(y * w + x)] = Sample(p, x, y, f);
        }
        // The repeat count is set before frame f is submitted, so it applies to frame f. With
        // frames 6 and duplicateAfter 2, the stream carries eight picture packets, two of them
        // empty.
        if (f == options.duplicateAfter) {
            int repeats = 2;
            th_encode_ctl(encoder, TH_ENCCTL_SET_DUP_COUNT, &repeats, sizeof(repeats));
        }
        th_ycbcr_buffer buffer;
        buffer[0] = {codedW, codedH, codedW, planes[0].data()};
        buffer[1] = {chromaW, chromaH, chromaW, planes[1].data()};
        buffer[2] = {chromaW, chromaH, chromaW, planes[2].data()};
        if (th_encode_ycbcr_in(encoder, buffer) != 0) throw std::runtime_error("th_encode_ycbcr_in failed");
        // Only the final frame is submitted with the end flag, which lets the encoder mark its
        // last packet as the end of the stream.
        const int last = f == options.frames - 1 ? 1 : 0;
        // Each data packet is flushed onto its own page, which keeps the stream at one page per
        // packet.
        while (th_encode_packetout(encoder, last, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_flush(&stream, &page) > 0) AppendPage(out, page);
        }
    }
    th_encode_free(encoder);
    th_comment_clear(&comment);
    th_info_clear(&info);
    ogg_stream_clear(&stream);
    return out;
}

std::uint8_t Clamp(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Every visible picture of the stream as libtheora's own decoding interface
// gives its planes, converted by the formula with the format's chroma steps.
// Post-processing starts at its highest level, as the decoder under test
// starts it; `stepDown` lowers it by one after each picture, as the video
// player does.
std::vector<std::vector<std::uint8_t>> ReferencePictures(const std::vector<std::uint8_t>& bytes,
                                                         bool stepDown = false) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole stream goes into the sync buffer in one piece, and then every complete page is
    // handed to the stream state.
    char* area = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), area);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_stream_state stream;
    ogg_stream_init(&stream, 77);
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) ogg_stream_pagein(&stream, &page);

    th_info info;
    th_info_init(&info);
    th_comment comment;
    th_comment_init(&comment);
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    // level tracks the post-processing level currently set on the decoder. It is only used once
    // the decoder exists.
    int level = 0;
    std::vector<std::vector<std::uint8_t>> pictures;
    ogg_packet packet;
    // Header packets are consumed first. th_decode_headerin returns 0 on the first data packet,
    // and that same packet then allocates the decoder and is decoded below, so no picture is lost.
    while (ogg_stream_packetout(&stream, &packet) == 1) {
        if (decoder == nullptr) {
            if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) continue;
            decoder = th_decode_alloc(&info, setup);
            if (decoder == nullptr) break;
            // The maximum level is queried and then set as the starting level, matching the
            // decoder under test.
            th_decode_ctl(decoder, TH_DECCTL_GET_PPLEVEL_MAX, &level, sizeof(level));
            th_decode_ctl(decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
        } else if (stepDown && level > 0) {
            --level;
            th_decode_ctl(decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
        }
        // A packet that fails to decode gives no picture. An empty repeat packet still passes this
        // check and hands out the previous planes again, which is how repeats count as pictures.
        if (th_decode_packetin(decoder, &packet, nullptr) < 0) continue;
        th_ycbcr_buffer planes;
        th_decode_ycbcr_out(decoder, planes);
        // Chroma steps come from the stream's own format: 4:4:4 shifts neither way, 4:2:2 shifts
        // only columns, and 4:2:0 shifts both.
        const int shiftX = info.pixel_fmt == TH_PF_444 ? 0 : 1;
        const int shiftY = info.pixel_fmt == TH_PF_420 ? 1 : 0;
        std::vector<std::uint8_t> rgba;
        // Only the picture window is converted. Rows and columns are offset by pic_y and pic_x
        // inside the coded planes, and chroma is read at the shifted position; in 4:2:0, for
        // example, luma column 5 reads chroma column 2.
        for (int r = 0; r < static_cast<int>(info.pic_height); ++r) {
            const int row = r + static_cast<int>(info.pic_y);
            for (int c = 0; c < static_cast<int>(info.pic_width); ++c) {
                const int column = c + static_cast<int>(info.pic_x);
                const int y = planes[0].data[row * planes[0].stride + column];
                const int u = planes[1].data[(row >> shiftY) * planes[1].stride + (column >> shiftX)];
                const int v = planes[2].data[(row >> shiftY) * planes[2].stride + (column >> shiftX)];
                // With neutral chroma (u = v = 128) every channel's chroma term is -4640 >> 8 =
                // -19. So luma 100 gives 116 - 19 = 97 on R, G and B.
                const int ys = (298 * y) >> 8;
                rgba.push_back(Clamp(ys + ((409 * v - 56992) >> 8)));
                rgba.push_back(Clamp(ys + ((34784 - 100 * u - 208 * v) >> 8)));
                rgba.push_back(Clamp(ys + ((516 * u - 70688) >> 8)));
                rgba.push_back(255);
            }
        }
        // Each decoded packet adds one RGBA picture of pic_width * pic_height * 4 bytes.
        pictures.push_back(std::move(rgba));
    }
    if (decoder) th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return pictures;
}

// Keeps the memory stream alive alongside the reader that reads it. Members are destroyed in
// reverse order of declaration, so the reader goes before the stream.
struct Opened {
    RefCounterPtr<test::MemoryRandomAccessStream> stream;
    OggReader reader;
};

// The bytes are moved into a new memory stream, which the reader then opens.
void Open(Opened& opened, std::vector<std::uint8_t> bytes) {
    opened.stream = new test::MemoryRandomAccessStream(std::move(bytes));
    opened.reader.Open(opened.stream);
}

// The largest difference of any byte.
int WorstDifference(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected) {
    // A size mismatch returns 256, more than any byte difference can be, so every tolerance check
    // fails.
    if (actual.size() != expected.size()) return 256;
    int worst = 0;
    for (std::size_t i = 0; i < actual.size(); ++i)
        worst = std::max(worst, std::abs(int(actual[i]) - int(expected[i])));
    return worst;
}

// Each format gets its own stream, reference pictures and reader, and SCOPED_TRACE names the
// format in any failure.
TEST(TheoraPixelFormatTest, EachFormatConvertsWithItsOwnChromaSteps) {
    for (const Format& format : Formats) {
        SCOPED_TRACE(format.label);
        VideoOptions options;
        options.pixelFormat = format.pixelFormat;
        const std::vector<std::uint8_t> bytes = EncodeVideo(options);
        const auto expected = ReferencePictures(bytes);
        // Four frames were encoded with no repeats, so exactly four pictures must come back.
        ASSERT_EQ(expected.size(), 4u);
        Opened opened;
        Open(opened, bytes);
        ASSERT_TRUE(opened.reader.ReadHeaders());
        impl::TheoraDecoder& theora = *opened.reader.GetTheora();
        // The reader must report the stream's own pixel format rather than assume 4:2:0.
        EXPECT_EQ(static_cast<int>(theora.GetInfo().pixelformat), static_cast<int>(format.pixelFormat));
        for (std::size_t frame = 0; frame < expected.size(); ++frame) {
            ASSERT_TRUE(opened.reader.ReadNextVideoFrame()) << frame;
            Image image(0, 0, PixelRGBA);
            theora.GetCurrentFrame(image);
            ASSERT_EQ(image.Width, options.width);
            ASSERT_EQ(image.Height, options.height);
            // A tolerance of 2 allows for rounding between the two conversions. A chroma sample
            // taken from the wrong column or row differs by far more, because Sample changes from
            // sample to sample.
            EXPECT_LE(WorstDifference(image.Pixels, expected[frame]), 2) << "frame " << frame;
        }
    }
}

// Lowering the post-processing level changes the buffers libtheora hands out;
// a repeated picture (an empty packet) decodes nothing new. The picture then
// stays the last one converted, never planes from before the change.
TEST(TheoraPixelFormatTest, RepeatedPicturesAfterPostProcessingChangesKeepTheLastPicture) {
    VideoOptions options;
    options.frames = 6;
    options.duplicateAfter = 2;
    const std::vector<std::uint8_t> bytes = EncodeVideo(options);
    // The reference pictures step post-processing down after each picture, as the loop below does
    // through SetPendingAdjustment.
    const auto expected = ReferencePictures(bytes, true);
    ASSERT_EQ(expected.size(), 8u) << "six pictures, the third repeated twice";
    Opened opened;
    Open(opened, bytes);
    ASSERT_TRUE(opened.reader.ReadHeaders());
    impl::TheoraDecoder& theora = *opened.reader.GetTheora();
    // A maximum of at least 2 makes the level change across several pictures, including the
    // repeats that follow the third picture.
    ASSERT_GT(theora.GetMaxPostProcessingLevel(), 1);
    Image image(0, 0, PixelRGBA);
    // One image is reused across frames, so a repeat that converts nothing leaves the previous
    // picture in place, and that picture must still match.
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        ASSERT_TRUE(opened.reader.ReadNextVideoFrame()) << frame;
        theora.GetCurrentFrame(image);
        EXPECT_LE(WorstDifference(image.Pixels, expected[frame]), 2) << "frame " << frame;
        // As the video player does after each picture.
        theora.SetPendingAdjustment(theora.GetPostProcessingLevel() > 0 ? -1 : 0);
    }
}

// A 4x4 coded picture; rows of Y are 4 bytes, of U and V 2.
struct Planes {
    // Y is filled with 100 and U and V with 128, a 4:2:0 layout for a 4x4 frame.
    std::vector<unsigned char> y = std::vector<unsigned char>(16, 100);
    std::vector<unsigned char> u = std::vector<unsigned char>(4, 128);
    std::vector<unsigned char> v = std::vector<unsigned char>(4, 128);
    yuv_buffer Buffer() {
        yuv_buffer b{};
        // Each stride equals its width, so the rows lie back to back.
        b.y_width = 4, b.y_height = 4, b.y_stride = 4, b.uv_width = 2, b.uv_height = 2, b.uv_stride = 2;
        b.y = y.data(), b.u = u.data(), b.v = v.data();
        return b;
    }
};

TEST(TheoraPixelFormatTest, PicturesOutsideTheirPlanesAreNotConverted) {
    struct Case {
        const char* label;
        int offsetX, offsetY, width, height, uvWidth, uvHeight;
    };
    // Each case breaks one bound: a negative offset, an offset plus size beyond 4 in one
    // direction, or a chroma width of 3, which is neither the full nor the half luma width.
    const Case cases[] = {
        {"left of the plane", -1, 0, 4, 4, 2, 2},        {"above the plane", 0, -2, 4, 4, 2, 2},
        {"wider than the plane", 1, 0, 4, 4, 2, 2},      {"taller than the plane", 0, 0, 4, 5, 2, 2},
        {"chroma of no known format", 0, 0, 4, 4, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Planes planes;
        yuv_buffer buffer = planes.Buffer();
        buffer.uv_width = c.uvWidth;
        buffer.uv_height = c.uvHeight;
        Image rgb(c.width, c.height, PixelRGBX);
        EXPECT_FALSE(impl::TheoraDecoder::ConvertToRgb(buffer, c.offsetX, c.offsetY, rgb));
        // A refused conversion must not have written any pixel.
        for (std::uint8_t byte : rgb.Pixels) ASSERT_EQ(byte, 0);
        // Luminance reads only Y, so the chroma case does not apply to it.
        if (c.uvWidth == 2) {
            Image luminance(c.width, c.height, PixelL);
            EXPECT_FALSE(impl::TheoraDecoder::ConvertToLuminance(buffer, c.offsetX, c.offsetY, luminance));
            for (std::uint8_t byte : luminance.Pixels) ASSERT_EQ(byte, 0);
        }
    }
    // The exact fit is accepted: offset (1,2) plus a 3x2 picture ends at column 4 and row 4, the
    // plane's edges.
    Planes planes;
    Image whole(3, 2, PixelRGBX);
    EXPECT_TRUE(impl::TheoraDecoder::ConvertToRgb(planes.Buffer(), 1, 2, whole));
}

// Sets the 16-bit big-endian field at `at` of the first packet (the stream's
// first page carries it alone) and seals the page again.
std::vector<std::uint8_t> WithInfoField(std::vector<std::uint8_t> bytes, std::size_t at, unsigned value) {
    // An Ogg page header is 27 fixed bytes. Byte 26 counts the segment-table entries that follow
    // it, and the body starts after them.
    const std::size_t bodyAt = 27 + bytes[26];
    bytes[bodyAt + at] = static_cast<std::uint8_t>(value >> 8);
    bytes[bodyAt + at + 1] = static_cast<std::uint8_t>(value);
    // The body length is the sum of the segment-table entries. Together with the header length, it
    // lets ogg_page_checksum_set recompute the CRC over the changed bytes.
    const long bodyLength = std::accumulate(bytes.begin() + 27, bytes.begin() + 27 + bytes[26], 0L);
    // The page points into bytes itself, so setting the checksum writes straight into the vector
    // that is returned.
    ogg_page page{bytes.data(), static_cast<long>(bodyAt), bytes.data() + bodyAt, bodyLength};
    ogg_page_checksum_set(&page);
    return bytes;
}

TEST(TheoraPixelFormatTest, CodedSizesBeyondThePictureLimitAreRefusedBeforeDecoding) {
    // Default options give a 48x32 coded frame (3x2 macroblocks) before the fields are
    // overwritten.
    const std::vector<std::uint8_t> bytes = EncodeVideo({});
    struct Case {
        unsigned macroblocksWide, macroblocksHigh;
        const char* message;
    };
    // The frame's width and height in macroblocks follow "\x80theora" and the version.
    const Case cases[] = {
        {65535, 65535,
         "Picture size 1048560x1048560 of \"memory.ogv\" exceeds the limit of 16384 pixels a side and 64 Mpixel."},
        {1025, 2, "Picture size 16400x32 of \"memory.ogv\" exceeds the limit of 16384 pixels a side and 64 Mpixel."},
        {1024, 1024,
         "Picture size 16384x16384 of \"memory.ogv\" exceeds the limit of 16384 pixels a side and 64 Mpixel."},
    };
    // Each case scales macroblocks by 16. 65535 gives 1048560; 1025 gives 16400, one side over
    // 16384; and 1024x1024 gives 16384x16384, which is within the side limit but far over 64
    // Mpixel.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Opened opened;
        // Width goes at offset 10 and height at 12. The two edits are applied one after the other,
        // and each reseals the page.
        Open(opened, WithInfoField(WithInfoField(bytes, 10, c.macroblocksWide), 12, c.macroblocksHigh));
        // The refusal must come from ReadHeaders, before any picture is decoded.
        EXPECT_EQ(test::MessageOf([&] { opened.reader.ReadHeaders(); }), c.message);
    }
    // At the limit on one side: 1024 x 2 macroblocks, 16384 x 32 pixels.
    Opened opened;
    // 16384x32 sits exactly at the side limit and has only 524288 pixels, so it is accepted.
    Open(opened, WithInfoField(WithInfoField(bytes, 10, 1024), 12, 2));
    // MessageOf returns "no error" when the call throws nothing.
    EXPECT_EQ(test::MessageOf([&] { EXPECT_TRUE(opened.reader.ReadHeaders()); }), "no error");
    EXPECT_EQ(opened.reader.GetTheora()->GetCodedWidth(), 16384);
}

} // namespace
} // namespace vux
