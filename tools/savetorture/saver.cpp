// savetorture-saver --data DIR --home DIR --from N
// Saves the default player's data and the running game in a loop, save N,
// N+1, ... each different and self-checking, and reports on standard output
// "ready" once it saves, then "P n" after each completed player data save
// and "G n" after each completed game state save. Runs until killed.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "SaveSequence.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/SimEnvironment.h"

namespace {

// One write per line, unbuffered: a line is in the pipe before the next save starts.
void Report(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written <= 0) std::_Exit(3);
        done += static_cast<std::size_t>(written);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string data, home;
    std::int64_t from = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--data")
            data = argv[i + 1];
        else if (arg == "--home")
            home = argv[i + 1];
        else if (arg == "--from")
            from = std::strtoll(argv[i + 1], nullptr, 10);
    }
    if (data.empty() || home.empty() || from < 0) {
        std::cerr << "usage: savetorture-saver --data DIR --home DIR --from N\n";
        return 2;
    }
    try {
        CityCore::sim::SimEnvironment environment(data, home);
        // Only the torture's own state is written: a game's level and decade states
        // are not its business, and a fresh game keeps copies of those it finds.
        vux::RefCounterPtr<CityCore::PlayCity> city(
            new CityCore::PlayCity(false, CityCore::PlayCity::StartMode::WithoutStates));
        Report("ready");
        for (std::int64_t n = from;; ++n) {
            // Both file forms take their turn.
            vux::PlayerManager::Instance().SetCompressionEnabled(n % 2 == 1);
            vux::SavePlayerData(vux::PlayerManager::Instance().GetActivePlayerData(), savetorture::kDataName,
                                savetorture::MakePlayerDocument(n));
            Report("P " + std::to_string(n));
            savetorture::ShapeGame(*city, n);
            city->SaveGameState(savetorture::kStateId);
            Report("G " + std::to_string(n));
        }
    } catch (const vux::Exception& error) {
        std::cerr << "savetorture-saver: " << vux::WideToUtf8(error.GetMessage()) << "\n";
        return 1;
    }
}
