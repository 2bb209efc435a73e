// Ogg video fixtures: Theora pictures with a per-frame brightness, a Vorbis tone, pages interleaved by time.

#include "display/testing/OggFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

namespace vux::test {

namespace {

// A page with the time in seconds at which it ends, so that video and audio pages can be merged
// into one time order.
struct TimedPage {
    double time;
    std::vector<std::uint8_t> bytes;
};

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

std::vector<std::uint8_t> PageBytes(const ogg_page& page) {
    std::vector<std::uint8_t> bytes;
    Append(bytes, page);
    return bytes;
}

// Writes out every packet still buffered in `stream`, forcing pages out even when they are not
// full.
void FlushAll(ogg_stream_state& stream, std::vector<std::uint8_t>& out) {
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0) Append(out, page);
}

// Theora coded frame sizes are multiples of 16: a 100-pixel picture at offset 4 needs 104 and is
// coded as 112.
int RoundUp16(int value) { return (value + 15) / 16 * 16; }

} // namespace

// Brightness of the marker block, rising linearly from 16 at the first frame to 216 at the last;
// with 5 frames, frame 2 gets 16 + 400 / 4 = 116, and a single frame gets 16.
int FixtureLuma(int frame, int frames) { return 16 + frame * 200 / std::max(frames - 1, 1); }

