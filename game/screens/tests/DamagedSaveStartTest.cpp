// The game started on a per-user folder with a damaged saved game: it goes on from the newest state that loads,
// says so, and keeps every damaged copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/XmlTextChild.h"
#include "core/testing/LogRecorder.h"
#include "core/testing/ScopedFileSizeLimit.h"
#include "core/testing/UserDataSandbox.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/testing/GameExitScript.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "model/city/BankAccount.h"
#include "model/city/TutorMode.h"
#include "model/play/GameStateStorage.h"
#include "model/play/PlayCity.h"
#include "runtime/engine/GameEngine.h"

namespace Tidewell {
namespace {

namespace fs = std::filesystem;
using vux::ModalResult;

class DamagedSaveStartTest : public test::ProductProgramTest {
protected:
    // With sound hardware: the only message box is the one about the saved game.
    DamagedSaveStartTest() : ProductProgramTest(true) {}

    // "Nora", active, at the start of level 13 and moved on from there, with the level start and the states of
    // decades 1 and 2.
    void MakeNoraAtLevel13(const std::wstring& name = L"Nora") {
        vux::ApplicationDataStorage::Instance().SetLocation(L"Bayvane Team", L"Bayvane");
        vux::RefCounterPtr<vux::Player> nora;
        vux::PlayerManager::Instance().CreatePlayer(name, nora);
        vux::PlayerManager::Instance().SetActivePlayer(nora);
        CityCore::PlayCity city(false);
        city.ProceedToLevel(11);
        city.ProceedToLevel(13);
        city.GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
        city.GetBankAccount()->SetBalance(987654, nullptr);
        city.Exit();
    }

    fs::path State(const std::string& id) const {
        return vux::WideToUtf8(
            vux::GetPlayerDataPath(*vux::PlayerManager::Instance().GetActivePlayer(), vux::Utf8ToWide(id)));
    }

    // Cuts the state in half and gives back what is left of it.
    std::string CutInHalf(const std::string& id) const {
        const std::string whole = vux::test::ReadFileBytes(State(id));
        const std::string half = whole.substr(0, whole.size() / 2);
        vux::test::WriteFileBytes(State(id), half);
        return half;
    }

    // How a state is made one the game refuses, well-formed all the same.
    enum class Refusal { UnknownTask, BalanceNotANumber };

    // Writes the state again as the game writes it, with one change the game refuses; gives back its bytes.
    std::string Refuse(const std::string& id, Refusal how) const {
        const std::wstring stateId = vux::Utf8ToWide(id);
        vux::RefCounterPtr<vux::XmlNode> root = CityCore::LoadGameStateDocument(stateId);
        if (how == Refusal::UnknownTask) {
            vux::RefCounterPtr<vux::XmlNode> tasks;
            vux::RefCounterPtr<vux::XmlNode> task;
            EXPECT_TRUE(root->GetChild(L"PlayActor/Tasks", tasks));
            tasks->AddChild(L"Task", task);
            vux::SetChildElementText(*task, L"TaskId", L"Teleport");
        } else {
            vux::SetChildElementText(*root, L"BankAccount/Balance", L"lots");
        }
        vux::SavePlayerData(*vux::PlayerManager::Instance().GetActivePlayer(), stateId, root);
        return vux::test::ReadFileBytes(State(id));
    }

    // Starts the game, answers the message box and leaves from the menu; the lines logged are kept. A run
    // after the first needs a platform of its own.
    void StartAndLeave(vux::test::HeadlessPlatform& platform) {
        platform.Answer(test::kMessagePopupPath, ModalResult(vux::ModalAccepted, std::wstring()));
        platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
        vux::test::LogRecorder log;
        game = std::make_unique<TidewellGame>();
        vux::GameEngine engine(platform.Platform());
        engine.Run(*game);
        lines = log.Lines();
    }

