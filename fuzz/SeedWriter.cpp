// fuzz_seedwriter: writes the seeds that only a running model can make, a played
// game state (plain XML for "gamestate", the compressed player file for "playerdata").
//     fuzz_seedwriter DATA_DIR CORPUS_DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Conversions.h"
#include "core/Guid.h"
#include "core/MemoryOutputStream.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/SimDriver.h"
#include "model/testing/simulation/SimEnvironment.h"

namespace {

// Missing folders are created and an existing file is truncated before the bytes are written.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The whole file is read as binary bytes, with no text conversion.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seedwriter DATA_DIR CORPUS_DIR\n");
        return 2;
    }
    try {
        const std::filesystem::path corpus(argv[2]);
        // The driver advances in steps of 0.25; in each of the 120 frames the policy acts before
        // the city updates, so every update runs on its latest choice.
        CityCore::sim::SimEnvironment environment(argv[1]);
        CityCore::sim::GreedyPolicy greedy;
        CityCore::sim::SimDriver driver(greedy, 0.25f);
        driver.Advance(driver.RunLevel());
        for (int frame = 0; frame < 120; ++frame) {
            greedy.OnFrame(driver);
            driver.GetCity().UpdateCity(0.25f);
        }
        // The saved state is printed to memory and its bytes written as the "gamestate" seed.
        vux::RefCounterPtr<vux::XmlNode> state;
        vux::XmlFactory::CreateDocument(L"game", state);
        driver.GetCity().Save(*state);
        vux::MemoryOutputStream printed(L"game.xml");
        vux::XmlFactory::SaveToStream(printed, *state);
        WriteFile(corpus / "gamestate" / "level2.xml",
                  std::string(printed.GetBytes().begin(), printed.GetBytes().end()));

        const vux::Guid player{};
        // Compression is switched on before the save, so the player file is written compressed; it
        // is then read back from the path GetPlayerDataPath gives for the same player and name.
        vux::PlayerManager::Instance().SetCompressionEnabled(true);
        vux::SavePlayerData(player, L"seed", state);
        const std::wstring path = vux::GetPlayerDataPath(player, L"seed");
        WriteFile(corpus / "playerdata" / "game-compressed.dat",
                  ReadFile(std::filesystem::path(vux::WideToUtf8(path))));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz_seedwriter: %s\n", error.what());
        return 1;
    }
    return 0;
}
