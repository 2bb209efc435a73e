#pragma once
// The pictures of life in the city: the heroine's clips, the demolition pictures by size, the closed and for-rent
// signs, the planned-task badges with their check mark and disappearing, and the five colour buttons.

#include <string>

namespace artgen {

// gfx/project/city/girl: every clip of the heroine, frames of 48 x 64 side by side with her feet at (24, 60):
// run_east, run_west, run_north, run_south (8 frames), whirl (8), and for each of idle_wave, idle_swing, idle_rope,
// build, demolish, paint, clean, repair, deliver: <set>_enter (4), <set>_loop1 (8), <set>_loop2 (8), <set>_exit (4).
void WriteHeroinePictures(const std::string& outDirectory);

// gfx/project/city/demolish: eight frames each of a building coming down in a cloud of dust, small (frames of
// 240 x 224, a 1 x 2 footprint), medium (432 x 350, 3 x 3), big (304 x 266, 2 x 2) and green (432 x 280, trees
// on 3 x 3), each with the middle of the footprint's front edge at the point its layout's Translation negates;
// gfx/project/city/marks: closed and for_rent (64 x 72, the post's foot at (32, 70)),
// planned_<kind> (48 x 48), planned_<kind>_gone (6 frames of 48 x 48), check (4 frames of 24 x 24);
// gfx/project/city/colors: purple, red, yellow, green, blue (36 x 36, the four looks of a button).
void WriteCityMarkPictures(const std::string& outDirectory);

} // namespace artgen
