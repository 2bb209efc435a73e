#pragma once
// The two kinds of sound for suites that count what an update sends: one with stop events, counted by its player and
// playing until it is stopped, and one without, fire-and-forget, that never counts as playing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tidewell::test {

enum class SoundKind { StopEvents, FireAndForget };

// A sound element `name` of the kind: start event `event`, and stop event `event` + "_stop" when it has one.
inline std::string SoundXml(const std::string& name, const std::string& event, SoundKind kind) {
    const std::string stop = kind == SoundKind::StopEvents ? "<Stop>" + event + "_stop</Stop>" : "";
    return "<" + name + "><Start>" + event + "</Start>" + stop + "</" + name + ">";
}

// A suite run once with each kind of sound.
class SoundKindParam : public ::testing::WithParamInterface<SoundKind> {
protected:
    static bool HasStopEvents() { return GetParam() == SoundKind::StopEvents; }
};

// Both kinds, for INSTANTIATE_TEST_SUITE_P.
inline auto BothSoundKinds() { return ::testing::Values(SoundKind::StopEvents, SoundKind::FireAndForget); }

// The kind in a parameterised test's name.
inline std::string KindName(const ::testing::TestParamInfo<SoundKind>& info) {
    return info.param == SoundKind::StopEvents ? "WithStopEvents" : "FireAndForget";
}

// How many of the events are `name`.
inline long Count(const std::vector<std::string>& events, const std::string& name) {
    return std::count(events.begin(), events.end(), name);
}

} // namespace Tidewell::test
