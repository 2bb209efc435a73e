#pragma once
// Records the layout screens of a run as they open, activate, deactivate and close.

#include <map>
#include <string>
#include <vector>

#include "screens/core/ScreenEventSink.h"

namespace vux::test {

// Events read "open <layout path>", "active …", "inactive …", "close …", "shown …" and "hidden …".
// Screens without a layout are left out.
class ScreenTrace : public ScreenEventSink {
public:
    void Opened(Screen* screen) override;
    void Closing(Screen* screen) override;
    void Activated(Screen* screen) override;
    void Deactivated(Screen* screen) override;
    void Shown(Screen* screen, bool again) override;
    void Hidden(Screen* screen) override;

    // Open and active now.
    bool IsActive(const std::string& layoutPath) const;
    // The active screen of the layout, or null.
    Screen* GetActive(const std::string& layoutPath) const;
    bool WasOpened(const std::string& layoutPath) const;
    // The layout paths in the order their screens opened.
    std::vector<std::string> Opened() const;
    // How often the event was noted ("hidden project/Screens/Game").
    int Count(const std::string& event) const;
    // The events, one a line.
    std::string Text() const;

    std::vector<std::string> Events;

private:
    void Note(const char* what, Screen* screen);

    std::map<std::string, int> m_activeCount;
    std::map<std::string, Screen*> m_active;
};

} // namespace vux::test
