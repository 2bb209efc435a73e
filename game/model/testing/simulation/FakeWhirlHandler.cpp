// Ending the character's whirl a given number of frames after it starts, without drawing
#include "model/testing/simulation/FakeWhirlHandler.h"

#include "model/work/ActorGirl.h"

namespace CityCore::sim {

void FakeWhirlHandler::Tick() {
    if (m_left < 0 || --m_left > 0) return;
    m_left = -1;
    ++m_finished;
    // Finishing may start the next whirl at once.
    m_girl.FinishWirl();
}

} // namespace CityCore::sim
