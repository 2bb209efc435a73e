#pragma once
// Tidewell::GirlIdleAnimator: the heroine's idle routine: she stands, then plays a random idle set by the clock.

#include <vector>

#include "core/RefCounter.h"
#include "display/render/RendererClock.h"
#include "game/cityview/heroine/GirlAni.h"
#include "screens/tobjects/SoundOccasion.h"

namespace Tidewell {

class GirlIdleAnimator : public virtual vux::RefCounter {
public:
    using IdleSets = std::vector<vux::RefCounterPtr<GirlStateAni>>;

    static constexpr float kDefaultStandTime = 20.0f;
    static constexpr float kDefaultMoveTime = 10.0f;

    // `idleSets` (not held) belong to the character drawer, which outlives the animator. Starts a random set.
    GirlIdleAnimator(const vux::RefCounterPtr<vux::RendererClock>& clock, const IdleSets* idleSets);
    ~GirlIdleAnimator() override;
    GirlIdleAnimator(const GirlIdleAnimator&) = delete;
    GirlIdleAnimator& operator=(const GirlIdleAnimator&) = delete;

    // Begins idle set `index` (0 "IdleWave", 1 "IdleSwing", 2 "IdleRope") from standing, with the stand and move
    // times read anew from "Screens/City/ActorGirl/IdleStandTime" and "IdleMoveTime".
    void Start(unsigned index);
    // The clip to show at the clock's time: the entry's first frame while standing, the entry (its sound starts
    // once per set, on the entry's first frame that is not `silent`), the first loop for the move time, the exit;
    // then a random set starts.
    vux::TSpriteAni* Update(bool silent);

    unsigned GetIndex() const { return m_index; }
    vux::TTavoSound* GetSound() const { return m_sound.Get(); }

    // Seconds she stands before the set plays, and seconds its loop plays; the tutorial sets them after Start.
    float StandTime = kDefaultStandTime;
    float MoveTime = kDefaultMoveTime;

private:
    vux::RefCounterPtr<vux::RendererClock> m_clock;
    const IdleSets* m_idleSets;
    unsigned m_index = 0;
    vux::RefCounterPtr<vux::TTavoSound> m_sound;
    vux::SoundOccasion m_soundOccasion;
    float m_startTime = 0.0f;
};

} // namespace Tidewell
