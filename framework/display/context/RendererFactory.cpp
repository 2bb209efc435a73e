// The renderer factory over the two back ends.
#include "display/context/RendererFactory.h"

#include "display/render/d3d8/DXRenderer.h"
#include "display/render/opengl/GLRenderer.h"

namespace vux {

RendererFactory& RendererFactory::Instance() { return SingletonHolderT<RendererFactory>::Instance(); }

// The set is only checked for the OpenGL value, so any other content, including an empty set,
// gives Direct3D 8; a constructor set for the chosen back end replaces the built-in one.
RefCounterPtr<Renderer> RendererFactory::CreateRenderer(const std::set<int>& preferences, Window* window) {
    if (preferences.count(RendererBackEndOpenGL) != 0) {
        if (m_openGL) return m_openGL(window);
        return RefCounterPtr<Renderer>(new impl::GLRenderer(window));
    }
    if (m_direct3D8) return m_direct3D8(window);
    return RefCounterPtr<Renderer>(new impl::DXRenderer(window));
}

// Any value other than RendererBackEndOpenGL fills the Direct3D 8 slot; moving in an empty
// function makes CreateRenderer build the built-in back end again.
void RendererFactory::SetConstructor(RendererBackEnd backEnd, RendererConstructor constructor) {
    (backEnd == RendererBackEndOpenGL ? m_openGL : m_direct3D8) = std::move(constructor);
}

} // namespace vux
