// Listener interface of the Direct3D 8 renderer's device resets.
#pragma once

namespace vux::impl {

class DXRenderer;

class DXRendererEventSink {
public:
    virtual ~DXRendererEventSink() = default;
    // Before every device reset: release what lives in the default pool.
    virtual void OnDeviceLost(DXRenderer& /*renderer*/) {}
    // After a successful reset: create it again.
    virtual void OnDeviceReset(DXRenderer& /*renderer*/) {}
};

} // namespace vux::impl
