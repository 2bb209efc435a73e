// The decade placeholder of the tutor's picture.
#include "game/cityview/TutorScreenPreprocessor.h"

#include "core/Conversions.h"
#include "core/XmlNode.h"
#include "model/content/LevelDescriptionsFactory.h"

namespace Tidewell {

// Levels 1 to 10 fall in decade 1, 11 to 20 in decade 2, and so on; the start year is moved on by
// whole decades and rounded down to a multiple of ten. Example: start year 1953, level 12 gives
// decade 2, then (1953 + 20 - 10) / 10 * 10 = 1960.
int TutorScreenPreprocessor::DecadeStartYear(int levelNumber, int startYear) {
    const int decade = (levelNumber - 1) / 10 + 1;
    return (startYear + 10 * decade - 10) / 10 * 10;
}

void TutorScreenPreprocessor::Rewrite(vux::XmlNode& firstLayer, vux::XmlNode& valueElement, std::wstring& text) {
    // Any other element or value passes through unchanged.
    if (firstLayer.GetName() != L"TutorPicture" || valueElement.GetName() != L"Source") return;
    const int startYear = CityCore::LevelDescriptionsFactory::Instance().GetStartYear();
    // The city's level index goes in as the level number.
    const int year = DecadeStartYear(m_playCity->GetLevelIndex(), startYear);
    vux::ReplaceAllWide(text, L"{decade}", std::to_wstring(year));
}

} // namespace Tidewell
