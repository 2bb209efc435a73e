#pragma once
// Both renderer back ends made by one constructor for a scope; after it the factory's own constructors and an
// empty resource cache.

#include "core/ResourceLoader.h"
#include "display/context/RendererFactory.h"

namespace vux::test {

class RendererConstructorScope {
public:
    explicit RendererConstructorScope(const RendererConstructor& make) {
        RendererFactory::Instance().SetConstructor(RendererBackEndOpenGL, make);
        RendererFactory::Instance().SetConstructor(RendererBackEndDirect3D8, make);
    }
    ~RendererConstructorScope() {
        RendererFactory::Instance().SetConstructor(RendererBackEndOpenGL, {});
        RendererFactory::Instance().SetConstructor(RendererBackEndDirect3D8, {});
        ResourceLoader::Instance().ClearCache();
    }
    RendererConstructorScope(const RendererConstructorScope&) = delete;
    RendererConstructorScope& operator=(const RendererConstructorScope&) = delete;
};

} // namespace vux::test
