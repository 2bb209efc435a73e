// The table of the game's sound events: names from the layouts, the main music, the decade music and volumes
#include "SoundEvents.h"

#include <algorithm>

namespace SoundGen {

namespace {

// Prefixes of the `where` texts. Each is joined with "/" and a key name, e.g. kCity +
// "/BuildingComplete".
const char* const kCity = "project/Screens/City/Sounds/TTavoSound";
const char* const kGirl = "project/Screens/City/ActorGirl/Objects/TTavoSound";
const char* const kDisaster = "project/Screens/City/Disaster/Objects/TTavoSound";
const char* const kStatistics = "project/Screens/Interface/Screens/Statistics/TTavoSound";

// Fields in order: event name, stop event, clip, bus, where it is sent. An empty stop makes the
// event a single shot in ProjectXml; a non-empty stop makes it a looping group whose stop channel
// has that name. Clips may be shared: "deny" serves four events and "cancel" three, and ClipsInUse
// synthesises each only once.
std::vector<SoundEvent> Build() {
    std::vector<SoundEvent> events = {
        // Music: the main theme from the menu until play begins.
        {"music_main", "music_main_stop", "menu", Bus::Music, "framework/TTavoMusic/MainMusic (the music stack)"},
        // Interface.
        {"ui_click", "", "click", Bus::Sfx, "framework/TButton/SoundPressed (proposed layout default)"},
        {"settings_volume_test", "", "ding", Bus::Sfx,
         "framework/Popups/Settings/TTavoSound/SoundVolumeTest (proposed)"},
        {"hud_slide", "", "slide", Bus::Sfx, "project/Screens/Interface/Properties/SlideTavoEvent (proposed)"},
        {"buildmenu_cancel", "", "cancel", Bus::Sfx,
         "project/Screens/Interface/Screens/BuildingChoice/TTavoSound/ChoiceCancel"},
        {"buildmenu_fail", "", "deny", Bus::Sfx, "project/Screens/Interface/Screens/BuildingChoice/TTavoSound/Fail"},
        {"task_cancelled", "", "cancel", Bus::Sfx,
         "project/Screens/Interface/Screens/PlannedTasks/TTavoSound/TaskCancelled"},
        {"cannot_cancel_task", "", "deny", Bus::Sfx,
         "project/Screens/Interface/Screens/PlannedTasks/TTavoSound/CannotCancelTask"},
        {"todo_complete", "", "chime_two", Bus::Sfx, "project/Screens/Interface/Screens/Todo/TTavoSound/TodoComplete"},
        {"tutor_sound", "", "tutor", Bus::Sfx, "project/Screens/Interface/Screens/Todo/TTavoSound/TutorSound"},
        {"tutor_popup", "", "tutor", Bus::Sfx, "project/Popups/TodoTutor/TTavoSound/TutorSound (message sound)"},
        {"tutor_map_scroll", "", "slide", Bus::Sfx,
         "project/Screens/Tutor/Screens/Guard/TTavoSound/AutoMapScroll (proposed)"},
        {"popup_click_building", "", "pop", Bus::Sfx, "project/Popups/ChangeBuilding/TTavoSound/ClickOnBuilding"},
        {"popup_close", "", "pop_close", Bus::Sfx, "project/Popups/ChangeBuilding/TTavoSound/Close"},
        {"popup_tab_slide", "", "slide", Bus::Sfx,
         "project/Popups/ChangeBuilding/TTavoSound/SubReiterSlideOut, project/Popups/Newspaper/TTavoSound/Newspaper"},
        // Money, goals and the level's end.
        {"goal_complete", "", "fanfare_small", Bus::Sfx, std::string(kStatistics) + "/MainGoalComplete"},
        {"goal_incomplete", "", "sad_two", Bus::Sfx, std::string(kStatistics) + "/MainGoalIncomplete"},
        {"low_bank_account", "", "coin_low", Bus::Sfx, std::string(kStatistics) + "/LowBankAccount"},
        {"money_spent", "", "coin_spend", Bus::Sfx, std::string(kStatistics) + "/MoneySpent"},
        {"money_earned", "", "coin", Bus::Sfx, std::string(kStatistics) + "/MoneyEarned"},
        {"zero_build_license", "", "deny", Bus::Sfx, std::string(kStatistics) + "/ZeroBuildLicense"},
        {"level_firework", "", "firework", Bus::Sfx,
         "project/Popups/LevelSolved/Firework/TParticleEmitter/*/Sound (proposed)"},
        {"level_solved", "", "fanfare", Bus::Sfx, "project/Popups/LevelSolved/TTavoSound/Fanfare (proposed)"},
        {"level_lost", "", "sad_tune", Bus::Sfx, "project/Popups/LevelLost/TTavoSound/Lament (proposed)"},
        {"demolish_solved", "", "fanfare_small", Bus::Sfx,
         "project/Popups/DemolishSolved/TTavoSound/Fanfare (proposed)"},
        // The city: building, the marker, click management.
        {"city_cannot_build", "", "deny", Bus::Sfx, std::string(kCity) + "/CannotBuildAtThisPlace"},
        {"city_marker_cancel", "", "cancel", Bus::Sfx, std::string(kCity) + "/BuildMarkerCancel"},
        {"city_click_management", "", "ding", Bus::Sfx, std::string(kCity) + "/ClickManagement"},
        {"city_click_ignored", "", "thud", Bus::Sfx, std::string(kCity) + "/IgnoredClickManagement"},
        {"city_building_complete", "", "chime_up", Bus::Sfx, std::string(kCity) + "/BuildingComplete"},
        // The surroundings of the map, by the kind of ground in view.
        {"env_beach", "env_beach_stop", "waves", Bus::Environments, std::string(kCity) + "/EnviromnentBeach"},
        {"env_country", "env_country_stop", "meadow", Bus::Environments, std::string(kCity) + "/EnviromnentCountry"},
        {"env_park", "env_park_stop", "park", Bus::Environments, std::string(kCity) + "/EnviromnentPark"},
        // The fancy buildings' idle animations (names from buildings_info.xml "FancySound").
        {"fancy_minigolf", "fancy_minigolf_stop", "putting", Bus::Environments,
         std::string(kCity) + "/Minigolf idle (proposed)"},
        {"fancy_beachchairs", "fancy_beachchairs_stop", "beach_chatter", Bus::Environments,
         std::string(kCity) + "/Beachchairs idle (proposed)"},
        {"fancy_fountain", "fancy_fountain_stop", "fountain", Bus::Environments,
         std::string(kCity) + "/Fountain idle (proposed)"},
        {"fancy_zoo", "fancy_zoo_stop", "animals", Bus::Environments, std::string(kCity) + "/Zoo idle (proposed)"},
        {"fancy_waterpark", "fancy_waterpark_stop", "splashes", Bus::Environments,
         std::string(kCity) + "/Waterpark idle (proposed)"},
        {"fancy_disco", "fancy_disco_stop", "disco", Bus::Environments, std::string(kCity) + "/Disco idle (proposed)"},
        // Hurricanes and ruins.
        {"city_hurricane_warning", "", "warning", Bus::Sfx, std::string(kDisaster) + "/HurricaneWarning"},
        {"city_hurricane", "city_hurricane_stop", "storm", Bus::Sfx, std::string(kDisaster) + "/HurricaneSound"},
        {"city_ruin", "", "crumble", Bus::Sfx, std::string(kDisaster) + "/Demolish"},
        // The heroine.
        {"girl_walk", "girl_walk_stop", "steps", Bus::Sfx, std::string(kGirl) + "/WalkAround"},
        {"girl_whirl", "", "whirl", Bus::Sfx, std::string(kGirl) + "/Whirl"},
        {"girl_idle_wave", "", "wave_hello", Bus::Sfx, std::string(kGirl) + "/IdleWave"},
        {"girl_idle_swing", "", "swing", Bus::Sfx, std::string(kGirl) + "/IdleSwing"},
        {"girl_idle_rope", "", "rope", Bus::Sfx, std::string(kGirl) + "/IdleRope"},
        {"girl_build", "girl_build_stop", "hammer", Bus::Sfx, std::string(kGirl) + "/Build"},
        {"girl_demolish", "girl_demolish_stop", "knock", Bus::Sfx, std::string(kGirl) + "/Demolish"},
        {"girl_paint", "girl_paint_stop", "brush", Bus::Sfx, std::string(kGirl) + "/Paint"},
        {"girl_clean", "girl_clean_stop", "sweep", Bus::Sfx, std::string(kGirl) + "/Clean"},
        {"girl_repair", "girl_repair_stop", "ratchet", Bus::Sfx, std::string(kGirl) + "/Repair"},
        {"girl_deliver", "girl_deliver_stop", "trolley", Bus::Sfx, std::string(kGirl) + "/Deliver"},
        // The demolish mode.
        {"demolish_building", "", "bang", Bus::Sfx, "project/Screens/DemolishMode/Demolish/TTavoSound/Demolish"},
        {"demolish_miss", "", "swish", Bus::Sfx,
         "project/Screens/DemolishMode/Demolish/TTavoSound/ClickOutsideBuilding"},
        {"demolish_evil", "", "evil", Bus::Sfx, "project/Screens/DemolishMode/Demolish/TTavoSound/Evil"},
    };
    // The game screen's music: "music_decade_" + the decade of the level (1
    // to 8; 0 only without a level description, which gets the first decade's).
    for (int decade = 0; decade <= 8; ++decade) {
        // Nine events, decades 0 to 8. Unlike the "_stop" suffix of the table above, the stop name
        // here carries a "stop_" prefix. For decade 3 this gives "music_decade_3",
        // "stop_music_decade_3" and clip "decade_3". For decade 0, std::max turns the clip into
        // "decade_1", shared with decade 1.
        const std::string name = "music_decade_" + std::to_string(decade);
        events.push_back({name, "stop_" + name, "decade_" + std::to_string(std::max(decade, 1)), Bus::Music,
                          "game/screens/GameScreen.cpp (fixed name, pushed on the music stack)"});
    }
    // The decade events come after the table, so SoundEvents lists them last.
    return events;
}

} // namespace

// The function-local static is built once, on the first call, with initialisation guarded by the
// language against concurrent first calls. The returned reference stays valid for the rest of the
// program, and the order is always the table's order.
const std::vector<SoundEvent>& SoundEvents() {
    static const std::vector<SoundEvent> events = Build();
    return events;
}

// Three names, each a channel name from BusChannelName followed by " Volume". These are the same
// names ProjectXml gives its volume arrangements and the argument-taking events that soundlisten
// sends.
const std::vector<std::string>& VolumeEvents() {
    static const std::vector<std::string> names = {"Sfx Volume", "Environments Volume", "Music Volume"};
    return names;
}

// These strings are used as mixer channel names, as bus names (with " Bus") and as volume event
// prefixes, so changing one renames all three in the project. A value outside the three
// enumerators gives "Sfx".
const char* BusChannelName(Bus bus) {
    switch (bus) {
    case Bus::Sfx:
        return "Sfx";
    case Bus::Environments:
        return "Environments";
    case Bus::Music:
        return "Music";
    }
    return "Sfx";
}

std::vector<std::string> ClipsInUse() {
    std::vector<std::string> clips;
    for (const SoundEvent& event : SoundEvents())
        if (std::find(clips.begin(), clips.end(), event.clip) == clips.end()) clips.push_back(event.clip);
    return clips;
}

} // namespace SoundGen
