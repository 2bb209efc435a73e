// Saving and loading the game state of the grown city of level 80 and the player's choices, as player data files
// in both forms (plain and compressed), fsync included; also the save that parses its file first, as the first
// save of a session or one after the file changed does, and the year's end with its saves and the next year's start.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GrownCity.h"
#include "core/Conversions.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/XmlFactory.h"
#include "core/XmlTextChild.h"
#include "model/buildings/BuildingList.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/play/GameStateStorage.h"
#include "model/play/PlayCity.h"

namespace {

using bench::GrownCity;

std::int64_t FileSize(const std::wstring& name) {
    const vux::Player& player = vux::PlayerManager::Instance().GetActivePlayerData();
    return static_cast<std::int64_t>(std::filesystem::file_size(vux::WideToUtf8(vux::GetPlayerDataPath(player, name))));
}

void Describe(benchmark::State& state, const std::wstring& name) {
    CityCore::PlayCity& city = GrownCity::Get().City();
    state.counters["level"] = city.GetLevelIndex();
    state.counters["buildings"] = city.GetCityModel()->GetBuildings()->GetCount();
    state.counters["file_bytes"] = static_cast<double>(FileSize(name));
}

// Saving waits for the disk (a file is flushed before it replaces the old one): the saves are timed in real time,
// the time a player waits.
void BM_SaveGameState(benchmark::State& state) {
    CityCore::PlayCity& city = GrownCity::Get().City();
    vux::PlayerManager::Instance().SetCompressionEnabled(state.range(0) != 0);
    for (auto _ : state) city.SaveGameState(L"bench");
    Describe(state, L"bench");
}
BENCHMARK(BM_SaveGameState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every save finds a file it did not write itself (the previous session's),
// so it parses the file to keep the elements of other writers.
void BM_SaveGameStateParsingTheFile(benchmark::State& state) {
    CityCore::PlayCity& city = GrownCity::Get().City();
    vux::PlayerManager::Instance().SetCompressionEnabled(state.range(0) != 0);
    city.SaveGameState(L"bench");
    for (auto _ : state) {
        state.PauseTiming();
        CityCore::ForgetSavedGameStateDocuments();
        state.ResumeTiming();
        city.SaveGameState(L"bench");
    }
    Describe(state, L"bench");
}
BENCHMARK(BM_SaveGameStateParsingTheFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadGameState(benchmark::State& state) {
    CityCore::PlayCity& city = GrownCity::Get().City();
    vux::PlayerManager::Instance().SetCompressionEnabled(state.range(0) != 0);
    city.SaveGameState(L"bench");
    for (auto _ : state) city.LoadGameState(L"bench");
    Describe(state, L"bench");
}
BENCHMARK(BM_LoadGameState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Tells when the year's end has run.
class YearEndWatch : public CityCore::PlayCityEventSink {
public:
    void LevelOver(CityCore::PlayCity* /*city*/) override { ended = true; }
    bool ended = false;
};

// A won year of the grown city ends and the game goes on to the next year's start, as the popup's Next does: the
// year's bonus and tax, the states saved where the popup leads and the next year set up. The city of level 80
// plays the year of the argument: 79 goes on to 80, 70 to 71, the first year of a decade, whose start is also
// saved as the decade's. The year is set up from the kept start of level 80 outside the timing. CPU time: the
// saves' waits for the disk are not the model's work.
void BM_YearEnd(benchmark::State& state) {
    GrownCity& world = GrownCity::Get();
    world.KeepStart();
    CityCore::PlayCity& city = world.City();
    vux::PlayerManager::Instance().SetCompressionEnabled(false);
    YearEndWatch watch;
    city.AddEventSink(&watch);
    for (auto _ : state) {
        state.PauseTiming();
        world.Restore();
        city.SetLevelIndex(static_cast<int>(state.range(0)));
        city.GetLevel()->LevelSolved = true;
        CityCore::CityClock& clock = *city.GetClock();
        clock.SetYearTime(clock.GetYearLength() - 0.01f);
        watch.ended = false;
        state.ResumeTiming();
        while (!watch.ended) city.UpdateCity(0.25f);
        city.GoToNextLevel();
    }
    city.RemoveEventSink(&watch);
    state.counters["level"] = city.GetLevelIndex();
    state.counters["buildings"] = city.GetCityModel()->GetBuildings()->GetCount();
}
BENCHMARK(BM_YearEnd)->Arg(79)->Arg(70)->Unit(benchmark::kMillisecond);

// The player's choices as the game keeps them: language, volumes, display.
vux::RefCounterPtr<vux::XmlNode> Choices() {
    vux::RefCounterPtr<vux::XmlNode> root;
    vux::XmlFactory::CreateDocument(L"framework", root);
    const wchar_t* values[][2] = {
        {L"Language", L"EN"},           {L"SoundVolume/Music", L"0.800000012"},
        {L"SoundVolume/Effects", L"1"}, {L"SoundVolume/Ambience", L"0.5"},
        {L"Display/Width", L"1280"},    {L"Display/Height", L"1024"},
        {L"Display/FullScreen", L"0"},  {L"Display/ColorDepth", L"32"},
        {L"Gameplay/Tutorial", L"0"},   {L"Gameplay/ScrollSpeed", L"1.5"},
    };
    for (const auto& value : values) vux::SetChildElementText(*root, value[0], value[1]);
    return root;
}

void BM_SavePlayerData(benchmark::State& state) {
    GrownCity::Get();
    vux::PlayerManager::Instance().SetCompressionEnabled(state.range(0) != 0);
    const vux::Player& player = vux::PlayerManager::Instance().GetActivePlayerData();
    const vux::RefCounterPtr<vux::XmlNode> choices = Choices();
    for (auto _ : state) vux::SavePlayerData(player, L"framework", choices);
    state.counters["file_bytes"] = static_cast<double>(FileSize(L"framework"));
}
BENCHMARK(BM_SavePlayerData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadPlayerData(benchmark::State& state) {
    GrownCity::Get();
    vux::PlayerManager::Instance().SetCompressionEnabled(state.range(0) != 0);
    const vux::Player& player = vux::PlayerManager::Instance().GetActivePlayerData();
    vux::SavePlayerData(player, L"framework", Choices());
    for (auto _ : state) {
        vux::RefCounterPtr<vux::XmlNode> root;
        vux::LoadPlayerData(player, L"framework", root);
        benchmark::DoNotOptimize(root);
    }
    state.counters["file_bytes"] = static_cast<double>(FileSize(L"framework"));
}
BENCHMARK(BM_LoadPlayerData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
