// Tidewell::NewspaperPreprocessor: the decade of the running game in the "Source" of paper elements.
#include "game/screens/NewspaperPreprocessor.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/XmlNode.h"
#include "core/XmlValue.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/play/PlayCity.h"

namespace Tidewell {

// Keeps a counted reference to the game, so each later Rewrite reads the level index the game has
// at that moment.
NewspaperPreprocessor::NewspaperPreprocessor(CityCore::PlayCity& game) : m_game(&game) {}

// The year of level N is startYear + N - 1, and integer division drops the units: start 1925 at
// level 8 gives 1932 and decade 1930, level 17 gives 1941 and 1940, and level 1 gives 1925, which
// is 1920 and is then raised to 1930.
int NewspaperPreprocessor::DecadeOf(int startYear, int levelIndex) {
    const int year = startYear + levelIndex - 1;
    return std::max(EarliestDecade, year / 10 * 10);
}

void NewspaperPreprocessor::Rewrite(vux::XmlNode& firstLayer, vux::XmlNode& valueElement, std::wstring& text) {
    // Only "Source" values inside a layer with paper="true" are touched; a layer without that
    // attribute counts as false and its text is left as is.
    if (valueElement.GetName() != L"Source" || !vux::GetAttributeValue<bool>(firstLayer, L"paper", false)) return;
    const int startYear = CityCore::LevelDescriptionsFactory::Instance().GetLoader().GetStartYear();
    vux::ReplaceAllWide(text, L"{decade}", vux::IntToString(DecadeOf(startYear, m_game->GetLevelIndex())));
}

} // namespace Tidewell
