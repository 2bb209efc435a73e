#pragma once
// One display device: its modes, its usable area, its identity.

#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/window/VideoMode.h"

namespace vux {

// Every query of the desktop makes new monitor objects: two objects for the
// same device answer alike but keep separate state.
class Monitor : public virtual RefCounter {
public:
    ~Monitor() override = default;

    // The device's handle; -1 for none.
    virtual int GetHandle() = 0;
    // Stable text naming the device (stored as the player's "MonitorId");
    // empty when the device cannot be queried.
    virtual std::wstring GetId() = 0;
    virtual bool IsAttached() = 0;
    // All zero when the device cannot be queried.
    virtual VideoMode GetCurrentMode() = 0;
    // Unique (width, height, bits), sorted by width, height, then bits.
    virtual void GetModes(std::vector<VideoMode>& modes) = 0;
    // The largest client area a windowed game window may have.
    virtual RectI GetClientArea() = 0;
};

} // namespace vux
