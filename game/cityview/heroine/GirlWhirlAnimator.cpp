// The heroine's whirl: its phases played one after the other, with the whirl's sound.
#include "game/cityview/heroine/GirlWhirlAnimator.h"

#include "display/graphics/SpriteAnimation.h"
#include "screens/tobjects/SoundOccasion.h"

namespace Tidewell {

GirlWhirlAnimator::GirlWhirlAnimator(bool silent, const GirlStateAni* leaving, const GirlStateAni& whirl,
                                     const GirlStateAni* entering) {
    if (entering != nullptr && entering->GetEnter() != nullptr) m_phases.emplace_back(entering->GetEnter());
    m_phases.emplace_back(whirl.GetLoop1());
    if (leaving != nullptr && leaving->GetExit() != nullptr) m_phases.emplace_back(leaving->GetExit());
    m_phases.back()->Start(CityCore::FloatPair{0.0f, 0.0f});
    m_sound = whirl.GetSound(nullptr);
    // The whirl is one occasion: its sound starts here or not at all.
    if (m_sound && !silent) vux::SoundOccasion().Start(*m_sound);
}

GirlWhirlAnimator::~GirlWhirlAnimator() {
    if (!m_phases.empty()) m_phases.back()->StopEffects();
    if (m_sound) m_sound->Stop();
}

vux::TSpriteAni* GirlWhirlAnimator::Update() {
    if (m_phases.empty()) return nullptr;
    const vux::RefCounterPtr<GirlAni> phase = m_phases.back();
    phase->GetSpriteAni().Update();
    if (phase->GetSpriteAni().GetAnimation()->IsFinished()) {
        m_phases.pop_back();
        if (!m_phases.empty()) m_phases.back()->Start(CityCore::FloatPair{0.0f, 0.0f});
        phase->StopEffects();
    }
    return &phase->GetSpriteAni();
}

} // namespace Tidewell
