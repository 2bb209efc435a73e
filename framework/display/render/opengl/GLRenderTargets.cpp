// The window and texture render targets of the OpenGL back end.

#include "display/render/opengl/GLRenderTargets.h"

#include "display/render/opengl/GLRenderer.h"
#include "display/render/opengl/GLTexture.h"

namespace vux::impl {

void GLWindowRenderTarget::GetSize(int& width, int& height) {
    const VideoMode mode = m_renderer.GetWindow().GetMode();
    width = mode.Width;
    height = mode.Height;
}

void GLWindowRenderTarget::PresentTarget() {
    GLContext& context = m_renderer.GetContext();
    if (!context.IsValid()) return;
    context.MakeCurrent();
    glFinish();
    SDL_GL_SwapWindow(context.GetHandle());
}

GLTextureRenderTarget::GLTextureRenderTarget(GLRenderer* renderer, int width, int height)
    : m_renderer(renderer), m_texture(new GLTexture(renderer, width, height, PixelRGBX)) {}

GLTextureRenderTarget::~GLTextureRenderTarget() = default;

void GLTextureRenderTarget::GetSize(int& width, int& height) { m_texture->GetFrameSize(width, height, 0); }

RefCounterPtr<Texture> GLTextureRenderTarget::GetTexture() { return m_texture; }

void GLTextureRenderTarget::PresentTarget() {
    int width = 0;
    int height = 0;
    m_texture->GetFrameSize(width, height, 0);
    m_renderer->MakeCurrent();
    m_texture->BindFrame(0);
    // The target was drawn upside down from the back buffer's bottom-left,
    // so the copy's first row is the picture's top row.
    glCopyTexSubImage2D(m_texture->GetTargetInfo().Target, 0, 0, 0, 0, 0, width, height);
}

} // namespace vux::impl
