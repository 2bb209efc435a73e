// The heroine's clips: loading with their effect templates, starting, handing over and stopping their effects;
// the clip sets of her states and their sounds.
#include "game/cityview/heroine/GirlAni.h"

#include <cmath>

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "display/graphics/SpriteAnimation.h"
#include "display/render/Texture.h"
#include "game/cityview/heroine/GirlExtraDrawer.h"
#include "model/buildings/Building.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

// Names come as a comma list and keep their order. A name with no matching particle emitter in the
// objects is skipped without error.
void LoadTemplates(const vux::TObjectList& objects, const std::wstring& names, GirlAni::Emitters& out) {
    std::vector<std::wstring> items;
    vux::SplitCommaList(names, items);
    for (const std::wstring& item : items) {
        vux::RefCounterPtr<vux::TParticleEmitter> found;
        if (vux::FindTObject(objects, item, found)) out.push_back(found);
    }
}

// A copy of each template, free of its anchors, handed to the extra drawer through `add`.
template <class Add>
void CopyTemplates(const GirlAni::Emitters& templates, GirlAni::Emitters& copies, Add add) {
    for (const auto& effect : templates) {
        // A clone that is not a particle emitter is dropped and reaches neither the drawer nor the
        // copies.
        const vux::RefCounterPtr<vux::TObject> clone(effect->Clone());
        vux::RefCounterPtr<vux::TParticleEmitter> copy(dynamic_cast<vux::TParticleEmitter*>(clone.Get()));
        if (!copy) continue;
        vux::GraphicPlacement& placement = copy->GetEmitter()->GetPlacement();
        // Anchors are cleared, as on the clip's sprite in Load, so the placement's Position alone
        // places the copy; Start writes that Position for building effects.
        placement.HorizontalAnchor = vux::AnchorNone;
        placement.VerticalAnchor = vux::AnchorNone;
        // The drawer receives the copy before it is recorded here, so StopEffects can later switch
        // off the same emitter the drawer holds.
        add(copy);
        copies.push_back(copy);
    }
}

} // namespace

GirlAni::GirlAni(vux::TSpriteAni* spriteAni, GirlExtraDrawer* extraDrawer)
    : m_spriteAni(spriteAni), m_extraDrawer(extraDrawer) {}

vux::RefCounterPtr<GirlAni> GirlAni::Load(const std::wstring& name, const vux::TObjectList& objects,
                                          GirlExtraDrawer* extraDrawer, bool required) {
    vux::RefCounterPtr<vux::TSpriteAni> spriteAni;
    if (!vux::FindTObject(objects, name, spriteAni)) {
        if (required) vux::RaiseTObjectNotFound<vux::TSpriteAni>(name);
        return nullptr;
    }
    // Anchors are cleared so the Position written each frame by the heroine's drawer places the
    // sprite directly.
    vux::GraphicPlacement& placement = spriteAni->GetSprite()->GetPlacement();
    placement.HorizontalAnchor = vux::AnchorNone;
    placement.VerticalAnchor = vux::AnchorNone;
    vux::impl::SpriteFrameAnimator& frames = spriteAni->GetAnimation()->GetFrameAnimator();
    // A single pass with no loop delay, so a pass ends on its last frame. The setting lands on the
    // object list's own sprite, so every user of that name shares it.
    frames.LoopDelay = 0.0f;
    frames.Loop = false;

    // The clip is built here because the constructor is private; the templates are read afterwards
    // so they fill this clip's own lists.
    vux::RefCounterPtr<GirlAni> clip(new GirlAni(spriteAni.Get(), extraDrawer));
    const vux::SettingsNode& node = *spriteAni->GetLayoutNode();
    // A missing key reads as an empty list, which gives a clip with no effects of that kind.
    LoadTemplates(objects, vux::ReadSettingValue<std::wstring>(node, L"GirlParticleEffects", std::wstring()),
                  clip->m_girlTemplates);
    LoadTemplates(objects, vux::ReadSettingValue<std::wstring>(node, L"BuildingParticleEffects", std::wstring()),
                  clip->m_buildingTemplates);
    return clip;
}

