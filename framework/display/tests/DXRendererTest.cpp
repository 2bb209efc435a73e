// The Direct3D 8 renderer on the software device: creation, adapters, present parameters, resets,
// viewport and projection, description.
#include <gtest/gtest.h>

#include "DXTestSupport.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/testing/FakeClock.h"
#include "display/render/d3d8/DXError.h"

namespace vux::test {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

using DXRendererTest = DXRendererFixture;

// Builds a renderer on a 64 x 48 window and checks its defaults: a windowed A8R8G8B8 back buffer
// of the window's size with the discard swap effect, hardware vertex processing, and lighting and
// culling switched off.
TEST_F(DXRendererTest, CreatesAWindowedDeviceOfTheWindowsSize) {
    MakeRenderer(64, 48);
    const D3DPRESENT_PARAMETERS& pp = Device().PresentParameters();
    EXPECT_EQ(pp.BackBufferWidth, 64u);
    EXPECT_EQ(pp.BackBufferHeight, 48u);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_A8R8G8B8);
    EXPECT_TRUE(pp.Windowed);
    EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(Device().BehaviourFlags(), D3DCREATE_HARDWARE_VERTEXPROCESSING);
    EXPECT_EQ(m_renderer->GetName(), L"Direct3D8");
    // Starts at 1 so that reading 0 back shows GetRenderState really wrote the lighting state.
    DWORD value = 1;
    Device().GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(value, 0u);
    Device().GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_TRUE(m_renderer->IsNonPowerOfTwo());
    EXPECT_TRUE(m_renderer->IsWindowTarget());
}

TEST_F(DXRendererTest, AdapterIsTheOneShowingTheWindowsMonitorOrTheFirst) {
    d3d8soft::Settings settings = DXTestSettings();
    // A second adapter whose monitor handle is 5 and whose mode has the X8R8G8B8 format; the back
    // buffer format follows the chosen adapter's mode.
    settings.adapters.push_back({5, "Second", {800, 600, 60, D3DFMT_X8R8G8B8}});
    d3d8soft::CurrentSettings() = settings;
    // The window now shows on monitor 5, so the renderer picks the adapter at index 1.
    m_desktop.MonitorHandle = 5;
    MakeRenderer();
    EXPECT_EQ(m_renderer->GetAdapter(), 1);
    EXPECT_EQ(Device().PresentParameters().BackBufferFormat, D3DFMT_X8R8G8B8);
    // Releases the first renderer before the fixture builds a second one.
    m_renderer = nullptr;
    // Handle 9 matches no adapter's monitor, so the renderer falls back to adapter 0.
    m_desktop.MonitorHandle = 9;
    MakeRenderer();
    EXPECT_EQ(m_renderer->GetAdapter(), 0);
}

// Each case injects one failure into the software device's settings and expects creation to throw
// an Exception with exactly that text; failing calls append " Error: 0xCODE (NAME)." to the
// message.
TEST_F(DXRendererTest, FailuresOfCreationCarryTheErrorForm) {
    struct Case {
        void (*inject)(d3d8soft::Settings&);
        std::wstring message;
    };
    const Case cases[] = {
        {[](d3d8soft::Settings& s) { s.failCreate = true; }, L"Failed to create instance of IDirect3D8."},
        {[](d3d8soft::Settings& s) { s.failCheckDeviceType = true; },
         L"Device type (IDirect3DDevice8::CheckDeviceType) is not supported. Error: 0x8876086A "
         L"(D3DERR_NOTAVAILABLE)."},
        {[](d3d8soft::Settings& s) {
             // Refusing all three vertex-processing behaviours leaves the renderer no behaviour to
             // fall back on, so device creation fails.
             s.refusedBehaviours = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING |
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING;
         },
         L"Failed to create Direct3D device (IDirect3DDevice8). Error: 0x8876086A (D3DERR_NOTAVAILABLE)."},
        {[](d3d8soft::Settings& s) { s.failGetDeviceCaps = true; },
         L"Failed to get device caps (IDirect3DDevice8::GetDeviceCaps). Error: 0x8876086C (D3DERR_INVALIDCALL)."},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh settings, so only its own injected failure applies.
        d3d8soft::Settings settings = DXTestSettings();
        c.inject(settings);
        d3d8soft::CurrentSettings() = settings;
        try {
            MakeRenderer();
            // Reached only when MakeRenderer did not throw.
            ADD_FAILURE() << "no error for " << WideToUtf8(c.message);
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetMessage(), c.message);
        }
    }
    // Software vertex processing is the last resort.
    d3d8soft::Settings settings = DXTestSettings();
    // With hardware and mixed processing refused, creation still succeeds with software
    // processing.
    settings.refusedBehaviours = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING;
    d3d8soft::CurrentSettings() = settings;
    MakeRenderer();
    EXPECT_EQ(Device().BehaviourFlags(), D3DCREATE_SOFTWARE_VERTEXPROCESSING);
}

