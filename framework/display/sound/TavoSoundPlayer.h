#pragma once
// A sound description bound to the engine, counting the users of a stoppable sound.

#include <cstdint>

#include "core/RefCounter.h"
#include "display/sound/TavoSoundEngine.h"
#include "display/sound/TavoSoundXml.h"

namespace vux {

class TavoSoundPlayer : public virtual RefCounter {
public:
    TavoSoundPlayer(TavoSoundXml* description, TavoSoundEngine* engine);
    // Sends the stop events once, whatever the count.
    ~TavoSoundPlayer() override;
    TavoSoundPlayer(const TavoSoundPlayer&) = delete;
    TavoSoundPlayer& operator=(const TavoSoundPlayer&) = delete;

    // A stoppable sound starts for its first user only; a sound without stop
    // events starts on every call and is not counted.
    void Start();
    // Stops when the last counted user stops.
    void Stop();

    const RefCounterPtr<TavoSoundXml>& GetDescription() const { return m_description; }
    std::int32_t GetStartCount() const { return m_startCount; }

private:
    RefCounterPtr<TavoSoundEngine> m_engine;
    RefCounterPtr<TavoSoundXml> m_description;
    std::int32_t m_startCount = 0;
};

} // namespace vux
