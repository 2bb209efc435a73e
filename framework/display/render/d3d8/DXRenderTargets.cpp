// The window target and the texture targets of the Direct3D 8 back end.
#include "display/render/d3d8/DXRenderTargets.h"

#include "Direct3DDevice8.h"
#include "core/Exception.h"
#include "display/render/d3d8/DXError.h"
#include "display/render/d3d8/DXFormats.h"
#include "display/render/d3d8/DXRenderer.h"
#include "display/render/d3d8/DXTexture.h"

namespace vux::impl {

// The size comes from the window's current video mode, not from the device's back buffer, so the
// two differ until the next reset.
void DXWindowRenderTarget::GetSize(int& width, int& height) {
    const VideoMode mode = m_renderer.GetWindow().GetMode();
    width = mode.Width;
    height = mode.Height;
}

// Null rectangles and a null window present the whole back buffer to the device window.
void DXWindowRenderTarget::PresentTarget() {
    // A lost device answers with its state; the next frame resets it.
    m_renderer.GetDevice().Present(nullptr, nullptr, nullptr, nullptr);
}

DXTextureRenderTarget::DXTextureRenderTarget(int width, int height, DXRenderer* renderer)
    : m_renderer(renderer), m_width(width), m_height(height) {
    // The texture is made at once in the back buffer's current format, so GetTexture and GetSize
    // have a texture from the start; any failure here leaves the constructor by exception.
    EnsureTexture();
}

DXTextureRenderTarget::~DXTextureRenderTarget() = default;

RefCounterPtr<Texture> DXTextureRenderTarget::GetTexture() { return RefCounterPtr<Texture>(m_texture.Get()); }

void DXTextureRenderTarget::GetSize(int& width, int& height) {
    width = 0;
    height = 0;
    // A target without a texture reports 0x0; otherwise the size is that of frame 0, the size the
    // texture was laid out for.
    if (m_texture) m_texture->GetFrameSize(width, height, 0);
}

void DXTextureRenderTarget::EnsureTexture() {
    IDirect3DDevice8& device = m_renderer->GetDevice();
    std::shared_ptr<IDirect3DSurface8> back;
    HRESULT hr = device.GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    if (FAILED(hr)) ThrowDXError(L"Cannot get back buffer.", hr);
    D3DSURFACE_DESC desc;
    hr = back->GetDesc(&desc);
    if (FAILED(hr)) ThrowDXError(L"Cannot get back buffer surface description.", hr);
    const ImagePixelType pixelType = DXBackBufferPixelType(desc.Format);
    // The texture is replaced when the back buffer format changes, for example after a reset into
    // another display mode; assigning the RefCounterPtr drops this target's reference to the old
    // texture.
    if (!m_texture || pixelType != m_pixelType) {
        m_texture = new DXTexture(m_renderer.Get(), m_width, m_height, pixelType);
        m_pixelType = pixelType;
    }
}

void DXTextureRenderTarget::PresentTarget() {
    // Cleared first, so any exception below leaves IsContentValid false for this frame.
    m_contentValid = false;
    try {
        EnsureTexture();
        IDirect3DDevice8& device = m_renderer->GetDevice();
        std::shared_ptr<IDirect3DSurface8> back;
        HRESULT hr = device.GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
        if (FAILED(hr)) ThrowDXError(L"Cannot get back buffer.", hr);
        std::shared_ptr<IDirect3DTexture8> page = m_texture->GetPageTexture(0);
        std::shared_ptr<IDirect3DSurface8> surface;
        // A texture without a page 0 goes down the same error path as a failed surface lookup.
        hr = page ? page->GetSurfaceLevel(0, &surface) : D3DERR_INVALIDCALL;
        if (FAILED(hr)) ThrowDXError(L"Cannot get texture surface.", hr);
        int width = 0;
        int height = 0;
        m_texture->GetFrameSize(width, height, 0);
        // The area starts at the back buffer's top-left corner and has the frame size: a 256x128
        // target copies the pixels from (0,0) to (256,128).
        const RECT area{0, 0, width, height};
        hr = device.CopyRects(back.get(), &area, 1, surface.get(), nullptr);
        if (FAILED(hr)) ThrowDXError(L"Cannot copy back buffer to texture.", hr);
        m_contentValid = true;
    } catch (const Exception&) {
        // Already in the log; the target stays invalid and presenting goes on.
    }
}

} // namespace vux::impl
