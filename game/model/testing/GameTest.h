#pragma once
// Fixture of the running-game suites: the city fixture plus a levels file of
// any length, the player's saved states and event recorders.

#include <filesystem>
#include <string>
#include <vector>

#include "core/testing/LogRecorder.h"
#include "model/play/PlayCity.h"
#include "model/testing/CityModelTest.h"

namespace CityCore::test {

struct LevelSetup {
    int bankGoal = 1000000; // out of reach unless a test lowers it
    std::string extra;      // more elements inside the level
    std::string todo;       // a to-do script, none when empty
};

class GameTest : public CityModelTest {
protected:
    void SetUp() override;

    // Levels 1..count, each lasting 5 minutes; every level's setup is the
    // default unless given.
    void WriteLevels(int count, const std::vector<std::pair<int, LevelSetup>>& setups = {});
    // Settings with the start conditions and any further gameplay elements.
    void WriteProject(const std::string& startConditions, const std::string& gameplay = "");

    bool StateExists(const std::string& id) const;
    std::filesystem::path StatePath(const std::string& id) const;
    std::string ReadState(const std::string& id) const;

    vux::RefCounterPtr<PlayCity> NewCity(bool demolishMode = false);
    static void DropCityGoals(PlayCity& city);
};

// Records the running game's events in order as short texts.
struct PlayCityRecorder : PlayCityEventSink {
    void Entered(PlayCity*) override { events.push_back("Entered"); }
    void Exited(PlayCity*) override { events.push_back("Exited"); }
    void StateChanged(PlayCity*, int flags) override { events.push_back("State" + std::to_string(flags)); }
    void LevelOver(PlayCity*) override { events.push_back("LevelOver"); }
    void NotEnoughMoney(PlayCity*) override { events.push_back("NotEnoughMoney"); }
    void SaveFailed(PlayCity*, std::wstring) override { events.push_back("SaveFailed"); }
    int Count(const std::string& name) const;

    std::vector<std::string> events;
};

// True when some recorded line contains the text.
bool LogHas(const vux::test::LogRecorder& log, const std::string& text);

} // namespace CityCore::test