void GirlAni::Start(const CityCore::FloatPair& site) {
    // Earlier copies are only dropped from this clip's lists, not switched off; StopEffects is the
    // call that switches them off.
    m_spriteAni->Restart();
    m_girlCopies.clear();
    m_buildingCopies.clear();
    CopyTemplates(m_girlTemplates, m_girlCopies, [this](const auto& copy) { m_extraDrawer->AddGirlEffect(copy); });
    CopyTemplates(m_buildingTemplates, m_buildingCopies,
                  [this](const auto& copy) { m_extraDrawer->AddBuildingEffect(copy); });
    // Only building copies are placed at the site; girl copies get no position here.
    for (const auto& copy : m_buildingCopies)
        copy->GetEmitter()->GetPlacement().Position = vux::Vec2F(site.first, site.second);
}

void GirlAni::HandOver(GirlAni& from, GirlAni& to) {
    // The restart happens even when both are the same clip, so handing a clip to itself replays it
    // and leaves its effects running.
    to.m_spriteAni->Restart();
    if (&to == &from) return;
    // The effects keep emitting across the switch; only the lists that record them move to `to`.
    to.m_girlCopies = std::move(from.m_girlCopies);
    to.m_buildingCopies = std::move(from.m_buildingCopies);
    // The lists are cleared explicitly because a moved-from vector is only valid, not known to be
    // empty. `from` can then no longer stop effects it gave away.
    from.m_girlCopies.clear();
    from.m_buildingCopies.clear();
}

void GirlAni::StopEffects() {
    for (const auto& copy : m_girlCopies) copy->Emitting = false;
    for (const auto& copy : m_buildingCopies) copy->Emitting = false;
}

float GirlAni::GetSpeed() const {
    // The frame animator is looked up rather than fetched as in Load, so a sprite without one
    // yields speed 0.
    const auto* frames = dynamic_cast<const vux::impl::SpriteFrameAnimator*>(
        m_spriteAni->GetAnimation()->FindAnimator(vux::FrameAnimatorKind));
    return frames != nullptr ? frames->FrameRate : 0.0f;
}

float GirlAni::GetLength() const {
    const float speed = GetSpeed();
    if (speed <= 0.0f) return 0.0f;
    vux::Texture* texture = m_spriteAni->GetSprite()->GetTexture().Get();
    // Without a texture, one frame is assumed. Example: 12 frames at 24 per second give 0.5
    // seconds.
    const int frames = texture != nullptr ? texture->GetFrameCount() : 1;
    return static_cast<float>(frames) / speed;
}

// Example: at 24 frames per second, 0.25 seconds selects frame position 6; at speed 0 every time
// shows position 0.
void GirlAni::ShowAt(float seconds) { m_spriteAni->GetSprite()->SetFramePosition(seconds * GetSpeed()); }

GirlStateAni::GirlStateAni(const std::wstring& name, vux::TObjectList* objects, GirlExtraDrawer* extraDrawer,
                           GirlClipSet shape)
    : m_objects(objects), m_name(name) {
    // A simple set has only Loop1, under the bare name; Enter, Loop2 and Exit stay null.
    if (shape == GirlClipSet::Simple) {
        m_loop1 = GirlAni::Load(name, *objects, extraDrawer, true);
        return;
    }
    m_enter = GirlAni::Load(name + L"Enter", *objects, extraDrawer, true);
    m_loop1 = GirlAni::Load(name + L"Loop1", *objects, extraDrawer, true);
    // Loop2 alone is optional and may stay null; the other three phases must exist.
    m_loop2 = GirlAni::Load(name + L"Loop2", *objects, extraDrawer, false);
    m_exit = GirlAni::Load(name + L"Exit", *objects, extraDrawer, true);
}

vux::RefCounterPtr<vux::TTavoSound> GirlStateAni::GetSound(const CityCore::Building* building) const {
    vux::RefCounterPtr<vux::TTavoSound> sound;
    // Without an object list there is no sound to find.
    if (!m_objects) return sound;
    // A sound named exactly as the set wins over the per-building variants.
    if (vux::FindTObject(*m_objects, m_name, sound)) return sound;
    static constexpr const wchar_t* kSuffixes[] = {L"_House", L"_Beach", L"_Recreation", L"_Fountain"};
    // Without a building, the house kind is used.
    int kind = CityCore::SoundHouse;
    if (building != nullptr) kind = building->GetInfo()->build.BuildSound;
    // The kind indexes kSuffixes directly, so only kinds from 0 up to SoundFountain are looked up;
    // any other kind gives null.
    if (kind < 0 || kind > CityCore::SoundFountain) return sound;
    vux::FindTObject(*m_objects, m_name + kSuffixes[kind], sound);
    return sound;
}

} // namespace Tidewell
