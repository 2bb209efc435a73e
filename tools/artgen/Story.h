#pragma once
// The story screens' videos (the bay before Nora rebuilds its town, the finished town at dusk), banner and buttons.

#include <string>

namespace artgen {

// videos/story_intro.ogv and videos/story_outro.ogv: Theora, 640 x 480 at 15 frames a second, 12 seconds each,
// with a Vorbis music cue of the same length (44100 Hz stereo) in the same Ogg file: a morning theme for the intro,
// an evening theme for the outro.
void WriteStoryVideos(const std::string& outDirectory);

// gfx/project/story: banner (1024 x 96, stretched to the video's width under it) and button (140 x 40) in its four
// looks.
void WriteStoryPictures(const std::string& outDirectory);

} // namespace artgen