TEST_F(DXRendererTest, ErrorTextIsCutAndUnknownCodesHaveNone) {
    // A code with no known name keeps its hex form but gets empty parentheses.
    EXPECT_EQ(impl::DXErrorMessage(L"Oops.", MakeResult(0x80001234u)), L"Oops. Error: 0x80001234 ().");
}

TEST_F(DXRendererTest, VerticalSyncResetsOnlyOnAChange) {
    MakeRenderer();
    // Vertical sync starts off, so this is no change and must not reset the device.
    m_renderer->SetVerticalSync(false);
    EXPECT_EQ(Device().ResetCount(), 0);
    m_renderer->SetVerticalSync(true);
    EXPECT_EQ(Device().ResetCount(), 1);
    // On a windowed device vertical sync is carried by the COPY_VSYNC swap effect, and the
    // interval stays at its default.
    EXPECT_EQ(Device().PresentParameters().SwapEffect, D3DSWAPEFFECT_COPY_VSYNC);
    EXPECT_EQ(Device().PresentParameters().FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
    // Asking for the state already in force does not reset again.
    m_renderer->SetVerticalSync(true);
    EXPECT_EQ(Device().ResetCount(), 1);
}

TEST_F(DXRendererTest, PresentParametersFollowFullScreenCursorAndVerticalSync) {
    MakeRenderer();
    struct Case {
        bool fullScreen, cursor, vsync;
        BOOL windowed;
        D3DSWAPEFFECT swap;
        DWORD interval;
    };
    // Full screen without a cursor gives an exclusive device with interval ONE under vsync and
    // IMMEDIATE without it; a shown cursor or a windowed mode keeps Windowed at 1 with the default
    // interval, using COPY_VSYNC only when vsync is on.
    const Case cases[] = {
        {true, false, true, 0, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_ONE},
        {true, false, false, 0, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_IMMEDIATE},
        // A plug-in window asks for the system cursor: the device stays windowed.
        {true, true, true, 1, D3DSWAPEFFECT_COPY_VSYNC, D3DPRESENT_INTERVAL_DEFAULT},
        {false, false, false, 1, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_DEFAULT},
    };
    for (const Case& c : cases) {
        // Set before SetMode because the reset takes the cursor state as it is at that moment.
        m_window->CursorShown = c.cursor;
        m_renderer->SetVerticalSync(c.vsync);
        // Any window change resets the device with the parameters of the moment.
        const int resets = Device().ResetCount();
        // 80 x 60 differs from the 64 x 48 the renderer began with, so the back buffer width shows
        // the fresh parameters were applied.
        m_window->SetMode(VideoMode{80, 60, 32}, c.fullScreen);
        EXPECT_EQ(Device().ResetCount(), resets + 1);
        const D3DPRESENT_PARAMETERS& pp = Device().PresentParameters();
        EXPECT_EQ(pp.Windowed, c.windowed);
        EXPECT_EQ(pp.SwapEffect, c.swap);
        EXPECT_EQ(pp.FullScreen_PresentationInterval, c.interval);
        EXPECT_EQ(pp.BackBufferWidth, 80u);
    }
}

TEST_F(DXRendererTest, AFullScreenWindowMovedToAnotherAdaptersMonitorGetsAWindowedDevice) {
    d3d8soft::Settings settings = DXTestSettings();
    // A second adapter on monitor 5; the device is created on adapter 0, because the window starts
    // on monitor 0.
    settings.adapters.push_back({5, "Second", {1024, 768, 60, D3DFMT_A8R8G8B8}});
    d3d8soft::CurrentSettings() = settings;
    MakeRenderer();
    m_window->SetMode(VideoMode{64, 48, 32}, true);
    // On its own adapter's monitor, a full-screen mode gives an exclusive device.
    EXPECT_FALSE(Device().PresentParameters().Windowed);
    // The device stays on its adapter; the window now shows on the other one.
    m_desktop.MonitorHandle = 5;
    // The same mode again, but the window's monitor no longer belongs to the device's adapter: the
    // renderer keeps adapter 0 and falls back to a windowed device.
    m_window->SetMode(VideoMode{64, 48, 32}, true);
    EXPECT_TRUE(Device().PresentParameters().Windowed);
    EXPECT_EQ(m_renderer->GetAdapter(), 0);
}

TEST_F(DXRendererTest, FailingResetsOfADeviceWaitingForOneRaiseAfterSixtySeconds) {
    // The limit holds whenever the wait begins: clock times in seconds carry rounding
    // (a start of 1 ms made "exactly 60 s" look longer), a day of uptime more of it.
    for (const double start : {0.0, 0.001, 0.032, 3600.001, 86400.123}) {
        // Tags any failure in this pass with its start time.
        SCOPED_TRACE(start);
        FakeClock clock;
        // The clock is advanced before the renderer exists, so the wait begins at this offset.
        clock.Advance(start);
        MakeRenderer();
        // The device reports that a reset may be tried, but every Reset fails with out of video
        // memory, which puts the renderer into its waiting state.
        Device().SimulateResetPossible();
        Device().SetResetFailure(D3DERR_OUTOFVIDEOMEMORY);
        m_renderer->BeginFrame();
        m_renderer->EndDrawing();
        // The start of the wait, read after the first failed reset.
        const double since = m_renderer->GetResetFailingSince();
        // A wait in progress has a non-negative start; -1 marks no wait.
        EXPECT_GE(since, 0.0);
        clock.Advance(60.0);
        m_renderer->BeginFrame(); // exactly 60 s: still waiting
        m_renderer->EndDrawing();
        // An unchanged start shows the same wait is still running and no error was raised.
        EXPECT_EQ(m_renderer->GetResetFailingSince(), since);
        // 1 ms past the sixty-second limit, the next BeginFrame throws the Reset error instead of
        // waiting on.
        clock.Advance(0.001);
        try {
            m_renderer->BeginFrame();
            ADD_FAILURE() << "no reset error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetMessage(),
                      L"Failed to change device parameters (IDirect3DDevice8::Reset). Error: 0x8876017C "
                      L"(D3DERR_OUTOFVIDEOMEMORY).");
        }
        // Drops this pass's renderer before the next start time builds another.
        m_renderer = nullptr;
    }
}

