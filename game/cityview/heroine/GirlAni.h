#pragma once
// Tidewell::GirlAni: one clip of the heroine with the particle effects it starts; Tidewell::GirlStateAni: the clips
// of one of her states and the state's sound.

#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "model/base/ValueTypes.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TSpriteAni.h"
#include "screens/tobjects/TTavoSound.h"

namespace CityCore {
class Building;
}

namespace Tidewell {

class GirlExtraDrawer;

// A clip plays the object list's own sprite animation (never a copy); only its effects are copied, at each start.
class GirlAni : public virtual vux::RefCounter {
public:
    using Emitters = std::vector<vux::RefCounterPtr<vux::TParticleEmitter>>;

    // The clip of that name, set to play once; a missing required clip raises the object-not-found error, a missing
    // optional one gives null. Its layout's "GirlParticleEffects" and "BuildingParticleEffects" name its effects.
    static vux::RefCounterPtr<GirlAni> Load(const std::wstring& name, const vux::TObjectList& objects,
                                            GirlExtraDrawer* extraDrawer, bool required);

    // Back to the first frame, with fresh effect copies handed to the extra drawer; building effects stay at `site`.
    void Start(const CityCore::FloatPair& site);
    // `to` restarts and, unless it is `from`, takes over the running effects of `from`.
    static void HandOver(GirlAni& from, GirlAni& to);
    // Switches the clip's effects off; they stay with the extra drawer until their particles are gone.
    void StopEffects();

    // Frames per second of the clip's frame animator, 0 without one.
    float GetSpeed() const;
    // Seconds of one pass (0 at speed 0).
    float GetLength() const;
    // Shows the frame of that time into the clip (wrapping), without running the animation.
    void ShowAt(float seconds);

    vux::TSpriteAni& GetSpriteAni() const { return *m_spriteAni; }
    const Emitters& GetGirlCopies() const { return m_girlCopies; }
    const Emitters& GetBuildingCopies() const { return m_buildingCopies; }

private:
    GirlAni(vux::TSpriteAni* spriteAni, GirlExtraDrawer* extraDrawer);

    vux::RefCounterPtr<vux::TSpriteAni> m_spriteAni;
    GirlExtraDrawer* m_extraDrawer;
    Emitters m_girlTemplates;
    Emitters m_buildingTemplates;
    Emitters m_girlCopies;
    Emitters m_buildingCopies;
};

enum class GirlClipSet {
    Simple,    // one looping clip of the name
    FourPhase, // name + "Enter", "Loop1", optional "Loop2", "Exit"
};

class GirlStateAni : public virtual vux::RefCounter {
public:
    // Loads the clips of the set; a missing required clip raises the object-not-found error.
    GirlStateAni(const std::wstring& name, vux::TObjectList* objects, GirlExtraDrawer* extraDrawer, GirlClipSet shape);

    // The sound named as the set, else the set's name with the suffix of the building's sound kind ("_House"
    // without a building); null when neither exists.
    vux::RefCounterPtr<vux::TTavoSound> GetSound(const CityCore::Building* building) const;

    const std::wstring& GetName() const { return m_name; }
    GirlAni* GetEnter() const { return m_enter.Get(); }
    GirlAni* GetLoop1() const { return m_loop1.Get(); }
    GirlAni* GetLoop2() const { return m_loop2.Get(); }
    GirlAni* GetExit() const { return m_exit.Get(); }

private:
    vux::RefCounterPtr<vux::TObjectList> m_objects;
    std::wstring m_name;
    vux::RefCounterPtr<GirlAni> m_enter;
    vux::RefCounterPtr<GirlAni> m_loop1;
    vux::RefCounterPtr<GirlAni> m_loop2;
    vux::RefCounterPtr<GirlAni> m_exit;
};

} // namespace Tidewell
