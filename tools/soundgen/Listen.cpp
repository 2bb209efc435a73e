// soundlisten: plays a scripted minute of the menu or of a level through the audio runtime on the data's
// archive, records what is heard to a WAV file and measures it (peak, loudness, silent stretches).
//
//   soundlisten <data-folder> menu|level <seconds> [<out.wav>]
//
// The runtime mixes on a clock the program moves, so a minute renders in a
// moment and every run records the same samples. Exit code 1 when the
// recording clips or falls silent for a whole second.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SoundArchive.h"
#include "testing/MusicRuntimeHarness.h"

namespace {

struct Cue {
    double at; // seconds
    const char* event;
    double value = -1.0; // the volume events' argument; -1 for none
};

// What the program sends at start-up: the three volumes, then the main music.
const std::vector<Cue> kStart = {
    {0.0, "Sfx Volume", 1.0}, {0.0, "Environments Volume", 1.0}, {0.0, "Music Volume", 1.0}, {0.0, "music_main"}};

std::vector<Cue> MenuScene() {
    std::vector<Cue> cues = kStart;
    // The player looks around the menu: a few buttons, the settings popup and its test sound.
    for (double at : {6.0, 13.5, 21.0, 33.0, 47.0}) cues.push_back({at, "ui_click"});
    cues.push_back({27.0, "Sfx Volume", 0.8});
    cues.push_back({27.0, "Environments Volume", 0.8});
    cues.push_back({27.1, "settings_volume_test"});
    cues.push_back({38.0, "Music Volume", 0.7});
    return cues;
}

std::vector<Cue> LevelScene() {
    std::vector<Cue> cues = kStart;
    const std::vector<Cue> play = {
        {2.0, "ui_click"},
        {2.5, "music_main_stop"},
        {2.5, "music_decade_1"},
        {3.0, "env_beach"},
        {3.5, "hud_slide"},
        {5.0, "popup_click_building"},
        {6.0, "ui_click"},
        {6.1, "money_spent"},
        {6.2, "popup_close"},
        {6.5, "girl_walk"},
        {9.0, "girl_walk_stop"},
        {9.0, "girl_whirl"},
        {9.6, "girl_build"},
        {15.0, "girl_build_stop"},
        {15.0, "city_building_complete"},
        {15.8, "todo_complete"},
        {17.0, "money_earned"},
        {18.0, "city_click_management"},
        {19.0, "girl_walk"},
        {21.0, "girl_walk_stop"},
        {21.0, "girl_clean"},
        {24.0, "girl_clean_stop"},
        {24.5, "girl_idle_wave"},
        {26.0, "env_beach_stop"},
        {26.0, "env_park"},
        {27.0, "girl_repair"},
        {30.0, "girl_repair_stop"},
        {31.0, "money_earned"},
        {32.0, "city_hurricane_warning"},
        {35.0, "city_hurricane"},
        {41.0, "city_hurricane_stop"},
        {41.5, "city_ruin"},
        {43.0, "girl_walk"},
        {45.0, "girl_walk_stop"},
        {45.0, "girl_paint"},
        {48.0, "girl_paint_stop"},
        {49.0, "goal_complete"},
        {51.0, "girl_deliver"},
        {54.0, "girl_deliver_stop"},
        {55.0, "env_park_stop"},
        {55.0, "level_firework"},
        {56.0, "level_firework"},
        {57.0, "level_solved"},
    };
    cues.insert(cues.end(), play.begin(), play.end());
    return cues;
}

void WriteWav(const std::string& path, const std::vector<std::int16_t>& stereo) {
    auto le = [](std::ofstream& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto data = static_cast<std::uint32_t>(stereo.size() * 2);
    out.write("RIFF", 4);
    le(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    le(out, 16, 4);
    le(out, 1, 2);
    le(out, 2, 2);
    le(out, 44100, 4);
    le(out, 44100 * 4, 4);
    le(out, 4, 2);
    le(out, 16, 2);
    out.write("data", 4);
    le(out, data, 4);
    out.write(reinterpret_cast<const char*>(stereo.data()), static_cast<std::streamsize>(data));
}

double Db(double level) { return level > 0.0 ? 20.0 * std::log10(level / 32768.0) : -200.0; }

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fputs("usage: soundlisten <data-folder> menu|level <seconds> [<out.wav>]\n", stderr);
        return 2;
    }
    const std::string scene = argv[2];
    if (scene != "menu" && scene != "level") {
        std::fprintf(stderr, "soundlisten: unknown scene '%s'\n", scene.c_str());
        return 2;
    }
    const double seconds = std::atof(argv[3]);
    if (!(seconds > 0.0 && seconds <= 600.0)) {
        std::fprintf(stderr, "soundlisten: seconds must be above 0 and at most 600\n");
        return 2;
    }
    const std::vector<Cue> cues = scene == "menu" ? MenuScene() : LevelScene();

    Kest::test::cMusicRuntimeHarness runtime;
    const std::filesystem::path archive = std::filesystem::path(argv[1]) / SoundGen::kArchiveName;
    std::error_code ec;
    std::filesystem::copy_file(archive, std::filesystem::path(runtime.Folder()) / SoundGen::kArchiveName, ec);
    if (ec) {
        std::fprintf(stderr, "soundlisten: cannot read %s: %s\n", archive.string().c_str(), ec.message().c_str());
        return 1;
    }
    runtime.Start();
    const auto passes = static_cast<std::uint32_t>(std::lround(seconds * 50.0));
    std::size_t next = 0;
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        const double now = pass / 50.0;
        for (; next < cues.size() && cues[next].at <= now; ++next) {
            if (cues[next].value >= 0.0)
                runtime.Event(cues[next].event, cues[next].value);
            else
                runtime.Event(cues[next].event);
        }
        runtime.Render(1);
    }
    const std::vector<std::int16_t> heard = runtime.Finish();
    if (argc == 5) WriteWav(argv[4], heard);

    // Peak and loudness over the whole recording and per second; the first
    // half second is the output's start-up latency.
    int peak = 0;
    double sum = 0.0;
    for (std::int16_t s : heard) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        sum += static_cast<double>(s) * s;
    }
    const std::size_t window = 44100 * 2;
    double quietest = 1e9;
    std::size_t quietestAt = 0;
    for (std::size_t start = window / 2; start + window <= heard.size(); start += window) {
        double w = 0.0;
        for (std::size_t i = start; i < start + window; ++i) w += static_cast<double>(heard[i]) * heard[i];
        const double rms = std::sqrt(w / window);
        if (rms < quietest) {
            quietest = rms;
            quietestAt = start / 2;
        }
    }
    const double rms = heard.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(heard.size()));
    std::printf("soundlisten: %s, %.1f s: peak %.2f dBFS, RMS %.2f dBFS, quietest second %.2f dBFS at %.1f s\n",
                scene.c_str(), static_cast<double>(heard.size()) / 88200.0, Db(peak), Db(rms), Db(quietest),
                static_cast<double>(quietestAt) / 44100.0);
    bool ok = true;
    if (peak >= 32767) {
        std::fputs("soundlisten: the recording clips\n", stderr);
        ok = false;
    }
    if (heard.size() < window + window / 2 || Db(quietest) < -45.0) {
        std::fputs("soundlisten: a whole second of the recording is (almost) silent\n", stderr);
        ok = false;
    }
    return ok ? 0 : 1;
}
