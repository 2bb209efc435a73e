#pragma once
// The character drawer's whirl between walking and working, without drawing:
// it ends a given number of frames after it starts.

#include "model/work/ActorGirlWirlHandler.h"

namespace CityCore {
class ActorGirl;
}

namespace CityCore::sim {

class FakeWhirlHandler : public ActorGirlWirlHandler {
public:
    FakeWhirlHandler(ActorGirl& girl, int framesToFinish) : m_girl(girl), m_frames(framesToFinish) {}

    void StartWirl(ActorState /*state*/) override { m_left = m_frames; }
    void CancelWirl() override { m_left = -1; }
    // Called once a frame, after the city's update.
    void Tick();
    int GetFinished() const { return m_finished; }

private:
    ActorGirl& m_girl;
    int m_frames;
    int m_left = -1;
    int m_finished = 0;
};

} // namespace CityCore::sim
