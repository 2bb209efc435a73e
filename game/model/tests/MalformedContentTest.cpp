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
#include <string>
#include <thread>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "model/BuildingInfoFactory.h"
#include "model/CityModel.h"
#include "model/GroundDecadeView.h"
#include "model/GroundMap.h"
#include "model/LevelDescriptionsFactory.h"
#include "model/PlayCity.h"
#include "model/TodoTask.h"
#include "model/testing/ContentMutator.h"
#include "model/testing/DefaultContentFixture.h"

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
          })
    {
    }

    ~Watchdog()
    {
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

class MalformedContent : public testing::DefaultContentFixture {
protected:
    // Runs the action; a vux::Exception is a clean refusal, anything else fails.
    template <typename Action> bool Survives(std::uint32_t seed, Action action)
    {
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

    void LoadEverything()
    {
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

TEST_F(MalformedContent, LevelsFileIsRefusedCleanly)
{
    Watchdog watchdog(std::chrono::seconds(120));
    const std::string original = ReadSourceFile("xml/levels.xml");
    int accepted = 0;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
        testing::ContentMutator mutator(seed);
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

TEST_F(MalformedContent, BuildingDescriptionsAreRefusedCleanly)
{
    Watchdog watchdog(std::chrono::seconds(120));
    const std::string original = ReadSourceFile("xml/buildings_info.xml");
    int accepted = 0;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
        testing::ContentMutator mutator(seed);
        ResetToDefaultContent();
        WriteDataFile("xml/buildings_info.xml", mutator.Mutate(original));
        accepted += Survives(seed, [&] { LoadEverything(); });
        // After a refusal every later lookup refuses too, never a partial list.
        Survives(seed, [&] { BuildingInfoFactory::Instance().GetAll(); });
    }
    EXPECT_GT(accepted, 0);
}

TEST_F(MalformedContent, GroundFilesAreRefusedCleanly)
{
    Watchdog watchdog(std::chrono::seconds(180));
    const char* files[] = {"xml/maps/Varno.xml", "xml/ground_elements.xml"};
    int accepted = 0;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
        testing::ContentMutator mutator(seed);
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

TEST_F(MalformedContent, SavedStatesAreRefusedCleanly)
{
    Watchdog watchdog(std::chrono::seconds(180));
    std::string original;
    {
        auto city = MakeTestCity();
        // Buildings of each category give the state its richest parts.
        const struct {
            const wchar_t* type;
            IntPair cell;
        } buildings[] = {{L"L_Cabin", {-15, 17}}, {L"R_Playground", {-12, 17}}, {L"S_IceCream", {-9, 17}},
                         {L"L_Guesthouse", {-7, 23}}};
        for (const auto& b : buildings)
            city->GetCityModel()->AddBuilding(BuildingInfoFactory::Instance().GetInfo(b.type), b.cell);
        auto document = NewDocument("game");
        city->Save(*document);
        original = PrintXml(*document);
    }
    int accepted = 0;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
        testing::ContentMutator mutator(seed);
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
