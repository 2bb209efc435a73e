// citysim --data DIR [--levels A-B] [--policy greedy|hesitant|random|idle] [--dt S] [--seed N]
//         [--tries N] [--skip-lost] [--idle-from N] [--csv FILE] [--summary] [--check] [--as-clicked]
// Plays the levels of a data directory headless and prints one CSV line per
// level played, with the balance measures; --summary prints them per decade
// and --check holds them to the rules of the default game's balance and checks
// the model's invariants after every update, naming the level, the frame and
// the rule of each one that breaks. --as-clicked plays under what a player
// of the screens meets: plots with a street in front, whirls that take time.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "GameFigures.h"
#include "LevelMeasures.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Random.h"
#include "core/posix/AllocatorSettings.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingList.h"
#include "model/city/CityModel.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/HesitantPolicy.h"
#include "model/testing/simulation/RandomPolicy.h"
#include "model/testing/simulation/SimDriver.h"
#include "model/testing/simulation/SimEnvironment.h"
#include "model/work/PlayActor.h"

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
              << "usage: citysim --data DIR [--levels A-B] [--policy greedy|hesitant|random|idle] [--dt S] "
                 "[--seed N] [--tries N] [--skip-lost] [--idle-from N] [--csv FILE] [--user-data DIR] [--summary] "
                 "[--check] [--as-clicked]\n";
    return 2;
}

struct Options {
    std::string data, policy = "greedy", csvPath, userData;
    int first = 1, last = 80, tries = 3, idleFrom = 0;
    float dt = 1.0f / 60.0f;
    unsigned seed = 1;
    bool summary = false, check = false, skipLost = false, asClicked = false;
};

