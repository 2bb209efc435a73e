// The music stack: the top plays, a change of top stops the old and starts the new.
#include "display/sound/SoundContext.h"

#include "core/Log.h"
#include "core/SettingsLoader.h"

namespace vux {

namespace {

// Returns null rather than throwing, so a context can exist without main music, and
// PushMusic(nullptr) then does nothing.
RefCounterPtr<TavoSoundXml> LoadMainMusic() {
    RefCounterPtr<SettingsNode> node;
    if (!TryLoadSettingsNode(L"framework/TTavoMusic/MainMusic", node)) {
        GetLogChannel("sound-debug", LogWarning) << L"No main music: framework/TTavoMusic/MainMusic is missing.";
        return nullptr;
    }
    return RefCounterPtr<TavoSoundXml>(new TavoSoundXml(*node, TavoSoundMusic));
}

} // namespace

SoundContext::SoundContext(TavoSoundEngine* engine) : m_engine(engine), m_mainMusic(LoadMainMusic()) {}

SoundContext::SoundContext(TavoSoundEngine* engine, TavoSoundXml* mainMusic)
    : m_engine(engine), m_mainMusic(mainMusic) {}

SoundContext::~SoundContext() {
    if (!m_engine) return;
    // A music stacked more than once gets its stop events once per entry.
    for (const RefCounterPtr<TavoSoundXml>& music : m_musicStack) music->Play(TavoSoundActionStop, *m_engine);
}

void SoundContext::PushMusic(TavoSoundXml* music) {
    // Null falls back to the main music; with neither, nothing is pushed.
    RefCounterPtr<TavoSoundXml> pushed(music ? music : m_mainMusic.Get());
    if (!pushed) return;
    // The top is taken before the push, since afterwards back() is the new entry.
    RefCounterPtr<TavoSoundXml> previous = m_musicStack.empty() ? nullptr : m_musicStack.back();
    m_musicStack.push_back(pushed);
    if (previous) {
        // The entry is stacked even when it matches the top, so each push still needs its own pop;
        // only the stop and restart are skipped.
        if (previous->IsSameMusic(*pushed)) return;
        previous->Play(TavoSoundActionStop, *m_engine);
    }
    pushed->Play(TavoSoundActionStart, *m_engine);
}

void SoundContext::PopMusic() {
    if (m_musicStack.empty()) return;
    RefCounterPtr<TavoSoundXml> removed = m_musicStack.back();
    m_musicStack.pop_back();
    RefCounterPtr<TavoSoundXml> top = m_musicStack.empty() ? nullptr : m_musicStack.back();
    // A popped music whose twin stays on top keeps playing; otherwise, for example, popping B from
    // [A, B] stops B and then starts A.
    if (top && top->IsSameMusic(*removed)) return;
    removed->Play(TavoSoundActionStop, *m_engine);
    if (top) top->Play(TavoSoundActionStart, *m_engine);
}

} // namespace vux
