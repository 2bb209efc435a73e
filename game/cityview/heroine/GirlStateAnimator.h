#pragma once
// Tidewell::GirlStateAnimator: plays a running or working state of the heroine, switching between its loop variants.

#include <vector>

#include "core/RefCounter.h"
#include "game/cityview/heroine/GirlAni.h"
#include "model/work/ActorGirl.h"
#include "screens/tobjects/SoundOccasion.h"

namespace Tidewell {

class GirlStateAnimator : public virtual vux::RefCounter {
public:
    // Starts a random variant at the heroine's target building. A `previous` animator whose sound sends the same
    // events hands it over unbroken, with its occasion; otherwise the sound starts unless `silent`. A sound without
    // stop events is sent once per occasion: once while this state lasts, and not at all when the occasion handed
    // over has already sent it (the states before that sent the same events).
    GirlStateAnimator(bool silent, const CityCore::ActorGirl& girl, const GirlStateAni& clips,
                      GirlStateAnimator* previous);
    // Stops the playing variant's effects and the sound.
    ~GirlStateAnimator() override;
    GirlStateAnimator(const GirlStateAnimator&) = delete;
    GirlStateAnimator& operator=(const GirlStateAnimator&) = delete;

    // Steps the playing variant; at its end a random variant takes over its effects. Returns the clip to draw.
    vux::TSpriteAni* Update(bool silent);

    int GetState() const { return m_state; }
    GirlAni& GetCurrent() const { return *m_variants[m_current]; }
    vux::TTavoSound* GetSound() const { return m_sound.Get(); }

private:
    int m_state;
    std::vector<vux::RefCounterPtr<GirlAni>> m_variants;
    unsigned m_current = 0;
    vux::RefCounterPtr<vux::TTavoSound> m_sound;
    vux::SoundOccasion m_soundOccasion;
};

} // namespace Tidewell
