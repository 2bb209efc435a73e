#pragma once
// The default game grown by the greedy player to the start of level 80, shared by the benchmarks that need a big city.

#include <cstdlib>
#include <memory>
#include <string>

#include "core/Random.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/SimDriver.h"
#include "model/testing/simulation/SimEnvironment.h"

namespace bench {

// The default data: BAYVANE_DATA_DIR, else "data" below the current folder
// (scripts/bench runs from the repository root).
inline std::string DataDirectory() {
    const char* data = std::getenv("BAYVANE_DATA_DIR");
    return data && *data ? data : "data";
}

// The default game played by the greedy player up to the start of level 80,
// once per program.
class GrownCity {
public:
    static constexpr const wchar_t* kStateId = L"level80";

    static GrownCity& Get() {
        static GrownCity world;
        return world;
    }
    CityCore::PlayCity& City() { return m_driver->GetCity(); }
    // Saves the grown level's start once, for Restore; called before anything changes the city.
    void KeepStart() {
        if (m_startKept) return;
        City().SaveGameState(kStateId);
        m_startKept = true;
    }
    // Back to the start kept by KeepStart.
    void Restore() { City().LoadGameState(kStateId); }

private:
    GrownCity() : m_environment(DataDirectory()) {
        vux::SeedRand(1);
        m_driver = std::make_unique<CityCore::sim::SimDriver>(m_player, 0.25f);
        CityCore::sim::LevelResult skip;
        skip.solved = true;
        while (City().GetLevelIndex() < 80) {
            const CityCore::sim::LevelResult result = m_driver->RunLevel();
            if (!m_driver->Advance(result.solved || result.tries >= 3 ? skip : result)) break;
        }
    }

    CityCore::sim::SimEnvironment m_environment;
    CityCore::sim::GreedyPolicy m_player;
    std::unique_ptr<CityCore::sim::SimDriver> m_driver;
    bool m_startKept = false;
};

} // namespace bench
