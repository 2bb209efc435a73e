// The running-game fixture: levels files of any length, project settings, saved states, recorders
#include "model/testing/GameTest.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace CityCore::test {

void GameTest::SetUp() {
    CityModelTest::SetUp();
    // Replaces the fixture's levels file with three generated levels that all use the default
    // LevelSetup values.
    WriteLevels(3);
}

void GameTest::WriteLevels(int count, const std::vector<std::pair<int, LevelSetup>>& setups) {
    std::ostringstream xml;
    xml << "<levels><StartYear>1920</StartYear>";
    for (int i = 1; i <= count; ++i) {
        LevelSetup setup;
        // If an index is given more than once, the last matching entry wins; indices outside
        // 1..count are never read.
        for (const auto& [index, given] : setups)
            if (index == i) setup = given;
        // Only level 1 asks for one guest by AMOUNT, and later levels use STABLE guests;
        // setup.extra is inserted raw after BuildingLicense.
        xml << "<level><LevelIndex>" << i << "</LevelIndex>"
            << (i == 1 ? "<GuestsGoalType>AMOUNT</GuestsGoalType><GuestsGoal>1</GuestsGoal>"
                       : "<GuestsGoalType>STABLE</GuestsGoalType>")
            << "<BankAccountGoalType>AMOUNT</BankAccountGoalType><BankAccountGoal>" << setup.bankGoal
            << "</BankAccountGoal><Attractivity>0</Attractivity><LevelDuration>5</LevelDuration>"
            << "<BuildingLicense>4</BuildingLicense>" << setup.extra;
        // The task id is "T" followed by the level index, so level 2's script becomes task T2.
        if (!setup.todo.empty())
            xml << "<TodoList><Task><Id>T" << i << "</Id><TaskScript>" << setup.todo
                << "</TaskScript></Task></TodoList>";
        xml << "</level>";
    }
    xml << "</levels>";
    // With count 0 the file holds only StartYear; the default clearCaches drops loader caches so
    // the new file is read.
    WriteDataFile("xml/levels.xml", xml.str());
}

void GameTest::WriteProject(const std::string& startConditions, const std::string& gameplay) {
    // GroundMap Test is added, ahead of the given conditions, only when they name no map of their
    // own.
    const std::string map =
        startConditions.find("<GroundMap>") == std::string::npos ? "<GroundMap>Test</GroundMap>" : "";
    WriteDataFile("xml/project.xml", "<project><GameParameters><Gameplay><DayDuration>15</DayDuration>" + gameplay +
                                         "</Gameplay><Debug><StartConditions>" + map + startConditions +
                                         "</StartConditions></Debug></GameParameters></project>");
}

// For example, the id "slot1" maps to PlayerFolder()/slot1.dat.
std::filesystem::path GameTest::StatePath(const std::string& id) const { return PlayerFolder() / (id + ".dat"); }

bool GameTest::StateExists(const std::string& id) const { return std::filesystem::exists(StatePath(id)); }

std::string GameTest::ReadState(const std::string& id) const {
    std::ifstream in(StatePath(id), std::ios::binary);
    std::ostringstream text;
    // A missing state file inserts nothing, so the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

void GameTest::DropCityGoals(PlayCity& city) {
    // A levels file must ask for guests and at least one star; the tests'
    // city has neither, so only the money decides.
    city.GetLevel()->GetDescription()->GuestsGoal = 0.0f;
    city.GetLevel()->GetDescription()->Attractivity = 0.0f;
}

vux::RefCounterPtr<PlayCity> GameTest::NewCity(bool demolishMode) {
    return vux::RefCounterPtr<PlayCity>(new PlayCity(demolishMode));
}

int PlayCityRecorder::Count(const std::string& name) const {
    // Counts exact matches only, so "State3" is not counted when asking for "State".
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}

bool LogHas(const vux::test::LogRecorder& log, const std::string& text) {
    // Matches any substring of a line, not the whole line.
    for (const std::string& line : log.Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

} // namespace CityCore::test
