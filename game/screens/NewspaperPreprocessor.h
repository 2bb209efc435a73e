#pragma once
// Tidewell::NewspaperPreprocessor: puts the running game's decade into the newspaper's picture names.

#include <string>

#include "core/RefCounter.h"
#include "core/SettingsNodePreprocessor.h"

namespace CityCore {
class PlayCity;
} // namespace CityCore

namespace Tidewell {

// Rewrites "{decade}" in the "Source" of every layout element marked paper="true" to the current decade, never
// one before 1930; every other value stays as written.
class NewspaperPreprocessor : public vux::SettingsNodePreprocessor {
public:
    static constexpr int EarliestDecade = 1930;

    explicit NewspaperPreprocessor(CityCore::PlayCity& game);

    void Rewrite(vux::XmlNode& firstLayer, vux::XmlNode& valueElement, std::wstring& text) override;

    // (year / 10) * 10 of StartYear + level - 1, at least EarliestDecade.
    static int DecadeOf(int startYear, int levelIndex);

private:
    vux::RefCounterPtr<CityCore::PlayCity> m_game;
};

} // namespace Tidewell
