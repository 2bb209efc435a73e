// Screen events of a run by layout path.
#include "runtime/testing/ScreenTrace.h"

#include <algorithm>

#include "core/Conversions.h"
#include "screens/core/TScreen.h"

namespace vux::test {

// Appends "<what> <path>" to Events and keeps an activity count per path. "active" adds one and
// remembers the screen, "inactive" or "close" takes one away but never below zero, and a zero
// count drops the remembered screen. Example: active, active, inactive leaves the count at 1 with
// the screen kept; one more close makes it 0, and GetActive then gives null.
void ScreenTrace::Note(const char* what, Screen* screen) {
    const auto* layout = dynamic_cast<const TScreen*>(screen);
    // Screens that are not TScreen, or have an empty layout path, leave no event and no count.
    if (!layout || layout->GetLayoutPath().empty()) return;
    const std::string path = WideToUtf8(layout->GetLayoutPath());
    Events.push_back(std::string(what) + " " + path);
    // Indexing creates a zero count on the path's first event of any kind, so the erase below also
    // runs harmlessly for open, shown and hidden.
    int& count = m_activeCount[path];
    if (std::string(what) == "active") {
        ++count;
        m_active[path] = screen;
    }
    if ((std::string(what) == "inactive" || std::string(what) == "close") && count > 0) --count;
    if (count == 0) m_active.erase(path);
}

void ScreenTrace::Opened(Screen* screen) { Note("open", screen); }
void ScreenTrace::Closing(Screen* screen) { Note("close", screen); }
void ScreenTrace::Activated(Screen* screen) { Note("active", screen); }
void ScreenTrace::Deactivated(Screen* screen) { Note("inactive", screen); }
void ScreenTrace::Shown(Screen* screen, bool /*again*/) { Note("shown", screen); }
void ScreenTrace::Hidden(Screen* screen) { Note("hidden", screen); }

// Counts exact matches only, so the argument must carry both the event word and the path.
int ScreenTrace::Count(const std::string& event) const {
    return static_cast<int>(std::count(Events.begin(), Events.end(), event));
}

bool ScreenTrace::IsActive(const std::string& layoutPath) const {
    const auto found = m_activeCount.find(layoutPath);
    return found != m_activeCount.end() && found->second > 0;
}

Screen* ScreenTrace::GetActive(const std::string& layoutPath) const {
    const auto found = m_active.find(layoutPath);
    return found == m_active.end() ? nullptr : found->second;
}

bool ScreenTrace::WasOpened(const std::string& layoutPath) const {
    return std::find(Events.begin(), Events.end(), "open " + layoutPath) != Events.end();
}

std::vector<std::string> ScreenTrace::Opened() const {
    std::vector<std::string> opened;
    for (const std::string& event : Events) {
        if (event.rfind("open ", 0) == 0) opened.push_back(event.substr(5));
    }
    return opened;
}

std::string ScreenTrace::Text() const {
    std::string text;
    for (const std::string& event : Events) text += event + "\n";
    return text;
}

} // namespace vux::test