OggFixture MakeOggVideo(const OggFixtureOptions& options) {
    OggFixture fixture;
    std::vector<std::uint8_t>& out = fixture.bytes;

    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(RoundUp16(options.width + options.offsetX));
    info.frame_height = static_cast<ogg_uint32_t>(RoundUp16(options.height + options.offsetY));
    info.pic_width = static_cast<ogg_uint32_t>(options.width);
    info.pic_height = static_cast<ogg_uint32_t>(options.height);
    info.pic_x = static_cast<ogg_uint32_t>(options.offsetX);
    info.pic_y = static_cast<ogg_uint32_t>(options.offsetY);
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.fps_numerator = static_cast<ogg_uint32_t>(options.fps);
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    // 63 is Theora's highest quality setting; a granule shift of 7 leaves seven bits of each
    // granule position for frames since the last keyframe.
    info.quality = 63;
    info.keyframe_granule_shift = 7;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (encoder == nullptr) throw std::runtime_error("th_encode_alloc failed");
    int interval = options.keyframeInterval;
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof(interval));

    ogg_stream_state video;
    // Each stream has its own serial number: 1001 video, 2002 audio, 3003 extra.
    ogg_stream_init(&video, 1001);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    ogg_page page;
    int headerIndex = 0;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&video, &packet);
        // Only the first Theora header goes out now, alone on its page; Ogg wants every stream's
        // first page before any other pages, so the remaining Theora headers wait until the Vorbis
        // and extra first pages are written.
        if (headerIndex++ == 0)
            while (ogg_stream_flush(&video, &page) > 0) Append(out, page);
    }

    const bool sound = options.channels > 0;
    ogg_stream_state audio;
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    if (sound) {
        ogg_stream_init(&audio, 2002);
        vorbis_info_init(&vi);
        if (vorbis_encode_init_vbr(&vi, options.channels, options.rate, 0.3f) != 0)
            throw std::runtime_error("vorbis_encode_init_vbr failed");
        vorbis_comment_init(&vc);
        vorbis_analysis_init(&vd, &vi);
        vorbis_block_init(&vd, &vb);
        ogg_packet id, com, code;
        vorbis_analysis_headerout(&vd, &vc, &id, &com, &code);
        // The Vorbis identification header gets a page of its own here; the comment and setup
        // headers are queued and flushed after the Theora headers.
        ogg_stream_packetin(&audio, &id);
        while (ogg_stream_flush(&audio, &page) > 0) Append(out, page);
        ogg_stream_packetin(&audio, &com);
        ogg_stream_packetin(&audio, &code);
    }
    ogg_stream_state extra;
    if (options.extraStream) {
        ogg_stream_init(&extra, 3003);
        unsigned char head[16] = {0x80, 'o', 't', 'h', 'e', 'r', 's', 0};
        ogg_packet ep{};
        ep.packet = head;
        ep.bytes = sizeof(head);
        ep.b_o_s = 1;
        // The extra stream's first packet is 16 bytes, its last 8 zero, flagged as beginning of
        // stream.
        ogg_stream_packetin(&extra, &ep);
        while (ogg_stream_flush(&extra, &page) > 0) Append(out, page);
    }
    FlushAll(video, out);
    if (sound) {
        // Records where the Vorbis comment and setup header pages begin in the output.
        fixture.vorbisHeadersOffset = out.size();
        FlushAll(audio, out);
    }
    if (options.extraStream) {
        unsigned char body[64] = {};
        ogg_packet ep{};
        ep.packet = body;
        ep.bytes = sizeof(body);
        ep.packetno = 1;
        ep.granulepos = 0;
        ep.e_o_s = 1;
        // The extra stream's only other packet, 64 zero bytes, ends that stream before any picture
        // data.
        ogg_stream_packetin(&extra, &ep);
        FlushAll(extra, out);
        ogg_stream_clear(&extra);
    }

    // Pictures: one page per frame, so that every packet carries its granule position.
    std::vector<TimedPage> pages;
    const int codedW = static_cast<int>(info.frame_width);
    const int codedH = static_cast<int>(info.frame_height);
    // The planes cover the whole coded frame; chroma is half size both ways (4:2:0), a quarter of
    // the luma area.
    std::vector<unsigned char> yPlane(static_cast<std::size_t>(codedW * codedH));
    std::vector<unsigned char> uPlane(static_cast<std::size_t>(codedW * codedH / 4));
    std::vector<unsigned char> vPlane(uPlane.size());
    for (int f = 0; f < options.frames; ++f) {
        // A still textured picture; only the marker block in the picture's top-left corner changes.
        const int luma = FixtureLuma(f, options.frames);
        for (int y = 0; y < codedH; ++y)
            for (int x = 0; x < codedW; ++x) {
                const int px = x - options.offsetX;
                const int py = y - options.offsetY;
                // Later steps overwrite this texture: 120 in the coloured right half, the frame's
                // luma in the picture's 8 x 8 top-left block, and 16 anywhere left of or above the
                // picture, which also hides the negative remainders there.
                int value = 60 + (px * 7 + py * 3) % 40;
                if (options.colouredRightHalf && px >= options.width / 2) value = 120;
                if (px >= 0 && px < 8 && py >= 0 && py < 8) value = luma;
                // Outside the picture the rows are black, to show a misplaced picture.
                if (px < 0 || py < 0) value = 16;
                yPlane[static_cast<std::size_t>(y * codedW + x)] = static_cast<unsigned char>(value);
            }
        for (int y = 0; y < codedH / 2; ++y)
            for (int x = 0; x < codedW / 2; ++x) {
                // A chroma sample spans two luma columns; it counts as right half when its first
                // luma column, taken relative to the picture, is at or past half the width.
                const bool right = options.colouredRightHalf && 2 * x - options.offsetX >= options.width / 2;
                uPlane[static_cast<std::size_t>(y * codedW / 2 + x)] = right ? 90 : 128;
                vPlane[static_cast<std::size_t>(y * codedW / 2 + x)] = right ? 200 : 128;
            }
        th_ycbcr_buffer buffer;
        buffer[0] = {codedW, codedH, codedW, yPlane.data()};
        buffer[1] = {codedW / 2, codedH / 2, codedW / 2, uPlane.data()};
        buffer[2] = {codedW / 2, codedH / 2, codedW / 2, vPlane.data()};
        if (th_encode_ycbcr_in(encoder, buffer) != 0) throw std::runtime_error("th_encode_ycbcr_in failed");
        // The last frame passes 1 so that the encoder marks its final packet as end of stream.
        const int last = f == options.frames - 1 ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0) {
            ogg_stream_packetin(&video, &packet);
            // Flushing after each packet puts every frame on its own page, timed by
            // th_granule_time of that page's granule position.
            while (ogg_stream_flush(&video, &page) > 0)
                pages.push_back({th_granule_time(encoder, ogg_page_granulepos(&page)), PageBytes(page)});
        }
    }
    th_encode_free(encoder);
    th_comment_clear(&comment);
    th_info_clear(&info);
    ogg_stream_clear(&video);

    if (sound) {
        const double seconds =
            options.toneSeconds > 0.0 ? options.toneSeconds : static_cast<double>(options.frames) / options.fps;
        // Tone length in samples: toneSeconds when set, else the video's length, e.g. 10 frames at
        // 5 fps and 44100 Hz give 88200 samples.
        const long total = static_cast<long>(seconds * options.rate);
        long written = 0;
        // Pulls every block the analyser has ready, encodes it and pages out the packets; pageout
        // writes a page only once enough data has built up, so the rest waits for the final flush.
        auto drain = [&] {
            while (vorbis_analysis_blockout(&vd, &vb) == 1) {
                vorbis_analysis(&vb, nullptr);
                vorbis_bitrate_addblock(&vb);
                while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                    ogg_stream_packetin(&audio, &packet);
                    while (ogg_stream_pageout(&audio, &page) > 0)
                        pages.push_back(
                            {static_cast<double>(ogg_page_granulepos(&page)) / options.rate, PageBytes(page)});
                }
            }
        };
        while (written < total) {
            // Samples go in blocks of at most 1024, with the same sine value in every channel.
            const int block = static_cast<int>(std::min<long>(1024, total - written));
            float** buffer = vorbis_analysis_buffer(&vd, block);
            for (int i = 0; i < block; ++i) {
                const double t = static_cast<double>(written + i) / options.rate;
                const auto s =
                    static_cast<float>(options.toneAmplitude * std::sin(2 * std::numbers::pi * options.toneHz * t));
                for (int ch = 0; ch < options.channels; ++ch) buffer[ch][i] = s;
            }
            vorbis_analysis_wrote(&vd, block);
            written += block;
            drain();
        }
        // Writing 0 samples tells Vorbis the input has ended, so the last drain also returns the
        // final packets.
        vorbis_analysis_wrote(&vd, 0);
        drain();
        while (ogg_stream_flush(&audio, &page) > 0)
            pages.push_back({static_cast<double>(ogg_page_granulepos(&page)) / options.rate, PageBytes(page)});
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
        ogg_stream_clear(&audio);
    }
    // The stable sort keeps each stream's pages in their own order and puts video before audio at
    // equal times, since video pages were added first.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const TimedPage& a, const TimedPage& b) { return a.time < b.time; });
    for (const TimedPage& p : pages) out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    return fixture;
}

