#pragma once
// MailXdg: Mail through the desktop's mail composer (xdg-email).

#include <string>

#include "core/FrameworkSingleton.h"
#include "runtime/shell/Mail.h"

namespace vux::impl {

// Starts the composer with the message as options and waits for it to
// end. Mail is available when the composer was found, executable, on PATH
// when the service was created. The composer has no sender option, so the
// sender is not passed on, and it does not tell a cancelled mail from a
// sent one: Send returns MailSent or throws. The owner window is not used.
class MailXdg : public FrameworkSingleton, public Mail {
public:
    static constexpr const char* kDefaultTool = "xdg-email";

    MailXdg();
    // `tool`: a program name looked up on PATH, or a path.
    explicit MailXdg(std::string tool);

    bool IsAvailable() override { return !m_toolPath.empty(); }
    int Send(Window* owner) override;

private:
    std::string m_tool;
    // Where the composer was found; empty when mail is not available.
    std::string m_toolPath;
};

} // namespace vux::impl
