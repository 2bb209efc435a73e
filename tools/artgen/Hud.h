#pragma once
// The head-up display's pictures: the statistics and to-do panels with their icons, check boxes and bars, the
// planned-task strip with its task buttons, and the build menu's backing plate.

#include <string>

namespace artgen {

// gfx/project/hud: stats_panel (248 x 268) and todo_panel (248 x 196) with their row rules; the icons calendar
// (36 x 36), money, income, guests, attractivity, permits (24 x 24), goal (14 x 14), beds (14 x 10); star (14 x 14)
// and star_slots (70 x 14); check_open and check_done (18 x 18); bar_track_64, bar_occupancy (64 x 8),
// bar_track_96, bar_income (96 x 8); expert_note and expert_note_ani (44 x 44); todo_more (28 x 12); the small
// button's looks with its reload (button, 112 x 32, and button_d, button_e); menu_back (632 x 56); the task strip
// task_tray and task_tray_top (372 x 56), task_bar_empty and task_bar_full (64 x 4), task_cancel (18 x 18, looks);
// per task kind the button task_<kind> and task_<kind>_blocked (64 x 44, looks) and the fill pictures
// task_<kind>_standard and task_<kind>_done (64 x 44).
void WriteHudPictures(const std::string& outDirectory);

} // namespace artgen
