#pragma once
// Tidewell::GirlWhirlAnimator: one whirl of the heroine between states: the exit of the state she leaves, the
// whirl, the entry of the state she takes.

#include <vector>

#include "core/RefCounter.h"
#include "game/cityview/heroine/GirlAni.h"

namespace Tidewell {

class GirlWhirlAnimator : public virtual vux::RefCounter {
public:
    // Either set may be null (idle has none; the running states have neither entry nor exit). The whirl's sound
    // starts unless `silent`.
    GirlWhirlAnimator(bool silent, const GirlStateAni* leaving, const GirlStateAni& whirl,
                      const GirlStateAni* entering);
    // Stops the effects of the phase in play and the sound.
    ~GirlWhirlAnimator() override;
    GirlWhirlAnimator(const GirlWhirlAnimator&) = delete;
    GirlWhirlAnimator& operator=(const GirlWhirlAnimator&) = delete;

    // Steps the phase in play and returns it (on the frame a phase ends its last picture still shows); null once
    // every phase has played.
    vux::TSpriteAni* Update();

    // The phases still to play, the one in play last.
    const std::vector<vux::RefCounterPtr<GirlAni>>& GetPhases() const { return m_phases; }

private:
    std::vector<vux::RefCounterPtr<GirlAni>> m_phases;
    vux::RefCounterPtr<vux::TTavoSound> m_sound;
};

} // namespace Tidewell
