#pragma once
// Collects framework messages for the life of the object instead of printing them

#include <string>
#include <vector>

#include "base/FrameworkMessage.h"

namespace Kest::test {

// Collects framework messages for the life of the object instead of printing them.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<std::string>& Messages() const { return mMessages; }
    std::size_t Count() const { return mMessages.size(); }
    bool Contains(const std::string& part) const;
    void Clear() { mMessages.clear(); }

private:
    std::vector<std::string> mMessages;
    tFrameworkMessageHandler mPrevious;
};

} // namespace Kest::test