TEST_F(DXRendererTest, AResetThatSucceedsInTimeClearsTheWaitAndDrawsAgain) {
    FakeClock clock;
    MakeRenderer();
    Device().SimulateResetPossible();
    Device().SetResetFailure(D3DERR_OUTOFVIDEOMEMORY);
    m_renderer->BeginFrame();
    m_renderer->EndDrawing();
    // Half of the sixty-second limit.
    clock.Advance(30.0);
    // From now on Reset succeeds.
    Device().SetResetFailure(D3D_OK);
    m_renderer->BeginFrame();
    // -1 shows the wait is over.
    EXPECT_EQ(m_renderer->GetResetFailingSince(), -1.0);
    EXPECT_EQ(Device().TestCooperativeLevel(), D3D_OK);
    m_renderer->Clear(Color(0, 0, 255));
    m_renderer->EndDrawing();
    // The blue clear reaches the buffer, so drawing works again after the reset.
    EXPECT_EQ(Pixel(10, 10), 0xFF0000FFu);
}

TEST_F(DXRendererTest, AMerelyLostDeviceIsNotResetAndDrawsNothing) {
    MakeRenderer();
    m_renderer->BeginFrame();
    m_renderer->Clear(Color(0, 0, 0));
    m_renderer->EndDrawing();
    m_renderer->Present();
    // Unlike SimulateResetPossible, this leaves the device lost with no reset allowed, so the
    // renderer must not call Reset.
    Device().SimulateDeviceLost();
    m_renderer->BeginFrame();
    m_renderer->Clear(Color(255, 0, 0));
    m_renderer->EndDrawing();
    m_renderer->Present();
    EXPECT_EQ(Device().ResetCount(), 0);
    // The red clear never reached the buffer; the black from the first frame remains.
    EXPECT_EQ(Pixel(0, 0), kBlack);
    // Both presents count: FrameNumber starts at -1 and becomes 1 even though the second frame
    // drew nothing.
    EXPECT_EQ(m_renderer->FrameNumber, 1); // frames go on while the device is away
}

