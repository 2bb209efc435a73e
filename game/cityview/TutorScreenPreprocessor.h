#pragma once
// Tidewell::TutorScreenPreprocessor: writes the first year of the running decade into the tutor's picture.

#include <string>

#include "core/RefCounter.h"
#include "core/SettingsNodePreprocessor.h"
#include "model/play/PlayCity.h"

namespace Tidewell {

// Rewrites every "{decade}" in the "Source" of an element named
// "TutorPicture" (marked with an attribute, as preprocessed values are) to the
// first year of the running game's decade.
class TutorScreenPreprocessor : public vux::SettingsNodePreprocessor {
public:
    explicit TutorScreenPreprocessor(CityCore::PlayCity* playCity) : m_playCity(playCity) {}

    void Rewrite(vux::XmlNode& firstLayer, vux::XmlNode& valueElement, std::wstring& text) override;

    // The first year of the decade of level `levelNumber`, counted from `startYear`.
    static int DecadeStartYear(int levelNumber, int startYear);

private:
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
};

} // namespace Tidewell
