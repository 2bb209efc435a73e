#pragma once
// vux::impl::PyroTextureImpl: a particle library texture holding the program's texture.

#include "PyroGraphics.h"
#include "core/RefCounter.h"
#include "display/render/Texture.h"

namespace vux::impl {

class PyroTextureImpl final : public PyroParticles::PyroGraphics::ITexture {
public:
    explicit PyroTextureImpl(RefCounterPtr<Texture> texture) : m_texture(std::move(texture)) {}

    int Restore() override { return 0; }
    int Invalidate() override { return 0; }

    // Null when the renderer could not make it.
    const RefCounterPtr<Texture>& GetTexture() const { return m_texture; }

private:
    RefCounterPtr<Texture> m_texture;
};

} // namespace vux::impl