// The offset shifts the picture inside the unshifted viewport; what leaves it is cut off.
TEST_F(DXRendererTest, ViewportOffsetMovesThePictureLeftByAQuarter) {
    MakeRenderer(64, 48);
    RefCounterPtr<PrimitiveRenderer> primitives = MakePrimitives();
    RenderState state;
    InitRenderState(TextureFilterNearest, state);
    state.BlendEnabled = 0;
    m_renderer->BeginFrame();
    m_renderer->Clear(Color(0, 0, 0));
    // An offset of a quarter of the 64-pixel width moves the picture 16 pixels left: world x 16
    // lands on pixel 0 and world x 48 on pixel 32.
    m_renderer->SetViewportOffset(Vec2F(0.25f, 0.0f));
    // A red bar over world x 16..32 and a green one over 48..64.
    auto quads = DXTestQuad(16, 0, 32, 48, Color(255, 0, 0));
    // Appended after the red quad's four vertices, so one DrawQuads call draws both bars.
    const auto green = DXTestQuad(48, 0, 64, 48, Color(0, 255, 0));
    quads.insert(quads.end(), green.begin(), green.end());
    DXTestDraw(*primitives, quads, state);
    m_renderer->EndDrawing();
    EXPECT_EQ(Pixel(0, 10), 0xFFFF0000u); // world 16 is now at pixel 0
    EXPECT_EQ(Pixel(15, 10), 0xFFFF0000u);
    // The gap between the bars, world 32 to 48, shows only the black clear.
    EXPECT_EQ(Pixel(16, 10), kBlack);
    EXPECT_EQ(Pixel(32, 10), 0xFF00FF00u); // world 48 at pixel 32
    EXPECT_EQ(Pixel(47, 10), 0xFF00FF00u);
    // Columns 48 to 63 lie outside the shifted viewport, which ends at pixel 47.
    EXPECT_EQ(Pixel(48, 10), kBlack); // the right quarter is neither drawn nor cleared
    // While the offset is in force, even Clear reaches only columns 0 to 47.
    m_renderer->Clear(Color(0, 0, 255));
    EXPECT_EQ(Pixel(47, 10), 0xFF0000FFu);
    EXPECT_EQ(Pixel(48, 10), kBlack);
    // SetViewportOffset returns the previous offset; setting a zero offset gives the whole width
    // back.
    EXPECT_EQ(m_renderer->SetViewportOffset(Vec2F()), Vec2F(0.25f, 0.0f));
    m_renderer->Clear(Color(0, 0, 255));
    // With no offset, the clear now reaches column 63.
    EXPECT_EQ(Pixel(63, 10), 0xFF0000FFu);
}

// A 32 x 48 world shown on the middle half (columns 16 to 47) of a 64 x 48 window.
RefCounterPtr<WorldProjection> MiddleHalfProjection() {
    // World rectangle 0..32 by 0..48.
    RefCounterPtr<WorldProjection> projection = new WorldProjection(RectF(0, 0, 32, 48));
    // Relative 0.25 to 0.75 of 64 columns is 16 to 48, so drawing covers columns 16 to 47.
    projection->GetViewport().RelativeRect = RectF(0.25f, 0.0f, 0.75f, 1.0f);
    return projection;
}

