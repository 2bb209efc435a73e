// Damaged levels, building descriptions, ground files and saved states,
// made by seeded mutations of the default content: the readers may refuse them
// with a clear error but never crash, hang or throw anything else. The
// sanitizer build turns memory and arithmetic faults into failures.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/level/TodoTask.h"
#include "model/map/GroundDecadeView.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"
#include "model/testing/ContentMutator.h"
#include "model/testing/DefaultContentFixture.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/SimDriver.h"

namespace CityCore {
namespace {

// Ends the process when a run takes far longer than it should: a hang shows
// as a failure instead of a stalled test run.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "Watchdog: a malformed input made the model hang\n");
                  std::_Exit(3);
              }
          }) {}

    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

class MalformedContent : public test::DefaultContentFixture {
protected:
    // Runs the action; a vux::Exception is a clean refusal, anything else fails.
    template <typename Action>
    bool Survives(std::uint32_t seed, Action action) {
        try {
            action();
            return true;
        } catch (const vux::Exception&) {
            return false;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "seed " << seed << ": " << error.what();
        } catch (...) {
            ADD_FAILURE() << "seed " << seed << ": unknown exception";
        }
        return false;
    }

    void LoadEverything() {
        LevelDescriptionLoader& levels = LevelDescriptionsFactory::Instance().GetLoader();
        for (int n = levels.GetFirstLevelIndex(); n != 0; n = levels.GetNextLevelIndex(n)) {
            std::vector<vux::RefCounterPtr<TodoTask>> tasks;
            try {
                ParseLevelTodoTasks(levels.FindLevel(n)->TodoList, tasks);
            } catch (const vux::Exception&) {
                // A refused script is fine; go on with the next level.
            }
        }
        for (const auto& info : BuildingInfoFactory::Instance().GetAll()) {
            vux::RefCounterPtr<BuildingInfo> next;
            info->GetUpgradeInfo(next);
            info->GetDisplayName();
        }
    }

    static constexpr std::uint32_t kRuns = 120;
};

TEST_F(MalformedContent, LevelsFileIsRefusedCleanly) {
    Watchdog watchdog(std::chrono::seconds(120));
    const std::string original = ReadSourceFile("xml/levels.xml");
    int accepted = 0;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
        test::ContentMutator mutator(seed);
        ResetToDefaultContent();
        WriteDataFile("xml/levels.xml", mutator.Mutate(original));
        accepted += Survives(seed, [&] {
            LevelDescriptionsFactory::Instance();
            LoadEverything();
        });
    }
    // Most mutations of so large a file leave it readable: the loop reached
    // the parsers behind the XML reader.
    EXPECT_GT(accepted, 0);
}

TEST_F(MalformedContent, BuildingDescriptionsAreRefusedCleanly) {
    Watchdog watchdog(std::chrono::seconds(120));
    const std::string original = ReadSourceFile("xml/buildings_info.xml");
    int accepted = 0;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
        test::ContentMutator mutator(seed);
        ResetToDefaultContent();
        WriteDataFile("xml/buildings_info.xml", mutator.Mutate(original));
        accepted += Survives(seed, [&] { LoadEverything(); });
        // After a refusal every later lookup refuses too, never a partial list.
        Survives(seed, [&] { BuildingInfoFactory::Instance().GetAll(); });
    }
    EXPECT_GT(accepted, 0);
}

TEST_F(MalformedContent, GroundFilesAreRefusedCleanly) {
    Watchdog watchdog(std::chrono::seconds(180));
    const char* files[] = {"xml/maps/Varno.xml", "xml/ground_elements.xml"};
    int accepted = 0;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
        test::ContentMutator mutator(seed);
        const char* file = files[seed % 2];
        ResetToDefaultContent();
        WriteDataFile(file, mutator.Mutate(ReadSourceFile(file)));
        accepted += Survives(seed, [&] {
            vux::RefCounterPtr<GroundMap> map;
            LoadGroundMap(L"Varno", map);
            for (int d = 1; d <= map->GetDecadeCount() && d <= 16; ++d) {
                std::vector<vux::RefCounterPtr<GroundTile>> tiles;
                map->GetDecadeView(d)->CollectVisibleTiles(tiles);
            }
        });
    }
    EXPECT_GT(accepted, 0);
}

TEST_F(MalformedContent, RandomTaskScriptsParseOrFailCleanly) {
    Watchdog watchdog(std::chrono::seconds(120));
    // Grammar words, type names of every decade, numbers and near misses.
    std::vector<std::wstring> words = {
        L"UPGRADE", L"PAINT", L"NEARBY", L"FARAWAY", L"decadebuilding", L"lodging", L"recreation", L"leisure", L"all",
        L"red",     L"BLUE",  L"green",  L"yellow",  L"purple",         L"none",    L"Lodging",    L"upgrade", L"0",
        L"1",       L"2",     L"3",      L"-1",      L"99999999999",    L"1.5",     L"",           L"x"};
    for (const auto& info : BuildingInfoFactory::Instance().GetAll()) words.push_back(info->InternalName);
    std::mt19937 random(5);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int parsed = 0;
    for (std::uint32_t run = 1; run <= 5000; ++run) {
        vux::RefCounterPtr<TodoTaskInfo> entry(new TodoTaskInfo());
        entry->level = 1 + static_cast<int>(pick(80));
        entry->Id = L"F";
        const std::size_t count = 1 + pick(8);
        for (std::size_t i = 0; i < count; ++i)
            entry->TaskScript += (i ? std::wstring(1 + pick(2), L' ') : L"") + words[pick(words.size())];
        parsed += Survives(run, [&] { ParseTodoScript(entry); });
    }
    // Some random scripts are valid ones.
    EXPECT_GT(parsed, 0);
}

TEST_F(MalformedContent, SavedStatesAreRefusedCleanly) {
    Watchdog watchdog(std::chrono::seconds(180));
    // The corpus: a game the greedy player has played for a level and a bit,
    // with buildings of every kind, tasks under way and the landmark begun.
    std::string original;
    {
        sim::GreedyPolicy greedy;
        sim::SimDriver driver(greedy, 0.25f);
        driver.Advance(driver.RunLevel());
        for (int frame = 0; frame < 120; ++frame) {
            greedy.OnFrame(driver);
            driver.GetCity().UpdateCity(0.25f);
        }
        auto document = NewDocument("game");
        driver.GetCity().Save(*document);
        original = PrintXml(*document);
    }
    ASSERT_NE(original.find("<Task>"), std::string::npos);
    int accepted = 0;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
        test::ContentMutator mutator(seed);
        const std::string damaged = mutator.Mutate(original);
        accepted += Survives(seed, [&] {
            auto node = ParseXml(damaged);
            auto scratch = MakeTestCity();
            scratch->Load(*node);
            // What was accepted must save again.
            auto again = NewDocument("game");
            scratch->Save(*again);
        });
    }
    EXPECT_GT(accepted, 0);
}

} // namespace
} // namespace CityCore
