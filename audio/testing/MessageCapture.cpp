// Capturing framework messages instead of printing them, and restoring the handler after
#include "testing/MessageCapture.h"

namespace Kest::test {

MessageCapture::MessageCapture() {
    SetFrameworkMessageToStderr(false);
    mPrevious = SetFrameworkMessageHandler([this](const std::string& text) { mMessages.push_back(text); });
}

MessageCapture::~MessageCapture() {
    SetFrameworkMessageHandler(std::move(mPrevious));
    SetFrameworkMessageToStderr(true);
}

bool MessageCapture::Contains(const std::string& part) const {
    for (const std::string& message : mMessages)
        if (message.find(part) != std::string::npos) return true;
    return false;
}

} // namespace Kest::test