    bool Logged(const std::string& text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
};

TEST_F(DamagedSaveStartTest, AGameCutInHalfGoesOnFromTheLevelStartAndLeavesTheOtherStates) {
    MakeNoraAtLevel13();
    const std::string level = vux::test::ReadFileBytes(State("level"));
    const std::string decade1 = vux::test::ReadFileBytes(State("decade_1"));
    const std::string decade2 = vux::test::ReadFileBytes(State("decade_2"));
    const std::string half = CutInHalf("game");

    StartAndLeave(headless);
    EXPECT_TRUE(Logged("The saved game cannot be read: its file is damaged or cannot be opened."))
        << "the player is told";
    EXPECT_FALSE(Logged("data format has changed"));
    EXPECT_TRUE(Logged("The game goes on from the beginning of 1932."));
    EXPECT_FALSE(Logged("A new game starts."));
    EXPECT_EQ(game->GetMainGame()->GetLevelIndex(), 13);
    EXPECT_NE(game->GetMainGame()->GetBankAccount()->GetBalance(), 987654) << "the level start's money";
    EXPECT_EQ(vux::test::ReadFileBytes(State("level")), level);
    EXPECT_EQ(vux::test::ReadFileBytes(State("decade_1")), decade1);
    EXPECT_EQ(vux::test::ReadFileBytes(State("decade_2")), decade2);
    EXPECT_EQ(vux::test::ReadFileBytes(State("game").string() + ".bad"), half);
    // The next start continues the game without a word.
    EXPECT_EQ(CityCore::PlayCity(false).GetLevelIndex(), 13);
}

// A saved game whose header names a format version this program does not read is another version's, not damaged.
TEST_F(DamagedSaveStartTest, AGameOfAnotherFormatVersionIsToldSoAndGoesOnFromTheLevelStart) {
    MakeNoraAtLevel13();
    const std::string otherVersion("vuxpd\x02\x05\x00\x00\x00", 10);
    vux::test::WriteFileBytes(State("game"), otherVersion);
    StartAndLeave(headless);
    EXPECT_TRUE(Logged("The saved game was written by another version of the game, in a format this one cannot read."));
    EXPECT_FALSE(Logged("its file is damaged"));
    EXPECT_TRUE(Logged("The game goes on from the beginning of 1932."));
    EXPECT_EQ(game->GetMainGame()->GetLevelIndex(), 13);
    EXPECT_EQ(vux::test::ReadFileBytes(State("game").string() + ".bad"), otherVersion);
}

TEST_F(DamagedSaveStartTest, WithTheLevelStartDamagedTooTheLatestDecadeGoesOn) {
    MakeNoraAtLevel13();
    const std::string decade2 = vux::test::ReadFileBytes(State("decade_2"));
    CutInHalf("game");
    CutInHalf("level");
    StartAndLeave(headless);
    EXPECT_TRUE(Logged("The game goes on from the beginning of the last decade reached, in 1930."));
    EXPECT_EQ(game->GetMainGame()->GetLevelIndex(), 11);
    EXPECT_EQ(vux::test::ReadFileBytes(State("decade_2")), decade2);
    EXPECT_TRUE(fs::exists(State("level").string() + ".bad"));
}

// Saved states that read as documents but that the game refuses (a task of a type no build has, a balance that is
// not a number), newest first so that the start comes to each in turn: before anything is written over one, it is
// kept beside as "<state>.dat.bad"; the message says the game goes on from where it does, naming the saved game's
// copy. The states the game goes on from stay as they were.
TEST_F(DamagedSaveStartTest, RefusedStatesAreKeptBesideAndTheMessageNamesTheCopy) {
    using Refusals = std::vector<std::pair<std::string, Refusal>>;
    const struct {
        const char* what;
        Refusals refused;
        const char* goesOn;
        int level;
    } cases[] = {
        {"the game with a task of a type no build has",
         {{"game", Refusal::UnknownTask}},
         "The game goes on from the beginning of 1932.",
         13},
        {"the game with a balance that is not a number",
         {{"game", Refusal::BalanceNotANumber}},
         "The game goes on from the beginning of 1932.",
         13},
        {"the level start too",
         {{"game", Refusal::UnknownTask}, {"level", Refusal::BalanceNotANumber}},
         "The game goes on from the beginning of the last decade reached, in 1930.",
         11},
        {"the newest decade too",
         {{"game", Refusal::BalanceNotANumber}, {"level", Refusal::UnknownTask}, {"decade_2", Refusal::UnknownTask}},
         "The game goes on from the beginning of the last decade reached, in 1920.",
         1},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A player of her own for each.
        MakeNoraAtLevel13(L"Nora " + std::to_wstring(++number));
        std::map<std::string, std::string> refused;
        for (const auto& [id, how] : c.refused) refused[id] = Refuse(id, how);
        vux::test::HeadlessPlatform platform;
        AnswerTheFirstStart(platform);
        StartAndLeave(platform);
        for (const auto& [id, bytes] : refused) {
            SCOPED_TRACE(id);
            EXPECT_EQ(vux::test::ReadFileBytes(State(id).string() + ".bad"), bytes);
            EXPECT_NE(vux::test::ReadFileBytes(State(id)), bytes) << "written anew";
        }
        EXPECT_TRUE(Logged("The saved game cannot be read: its file is damaged or cannot be opened."));
        EXPECT_TRUE(Logged("Its file is kept as " + State("game").string() + ".bad.")) << "the message names the copy";
        EXPECT_TRUE(Logged(c.goesOn));
        EXPECT_EQ(game->GetMainGame()->GetLevelIndex(), c.level);
        game.reset(); // before the platform it ran on
    }
}

TEST_F(DamagedSaveStartTest, TwoDamagedGamesInARowAreBothKept) {
    MakeNoraAtLevel13();
    const std::string first = CutInHalf("game");
    StartAndLeave(headless);
    game.reset();
    const std::string second = CutInHalf("game");
    ASSERT_NE(first, second);
    vux::test::HeadlessPlatform again;
    AnswerTheFirstStart(again);
    StartAndLeave(again);
    EXPECT_EQ(vux::test::ReadFileBytes(State("game").string() + ".bad"), second);
    EXPECT_EQ(vux::test::ReadFileBytes(State("game").string() + ".bad.1"), first);
    EXPECT_EQ(game->GetMainGame()->GetLevelIndex(), 13);
    game.reset(); // before the platform it ran on
}

// Every write fails, as on a full disk: the game goes on from the level start all the same, the player is told
// once that it cannot be saved (with the reason and the folder) and plays; the folder stays as it was.
TEST_F(DamagedSaveStartTest, WhereNothingCanBeWrittenThePlayerIsToldOnceAndPlaysOn) {
    MakeNoraAtLevel13();
    CutInHalf("game");
    const fs::path folder = State("game").parent_path();
    auto contents = [&folder] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = vux::test::ReadFileBytes(entry.path());
        return files;
    };
    const auto before = contents();
    headless.Answer(test::kMessagePopupPath, ModalResult(vux::ModalAccepted, std::wstring()));
    headless.Answer(test::kMessagePopupPath, ModalResult(vux::ModalAccepted, std::wstring()));
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.Answer("project/Popups/SelectGamePopup", ModalResult(L"Continue"));
    int level = 0;
    exits.Then(1, GameScreenMenu, [this, &level] {
        level = game->GetMainGame()->GetLevelIndex();
        // A minute of play with its automatic save.
        game->GetMainGame()->UpdateCity(61.0f);
        headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
    });
    {
        vux::test::ScopedFileSizeLimit full(0);
        vux::test::LogRecorder log;
        game = std::make_unique<TidewellGame>();
        vux::GameEngine engine(headless.Platform());
        engine.Run(*game);
        lines = log.Lines();
    }
    ASSERT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
    EXPECT_EQ(level, 13);
    int told = 0;
    for (const std::string& line : lines)
        if (line.find("The player is told: ") != std::string::npos) {
            ++told;
            EXPECT_NE(line.find("game.dat"), std::string::npos) << line;
            EXPECT_NE(line.find(folder.string()), std::string::npos) << line;
        }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(contents(), before);
}

// The failed save is told once per player's game: after "Change player", the second player's failing saves are told
// too, with her own folder.
TEST_F(DamagedSaveStartTest, AfterChangePlayerTheSecondPlayersFailedSavesAreToldToo) {
    MakeNoraAtLevel13();
    const vux::RefCounterPtr<vux::Player> nora = vux::PlayerManager::Instance().GetActivePlayer();
    vux::RefCounterPtr<vux::Player> ivo;
    vux::PlayerManager::Instance().CreatePlayer(L"Ivo", ivo);
    vux::PlayerManager::Instance().SetActivePlayer(ivo);
    CityCore::PlayCity(false).Exit();
    // Nothing can be written while each of them leaves play; the players list is written in between.
    std::unique_ptr<vux::test::ScopedFileSizeLimit> full;
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.Answer("project/Popups/SelectGamePopup", ModalResult(L"Continue"));
    for (int told = 0; told < 2; ++told)
        headless.Answer(test::kMessagePopupPath, ModalResult(vux::ModalAccepted, std::wstring()));
    exits.Then(1, GameScreenMenu, [&full] { full = std::make_unique<vux::test::ScopedFileSizeLimit>(0); });
    const std::string menu = test::kMainMenuPath;
    auto backAtTheMenu = [this, menu](int visits) {
        return [this, menu, visits] {
            return headless.Trace().Count("open " + menu) >= visits && headless.Trace().IsActive(menu);
        };
    };
    headless.Then({"back at the menu from Ivo's game", backAtTheMenu(2), [this, &full, &nora] {
                       full.reset();
                       vux::PlayerManager::Instance().SetActivePlayer(nora);
                       headless.Answer(test::kMainMenuPath, ModalResult(L"ChangePlayer"));
                       headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
                       headless.Answer("project/Popups/SelectGamePopup", ModalResult(L"Continue"));
                   }});
    exits.Then(2, GameScreenMenu, [&full] { full = std::make_unique<vux::test::ScopedFileSizeLimit>(0); });
    headless.Then({"back at the menu from Nora's game", backAtTheMenu(4), [this, &full] {
                       full.reset();
                       headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
                   }});
    vux::test::LogRecorder log;
    game = std::make_unique<TidewellGame>();
    {
        vux::GameEngine engine(headless.Platform());
        engine.Run(*game);
    }
    full.reset();
    ASSERT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
    std::vector<std::string> told;
    for (const std::string& line : log.Lines())
        if (line.find("The player is told: ") != std::string::npos) told.push_back(line);
    ASSERT_EQ(told.size(), 2u) << headless.Trace().Text();
    EXPECT_NE(told[0].find(vux::WideToUtf8(vux::GetPlayerFolder(*ivo))), std::string::npos) << told[0];
    EXPECT_NE(told[1].find(vux::WideToUtf8(vux::GetPlayerFolder(*nora))), std::string::npos) << told[1];
}

} // namespace
} // namespace Tidewell
