#pragma once
// vux::impl::GLRenderer: the OpenGL back end of the renderer, on an SDL GL context.

#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <string>

#include "display/render/Renderer.h"
#include "display/render/opengl/GLContext.h"
#include "display/render/opengl/GLDriverHooks.h"
#include "display/render/opengl/GLGraphicFactory.h"
#include "display/render/opengl/GlewInitializer.h"
#include "display/render/opengl/TextureTargetInfo.h"

namespace vux::impl {

// Quads and draw calls since BeginFrame.
struct GLFrameStats {
    std::int32_t DrawCalls = 0;
    std::int32_t Quads = 0;
};

// Fixed-function OpenGL 1.x: orthographic projection, client vertex arrays,
// texture environments. The window must have been made for OpenGL. Every
// entry point that touches OpenGL makes the renderer's context current first.
class GLRenderer : public Renderer {
public:
    explicit GLRenderer(Window* window, GLDriverHooks hooks = {});
    ~GLRenderer() override;

    void ProjectionChanged(WorldProjection& projection, int flags) override;
    std::wstring GetName() override { return L"OpenGL"; }
    // Through the swap interval; a driver without one keeps its own setting.
    void SetVerticalSync(bool enabled) override;
    GraphicFactory& GetGraphicFactory() override { return m_factory; }
    RefCounterPtr<RenderTarget> GetRenderTarget() override { return m_currentTarget; }
    // Only stores the target: viewport and projection follow at the next projection change.
    RefCounterPtr<RenderTarget> SetRenderTarget(RenderTarget* target) override;
    void BeginFrame() override;
    void EndDrawing() override;
    void Clear(const Color& color) override;
    void Present() override;
    float SetGlobalAlpha(float alpha) override;
    Vec2F SetViewportOffset(const Vec2F& offset) override;
    std::wstring GetDescription() override;

    void OnWindowChanged(Window& window, int flags) override;

    // For this back end's objects.
    void MakeCurrent() { m_context.MakeCurrent(); }
    const TextureTargetInfo& GetTargetInfo(bool compression) const {
        return compression ? m_compressedTargetInfo : m_targetInfo;
    }
    bool HasActiveTexture() const { return m_activeTexture != nullptr; }
    // Nothing without the entry points.
    void ActiveTexture(GLenum unit);
    void ClientActiveTexture(GLenum unit);
    float GetGlobalAlpha() const { return m_globalAlpha; }
    bool IsWindowTarget() const { return m_currentTarget.Get() == m_windowTarget.Get(); }
    GLContext& GetContext() { return m_context; }
    const GLDriverHooks& GetHooks() const { return m_hooks; }
    // GL_MAX_TEXTURE_SIZE as the driver has it, 1024 when the query answers nothing.
    int QueryMaxTextureSize();

    void CountDraw(int quads);
    const GLFrameStats& GetFrameStats() const { return m_frameStats; }

private:
    void SetFixedState();
    void LoadViewport();
    void LoadProjection();
    void CurrentTargetSize(int& width, int& height);

    GLGraphicFactory m_factory{*this};
    GLDriverHooks m_hooks;
    GLContext m_context;
    std::unique_ptr<GlewInitializer> m_glew;
    TextureTargetInfo m_compressedTargetInfo;
    TextureTargetInfo m_targetInfo;
    RefCounterPtr<RenderTarget> m_windowTarget;
    RefCounterPtr<RenderTarget> m_currentTarget;
    float m_globalAlpha = 1.0f;
    Vec2F m_viewportOffset;
    PFNGLACTIVETEXTUREPROC m_activeTexture = nullptr;
    PFNGLCLIENTACTIVETEXTUREPROC m_clientActiveTexture = nullptr;
    GLFrameStats m_frameStats;
};

} // namespace vux::impl
