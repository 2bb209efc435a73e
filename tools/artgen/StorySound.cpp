// Encoding the story videos' music cues into Vorbis pages with their times.
#include "StorySound.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace artgen {

namespace {

// Granule positions count frames at this rate, so dividing by it turns a page's granule into
// seconds; it matches the cue's 44100 frames a second.
constexpr int kRate = 44100;
constexpr int kChannels = 2;

std::vector<unsigned char> PageBytes(const ogg_page& page) {
    std::vector<unsigned char> bytes(page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    return bytes;
}

// A granule of -1 marks a page that completes no packet; it becomes a time of -1 for FillPageTimes
// to fill in. Otherwise, for example, granule 88200 gives 2.0 seconds.
TimedPage Timed(const ogg_page& page) {
    const ogg_int64_t granule = ogg_page_granulepos(&page);
    return {granule < 0 ? -1.0 : static_cast<double>(granule) / kRate, PageBytes(page)};
}

// The libvorbis and libogg state of one encode, freed on every way out.
class VorbisEncoder {
public:
    VorbisEncoder(int serial, float quality) {
        vorbis_info_init(&m_info);
        // A throwing constructor runs no destructor, so only the info, the one structure set up so
        // far, is cleared here.
        if (vorbis_encode_init_vbr(&m_info, kChannels, kRate, quality) != 0) {
            vorbis_info_clear(&m_info);
            throw std::runtime_error("libvorbisenc refused the story sound's settings");
        }
        vorbis_comment_init(&m_comment);
        vorbis_analysis_init(&m_dsp, &m_info);
        vorbis_block_init(&m_dsp, &m_block);
        ogg_stream_init(&m_stream, serial);
    }
    ~VorbisEncoder() {
        ogg_stream_clear(&m_stream);
        vorbis_block_clear(&m_block);
        vorbis_dsp_clear(&m_dsp);
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    // Must run before Samples. The identification packet is flushed alone into `first`; the
    // comment and setup packets are then flushed into `headers`.
    void Headers(StreamPages& pages) {
        ogg_packet identification, comment, setup;
        vorbis_analysis_headerout(&m_dsp, &m_comment, &identification, &comment, &setup);
        ogg_page page;
        ogg_stream_packetin(&m_stream, &identification);
        while (ogg_stream_flush(&m_stream, &page) > 0) AppendPage(pages.first, page);
        ogg_stream_packetin(&m_stream, &comment);
        ogg_stream_packetin(&m_stream, &setup);
        // The sound data starts on a fresh page.
        while (ogg_stream_flush(&m_stream, &page) > 0) AppendPage(pages.headers, page);
    }

    void Samples(const StereoCue& cue, StreamPages& pages) {
        constexpr std::size_t kChunk = 4096;
        // Only frames present in both channels are encoded.
        const std::size_t frames = std::min(cue.left.size(), cue.right.size());
        // Feeds 4096 frames at a time. A 12 second cue has 529200 frames: 129 full chunks and a
        // last one of 816.
        for (std::size_t done = 0; done < frames; done += kChunk) {
            const std::size_t n = std::min(kChunk, frames - done);
            float** buffer = vorbis_analysis_buffer(&m_dsp, static_cast<int>(n));
            std::copy_n(cue.left.begin() + static_cast<std::ptrdiff_t>(done), n, buffer[0]);
            std::copy_n(cue.right.begin() + static_cast<std::ptrdiff_t>(done), n, buffer[1]);
            vorbis_analysis_wrote(&m_dsp, static_cast<int>(n));
            Drain(pages);
        }
        // Writing zero frames tells libvorbis the input has ended, so the drain after it gets the
        // final blocks. The flush then emits the last, partly filled page, which pageout alone
        // would hold back.
        vorbis_analysis_wrote(&m_dsp, 0);
        Drain(pages);
        ogg_page page;
        while (ogg_stream_flush(&m_stream, &page) > 0) pages.data.push_back(Timed(page));
    }

private:
    // Each finished block is analysed and passed through bitrate management, and its packets go
    // into the stream. Only full pages come out here, in stream order.
    void Drain(StreamPages& pages) {
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet) == 1) {
                ogg_stream_packetin(&m_stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&m_stream, &page) > 0) pages.data.push_back(Timed(page));
            }
        }
    }

    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    ogg_stream_state m_stream{};
};

} // namespace

void AppendPage(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Walks backwards, so each unset time takes the time of the nearest later page that has one. For
// example, 1.0, -1, 2.5 becomes 1.0, 2.5, 2.5.
void FillPageTimes(std::vector<TimedPage>& pages) {
    // A last page without a time stays last.
    double next = std::numeric_limits<double>::infinity();
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        if (page->time < 0.0)
            page->time = next;
        else
            next = page->time;
    }
}

StreamPages EncodeStorySound(const StereoCue& cue, int serial, float quality) {
    StreamPages pages;
    VorbisEncoder encoder(serial, quality);
    encoder.Headers(pages);
    encoder.Samples(cue, pages);
    // Times are filled only once all data pages exist, because a page's time may come from a later
    // page.
    FillPageTimes(pages.data);
    return pages;
}

} // namespace artgen
