// soundgen: makes the game's sound archive, checks that it answers every event the data sends, lists the events
//
//   soundgen build <data-folder>   writes <data-folder>/Sounds.TAV
//   soundgen check <data-folder>   every event named by data/xml and by the program has a sound
//   soundgen events                the table of events, senders and clips (Markdown)
//
// Exit code 0 on success, 1 on errors, 2 on wrong usage.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "LayoutEvents.h"
#include "SoundArchive.h"
#include "SoundEvents.h"
#include "files/TavPack.h"

namespace {

int Usage() {
    std::fputs(
        "usage: soundgen build <data-folder>\n"
        "       soundgen check <data-folder>\n"
        "       soundgen events\n",
        stderr);
    return 2;
}

int Build(const std::string& folder) {
    std::string archive;
    std::vector<std::string> errors;
    if (!SoundGen::MakeArchive(archive, errors)) {
        for (const std::string& error : errors) std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / SoundGen::kArchiveName).string();
    std::string error;
    if (!TavPack::WriteFileAtomically(path, archive, error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("soundgen: wrote %s (%zu bytes, %zu events)\n", path.c_str(), archive.size(),
                SoundGen::SoundEvents().size());
    return 0;
}

int Check(const std::string& folder) {
    std::set<std::string> answered(SoundGen::VolumeEvents().begin(), SoundGen::VolumeEvents().end());
    for (const SoundGen::SoundEvent& event : SoundGen::SoundEvents()) {
        answered.insert(event.name);
        if (!event.stop.empty()) answered.insert(event.stop);
    }
    std::vector<SoundGen::LayoutEvent> sent;
    std::string error;
    if (!SoundGen::CollectLayoutEvents(folder, sent, error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    int missing = 0;
    for (const SoundGen::LayoutEvent& event : sent) {
        if (answered.count(event.name)) continue;
        std::fprintf(stderr, "soundgen: no sound answers \"%s\" (%s)\n", event.name.c_str(), event.where.c_str());
        ++missing;
    }
    // The archive in the data folder must be the one the program's events find.
    const TavPack::Report report =
        TavPack::CheckArchive((std::filesystem::path(folder) / SoundGen::kArchiveName).string());
    for (const std::string& line : report.errors) std::fprintf(stderr, "soundgen: archive: %s\n", line.c_str());
    std::printf("soundgen: %zu event names in the layouts, %d without a sound\n", sent.size(), missing);
    return missing == 0 && report.Ok() ? 0 : 1;
}

int Events() {
    std::printf("| event | stop event | bus | clip | sent by |\n|---|---|---|---|---|\n");
    for (const std::string& name : SoundGen::VolumeEvents())
        std::printf("| %s | | (sets the %s channel, one value) | | framework/display/sound/TavoSoundEngine.cpp |\n",
                    name.c_str(), name.substr(0, name.find(' ')).c_str());
    for (const SoundGen::SoundEvent& event : SoundGen::SoundEvents())
        std::printf("| %s | %s | %s | %s | %s |\n", event.name.c_str(), event.stop.c_str(),
                    SoundGen::BusChannelName(event.bus), event.clip.c_str(), event.sender.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "build") return Build(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "check") return Check(argv[2]);
    if (argc == 2 && std::string(argv[1]) == "events") return Events();
    return Usage();
}
