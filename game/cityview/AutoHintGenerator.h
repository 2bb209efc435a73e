#pragma once
// Tidewell::AutoHintGenerator and its kinds: which automatic hint a game event deserves.

#include <string>

#include "core/RefCounter.h"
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

// The once-per-run marks of the generators above, kept for the whole process.
struct AutoHintMarks {
    static bool& ToDoDoneNoMainGoalsShown();
    static bool& MissingBuildLicenseShown();
    static bool& AfterTornadoShown();
};

} // namespace Tidewell
