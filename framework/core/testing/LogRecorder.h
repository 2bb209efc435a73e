#pragma once
// Collects the lines written through vux::Log while it lives, one entry per
// line: the level tag, a blank, then what the caller appended.

#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"

namespace vux::test {

class LogRecorder {
public:
    LogRecorder() : previous_(GetLogChannelProvider()) {
        current_ = this;
        SetLogChannelProvider(&Provide);
    }
    ~LogRecorder() {
        SetLogChannelProvider(previous_);
        current_ = nullptr;
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines = finished_;
        if (started_) lines.push_back(line_.str());
        return lines;
    }

    std::vector<std::string> ChannelNames() const { return channels_; }

    // True when any recorded line holds `fragment`.
    bool Contains(const std::string& fragment) const {
        for (const std::string& line : Lines()) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    void Clear() {
        finished_.clear();
        channels_.clear();
        started_ = false;
        line_.str("");
    }

private:
    static LogChannel& Provide(std::string_view channelName, int level) {
        LogRecorder& self = *current_;
        if (self.started_) self.finished_.push_back(self.line_.str());
        self.line_.str("");
        self.line_.clear();
        self.started_ = true;
        self.channels_.emplace_back(channelName);
        self.line_ << GetLogLevelTag(level) << ' ';
        self.channel_.SetStream(&self.line_);
        return self.channel_;
    }

    static inline LogRecorder* current_ = nullptr;
    LogChannelProvider previous_;
    std::ostringstream line_;
    bool started_ = false;
    std::vector<std::string> finished_;
    std::vector<std::string> channels_;
    LogChannel channel_;
};

} // namespace vux::test