// Copies as many bytes as remain, up to `count`, and counts every call in Reads, even one that
// returns 0 at the end.
std::uint32_t MemoryRandomAccessStream::Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) {
    ++Reads;
    // m_position never exceeds the size, since reads stop at the end and seeks clamp, so this
    // subtraction cannot wrap.
    const std::uint32_t left = static_cast<std::uint32_t>(m_bytes.size()) - m_position;
    bytesRead = std::min(count, left);
    if (bytesRead > 0) std::memcpy(buffer, m_bytes.data() + m_position, bytesRead);
    m_position += bytesRead;
    return bytesRead;
}

void MemoryRandomAccessStream::Seek(std::int32_t offset, int origin) {
    std::int64_t base = 0;
    // Any origin other than current or end counts from the start.
    if (origin == SeekFromCurrent) base = m_position;
    if (origin == SeekFromEnd) base = static_cast<std::int64_t>(m_bytes.size());
    // The target is clamped into the stream: from position 90 of 100 bytes, +20 lands at 100, and
    // -5 from the start lands at 0; every landing position is appended to Seeks.
    const std::int64_t target = std::clamp<std::int64_t>(base + offset, 0, static_cast<std::int64_t>(m_bytes.size()));
    m_position = static_cast<std::uint32_t>(target);
    Seeks.push_back(m_position);
}

} // namespace vux::test
