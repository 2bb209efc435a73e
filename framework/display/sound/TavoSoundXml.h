#pragma once
// A sound description: the runtime events that start and stop one sound.

#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"

namespace vux {

class TavoSoundEngine;

// Who a description belongs to; the event flags are the kind plus start or stop.
enum TavoSoundKind : int {
    TavoSoundLayout = 4,
    TavoSoundMusic = 8,
};

// What Play is asked to do.
enum TavoSoundAction : int {
    TavoSoundActionStart = 1,
    TavoSoundActionStop = 2,
};

class TavoSoundXml : public virtual RefCounter {
public:
    // From a layout element or a music node: "PlayOnLoad", "Start" (else the
    // element's own text), "Stop", and the "Event" children of "StartList"
    // and "StopList" from the first layer that has them.
    TavoSoundXml(const SettingsNode& node, int kind);
    // Music of one start event (kept even when empty) and an optional stop event.
    TavoSoundXml(const std::string& startEvent, const std::string& stopEvent);

    // The first start event, or empty.
    std::string GetStartEvent() const;
    // Start sends StartEvents with flags Kind + 1, stop StopEvents with Kind + 2;
    // other actions send nothing.
    void Play(int action, TavoSoundEngine& engine) const;
    static void SendTavoEvents(TavoSoundEngine& engine, const std::vector<std::string>& events, int flags);

    // The same music: equal start events in the same order.
    bool IsSameMusic(const TavoSoundXml& other) const { return StartEvents == other.StartEvents; }

    int Kind = TavoSoundMusic;
    bool PlayOnLoad = false;
    std::vector<std::string> StartEvents;
    std::vector<std::string> StopEvents;
};

} // namespace vux
