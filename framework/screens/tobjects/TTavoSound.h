#pragma once
// vux::TTavoSound and vux::TTavoMusic: the sounds and the music of a layout, sharing one player per element.

#include "display/sound/TavoSoundPlayer.h"
#include "screens/core/ScreenEventSink.h"
#include "screens/tobjects/TObject.h"
#include "screens/tobjects/TObjectFactory.h"

namespace vux {

class TTavoSound : public TObject, public ScreenEventSink {
public:
    TTavoSound(Screen* owner, SettingsNode* layoutNode) : TTavoSound(owner, layoutNode, TavoSoundLayout) {}
    ~TTavoSound() override;

    void Reload() override {}
    TObject* Clone() override;
    void Update() override {}
    void Draw() override {}
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out.Reset(); }

    // Starts "PlayOnLoad" sounds that are not playing while the screen is active.
    void Activated(Screen* screen) override;
    void Deactivated(Screen* screen) override;

    // A start on the shared player; Playing only when the player counted it.
    void Start();
    // Undoes this object's counted start, if any.
    void Stop();

    bool IsPlaying() const { return m_playing; }
    const RefCounterPtr<TavoSoundPlayer>& GetPlayer() const { return m_player; }

    // Installs the factories of "TTavoSound" and "TTavoMusic".
    static void RegisterType();

protected:
    TTavoSound(Screen* owner, SettingsNode* layoutNode, int kind);

private:
    RefCounterPtr<TavoSoundPlayer> m_player;
    bool m_playing = false;
};

class TTavoMusic : public TTavoSound {
public:
    TTavoMusic(Screen* owner, SettingsNode* layoutNode) : TTavoSound(owner, layoutNode, TavoSoundMusic) {}

    TObject* Clone() override;
    // Music follows the screen's opening and closing, not its activation.
    void Activated(Screen* screen) override { (void)screen; }
    void Deactivated(Screen* screen) override { (void)screen; }
    void Opened(Screen* screen) override;
    void Closing(Screen* screen) override;
};

namespace impl {

class TTavoSoundFactory : public TObjectFactoryT<TTavoSound> {
public:
    TTavoSoundFactory() : TObjectFactoryT<TTavoSound>(L"TTavoSound") {}
};

class TTavoMusicFactory : public TObjectFactoryT<TTavoMusic> {
public:
    TTavoMusicFactory() : TObjectFactoryT<TTavoMusic>(L"TTavoMusic") {}
};

} // namespace impl

} // namespace vux
