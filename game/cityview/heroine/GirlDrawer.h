#pragma once
// Tidewell::GirlDrawer: the heroine on the map, sorted among the buildings: her walk, whirl, work and idle clips with
// their sounds, and the whirl protocol with her model; Tidewell::GirlDrawerPredicate finds it.

#include <array>
#include <vector>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "game/cityview/MapItemDrawer.h"
#include "game/cityview/heroine/GirlAni.h"
#include "game/cityview/heroine/GirlExtraDrawer.h"
#include "game/cityview/heroine/GirlIdleAnimator.h"
#include "game/cityview/heroine/GirlStateAnimator.h"
#include "game/cityview/heroine/GirlWhirlAnimator.h"
#include "model/work/ActorGirl.h"
#include "model/work/ActorGirlWirlHandler.h"
#include "screens/tobjects/SoundOccasion.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell {

class GirlDrawer : public CityCore::MapItemDrawer, public CityCore::ActorGirlWirlHandler {
public:
    static constexpr const wchar_t* kObjectsPath = L"project/Screens/City/ActorGirl/Objects";
    static constexpr std::size_t kStateCount = 11;

    // Loads the heroine's object list over the whole progress and every clip set (a missing required clip raises the
    // object-not-found error), then becomes her whirl handler, taking over a whirl already running.
    GirlDrawer(CityCore::MapDrawingContext* context, CityCore::ActorGirl* girl, vux::LoadProgress progress);
    // Gives the whirl handler up; a whirl still running ends with her pending state taken.
    ~GirlDrawer() override;

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::Objects; }
    // The cells she stands on: two columns or rows while she is between cells.
    void GetBounds(vux::RectI& bounds) override { bounds = m_cellRect; }
    // Never finished.
    void Update(bool& finished) override;
    // Alike in the plain pass; nothing while hidden.
    void Draw(bool plain) override;

    void StartWirl(CityCore::ActorState state) override;
    void CancelWirl() override;

    // Her world point: her fractional cell projected without a half-cell offset.
    CityCore::MapPoint GetActorGirlPosition() const;

    // Hidden: nothing drawn, no sound started, the walk sound stopped; the clips still advance.
    void SetHidden(bool hidden) { m_hidden = hidden; }
    bool IsHidden() const { return m_hidden; }

    CityCore::ActorGirl& GetGirl() const { return *m_girl; }
    GirlExtraDrawer& GetExtraDrawer() const { return *m_extraDrawer; }
    vux::TObjectList& GetObjects() const { return *m_objects; }
    // Null while she is not idle (or before the first update).
    GirlIdleAnimator* GetIdleAnimator() const { return m_idleAnimator.Get(); }
    GirlStateAnimator* GetStateAnimator() const { return m_stateAnimator.Get(); }
    GirlWhirlAnimator* GetWhirlAnimator() const { return m_whirlAnimator.Get(); }
    // The clip the last update chose, or null.
    vux::TSpriteAni* GetCurrentSprite() const { return m_currentSprite.Get(); }
    vux::TTavoSound* GetWalkSound() const { return m_walkSound.Get(); }

private:
    // The clip set of a state, null for idle and for a state out of range.
    const GirlStateAni* StateClips(int state) const;
    vux::TSpriteAni* UpdateAnimators();

    vux::RefCounterPtr<CityCore::ActorGirl> m_girl;
    vux::RectI m_cellRect{0, 0, 0, 0};
    bool m_hidden = false;
    vux::RefCounterPtr<vux::TSpriteAni> m_currentSprite;
    vux::RefCounterPtr<GirlExtraDrawer> m_extraDrawer;
    vux::RefCounterPtr<vux::TObjectList> m_objects;
    GirlIdleAnimator::IdleSets m_idleStates;
    std::array<vux::RefCounterPtr<GirlStateAni>, kStateCount> m_stateAnis;
    vux::RefCounterPtr<GirlStateAni> m_whirlAni;
    vux::RefCounterPtr<GirlIdleAnimator> m_idleAnimator;
    vux::RefCounterPtr<GirlStateAnimator> m_stateAnimator;
    vux::RefCounterPtr<GirlWhirlAnimator> m_whirlAnimator;
    vux::RefCounterPtr<vux::TTavoSound> m_walkSound;
    // A walk is the footsteps' occasion: from the first frame she walks shown to the first she does not.
    vux::SoundOccasion m_walkOccasion;
};

// Any character drawer.
class GirlDrawerPredicate : public CityCore::MapItemDrawerPredicate {
public:
    bool Matches(CityCore::MapItemDrawer& drawer) const override {
        return dynamic_cast<GirlDrawer*>(&drawer) != nullptr;
    }
};

} // namespace Tidewell