// 0 when read, else the exit status of a usage error.
int ReadOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--summary") {
            o.summary = true;
            continue;
        }
        if (arg == "--check") {
            o.check = true;
            continue;
        }
        if (arg == "--skip-lost") {
            o.skipLost = true;
            continue;
        }
        if (arg == "--as-clicked") {
            o.asClicked = true;
            continue;
        }
        if (i + 1 >= argc) return Usage("missing value after " + arg);
        const std::string value = argv[++i];
        if (arg == "--data")
            o.data = value;
        else if (arg == "--policy")
            o.policy = value;
        else if (arg == "--csv")
            o.csvPath = value;
        else if (arg == "--user-data")
            o.userData = value;
        else if (arg == "--dt")
            o.dt = std::strtof(value.c_str(), nullptr);
        else if (arg == "--seed")
            o.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (arg == "--tries")
            o.tries = std::atoi(value.c_str());
        else if (arg == "--idle-from")
            o.idleFrom = std::atoi(value.c_str());
        else if (arg == "--levels") {
            if (std::sscanf(value.c_str(), "%d-%d", &o.first, &o.last) != 2 &&
                std::sscanf(value.c_str(), "%d", &o.first) == 1)
                o.last = o.first;
        } else
            return Usage("unknown option " + arg);
    }
    if (o.data.empty()) return Usage("--data is required");
    if (!(o.dt > 0.0f) || o.first < 1 || o.last < o.first || o.tries < 1) return Usage("bad --dt, --levels or --tries");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The game's own allocator settings: the states saved at each level start are built and freed as it does.
    vux::ApplyAllocatorSettings();
    Options o;
    if (const int status = ReadOptions(argc, argv, o)) return status;

    citysim::Player kind = citysim::Player::Greedy;
    std::unique_ptr<CityCore::sim::SimPolicy> policy;
    if (o.policy == "greedy") {
        policy = std::make_unique<CityCore::sim::GreedyPolicy>();
    } else if (o.policy == "hesitant") {
        kind = citysim::Player::Hesitant;
        policy = std::make_unique<CityCore::sim::HesitantPolicy>(o.seed);
    } else if (o.policy == "random") {
        kind = citysim::Player::Random;
        policy = std::make_unique<CityCore::sim::RandomPolicy>(o.seed);
    } else if (o.policy == "idle") {
        kind = citysim::Player::Idle;
        policy = std::make_unique<CityCore::sim::IdlePolicy>();
    } else {
        return Usage("unknown policy " + o.policy);
    }

    try {
        CityCore::sim::SimEnvironment environment(o.data, o.userData);
        vux::SeedRand(o.seed);
        SwitchingPolicy switching(*policy, o.idleFrom);
        citysim::MeasuringPolicy player(switching, dynamic_cast<CityCore::sim::GreedyPolicy*>(policy.get()));
        CityCore::sim::SimDriver driver(player, o.dt);
        if (o.check) driver.EnableInvariantChecks();
        if (o.asClicked) {
            // The city screen takes a marker only with a street in front, and the character's whirl between
            // walking and working plays for about a second and a half of game time.
            driver.GetOracle().SetStreetInFrontRequired(true);
            driver.SetWhirlFrames(static_cast<int>(1.5f / driver.GetDt() + 0.5f));
        }
        std::ofstream csvFile;
        if (!o.csvPath.empty()) csvFile.open(o.csvPath, std::ios::trunc);
        // With a summary the table goes alone to standard output.
        std::ostream* csv = !o.csvPath.empty() ? &csvFile : o.summary ? nullptr : &std::cout;
        if (csv) *csv << citysim::MeasureCsvHeader() << "\n";
        // Skipping ahead goes through every level start, so that the driver
        // and the player follow the level played.
        CityCore::sim::LevelResult skip;
        skip.solved = true;
        while (driver.GetCity().GetLevelIndex() < o.first)
            if (!driver.Advance(skip)) return Usage("--levels beyond the last level");
        std::vector<citysim::LevelMeasure> measures;
        bool allSolved = true;
        while (driver.GetCity().GetLevelIndex() <= o.last) {
            const CityCore::sim::LevelResult result = driver.RunLevel();
            measures.push_back(player.Finish(driver, result));
            if (csv) *csv << citysim::ToCsv(measures.back()) << std::endl;
            if (std::getenv("CITYSIM_DUMP")) {
                std::cerr << "planned tasks: " << driver.GetCity().GetActor()->GetTaskCount() << "\n";
                for (const auto& b : driver.GetCity().GetCityModel()->GetBuildings()->GetItems())
                    std::cerr << vux::WideToUtf8(b->GetTypeId()) << " at " << b->GetPosition().first << ","
                              << b->GetPosition().second << (b->IsWorking() ? "" : " idle")
                              << (b->IsFullyBuilt() ? "" : " unbuilt") << (b->IsPaintedEnough() ? "" : " unpainted")
                              << (b->GetAgingState().IsExpired() ? " aged" : "")
                              << (b->GetClickState().IsOverdue() ? " overdue" : "") << "\n";
            }
            if (!driver.IsLedgerBalanced()) {
                std::cerr << "citysim: money moved without an event in level " << result.level << "\n";
                return 1;
            }
            bool more = true;
            if (!result.solved && result.tries >= o.tries) {
                if (!o.skipLost) {
                    allSolved = false;
                    break;
                }
                more = driver.Advance(skip);
            } else {
                more = driver.Advance(result);
            }
            if (!more) break;
        }
        const auto levels = citysim::ByLevel(measures);
        if (o.summary) citysim::PrintSummary(std::cout, levels);
        bool checked = true;
        if (o.check)
            for (const std::string& failure :
                 citysim::CheckFigures(kind, levels, o.asClicked ? citysim::Rules::AsClicked : citysim::Rules::Model)) {
                std::cerr << "citysim: " << failure << "\n";
                checked = false;
            }
        if (const CityCore::sim::InvariantChecker* invariants = driver.GetInvariantChecker())
            checked = invariants->Report(std::cerr) && checked;
        return allSolved && checked ? 0 : 1;
    } catch (const vux::Exception& error) {
        std::cerr << "citysim: " << vux::WideToUtf8(error.GetMessage()) << "\n";
        return 2;
    }
}
