// The heroine's idle routine by the clock: stand, enter, move, exit, then another random set.
#include "game/cityview/heroine/GirlIdleAnimator.h"

#include "core/Random.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"

namespace Tidewell {

GirlIdleAnimator::GirlIdleAnimator(const vux::RefCounterPtr<vux::RendererClock>& clock, const IdleSets* idleSets)
    : m_clock(clock), m_idleSets(idleSets) {
    // idleSets must hold at least one set, because the random index is taken modulo their count.
    Start(static_cast<unsigned>(vux::Rand()) % static_cast<unsigned>(m_idleSets->size()));
}

GirlIdleAnimator::~GirlIdleAnimator() = default;

void GirlIdleAnimator::Start(unsigned index) {
    // The old set's sound is stopped through the same occasion before switching, so it does not
    // run on into the next set.
    if (m_sound) m_soundOccasion.Stop(*m_sound);
    // An index past the end falls back to set 0; for example, Start(5) with three sets plays set
    // 0.
    m_index = index < m_idleSets->size() ? index : 0;
    m_startTime = m_clock->Time;
    // The settings are read on every start, so stand and move times set after Start last only
    // until the next set begins.
    const vux::RefCounterPtr<vux::SettingsNode> settings = vux::GetProjectSettings();
    StandTime = vux::ReadSettingValue<float>(*settings, L"Screens/City/ActorGirl/IdleStandTime", kDefaultStandTime);
    MoveTime = vux::ReadSettingValue<float>(*settings, L"Screens/City/ActorGirl/IdleMoveTime", kDefaultMoveTime);
    m_sound = (*m_idleSets)[m_index]->GetSound(nullptr);
}

vux::TSpriteAni* GirlIdleAnimator::Update(bool silent) {
    // Each pass either shows a clip or starts the next set from standing, whose first phase always shows one.
    for (int pass = 0; pass < 2; ++pass) {
        const GirlStateAni& set = *(*m_idleSets)[m_index];
        GirlAni& enter = *set.GetEnter();
        GirlAni& loop = *set.GetLoop1();
        GirlAni& exit = *set.GetExit();
        // With StandTime 20, an entry of 1.5 s and MoveTime 10, t = 25 gives t1 = 5 and t2 = 3.5,
        // so the first loop shows at 3.5 s.
        const float t = m_clock->Time - m_startTime;
        if (t <= StandTime) {
            enter.ShowAt(0.0f);
            return &enter.GetSpriteAni();
        }
        const float t1 = t - StandTime;
        if (t1 <= enter.GetLength()) {
            if (!silent && m_sound) m_soundOccasion.Start(*m_sound);
            enter.ShowAt(t1);
            return &enter.GetSpriteAni();
        }
        const float t2 = t1 - enter.GetLength();
        if (t2 <= MoveTime) {
            loop.ShowAt(t2);
            return &loop.GetSpriteAni();
        }
        const float t3 = t2 - MoveTime;
        if (t3 <= exit.GetLength()) {
            exit.ShowAt(t3);
            return &exit.GetSpriteAni();
        }
        // The exit has ended, so a new set starts at the current clock time; the second pass then
        // sees t near 0 and shows the standing frame.
        Start(static_cast<unsigned>(vux::Rand()) % static_cast<unsigned>(m_idleSets->size()));
    }
    // Reached only if both passes ran past an exit; the current set's entry is shown.
    return &(*m_idleSets)[m_index]->GetEnter()->GetSpriteAni();
}

} // namespace Tidewell
