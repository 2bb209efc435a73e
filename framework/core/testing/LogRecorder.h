#pragma once
// Collects the lines written through vux::Log while it lives, one entry per
// line: the level tag, a blank, then what the caller appended.

#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"

namespace vux::testing {

class LogRecorder {
public:
    LogRecorder() : previous_(GetLogChannelProvider()) {
        m_current = this;
        SetLogChannelProvider(&Provide);
    }
    ~LogRecorder() {
        SetLogChannelProvider(previous_);
        m_current = nullptr;
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines = finished_;
        if (m_started) lines.push_back(line_.str());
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
        m_started = false;
        line_.str("");
    }

private:
    static LogChannel& Provide(std::string_view channelName, int level) {
        LogRecorder& self = *m_current;
        if (self.m_started) self.finished_.push_back(self.line_.str());
        self.line_.str("");
        self.line_.clear();
        self.m_started = true;
        self.channels_.emplace_back(channelName);
        self.line_ << GetLogLevelTag(level) << ' ';
        self.channel_.SetStream(&self.line_);
        return self.channel_;
    }

    static inline LogRecorder* m_current = nullptr;
    LogChannelProvider previous_;
    std::ostringstream line_;
    bool m_started = false;
    std::vector<std::string> finished_;
    std::vector<std::string> channels_;
    LogChannel channel_;
};

} // namespace vux::testing
