// Tests of game state storage: round trips, compressed data, foreign elements, damaged and missing states
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Exception.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "model/base/CityTime.h"
#include "model/base/EnumNames.h"
#include "model/base/SavedValues.h"
#include "model/play/GameState.h"
#include "model/play/GameStateStorage.h"
#include "model/play/PlayCity.h"
#include "model/play/SavedStateDocuments.h"
#include "model/testing/ModelTest.h"

namespace CityCore {
namespace {

// StateFile places a state id in the active player's data directory and converts the wide path to
// UTF-8. ReadFile returns the file's raw bytes, or an empty string when the file cannot be opened.
class GameStateStorageTest : public test::ModelTest {
protected:
    std::filesystem::path StateFile(const std::wstring& id) const {
        return vux::WideToUtf8(vux::GetPlayerDataPath(vux::PlayerManager::Instance().GetActivePlayerData(), id));
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(GameStateStorageTest, CityRoundTripsThroughPlayerData) {
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    // The balance is larger than a 32-bit integer holds, and the year time sits just below 1, so
    // both checks need exact 64-bit and float round trips.
    city->GetBankAccount()->SetBalance(123456789012LL, nullptr);
    city->GetClock()->SetYearTime(0.9999997f);
    city->SetViewCenterCell(FloatPair{-2.5f, 40.125f});
    city->GetBuildLicense()->Spend();
    EXPECT_FALSE(HasGameState(GameStateId::kGame));
    city->SaveGameState(GameStateId::kGame);
    EXPECT_TRUE(HasGameState(GameStateId::kGame));
    const std::string first = ReadFile(StateFile(GameStateId::kGame));

    vux::RefCounterPtr<PlayCity> other = MakeTestCity();
    other->LoadGameState(GameStateId::kGame);
    EXPECT_EQ(123456789012LL, other->GetBankAccount()->GetBalance());
    EXPECT_EQ(0.9999997f, other->GetClock()->GetYearTime());
    EXPECT_EQ((FloatPair{-2.5f, 40.125f}), other->GetViewCenterCell());
    // One permit spent before saving leaves 2 available after loading.
    EXPECT_EQ(2, other->GetBuildLicense()->GetAvailable());

    // Saving into the existing document re-appends the components while the
    // view centre keeps its place; from then on every save is the same.
    other->SaveGameState(GameStateId::kGame);
    const std::string second = ReadFile(StateFile(GameStateId::kGame));
    // In the fresh save, ViewCenterCell follows BuildLicense; in the resave, it keeps its old
    // place ahead of the re-appended components.
    EXPECT_LT(second.find("ViewCenterCell"), second.find("BankAccount"));
    EXPECT_GT(first.find("ViewCenterCell"), first.find("BuildLicense"));
    other->SaveGameState(GameStateId::kGame);
    EXPECT_EQ(second, ReadFile(StateFile(GameStateId::kGame)));
}

// Every typed value form, written and read back as one state.
struct TypedValues : vux::XmlSerializable {
    void Save(vux::XmlNode& node) override {
        WriteCellArea(node, L"Ruin/OccupiedArea", area);
        WriteIntPair(node, L"Building/Position", cell);
        WriteFloatPair(node, L"Girl/Position", position);
        WriteColor(node, L"Task/Color", color);
        WriteServiceKind(node, L"Task/Managment", kind);
        for (int k = 0; k < 11; ++k) WriteActorState(node, L"States/S" + std::to_wstring(k), states[k]);
        WriteSavedBool(node, L"Ruin/DestroyStarted", flag);
        WriteCityTime(node, L"Building/BuildTime", time);
    }
    void Load(vux::XmlNode& node) override {
        area = ReadRequiredCellArea(node, L"Ruin/OccupiedArea");
        cell = ReadRequiredIntPair(node, L"Building/Position");
        position = ReadRequiredFloatPair(node, L"Girl/Position");
        color = ReadRequiredColor(node, L"Task/Color");
        kind = ReadRequiredServiceKind(node, L"Task/Managment");
        for (int k = 0; k < 11; ++k) states[k] = ReadRequiredActorState(node, L"States/S" + std::to_wstring(k));
        flag = ReadRequiredBool(node, L"Ruin/DestroyStarted");
        // The city time is filled through its output argument, not returned.
        ReadRequiredCityTime(node, L"Building/BuildTime", time);
    }
    CellArea area;
    IntPair cell;
    FloatPair position;
    BuildingColor color = ColorPurple;
    ClickManagementKind kind = ClickClean;
    // Zero-initialised so that every state loaded can be checked against its saved value.
    ActorState states[11] = {};
    bool flag = false;
    CityTime time;
};

TEST_F(GameStateStorageTest, TypedValuesRoundTripPlainAndCompressed) {
    // The same values go through the plain format and then the compressed one.
    for (bool compressed : {false, true}) {
        vux::PlayerManager::Instance().SetCompressionEnabled(compressed);
        TypedValues saved;
        saved.area = CellArea{-4, 2, 9, 11};
        saved.cell = IntPair{-16, 31};
        // One third has no exact decimal form, so this checks that floats come back bit for bit.
        saved.position = FloatPair{0.1f, 1.0f / 3.0f};
        saved.color = ColorBlue;
        saved.kind = ClickRepair;
        // The states are reversed (10 - k), so each slot holds a different value and a mix-up of
        // slots would show.
        for (int k = 0; k < 11; ++k) saved.states[k] = static_cast<ActorState>(10 - k);
        saved.flag = true;
        saved.time = CityTime(1931, 0.7f, 540.0f);
        SaveGameStateDocument(GameStateId::kTemp, saved);

        TypedValues loaded;
        LoadGameStateDocument(GameStateId::kTemp)->LoadChild(L"", loaded);
        EXPECT_EQ(saved.area, loaded.area);
        EXPECT_EQ(saved.cell, loaded.cell);
        EXPECT_EQ(saved.position, loaded.position);
        EXPECT_EQ(ColorBlue, loaded.color);
        EXPECT_EQ(ClickRepair, loaded.kind);
        for (int k = 0; k < 11; ++k) EXPECT_EQ(10 - k, loaded.states[k]) << compressed;
        EXPECT_TRUE(loaded.flag);
        EXPECT_EQ(saved.time, loaded.time);
        // The third CityTime argument comes back as YearDuration.
        EXPECT_EQ(540.0f, loaded.time.YearDuration);
        const std::string bytes = ReadFile(StateFile(GameStateId::kTemp));
        // Compressed files begin with the five bytes "vuxpd"; plain files do not.
        EXPECT_EQ(compressed, bytes.compare(0, 5, "vuxpd") == 0);
    }
}

TEST_F(GameStateStorageTest, ForeignElementsSurviveASave) {
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    const std::filesystem::path file = StateFile(GameStateId::kLevel);
    // The directory may not exist yet in a fresh player data area, so it is created before the
    // file is written.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<level><EditorNotes><Lesson>L3</Lesson></EditorNotes></level>";
    city->SaveGameState(GameStateId::kLevel);
    vux::RefCounterPtr<vux::XmlNode> root = LoadGameStateDocument(GameStateId::kLevel);
    EXPECT_EQ(L"L3", root->GetChildText(L"EditorNotes/Lesson", L""));
    // 1500 is the test city's balance: the save adds its components and keeps the foreign
    // EditorNotes.
    EXPECT_EQ(L"1500", root->GetChildText(L"BankAccount/Balance", L""));
}

TEST_F(GameStateStorageTest, SaveIntoTheKeptDocumentWritesWhatAParsedOneWould) {
    // A save after a change in one part only must still write the whole state,
    // byte for byte what a save that parses its file writes.
    for (bool compressed : {false, true}) {
        vux::PlayerManager::Instance().SetCompressionEnabled(compressed);
        vux::RefCounterPtr<PlayCity> city = MakeTestCity();
        const std::filesystem::path file = StateFile(GameStateId::kGame);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "<game><EditorNotes><Lesson>L3</Lesson></EditorNotes></game>";
        city->SaveGameState(GameStateId::kGame);
        const std::wstring path =
            vux::GetPlayerDataPath(vux::PlayerManager::Instance().GetActivePlayerData(), GameStateId::kGame);
        // Take removes the kept document and Keep puts it back, so the assertion can see the
        // document without changing which one the next save uses.
        vux::RefCounterPtr<vux::XmlNode> document = SavedStateDocuments::Instance().Take(path);
        ASSERT_TRUE(document) << "the document just saved is kept";
        SavedStateDocuments::Instance().Keep(path, document);
        city->GetBankAccount()->SetBalance(4242, nullptr);
        city->SaveGameState(GameStateId::kGame); // into the kept document
        const std::string kept = ReadFile(file);

        // With the kept documents forgotten, the next save must parse the file written just
        // before, which should give the same bytes.
        ForgetSavedGameStateDocuments();
        city->SaveGameState(GameStateId::kGame); // parses the file
        EXPECT_EQ(kept, ReadFile(file)) << compressed;

        vux::RefCounterPtr<PlayCity> other = MakeTestCity();
        other->LoadGameState(GameStateId::kGame);
        EXPECT_EQ(4242, other->GetBankAccount()->GetBalance());
        vux::RefCounterPtr<vux::XmlNode> root = LoadGameStateDocument(GameStateId::kGame);
        EXPECT_EQ(L"L3", root->GetChildText(L"EditorNotes/Lesson", L""));
        int components = 0;
        for (auto child = root->GetFirstChild(); child; child = child->GetNextSibling()) ++components;
        // EditorNotes plus one element per game state component: two saves add no duplicate
        // components.
        EXPECT_EQ(1 + static_cast<int>(kGameStateElements.size()), components) << compressed;
        std::filesystem::remove(file);
    }
}

TEST_F(GameStateStorageTest, AFileChangedSinceTheLastSaveIsParsedAgain) {
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    const std::filesystem::path file = StateFile(GameStateId::kLevel);
    city->SaveGameState(GameStateId::kLevel);
    const std::string saved = ReadFile(file);

    // Rewritten in place, same length, right after the save: only the bytes tell.
    std::string edited = saved;
    const std::size_t at = edited.find("</level>");
    ASSERT_NE(std::string::npos, at);
    const std::string note = "<N>x</N>";
    edited.insert(at, note);
    const std::size_t indent = edited.find("\n" + std::string(note.size(), ' '));
    ASSERT_NE(std::string::npos, indent);
    edited.erase(indent + 1, note.size()); // blanks between elements
    ASSERT_EQ(saved.size(), edited.size());
    {
        // Opening for both input and output overwrites the bytes in place without truncating the
        // file first.
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out.write(edited.data(), static_cast<std::streamsize>(edited.size()));
    }
    ASSERT_EQ(edited, ReadFile(file));
    city->SaveGameState(GameStateId::kLevel);
    // The note survives, so the save parsed the edited file instead of reusing the document it
    // kept.
    EXPECT_EQ(L"x", LoadGameStateDocument(GameStateId::kLevel)->GetChildText(L"N", L"")) << ReadFile(file);

    // Replaced by a damaged file: set aside, and a fresh document written.
    std::filesystem::remove(file);
    // The damaged file is moved to the ".bad" name, and the save writes a fresh document without
    // the note.
    std::ofstream(file) << "<level><BankAccount>";
    city->SaveGameState(GameStateId::kLevel);
    EXPECT_EQ("<level><BankAccount>", ReadFile(file.string() + ".bad"));
    EXPECT_EQ(L"", LoadGameStateDocument(GameStateId::kLevel)->GetChildText(L"N", L""));

    // Removed: a fresh document too.
    std::ofstream(file) << "<level><N>gone</N></level>";
    city->SaveGameState(GameStateId::kLevel);
    std::filesystem::remove(file);
    city->SaveGameState(GameStateId::kLevel);
    EXPECT_EQ(L"", LoadGameStateDocument(GameStateId::kLevel)->GetChildText(L"N", L""));
    EXPECT_EQ(L"1500", LoadGameStateDocument(GameStateId::kLevel)->GetChildText(L"BankAccount/Balance", L""));
}

TEST_F(GameStateStorageTest, DamagedStateIsKeptAsideAndSavingGoesOn) {
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    const std::filesystem::path file = StateFile(GameStateId::kGame);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<game><BankAccount>";
    // Loading the damaged file throws; it is the following save that moves it aside.
    EXPECT_THROW(city->LoadGameState(GameStateId::kGame), vux::Exception);

    city->SaveGameState(GameStateId::kGame);
    EXPECT_EQ("<game><BankAccount>", ReadFile(file.string() + ".bad"));
    vux::RefCounterPtr<PlayCity> other = MakeTestCity();
    // A balance of 0 before loading makes the 1500 visible as loaded from the fresh save.
    other->GetBankAccount()->SetBalance(0, nullptr);
    other->LoadGameState(GameStateId::kGame);
    EXPECT_EQ(1500, other->GetBankAccount()->GetBalance());
}

TEST_F(GameStateStorageTest, FailedTrialLoadLeavesTheGameAndItsGroundMapAsTheyWere) {
    // The trial load runs on the game's own ground map: a state that fails
    // half way changes neither the game nor the map, and saves nothing.
    vux::PlayerManager::Instance().SetCompressionEnabled(false);
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    city->GetBankAccount()->SetBalance(777, nullptr);
    city->SaveGameState(GameStateId::kGame);
    std::string broken = ReadFile(StateFile(GameStateId::kGame));
    const std::size_t from = broken.find("<BuildLicense>");
    const std::size_t to = broken.find("</BuildLicense>");
    ASSERT_NE(std::string::npos, from);
    ASSERT_NE(std::string::npos, to);
    broken.erase(from, to + std::string("</BuildLicense>").size() - from);
    const std::size_t balance = broken.find("<Balance>777</Balance>");
    ASSERT_NE(std::string::npos, balance);
    // 22 is the length of "<Balance>777</Balance>", so the replacement keeps the rest of the text
    // in place.
    broken.replace(balance, 22, "<Balance>123</Balance>");
    std::ofstream(StateFile(GameStateId::kTemp), std::ios::binary) << broken;

    const vux::RefCounterPtr<GroundMap> map = city->GetGroundMap();
    const std::size_t tiles = map->GetTiles().size();
    const std::string level = ReadFile(StateFile(GameStateId::kLevel));
    city->GetBankAccount()->SetBalance(555, nullptr);
    // The copy has no BuildLicense element, so the load throws after the changed balance could
    // have been read; the city still shows 555.
    EXPECT_THROW(city->LoadGameState(GameStateId::kTemp), vux::Exception);
    EXPECT_EQ(555, city->GetBankAccount()->GetBalance());
    EXPECT_EQ(map.Get(), city->GetGroundMap().Get());
    EXPECT_EQ(tiles, map->GetTiles().size());
    // The failed file is set aside under its own ".bad" name, and the level state is left byte for
    // byte as it was.
    EXPECT_EQ(broken, ReadFile(StateFile(GameStateId::kTemp).string() + ".bad"));
    EXPECT_EQ(level, ReadFile(StateFile(GameStateId::kLevel)));

    // After the failure, loading the untouched game state works on the same ground map object.
    city->LoadGameState(GameStateId::kGame);
    EXPECT_EQ(777, city->GetBankAccount()->GetBalance());
    EXPECT_EQ(map.Get(), city->GetGroundMap().Get());
}

TEST_F(GameStateStorageTest, MissingStateThrows) {
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    // No state was ever saved for Decade(2), so HasGameState is false and loading it throws.
    EXPECT_FALSE(HasGameState(GameStateId::Decade(2)));
    EXPECT_THROW(city->LoadGameState(GameStateId::Decade(2)), vux::Exception);
}

TEST_F(GameStateStorageTest, DemolishModeWritesNothing) {
    // A PlayCity constructed with true writes no file for kTemp.
    vux::RefCounterPtr<PlayCity> city(new PlayCity(true));
    city->SaveGameState(GameStateId::kTemp);
    EXPECT_FALSE(HasGameState(GameStateId::kTemp));
}

} // namespace
} // namespace CityCore
