#pragma once
// A sound face that only records the requests it receives, with their times, for the music tests

#include <cstdint>
#include <string>
#include <vector>

#include "base/cISound.h"

namespace Kest::test {

// A sound face that only records the requests it receives, with their times.
class MusicRecordingSound : public cISound {
public:
    struct Call {
        std::string what;
        std::int64_t value;
        bool operator==(const Call& other) const { return what == other.what && value == other.value; }
    };

    int SetPendingPlayPosition(std::uint32_t position) override { return Record("Pending", position); }
    int GetPendingPlayPosition(std::uint32_t& position) override {
        position = 0;
        return 2;
    }
    int Play(std::int64_t time) override {
        mPlaying = true;
        return Record("Play", time);
    }
    int StopNow() override { return Record("StopNow", 0); }
    int Stop(std::int64_t time) override { return Record("Stop", time); }
    int CancelPlay() override { return Record("Cancel", 0); }
    int Kill() override {
        mPlaying = false;
        return Record("Kill", 0);
    }
    bool IsPlaying() override { return mPlaying; }
    int GetOutputLevel(int, float& level, bool) override {
        level = mLevel;
        return 0;
    }
    int SetParameter(std::uint32_t, float, bool) override { return 0; }
    int InheritParameters() override { return 0; }
    int ApplyParameters() override { return 0; }

    // The calls of one kind, in order.
    std::vector<std::int64_t> Times(const std::string& what) const {
        std::vector<std::int64_t> times;
        for (const Call& call : mCalls) {
            if (call.what == what) times.push_back(call.value);
        }
        return times;
    }

    std::vector<Call> mCalls;
    bool mPlaying = false;
    float mLevel = 0.0f;

private:
    int Record(const char* what, std::int64_t value) {
        mCalls.push_back({what, value});
        return 0;
    }
};

} // namespace Kest::test