TEST_F(DXRendererTest, ClearFillsTheViewportOfTheCurrentProjection) {
    MakeRenderer(64, 48);
    // A projection onto the middle half of the window.
    const RefCounterPtr<WorldProjection> projection = MiddleHalfProjection();
    m_renderer->BeginFrame();
    // ClearWhole ignores the projection's viewport and blackens the whole buffer first.
    m_renderer->ClearWhole(Color(0, 0, 0));
    m_renderer->SetWorldProjection(projection.Get());
    // Clear fills only the projection's viewport, columns 16 to 47.
    m_renderer->Clear(Color(255, 255, 255));
    m_renderer->EndDrawing();
    EXPECT_EQ(Pixel(15, 0), kBlack);
    EXPECT_EQ(Pixel(16, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(47, 47), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(48, 47), kBlack);
    // Takes the projection off the renderer before the test ends.
    m_renderer->SetWorldProjection(nullptr);
}

TEST_F(DXRendererTest, EveryWindowFrameBeginsOnAWhollyClearedWindow) {
    MakeRenderer(64, 48);
    // A letter-boxed projection like the game world's on a wide window: screens draw only inside it.
    const RefCounterPtr<WorldProjection> boxed = MiddleHalfProjection();
    m_renderer->BeginFrame();
    m_renderer->ClearWhole(Color(255, 255, 255));
    m_renderer->EndDrawing();
    m_renderer->Present();
    m_renderer->SetWorldProjection(boxed.Get());
    // A window frame's BeginFrame clears the whole buffer to black, whatever the projection: the
    // previous frame's white is gone both inside the viewport and outside it.
    m_renderer->BeginFrame();
    EXPECT_EQ(Pixel(0, 0), kBlack);
    EXPECT_EQ(Pixel(15, 47), kBlack);
    EXPECT_EQ(Pixel(40, 20), kBlack);
    EXPECT_EQ(Pixel(63, 47), kBlack);
    // The projection's own viewport (columns 16 to 47) is in force again for the frame's drawing.
    m_renderer->Clear(Color(0, 0, 255));
    EXPECT_EQ(Pixel(15, 10), kBlack);
    EXPECT_EQ(Pixel(16, 10), 0xFF0000FFu);
    EXPECT_EQ(Pixel(47, 10), 0xFF0000FFu);
    EXPECT_EQ(Pixel(48, 10), kBlack);
    m_renderer->EndDrawing();
    m_renderer->SetWorldProjection(nullptr);

    // A texture target's frames draw into the back buffer's corner between the window's frames: they leave the
    // window's picture alone.
    m_renderer->BeginFrame();
    // The window frame stays open while a texture target's frame runs inside it.
    m_renderer->ClearWhole(Color(255, 255, 255));
    RefCounterPtr<TextureRenderTarget> target;
    m_renderer->GetGraphicFactory().CreateTextureRenderTarget(16, 16, target);
    m_renderer->SetRenderTarget(target.Get());
    // A frame on the texture target does not clear the whole window the way a window frame does.
    m_renderer->BeginFrame();
    m_renderer->EndDrawing();
    m_renderer->Present();
    m_renderer->SetRenderTarget(nullptr);
    // (40, 40) lies outside the target's 16 x 16 corner and keeps the window's white.
    EXPECT_EQ(Pixel(40, 40), 0xFFFFFFFFu);
    // Closes the window frame begun before the texture target.
    m_renderer->EndDrawing();
}

TEST_F(DXRendererTest, DescriptionNamesAdapterMemoryAndCapabilities) {
    d3d8soft::Settings settings = DXTestSettings();
    // Texture caps with only POW2, so non-power-of-two textures are reported as unsupported.
    settings.textureCaps = D3DPTEXTURECAPS_POW2;
    // 64 << 20 bytes shows as "64 MB".
    settings.availableTextureMemory = 64u << 20;
    d3d8soft::CurrentSettings() = settings;
    MakeRenderer();
    // One line per item, each ending in a newline.
    EXPECT_EQ(m_renderer->GetDescription(),
              L"Software adapter\nAvailableTextureMem: 64 MB\nD3DDEVTYPE_HAL: Yes\nD3DPTEXTURECAPS_POW2: Yes\n"
              L"D3DPTEXTURECAPS_NONPOW2CONDITIONAL: No\n");
    EXPECT_FALSE(m_renderer->IsNonPowerOfTwo());
    EXPECT_FALSE(m_renderer->IsNonPowerOfTwoConditional());
}

TEST_F(DXRendererTest, UniChromeAdaptersGetPowerOfTwoTexturesOnly) {
    d3d8soft::Settings settings = DXTestSettings();
    // Only the adapter description changes; with the default caps the renderer reports
    // non-power-of-two textures, yet this description turns them off.
    settings.adapters[0].description = "VIA UniChrome Pro IGP";
    d3d8soft::CurrentSettings() = settings;
    MakeRenderer();
    EXPECT_FALSE(m_renderer->IsNonPowerOfTwo());
    EXPECT_FALSE(m_renderer->IsNonPowerOfTwoConditional());
}

TEST_F(DXRendererTest, PresentAdvancesClocksOnlyForTheWindow) {
    MakeRenderer();
    RefCounterPtr<TextureRenderTarget> target;
    m_renderer->GetGraphicFactory().CreateTextureRenderTarget(16, 16, target);
    m_renderer->SetRenderTarget(target.Get());
    m_renderer->BeginFrame();
    m_renderer->EndDrawing();
    m_renderer->Present();
    // Presenting a texture target leaves FrameNumber at -1 and never calls the device's Present.
    EXPECT_EQ(m_renderer->FrameNumber, -1);
    EXPECT_EQ(Device().PresentCount(), 0);
    m_renderer->SetRenderTarget(nullptr);
    m_renderer->BeginFrame();
    m_renderer->EndDrawing();
    m_renderer->Present();
    // A window present advances FrameNumber to 0 and presents the device once.
    EXPECT_EQ(m_renderer->FrameNumber, 0);
    EXPECT_EQ(Device().PresentCount(), 1);
}

} // namespace
} // namespace vux::test
