// The process-wide record of changed display modes.
#include "display/window/sdl/MonitorsSuperSentry.h"

namespace vux::impl {

DisplaySystem::~DisplaySystem() {
    if (MonitorsSuperSentry* sentry = MonitorsSuperSentry::TryGet()) sentry->ForgetSystem(*this);
}

MonitorsSuperSentry::~MonitorsSuperSentry() { RestoreOriginalModes(); }

void MonitorsSuperSentry::Record(DisplaySystem& system, MonitorHandle display, const DisplaySettings& saved) {
    m_saved[Key(display, &system)] = saved;
}

void MonitorsSuperSentry::Forget(DisplaySystem& system, MonitorHandle display) { m_saved.erase(Key(display, &system)); }

void MonitorsSuperSentry::ForgetSystem(DisplaySystem& system) {
    std::erase_if(m_saved, [&system](const auto& entry) { return entry.first.second == &system; });
}

bool MonitorsSuperSentry::IsRecorded(DisplaySystem& system, MonitorHandle display) const {
    return m_saved.count(Key(display, &system)) != 0;
}

void MonitorsSuperSentry::RestoreOriginalModes() noexcept {
    // Whatever fails here, the rest is still tried: this runs on the way out
    // of a crash, where nothing can be reported any more.
    for (const auto& [key, saved] : m_saved) {
        try {
            DisplayInfo info;
            if (key.second->GetDisplayInfo(key.first, info)) key.second->ForceSettings(key.first, saved);
        } catch (...) {
        }
    }
    m_saved.clear();
}

} // namespace vux::impl
