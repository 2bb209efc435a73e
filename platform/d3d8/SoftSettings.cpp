// The process-wide settings of the software device.
#include "SoftSettings.h"

namespace d3d8soft {

Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}

ScopedSettings::ScopedSettings(const Settings& settings) : m_previous(CurrentSettings()) {
    CurrentSettings() = settings;
}

ScopedSettings::~ScopedSettings() { CurrentSettings() = m_previous; }

} // namespace d3d8soft
