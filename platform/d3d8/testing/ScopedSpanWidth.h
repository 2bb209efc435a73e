#pragma once
// ScopedSpanWidth: the software device's span road chosen for one test, the other settings left as they are.

#include "Rasterizer.h"
#include "SoftSettings.h"

namespace d3d8soft::testing {

class ScopedSpanWidth {
public:
    explicit ScopedSpanWidth(SpanWidth width) : m_guard(With(width)) {}

private:
    static Settings With(SpanWidth width) {
        Settings settings = CurrentSettings();
        settings.spanWidth = width;
        return settings;
    }
    ScopedSettings m_guard;
};

} // namespace d3d8soft::testing
