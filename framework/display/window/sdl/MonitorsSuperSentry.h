#pragma once
// Remembers every display device whose mode the program changed, to put it back.

#include <map>
#include <utility>

#include "core/FrameworkSingleton.h"
#include "display/window/DisplaySystem.h"

namespace vux::impl {

// Lives from the first mode change to the framework's shut-down; its
// destructor and the crash handler put every recorded device back.
class MonitorsSuperSentry : public FrameworkSingleton {
public:
    static MonitorsSuperSentry& Instance() { return SingletonHolderT<MonitorsSuperSentry>::Instance(); }
    // The live sentry or null, without creating one.
    static MonitorsSuperSentry* TryGet() { return SingletonHolderT<MonitorsSuperSentry>::TryGet(); }

    ~MonitorsSuperSentry() override;

    // Replaces an earlier record of the same device.
    void Record(DisplaySystem& system, MonitorHandle display, const DisplaySettings& saved);
    void Forget(DisplaySystem& system, MonitorHandle display);
    // Drops every record made through a system that is going away.
    void ForgetSystem(DisplaySystem& system);
    bool IsRecorded(DisplaySystem& system, MonitorHandle display) const;
    std::size_t GetRecordCount() const { return m_saved.size(); }

    // Forces every recorded device back to its saved settings, in handle
    // order, then forgets them all. Never throws and never logs.
    void RestoreOriginalModes() noexcept;

private:
    friend class SingletonHolderT<MonitorsSuperSentry>;
    MonitorsSuperSentry() = default;

    using Key = std::pair<MonitorHandle, DisplaySystem*>;
    std::map<Key, DisplaySettings> m_saved;
};

} // namespace vux::impl
