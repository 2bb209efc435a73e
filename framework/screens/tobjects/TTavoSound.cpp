// vux::TTavoSound and vux::TTavoMusic: players from the shared cache, starts counted per object, music on the stack.

#include "screens/tobjects/TTavoSound.h"

#include <memory>

#include "display/context/GameContext.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectRegistry.h"
#include "screens/tobjects/TavoPlayerCache.h"

namespace vux {

// Objects built from the same layout path share one player through the cache; only the first one
// creates the player from the node, with `kind` telling sound from music.
TTavoSound::TTavoSound(Screen* owner, SettingsNode* layoutNode, int kind) : TObject(owner, layoutNode) {
    const std::wstring path = layoutNode->GetPath();
    m_player = TavoPlayerCache::Instance().Acquire(path);
    if (!m_player) {
        RefCounterPtr<TavoSoundXml> description(new TavoSoundXml(*layoutNode, kind));
        m_player = new TavoSoundPlayer(description.Get(), owner->GetContext().GetSoundContext().GetEngine());
        TavoPlayerCache::Instance().Insert(path, m_player.Get());
    }
    // Registering with the screen's event source is what delivers Activated, Deactivated, Opened
    // and Closing.
    owner->GetEventSource().AddEventSink(this);
}

TTavoSound::~TTavoSound() {
    // The cache may already be gone at shutdown, so the release is skipped then.
    if (SingletonHolderT<TavoPlayerCache>::IsAlive())
        TavoPlayerCache::Instance().Release(GetLayoutNode()->GetPath(), m_player.Get());
    GetOwner()->GetEventSource().RemoveEventSink(this);
    Stop();
    m_player = nullptr;
}

// Same layout path, so the clone gets the same shared player from the cache.
TObject* TTavoSound::Clone() { return new TTavoSound(GetOwner(), GetLayoutNode()); }

void TTavoSound::Start() {
    m_player->Start();
    // The player counts starts; this object counts itself as playing only if that count is above 0
    // afterwards.
    m_playing = m_player->GetStartCount() > 0;
}

void TTavoSound::Stop() {
    // The flag makes sure this object undoes at most its own start, so a repeated Stop leaves the
    // player's count alone.
    if (!m_playing) return;
    m_playing = false;
    m_player->Stop();
}

void TTavoSound::Activated(Screen* screen) {
    (void)screen;
    if (m_player->GetDescription()->PlayOnLoad && !m_playing && GetOwner()->IsActive()) Start();
}

void TTavoSound::Deactivated(Screen* screen) {
    (void)screen;
    Stop();
}

void TTavoSound::RegisterType() {
    TObjectRegistry::Instance().SetFactory(std::make_unique<impl::TTavoSoundFactory>());
    TObjectRegistry::Instance().SetFactory(std::make_unique<impl::TTavoMusicFactory>());
}

TObject* TTavoMusic::Clone() { return new TTavoMusic(GetOwner(), GetLayoutNode()); }

void TTavoMusic::Opened(Screen* screen) {
    (void)screen;
    // Each Opened pushes the music and the matching Closing pops it, so the two have to stay
    // paired.
    GetOwner()->GetContext().GetSoundContext().PushMusic(GetPlayer()->GetDescription().Get());
}

void TTavoMusic::Closing(Screen* screen) {
    (void)screen;
    GetOwner()->GetContext().GetSoundContext().PopMusic();
}

} // namespace vux
