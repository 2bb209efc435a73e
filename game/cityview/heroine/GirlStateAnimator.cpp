// The heroine's running and working loops, their random variants and the state's sound.
#include "game/cityview/heroine/GirlStateAnimator.h"

#include "core/Random.h"
#include "display/graphics/SpriteAnimation.h"

namespace Tidewell {

namespace {

// The sounds count as the same only when both players have a description with equal start and stop
// events. A missing description on either side counts as different, so the sound starts anew.
bool SameSoundEvents(const vux::TTavoSound& a, const vux::TTavoSound& b) {
    const auto& first = a.GetPlayer()->GetDescription();
    const auto& second = b.GetPlayer()->GetDescription();
    return first && second && first->StartEvents == second->StartEvents && first->StopEvents == second->StopEvents;
}

} // namespace

GirlStateAnimator::GirlStateAnimator(bool silent, const CityCore::ActorGirl& girl, const GirlStateAni& clips,
                                     GirlStateAnimator* previous)
    : m_state(girl.State) {
    // Loop1 is always a variant and Loop2 only when present, so there are one or two variants.
    m_variants.emplace_back(clips.GetLoop1());
    if (clips.GetLoop2() != nullptr) m_variants.emplace_back(clips.GetLoop2());

    const vux::RefCounterPtr<CityCore::Building> building = girl.GetBuilding();
    // With no target building, the variant starts at (0, 0).
    const CityCore::FloatPair site = building ? building->GetSitePosition() : CityCore::FloatPair{0.0f, 0.0f};
    m_current = static_cast<unsigned>(vux::Rand()) % static_cast<unsigned>(m_variants.size());
    m_variants[m_current]->Start(site);

    // The sound may depend on the building. Without a sound this animator stays silent, and the
    // previous animator keeps its own sound until it goes.
    m_sound = clips.GetSound(building.Get());
    if (!m_sound) return;
    if (previous != nullptr && previous->m_sound && SameSoundEvents(*previous->m_sound, *m_sound)) {
        // The same sound plays on: the previous animator must not stop it when it goes, nor this one send it again.
        previous->m_sound = nullptr;
        // Copying the occasion carries over whether the sound was already sent, so it is not sent
        // a second time.
        m_soundOccasion = previous->m_soundOccasion;
        return;
    }
    if (!silent) m_soundOccasion.Start(*m_sound);
}

GirlStateAnimator::~GirlStateAnimator() {
    m_variants[m_current]->StopEffects();
    if (m_sound) m_sound->Stop();
}

vux::TSpriteAni* GirlStateAnimator::Update(bool silent) {
    // The start is tried on every update, so a sound held back while silent starts on the first
    // update that is not silent.
    if (!silent && m_sound) m_soundOccasion.Start(*m_sound);
    GirlAni& playing = *m_variants[m_current];
    playing.GetSpriteAni().Update();
    // With a single variant the pick is always 0, so the variant hands its effects over to itself.
    if (playing.GetSpriteAni().GetAnimation()->IsFinished()) {
        m_current = static_cast<unsigned>(vux::Rand()) % static_cast<unsigned>(m_variants.size());
        GirlAni::HandOver(playing, *m_variants[m_current]);
    }
    return &m_variants[m_current]->GetSpriteAni();
}

} // namespace Tidewell
