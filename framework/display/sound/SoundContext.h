#pragma once
// The application's sound part: the engine and the stack of music, whose top plays.

#include <vector>

#include "core/RefCounter.h"
#include "display/sound/TavoSoundEngine.h"
#include "display/sound/TavoSoundXml.h"

namespace vux {

class SoundContext {
public:
    // The main music comes from "framework/TTavoMusic/MainMusic"; without
    // that node there is none (logged).
    explicit SoundContext(TavoSoundEngine* engine);
    SoundContext(TavoSoundEngine* engine, TavoSoundXml* mainMusic);
    // Stops every stacked music, bottom first.
    ~SoundContext();
    SoundContext(const SoundContext&) = delete;
    SoundContext& operator=(const SoundContext&) = delete;

    TavoSoundEngine* GetEngine() const { return m_engine.Get(); }
    const RefCounterPtr<TavoSoundXml>& GetMainMusic() const { return m_mainMusic; }
    const std::vector<RefCounterPtr<TavoSoundXml>>& GetMusicStack() const { return m_musicStack; }

    // Null pushes the main music. A push of the music already playing
    // changes nothing that is heard.
    void PushMusic(TavoSoundXml* music);
    void PopMusic();

private:
    RefCounterPtr<TavoSoundEngine> m_engine;
    std::vector<RefCounterPtr<TavoSoundXml>> m_musicStack;
    RefCounterPtr<TavoSoundXml> m_mainMusic;
};

// Undoes a push or a pop of the main music when an exception leaves the scope
// before the normal path made the matching call.
class MusicStackGuard {
public:
    MusicStackGuard(SoundContext* context, bool pop) : m_context(context), m_pop(pop) {}
    ~MusicStackGuard() {
        if (!m_context) return;
        if (m_pop)
            m_context->PopMusic();
        else
            m_context->PushMusic(nullptr);
    }
    MusicStackGuard(const MusicStackGuard&) = delete;
    MusicStackGuard& operator=(const MusicStackGuard&) = delete;

    // The normal path made the call itself.
    void Dismiss() { m_context = nullptr; }

private:
    SoundContext* m_context;
    bool m_pop;
};

} // namespace vux
