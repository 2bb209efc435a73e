// Starting and stopping one sound description for its users.
#include "display/sound/TavoSoundPlayer.h"

namespace vux {

TavoSoundPlayer::TavoSoundPlayer(TavoSoundXml* description, TavoSoundEngine* engine)
    : m_engine(engine), m_description(description) {}

TavoSoundPlayer::~TavoSoundPlayer() {
    // Also for a sound never started: the runtime ignores a stop of a silent sound.
    if (m_description && m_engine) m_description->Play(TavoSoundActionStop, *m_engine);
}

void TavoSoundPlayer::Start() {
    if (!m_description->StopEvents.empty() && m_startCount++ != 0) return;
    m_description->Play(TavoSoundActionStart, *m_engine);
}

void TavoSoundPlayer::Stop() {
    // A stop with no start outstanding is ignored: counting below zero would
    // swallow the next start.
    if (m_description->StopEvents.empty() || m_startCount == 0) return;
    if (--m_startCount == 0) m_description->Play(TavoSoundActionStop, *m_engine);
}

} // namespace vux
