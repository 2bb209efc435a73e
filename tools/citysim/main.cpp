// citysim --data DIR [--levels A-B] [--policy greedy|idle] [--dt SECONDS]
//         [--seed N] [--tries N] [--idle-from N] [--csv FILE]
// Plays the levels from the first level of the data directory (a whole game
// up to B) and prints one CSV line per level played. Exits 1 when a level is
// not solved within its tries (levels from --idle-from on are played by an idle
// player, to time the model alone on a grown city) or the money ledger does not balance, 2 on a bad
// argument or an error of the data. With CITYSIM_DUMP set, the buildings of
// the city are listed on stderr after every level.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Random.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingList.h"
#include "model/city/CityModel.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/SimDriver.h"
#include "model/testing/simulation/SimEnvironment.h"

namespace {

// Plays with one policy up to a level and idles from there: the wall time of
// the idle levels is the model's own cost on a grown city.
class SwitchingPolicy : public CityCore::sim::SimPolicy {
public:
    SwitchingPolicy(CityCore::sim::SimPolicy& first, int idleFrom) : m_first(first), m_idleFrom(idleFrom) {}
    void OnLevelStart(CityCore::sim::SimDriver& driver) override {
        if (!Idle(driver)) m_first.OnLevelStart(driver);
    }
    void OnFrame(CityCore::sim::SimDriver& driver) override {
        if (!Idle(driver)) m_first.OnFrame(driver);
    }

private:
    bool Idle(CityCore::sim::SimDriver& driver) const {
        return m_idleFrom > 0 && driver.GetCity().GetLevelIndex() >= m_idleFrom;
    }
    CityCore::sim::SimPolicy& m_first;
    int m_idleFrom;
};

int Usage(const std::string& why) {
    std::cerr << "citysim: " << why << "\n"
              << "usage: citysim --data DIR [--levels A-B] [--policy greedy|idle] [--dt S] [--seed N] [--tries N] "
                 "[--idle-from N] [--csv FILE]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string data, policyName = "greedy", csvPath;
    int first = 1, last = 80, tries = 3, idleFrom = 0;
    float dt = 1.0f / 60.0f;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage("missing value after " + arg);
        const std::string value = argv[++i];
        if (arg == "--data")
            data = value;
        else if (arg == "--policy")
            policyName = value;
        else if (arg == "--csv")
            csvPath = value;
        else if (arg == "--dt")
            dt = std::strtof(value.c_str(), nullptr);
        else if (arg == "--seed")
            seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (arg == "--tries")
            tries = std::atoi(value.c_str());
        else if (arg == "--idle-from")
            idleFrom = std::atoi(value.c_str());
        else if (arg == "--levels") {
            if (std::sscanf(value.c_str(), "%d-%d", &first, &last) != 2 &&
                std::sscanf(value.c_str(), "%d", &first) == 1)
                last = first;
        } else
            return Usage("unknown option " + arg);
    }
    if (data.empty()) return Usage("--data is required");
    if (!(dt > 0.0f) || first < 1 || last < first || tries < 1) return Usage("bad --dt, --levels or --tries");

    std::unique_ptr<CityCore::sim::SimPolicy> policy;
    if (policyName == "greedy")
        policy = std::make_unique<CityCore::sim::GreedyPolicy>();
    else if (policyName == "idle")
        policy = std::make_unique<CityCore::sim::IdlePolicy>();
    else
        return Usage("unknown policy " + policyName);

    try {
        CityCore::sim::SimEnvironment environment(data);
        vux::SeedRand(seed);
        SwitchingPolicy player(*policy, idleFrom);
        CityCore::sim::SimDriver driver(player, dt);
        std::ofstream csvFile;
        if (!csvPath.empty()) csvFile.open(csvPath, std::ios::trunc);
        std::ostream& csv = csvPath.empty() ? std::cout : csvFile;
        csv << CityCore::sim::CsvHeader() << "\n";
        bool allSolved = true;
        if (first > 1) driver.GetCity().ProceedToLevel(first);
        while (driver.GetCity().GetLevelIndex() <= last) {
            const CityCore::sim::LevelResult result = driver.RunLevel();
            csv << CityCore::sim::ToCsv(result) << std::endl;
            if (std::getenv("CITYSIM_DUMP"))
                for (const auto& b : driver.GetCity().GetCityModel()->GetBuildings()->GetItems())
                    std::cerr << vux::WideToUtf8(b->GetTypeId()) << " at " << b->GetPosition().first << ","
                              << b->GetPosition().second << (b->IsWorking() ? "" : " idle") << "\n";
            if (!driver.IsLedgerBalanced()) {
                std::cerr << "citysim: money moved without an event in level " << result.level << "\n";
                return 1;
            }
            if (!result.solved && result.tries >= tries) {
                allSolved = false;
                break;
            }
            if (!driver.Advance(result)) break;
        }
        return allSolved ? 0 : 1;
    } catch (const vux::Exception& error) {
        std::cerr << "citysim: " << vux::WideToUtf8(error.GetMessage()) << "\n";
        return 2;
    }
}
