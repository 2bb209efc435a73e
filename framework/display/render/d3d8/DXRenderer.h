// vux::impl::DXRenderer: the default renderer back end, on the software device with the Direct3D 8 shape.
#pragma once

#include <memory>
#include <string>

#include "D3D8Types.h"
#include "core/EventSource.h"
#include "display/render/Renderer.h"
#include "display/render/d3d8/DXGraphicFactory.h"
#include "display/render/d3d8/DXRendererEventSink.h"
#include "display/window/Desktop.h"

class IDirect3D8;
class IDirect3DDevice8;

namespace vux::impl {

class DXWindowRenderTarget;

class DXRenderer : public Renderer, public EventSourceT<DXRendererEventSink> {
public:
    // Over the process's desktop.
    explicit DXRenderer(Window* window);
    // Over another desktop (tests): it names the monitor that shows the window.
    DXRenderer(Window* window, Desktop& desktop);
    ~DXRenderer() override;

    void ProjectionChanged(WorldProjection& projection, int flags) override;
    std::wstring GetName() override { return L"Direct3D8"; }
    void SetVerticalSync(bool enabled) override;
    GraphicFactory& GetGraphicFactory() override { return m_factory; }
    RefCounterPtr<RenderTarget> GetRenderTarget() override { return m_currentTarget; }
    RefCounterPtr<RenderTarget> SetRenderTarget(RenderTarget* target) override;
    void BeginFrame() override;
    void EndDrawing() override;
    void Clear(const Color& color) override;
    void Present() override;
    float SetGlobalAlpha(float alpha) override;
    Vec2F SetViewportOffset(const Vec2F& offset) override;
    std::wstring GetDescription() override;
    void OnWindowChanged(Window& window, int flags) override;

    // The device-event source, named apart from the renderer's own events.
    void AddDeviceEventSink(DXRendererEventSink* sink) { EventSourceT<DXRendererEventSink>::AddEventSink(sink); }
    void RemoveDeviceEventSink(DXRendererEventSink* sink) { EventSourceT<DXRendererEventSink>::RemoveEventSink(sink); }

    IDirect3DDevice8& GetDevice() const { return *m_device; }
    const D3DCAPS8& GetCaps() const { return m_caps; }
    int GetAdapter() const { return m_adapter; }
    bool IsNonPowerOfTwo() const { return m_nonPowerOfTwo; }
    bool IsNonPowerOfTwoConditional() const { return m_nonPowerOfTwoConditional; }
    // The device offers the block-compressed texture formats that compressed textures are made in.
    bool UsesBlockFormats() const { return m_blockFormats; }
    bool GetVerticalSync() const { return m_verticalSync; }
    float GetGlobalAlpha() const { return m_globalAlpha; }
    Vec2F GetViewportOffset() const { return m_viewportOffset; }
    double GetResetFailingSince() const { return m_resetFailingSince; }
    bool IsWindowTarget() const;
    // The present parameters for an adapter and the current window and vertical-sync choice.
    D3DPRESENT_PARAMETERS MakePresentParameters(int adapter);

private:
    int FindAdapter();
    void CreateDevice();
    void SetDefaultStates();
    void ResetDevice();
    void LoadViewport();
    void LoadProjection();
    void ClearWholeBackBuffer();
    void CurrentTargetSize(int& width, int& height);

    Desktop& m_desktop;
    DXGraphicFactory m_factory;
    std::unique_ptr<IDirect3D8> m_d3d;
    std::unique_ptr<IDirect3DDevice8> m_device;
    int m_adapter = -1;
    D3DCAPS8 m_caps;
    bool m_nonPowerOfTwo = false;
    bool m_nonPowerOfTwoConditional = false;
    bool m_blockFormats = false;
    bool m_verticalSync = false;
    RefCounterPtr<DXWindowRenderTarget> m_windowTarget;
    RefCounterPtr<RenderTarget> m_currentTarget;
    float m_globalAlpha = 1.0f;
    Vec2F m_viewportOffset;
    double m_resetFailingSince = -1.0;
};

} // namespace vux::impl
