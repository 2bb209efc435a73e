#pragma once
// Tidewell::AutoHintGenerator and its kinds: which automatic hint a game event deserves.

#include <string>

#include "core/RefCounter.h"
#include "model/buildings/Building.h"
#include "model/city/CityInfo.h"
#include "model/play/PlayCity.h"

namespace Tidewell {

class AutoHintGenerator : public virtual vux::RefCounter {
public:
    // The id of the hint to show now, or empty for none.
    virtual std::wstring NextHintId() = 0;
};

// "ToDoDoneNoMainGoals": every to-do is done but the level is not solved;
// once per run of the program.
class AutoHintGeneratorToDoDoneNoMainGoals : public AutoHintGenerator {
public:
    explicit AutoHintGeneratorToDoDoneNoMainGoals(CityCore::PlayCity* playCity) : m_playCity(playCity) {}
    std::wstring NextHintId() override;

private:
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
};

// "NegativeProfit": the city's profit is below zero, unless it already was when the generator was made.
class AutoHintGeneratorNegativeProfit : public AutoHintGenerator {
public:
    AutoHintGeneratorNegativeProfit(CityCore::PlayCity* playCity, bool alreadyNegative)
        : m_playCity(playCity), m_alreadyNegative(alreadyNegative) {}
    std::wstring NextHintId() override;

private:
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    bool m_alreadyNegative;
};

// "MissingBuildLicense": the last building permit went while a build to-do is open; once per run.
class AutoHintMissingBuildLicense : public AutoHintGenerator {
public:
    std::wstring NextHintId() override;
};

// "AfterTornado": a disaster ended; once per run.
class AutoHintGeneratorAfterTornado : public AutoHintGenerator {
public:
    std::wstring NextHintId() override;
};

// "ServiceCall": a building has closed for a service and waits for the player's click; the first time in this run of
// the program, while that building still waits.
class AutoHintGeneratorServiceCall : public AutoHintGenerator {
public:
    explicit AutoHintGeneratorServiceCall(CityCore::Building* building) : m_building(building) {}
    std::wstring NextHintId() override;

private:
    vux::RefCounterPtr<CityCore::Building> m_building;
};

// "ServiceBlocksQueue": the heroine's next job is a service the player has not paid for, and other jobs wait behind
// it; said while that lasts.
class AutoHintGeneratorServiceBlocksQueue : public AutoHintGenerator {
public:
    explicit AutoHintGeneratorServiceBlocksQueue(CityCore::PlayCity* playCity) : m_playCity(playCity) {}
    std::wstring NextHintId() override;

private:
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
};

// "AttractivityDropped": the city lost stars because its beds outgrew its places to relax (a new lodging without new
// recreation); said while the stars are still below what they were.
class AutoHintGeneratorAttractivityDropped : public AutoHintGenerator {
public:
    AutoHintGeneratorAttractivityDropped(CityCore::PlayCity* playCity, int previousStars)
        : m_playCity(playCity), m_previousStars(previousStars) {}
    std::wstring NextHintId() override;

private:
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    int m_previousStars;
};

// The heroine's queue cannot move: its first job is a service waiting for the player's click, with more jobs behind.
bool IsQueueBlockedByService(const CityCore::PlayCity& city);
// A change of the city's totals that cost stars because the beds grew past the places to relax.
bool IsAttractivityDropFromBeds(const CityCore::CityInfo& previous, const CityCore::CityInfo& now);

// The once-per-run marks of the generators above, kept for the whole process.
struct AutoHintMarks {
    static bool& ToDoDoneNoMainGoalsShown();
    static bool& MissingBuildLicenseShown();
    static bool& AfterTornadoShown();
    static bool& ServiceCallShown();
};

} // namespace Tidewell
