// The software device's object and device: adapters, creation failures, lost and not-reset states, resets,
// back-buffer copies and presenting to an SDL window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "SoftDeviceHarness.h"
#include "SoftSettings.h"

using d3d8soft::testing::Quad;
using d3d8soft::testing::SoftDeviceHarness;

namespace {

// The first field of each adapter is what GetAdapterMonitor returns for it, followed by the name
// and the display mode.
d3d8soft::Settings TwoAdapters() {
    d3d8soft::Settings s;
    s.adapters = {{7, "First adapter", {800, 600, 60, D3DFMT_X8R8G8B8}},
                  {9, "VIA UniChrome Pro", {1024, 768, 60, D3DFMT_R5G6B5}}};
    s.textureCaps = D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
    s.maxTextureWidth = 2048;
    s.maxTextureHeight = 512;
    return s;
}

TEST(Direct3D8, AdaptersCapsAndIdentifiersComeFromTheSettings) {
    // The object reads these settings, and the previous settings come back when the test ends.
    d3d8soft::ScopedSettings settings(TwoAdapters());
    auto d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    ASSERT_EQ(d3d->GetAdapterCount(), 2u);
    EXPECT_EQ(d3d->GetAdapterMonitor(1), 9);
    // An adapter index past the count gives -1 rather than an error code.
    EXPECT_EQ(d3d->GetAdapterMonitor(2), -1);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(1, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1024u);
    EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
    EXPECT_EQ(d3d->GetAdapterDisplayMode(2, &mode), D3DERR_INVALIDCALL);
    D3DADAPTER_IDENTIFIER8 id;
    ASSERT_EQ(d3d->GetAdapterIdentifier(1, D3DENUM_NO_WHQL_LEVEL, &id), D3D_OK);
    EXPECT_STREQ(id.Description, "VIA UniChrome Pro");

    D3DPRESENT_PARAMETERS pp;
    pp.BackBufferFormat = D3DFMT_R5G6B5;
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 32;
    pp.Windowed = 1;
    std::unique_ptr<IDirect3DDevice8> device;
    // Hardware vertex processing is accepted here because these settings refuse no behaviours.
    ASSERT_EQ(d3d->CreateDevice(1, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
    D3DCAPS8 caps;
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.TextureCaps, D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
    EXPECT_EQ(caps.MaxTextureHeight, 512u);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
    // 256 << 20 is 268435456 bytes.
    EXPECT_EQ(device->GetAvailableTextureMem(), 256u << 20);

    // Power-of-two devices take other sizes only conditionally (not compressed), and every device refuses
    // sizes above its maximum.
    std::shared_ptr<IDirect3DTexture8> texture;
    // Under the conditional cap, a width of 33 is accepted for a plain format. The 12 × 8 DXT1
    // texture is refused.
    EXPECT_EQ(device->CreateTexture(33, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(device->CreateTexture(12, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    // Changing the settings after creation changes what this existing device accepts, so it checks
    // them on each call.
    d3d8soft::CurrentSettings().textureCaps = D3DPTEXTURECAPS_POW2;
    EXPECT_EQ(device->CreateTexture(33, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    // A height of 1024 exceeds the maximum of 512.
    EXPECT_EQ(device->CreateTexture(64, 1024, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    // DXT2 is refused even at a power-of-two size, while the same size in A8R8G8B8 passes next.
    EXPECT_EQ(device->CreateTexture(64, 32, 1, 0, D3DFMT_DXT2, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateTexture(64, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
}

TEST(Direct3D8, BlockFormatsAreOfferedForTexturesOnlyAsTheSettingsSay) {
    const struct {
        bool offered;
        D3DRESOURCETYPE type;
        D3DFORMAT format;
        HRESULT expected;
    } cases[] = {
        {false, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {false, D3DRTYPE_TEXTURE, D3DFMT_A4L4, D3D_OK},
        {false, D3DRTYPE_TEXTURE, D3DFMT_DXT1, D3DERR_NOTAVAILABLE},
        {false, D3DRTYPE_TEXTURE, D3DFMT_DXT5, D3DERR_NOTAVAILABLE},
        {true, D3DRTYPE_TEXTURE, D3DFMT_DXT1, D3D_OK},
        {true, D3DRTYPE_TEXTURE, D3DFMT_DXT3, D3D_OK},
        // DXT2 is stored as DXT3, never made as itself; other resources are not asked about.
        {true, D3DRTYPE_TEXTURE, D3DFMT_DXT2, D3DERR_NOTAVAILABLE},
        {true, D3DRTYPE_VERTEXBUFFER, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
    };
    // Each case gets a new object under its own settings.
    for (const auto& c : cases) {
        d3d8soft::Settings changed = TwoAdapters();
        changed.offersBlockFormats = c.offered;
        d3d8soft::ScopedSettings settings(changed);
        auto d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, c.type, c.format), c.expected)
            << "offered " << c.offered << ", format " << c.format;
    }
    d3d8soft::ScopedSettings settings(TwoAdapters());
    auto d3d = Direct3DCreate8(D3D_SDK_VERSION);
    // Adapter 2 does not exist.
    EXPECT_EQ(d3d->CheckDeviceFormat(2, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8),
              D3DERR_INVALIDCALL);
    // A block format as the adapter's format is refused.
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_DXT1, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8),
              D3DERR_INVALIDCALL);
}

TEST(Direct3D8, InjectedFailuresOfCreation) {
    {
        d3d8soft::Settings s;
        // The inner braces restore the settings before the following checks.
        s.failCreate = true;
        d3d8soft::ScopedSettings settings(s);
        EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
    }
    // Any SDK version other than D3D_SDK_VERSION gives no object.
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION + 1), nullptr);

    d3d8soft::Settings s;
    // Creation flags in this mask make CreateDevice report not available; failCheckDeviceType does
    // the same for CheckDeviceType.
    s.refusedBehaviours = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING;
    s.failCheckDeviceType = true;
    d3d8soft::ScopedSettings settings(s);
    auto d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 1), D3DERR_NOTAVAILABLE);
    D3DPRESENT_PARAMETERS pp;
    pp.Windowed = 1;
    pp.BackBufferWidth = 8;
    pp.BackBufferHeight = 8;
    std::unique_ptr<IDirect3DDevice8> device;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING, &pp, &device),
              D3DERR_NOTAVAILABLE);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
    // A windowed device takes the adapter's format when none is asked for.
    EXPECT_EQ(device->PresentParameters().BackBufferFormat, D3DFMT_X8R8G8B8);
    // CreateDevice writes the chosen format back into the caller's parameters.
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);
}

TEST(Device, LostDeviceDrawsNothingUntilReset) {
    SoftDeviceHarness h(4, 4);
    auto& d = h.Device();
    // Black is the baseline, so any pixel the lost device touched would show.
    d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    EXPECT_EQ(d.TestCooperativeLevel(), D3D_OK);

    d.SimulateDeviceLost();
    EXPECT_EQ(d.TestCooperativeLevel(), D3DERR_DEVICELOST);
    // Drawing succeeds without effect; presenting reports the loss; resetting is not possible yet.
    EXPECT_EQ(d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
    EXPECT_EQ(h.Draw(Quad(-0.5f, -0.5f, 3.5f, 3.5f)), D3D_OK);
    // Neither the red clear nor the quad changed a pixel.
    EXPECT_EQ(h.CountOtherThan(0xFF000000u), 0);
    EXPECT_EQ(d.Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    // The device's own parameters are reused for each reset attempt.
    D3DPRESENT_PARAMETERS pp = d.PresentParameters();
    EXPECT_EQ(d.Reset(&pp), D3DERR_DEVICELOST);

    // From lost, the device moves to not-reset, where Reset becomes possible.
    d.SimulateResetPossible();
    EXPECT_EQ(d.TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // An injected reset result leaves the device in not-reset. It is set back to D3D_OK so later
    // resets can succeed.
    d.SetResetFailure(D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(d.Reset(&pp), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(d.TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    d.SetResetFailure(D3D_OK);

    // A default-pool buffer still held by the application makes the reset fail.
    std::shared_ptr<IDirect3DVertexBuffer8> vb;
    ASSERT_EQ(d.CreateVertexBuffer(64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_DEFAULT, &vb),
              D3D_OK);
    d.SetStreamSource(0, vb, 12);
    // The application's handle and the stream binding count as one live resource.
    EXPECT_EQ(d.LiveDefaultPoolResources(), 1);
    EXPECT_EQ(d.Reset(&pp), D3DERR_INVALIDCALL);
    vb.reset();
    EXPECT_EQ(d.LiveDefaultPoolResources(), 0); // the device let go of its binding too
    ASSERT_EQ(d.Reset(&pp), D3D_OK);
    // Only the successful reset counts; the three refused attempts do not.
    EXPECT_EQ(d.ResetCount(), 1);
    EXPECT_EQ(d.TestCooperativeLevel(), D3D_OK);

    // States are back at their defaults after a reset.
    DWORD lighting = 0;
    d.GetRenderState(D3DRS_LIGHTING, &lighting);
    // Lighting is back at its default of 1, though the harness had set it to 0.
    EXPECT_EQ(lighting, 1u);
    // The projection and culling are set again because the reset cleared them.
    h.UsePixelProjection();
    d.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // The quad from -0.5 to 3.5 covers pixel centres 0 to 3 on both axes, all 16 pixels.
    EXPECT_EQ(h.Draw(Quad(-0.5f, -0.5f, 3.5f, 3.5f)), D3D_OK);
    EXPECT_EQ(h.CountOtherThan(0xFF000000u), 16);
    EXPECT_EQ(d.Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST(Device, ResetResizesTheBackBufferAndKeepsManagedTextures) {
    SoftDeviceHarness h(4, 4);
    auto& d = h.Device();
    // A managed texture, whose contents are checked after the reset.
    auto texture = h.MakeTexture(1, 1, {0xFF123456u});
    D3DPRESENT_PARAMETERS pp = d.PresentParameters();
    pp.BackBufferWidth = 10;
    pp.BackBufferHeight = 6;
    pp.BackBufferFormat = D3DFMT_R5G6B5;
    ASSERT_EQ(d.Reset(&pp), D3D_OK);
    EXPECT_EQ(d.Colors().width, 10u);
    std::shared_ptr<IDirect3DSurface8> back;
    ASSERT_EQ(d.GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
    EXPECT_EQ(desc.Height, 6u);
    // Level 0 still holds the value loaded before the reset.
    EXPECT_EQ(texture->Level0().Argb()[0], 0xFF123456u);
}

TEST(Device, InvalidDrawsAreRefusedWithoutTouchingMemory) {
    SoftDeviceHarness h(4, 4);
    auto& d = h.Device();
    std::shared_ptr<IDirect3DVertexBuffer8> vb;
    std::shared_ptr<IDirect3DIndexBuffer8> ib;
    // Four vertices of 16 bytes each, the stride of D3DFVF_XYZ | D3DFVF_DIFFUSE.
    d.CreateVertexBuffer(4 * 16, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED, &vb);
    d.CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib);
    BYTE* p = nullptr;
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
    const std::uint16_t indices[6] = {3, 1, 0, 3, 1, 2};
    std::memcpy(p, indices, sizeof indices);
    ib->Unlock();
    d.SetStreamSource(0, vb, 16);
    d.SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // Base vertex 1 makes index 3 point past the buffer.
    d.SetIndices(ib, 1);
    // With base vertex 1, index 3 becomes vertex 4 of a 4-vertex buffer.
    EXPECT_EQ(d.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    d.SetIndices(ib, 0);
    // Three triangles need nine indices, but the buffer holds six.
    EXPECT_EQ(d.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 3), D3DERR_INVALIDCALL);
    EXPECT_EQ(d.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    // LastDraw records the draw that was accepted.
    EXPECT_EQ(d.LastDraw().primitiveCount, 2u);
    d.SetStreamSource(0, vb, 8); // narrower than the vertex format
    EXPECT_EQ(d.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    // Offset 60 plus 8 bytes reaches byte 68 of a 64-byte buffer.
    EXPECT_EQ(vb->Lock(60, 8, &p, 0), D3DERR_INVALIDCALL);
}

TEST(Device, CopyRectsMovesTheBackBufferIntoATexture) {
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        SoftDeviceHarness h(8, 8, format);
        auto& d = h.Device();
        d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
        D3DRECT corner{0, 0, 2, 2};
        // The top-left 2 × 2 is red over a blue buffer.
        d.Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
        std::shared_ptr<IDirect3DSurface8> back;
        ASSERT_EQ(d.GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
        std::shared_ptr<IDirect3DTexture8> texture;
        ASSERT_EQ(d.CreateTexture(4, 4, 1, 0, format, D3DPOOL_MANAGED, &texture), D3D_OK);
        std::shared_ptr<IDirect3DSurface8> surface;
        texture->GetSurfaceLevel(0, &surface);
        const RECT area{0, 0, 4, 4};
        // With no destination points, the 4 × 4 area lands at the texture's top-left.
        ASSERT_EQ(d.CopyRects(back.get(), &area, 1, surface.get(), nullptr), D3D_OK);
        const RECT tooBig{0, 0, 5, 4};
        // A 5-wide area does not fit the 4-wide texture.
        EXPECT_EQ(d.CopyRects(back.get(), &tooBig, 1, surface.get(), nullptr), D3DERR_INVALIDCALL);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Texel 1 of row 0 lies in the red corner and texel 2 is blue. In R5G6B5 these read 0xF800
        // and 0x001F; X8R8G8B8 keeps alpha 0xFF.
        if (format == D3DFMT_R5G6B5) {
            std::uint16_t texel[4];
            std::memcpy(texel, locked.pBits, sizeof texel);
            EXPECT_EQ(texel[1], 0xF800u);
            EXPECT_EQ(texel[2], 0x001Fu);
        } else {
            std::uint32_t texel[4];
            std::memcpy(texel, locked.pBits, sizeof texel);
            EXPECT_EQ(texel[1], 0xFFFF0000u);
            EXPECT_EQ(texel[2], 0xFF0000FFu);
        }
        texture->UnlockRect(0);
    }
}

TEST(Device, BackBufferLockReadsAndWritesTheColourBuffer) {
    SoftDeviceHarness h(2, 1, D3DFMT_X8R8G8B8);
    std::shared_ptr<IDirect3DSurface8> back;
    h.Device().GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(back->LockRect(&locked, nullptr, 0), D3D_OK);
    const std::uint32_t value = 0xFF00FF00u;
    // Byte 4 of row 0 is pixel 1.
    std::memcpy(static_cast<BYTE*>(locked.pBits) + 4, &value, 4);
    EXPECT_EQ(back->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL); // already locked
    back->UnlockRect();
    // After the unlock, the write shows in the device's colour buffer.
    EXPECT_EQ(h.Pixel(1, 0), 0xFF00FF00u);
}

// Presenting copies the picture into the SDL window surface (under Xvfb in the suites).
TEST(Device, PresentShowsThePictureInTheWindow) {
    // Only on an X display (the suites run under Xvfb). Video stays up to the end of the process:
    // shutting it down unloads X libraries whose own allocations would then show as leaks.
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    // A hidden 32 × 16 window; the device below takes its size for the back buffer.
    SDL_Window* window = SDL_CreateWindow("d3d8 present", 0, 0, 32, 16, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The braces destroy the device and the object before the window.
        auto d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_GE(d3d->GetAdapterCount(), 1u);
        // With default settings, adapter 0 reports monitor 0.
        EXPECT_EQ(d3d->GetAdapterMonitor(0), 0);
        D3DPRESENT_PARAMETERS pp;
        pp.Windowed = 1;
        pp.hDeviceWindow = window;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        std::unique_ptr<IDirect3DDevice8> device;
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device),
                  D3D_OK);
        EXPECT_EQ(device->PresentParameters().BackBufferWidth, 32u);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204080u, 1.0f, 0);
        D3DRECT right{16, 0, 32, 16};
        device->Clear(1, &right, D3DCLEAR_TARGET, 0xFFFFFF00u, 1.0f, 0);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
        // The read assumes 4 bytes per pixel, which is checked before the first read. It returns
        // RGB without alpha.
        const auto read = [&](int x, int y) {
            Uint32 raw = 0;
            std::memcpy(&raw, static_cast<BYTE*>(surface->pixels) + y * surface->pitch + x * 4, 4);
            Uint8 r, g, b;
            SDL_GetRGB(raw, surface->format, &r, &g, &b);
            return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
        };
        ASSERT_EQ(surface->format->BytesPerPixel, 4);
        // Pixel (3, 3) lies in the blue left half and (20, 10) in the yellow right half.
        EXPECT_EQ(read(3, 3), 0x204080u);
        EXPECT_EQ(read(20, 10), 0xFFFF00u);
    }
    SDL_DestroyWindow(window);
}

} // namespace
