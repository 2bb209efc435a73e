// The OpenGL renderer: context, fixed state, viewport and projection, clear, present and the description.

#include "display/render/opengl/GLRenderer.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "core/Conversions.h"
#include "core/Log.h"
#include "display/render/opengl/GLDeviceProbe.h"
#include "display/render/opengl/GLRenderTargets.h"

namespace vux::impl {

namespace {

// A null answer from glGetString becomes an empty string, so the description still prints its
// label with nothing after it.
std::wstring GLText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? Utf8ToWide(text) : std::wstring();
}

const wchar_t* YesNo(bool value) { return value ? L"Yes" : L"No"; }

} // namespace

// The window target is made before anything else so that SetRenderTarget(nullptr) below has a
// target to fall back to. The context is attached and made current before GlewInitializer is made
// and before any entry point is looked up.
GLRenderer::GLRenderer(Window* window, GLDriverHooks hooks) : Renderer(window), m_hooks(std::move(hooks)) {
    m_windowTarget = new GLWindowRenderTarget(*this);
    m_context.Attach(GetWindow());
    m_context.MakeCurrent();
    m_glew = std::make_unique<GlewInitializer>();
    if (!m_hooks.NoMultitexture) {
        // The ARB entry point is preferred and the core one used only in its absence. Without a
        // client-active entry point both stay null, so HasActiveTexture reports false rather than
        // leaving a unit switch without its matching client switch.
        m_activeTexture = glActiveTextureARB ? glActiveTextureARB : glActiveTexture;
        m_clientActiveTexture = glClientActiveTextureARB ? glClientActiveTextureARB : glClientActiveTexture;
        if (m_clientActiveTexture == nullptr) m_activeTexture = nullptr;
    }
    GLDeviceProbe deviceProbe;
    // A probe from the hooks replaces the device probe; deviceProbe lives until the constructor
    // ends, which covers every use of the reference.
    GLDriverProbe& probe = m_hooks.Probe ? *m_hooks.Probe : deviceProbe;
    // The compressed and plain targets are chosen separately and may differ; SetFixedState enables
    // both, so it must come after this.
    m_compressedTargetInfo = ChooseTextureTarget(probe, true);
    m_targetInfo = ChooseTextureTarget(probe, false);
    SetFixedState();
    // Selects the window target, whose size LoadViewport and LoadProjection then read.
    SetRenderTarget(nullptr);
    LoadViewport();
    LoadProjection();
}

GLRenderer::~GLRenderer() {
    m_glew.reset();
    m_currentTarget = nullptr;
    m_windowTarget = nullptr;
    m_context.Destroy();
}

void GLRenderer::ProjectionChanged(WorldProjection& projection, int flags) {
    Renderer::ProjectionChanged(projection, flags);
    // Bit 1 reloads the projection and bit 2 the viewport; flags of 3 reload both.
    if (flags & 1) LoadProjection();
    if (flags & 2) LoadViewport();
}

void GLRenderer::SetVerticalSync(bool enabled) {
    MakeCurrent();
    const int interval = enabled ? 1 : 0;
    // A hook's swap interval replaces SDL's; a nonzero result is only logged, so vertical sync
    // stays as the driver had it.
    const int result = m_hooks.SwapInterval ? m_hooks.SwapInterval(interval) : SDL_GL_SetSwapInterval(interval);
    if (result != 0) Log(LogInfo) << L"Vertical sync cannot be changed. Error: " << Utf8ToWide(SDL_GetError());
}

RefCounterPtr<RenderTarget> GLRenderer::SetRenderTarget(RenderTarget* target) {
    RefCounterPtr<RenderTarget> previous = m_currentTarget;
    // A null target means the window; the previous target is returned so a caller can restore it.
    m_currentTarget = target ? target : m_windowTarget.Get();
    return previous;
}

