#pragma once
// Picks the renderer back end: OpenGL when preferred, otherwise Direct3D 8.

#include <functional>
#include <set>

#include "core/FrameworkSingleton.h"
#include "core/RefCounter.h"
#include "display/render/Renderer.h"
#include "display/window/Window.h"

namespace vux {

// Back-end preferences as the settings give them.
enum RendererBackEnd : int {
    RendererBackEndOpenGL = 0,
    RendererBackEndDirect3D8 = 1,
};

using RendererConstructor = std::function<RefCounterPtr<Renderer>(Window* window)>;

class RendererFactory : public FrameworkSingleton {
public:
    static RendererFactory& Instance();

    // OpenGL when the set holds it, whatever else it holds; Direct3D 8 otherwise.
    RefCounterPtr<Renderer> CreateRenderer(const std::set<int>& preferences, Window* window);

    // Replaces a back end's constructor (tests); an empty one restores the real back end.
    void SetConstructor(RendererBackEnd backEnd, RendererConstructor constructor);

private:
    friend class SingletonHolderT<RendererFactory>;
    RendererFactory() = default;

    RendererConstructor m_openGL;
    RendererConstructor m_direct3D8;
};

} // namespace vux
