#pragma once
// The story videos' sound: a music cue encoded with libvorbisenc into Ogg pages that carry their time, for
// interleaving with the pictures' pages.

#include <ogg/ogg.h>

#include <vector>

#include "StoryMusic.h"

namespace artgen {

// One Ogg page's bytes and the time (seconds) at which the data of its last completed packet ends. Sorting the
// pages of several streams by it, stably, interleaves them by time.
struct TimedPage {
    double time = 0.0;
    std::vector<unsigned char> bytes;
};

// One logical stream's pages in the order Ogg asks for: the beginning page with the identification header alone,
// then the other headers ending on a page of their own, then the data pages.
struct StreamPages {
    std::vector<unsigned char> first;
    std::vector<unsigned char> headers;
    std::vector<TimedPage> data;
};

void AppendPage(std::vector<unsigned char>& out, const ogg_page& page);

// A page that completes no packet (granule position -1) has no time of its own: it takes the time of the stream's
// next page that has one, so that it stays just before it. Pages marked with a negative time are filled in.
void FillPageTimes(std::vector<TimedPage>& pages);

// The cue as Vorbis (44100 Hz stereo, VBR `quality`) under the serial number; the same cue gives the same bytes.
StreamPages EncodeStorySound(const StereoCue& cue, int serial, float quality);

} // namespace artgen