void GLRenderer::BeginFrame() {
    MakeCurrent();
    // Draw counts restart at zero each frame; CountDraw adds to them.
    m_frameStats = GLFrameStats();
    // Only the window is cleared to black here; a texture target keeps what it holds until Clear
    // is called.
    if (IsWindowTarget()) {
        // Screens draw only inside their viewports: whatever lies outside (the
        // bars beside a letter-boxed picture) would keep an older frame's pixels.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Reapplies the viewport, which turns the scissor back on when the viewport covers less
        // than the window.
        LoadViewport();
    }
    FireEvent(&RendererEventSink::OnFrameBegun, *this);
}

void GLRenderer::EndDrawing() { FireEvent(&RendererEventSink::OnDrawingEnded, *this); }

void GLRenderer::Clear(const Color& color) {
    MakeCurrent();
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLRenderer::Present() {
    FireEvent(&RendererEventSink::OnBeforePresent, *this);
    const bool window = IsWindowTarget();
    // Targets not of this back end present nothing, but both events still fire and the clocks
    // still advance.
    if (auto* target = dynamic_cast<GLRenderTarget*>(m_currentTarget.Get())) {
        MakeCurrent();
        target->PresentTarget();
    }
    FireEvent(&RendererEventSink::OnAfterPresent, *this);
    AdvanceClocks(window);
}

float GLRenderer::SetGlobalAlpha(float alpha) {
    // Listeners hear of the change before the new alpha is stored; the old alpha is returned.
    FireEvent(&RendererEventSink::OnRenderStateChanging, *this);
    return std::exchange(m_globalAlpha, alpha);
}

Vec2F GLRenderer::SetViewportOffset(const Vec2F& offset) {
    FireEvent(&RendererEventSink::OnRenderStateChanging, *this);
    // The viewport moves at once rather than waiting for a projection change.
    const Vec2F previous = std::exchange(m_viewportOffset, offset);
    LoadViewport();
    return previous;
}

std::wstring GLRenderer::GetDescription() {
    MakeCurrent();
    GLDeviceProbe deviceProbe;
    GLDriverProbe& probe = m_hooks.Probe ? *m_hooks.Probe : deviceProbe;
    std::wostringstream text;
    text << L"OpenGL Vendor: " << GLText(GL_VENDOR) << L"\n";
    text << L"OpenGL Renderer: " << GLText(GL_RENDERER) << L"\n";
    text << L"OpenGL Version: " << GLText(GL_VERSION) << L"\n";
    static const std::pair<const wchar_t*, const char*> extensions[] = {
        {L"ARB_texture_rectangle: ", "GL_ARB_texture_rectangle"},
        {L"EXT_texture_rectangle: ", "GL_EXT_texture_rectangle"},
        {L"NV_texture_rectangle: ", "GL_NV_texture_rectangle"},
        {L"ARB_texture_non_power_of_two: ", "GL_ARB_texture_non_power_of_two"},
        {L"ARB_texture_compression: ", "GL_ARB_texture_compression"},
        {L"EXT_texture_compression: ", "GL_EXT_texture_compression"},
        {L"EXT_texture_compression_s3tc: ", "GL_EXT_texture_compression_s3tc"},
        {L"ARB_multitexture: ", "GL_ARB_multitexture"},
    };
    // Each extension is asked through the same probe the constructor used to choose the targets.
    for (const auto& [label, name] : extensions) text << label << YesNo(probe.HasExtension(name)) << L"\n";
    text << L"GL_TEXTURE_RECTANGLE_ARB NPOT Compression: "
         << YesNo(probe.ProbeCompression(GL_TEXTURE_RECTANGLE_ARB, false)) << L"\n";
    text << L"GL_TEXTURE_RECTANGLE_ARB POT Compression: "
         << YesNo(probe.ProbeCompression(GL_TEXTURE_RECTANGLE_ARB, true)) << L"\n";
    text << L"GL_TEXTURE_2D NPOT Compression: " << YesNo(probe.ProbeCompression(GL_TEXTURE_2D, false)) << L"\n";
    text << L"GL_TEXTURE_2D POT Compression: " << YesNo(probe.ProbeCompression(GL_TEXTURE_2D, true)) << L"\n";
    // Only the plain target is named, not the one chosen for compressed textures.
    text << L"Selected texture target: " << TextureTargetName(m_targetInfo.Target) << L"\n";
    return text.str();
}

void GLRenderer::OnWindowChanged(Window& window, int flags) {
    MakeCurrent();
    // Outstanding drawing finishes before the base class reacts to the window change.
    glFinish();
    Renderer::OnWindowChanged(window, flags);
    if (flags & WindowChangedFullScreen) {
        // A full-screen switch attaches the context to the window again, and the fixed state is
        // applied again after it.
        m_context.Attach(window);
        SetFixedState();
    }
    LoadViewport();
    LoadProjection();
}

void GLRenderer::ActiveTexture(GLenum unit) {
    if (m_activeTexture) m_activeTexture(unit);
}

void GLRenderer::ClientActiveTexture(GLenum unit) {
    if (m_clientActiveTexture) m_clientActiveTexture(unit);
}

int GLRenderer::QueryMaxTextureSize() {
    MakeCurrent();
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    // A zero or negative answer gives 1024.
    return size > 0 ? size : 1024;
}

void GLRenderer::CountDraw(int quads) {
    ++m_frameStats.DrawCalls;
    m_frameStats.Quads += quads;
}

void GLRenderer::SetFixedState() {
    MakeCurrent();
    // Both chosen targets are enabled, since textures of either kind can be bound later.
    glEnable(m_compressedTargetInfo.Target);
    glEnable(m_targetInfo.Target);
    glHint(GL_TEXTURE_COMPRESSION_HINT_ARB, GL_NICEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void GLRenderer::CurrentTargetSize(int& width, int& height) {
    width = 0;
    height = 0;
    // With no target the size stays 0 by 0.
    if (m_currentTarget) m_currentTarget->GetSize(width, height);
}

void GLRenderer::LoadViewport() {
    MakeCurrent();
    int width = 0;
    int height = 0;
    CurrentTargetSize(width, height);
    const ProjectionMapping mapping = WorldProjection::GetMapping(width, height, GetWorldProjection());
    const RectF shifted = OffsetViewportRect(mapping.Screen, m_viewportOffset);
    // Edges are floored, so a shifted left edge of 10.7 becomes 10.
    const int left = static_cast<int>(std::floor(shifted.left));
    const int top = static_cast<int>(std::floor(shifted.top));
    const int right = static_cast<int>(std::floor(shifted.right));
    const int bottom = static_cast<int>(std::floor(shifted.bottom));
    // OpenGL counts window rows from the bottom; a texture target's picture
    // lies upside down there, so its rows count from the bottom as they are.
    const int y = IsWindowTarget() ? GetWindow().GetMode().Height - bottom : top;
    glViewport(left, y, right - left, bottom - top);
    // glClear ignores the viewport: only the scissor keeps a clear inside a
    // viewport smaller than the target, wherever that viewport starts.
    const bool whole = left <= 0 && top <= 0 && right >= width && bottom >= height;
    if (whole) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, y, right - left, bottom - top);
    }
}

void GLRenderer::LoadProjection() {
    MakeCurrent();
    int width = 0;
    int height = 0;
    CurrentTargetSize(width, height);
    const ProjectionMapping mapping = WorldProjection::GetMapping(width, height, GetWorldProjection());
    const RectF& world = mapping.World;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // For the window, world top maps to the top row. A texture target swaps top and bottom, so its
    // picture lies upside down from the bottom-left, and the copy in
    // GLTextureRenderTarget::PresentTarget puts its top row first.
    if (IsWindowTarget())
        glOrtho(world.left, world.right, world.bottom, world.top, -1.0, 1.0);
    else
        glOrtho(world.left, world.right, world.top, world.bottom, -1.0, 1.0);
}

} // namespace vux::impl
