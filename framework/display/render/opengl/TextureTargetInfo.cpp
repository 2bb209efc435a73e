// The choice of texture target from the driver's extensions and compression probes.

#include "display/render/opengl/TextureTargetInfo.h"

namespace vux::impl {

// Rectangle support is probed before the compression flag is read, so a rectangle target that
// compresses wins even when compression was not asked for.
TextureTargetInfo ChooseTextureTarget(GLDriverProbe& probe, bool compression) {
    const bool rectangles = probe.HasExtension("GL_ARB_texture_rectangle") ||
                            probe.HasExtension("GL_EXT_texture_rectangle") ||
                            probe.HasExtension("GL_NV_texture_rectangle");
    const bool nonPowerOfTwo = probe.HasExtension("GL_ARB_texture_non_power_of_two");
    // Rectangle textures are taken only when they compress; both flags are then 1, since
    // rectangles take any side length.
    if (rectangles && probe.ProbeCompression(GL_TEXTURE_RECTANGLE_ARB, false))
        return TextureTargetInfo{GL_TEXTURE_RECTANGLE_ARB, 1, 1};
    // A compressing 2D target reports NonPowerOfTwo 0 even when the driver lists the extension.
    if (compression && probe.ProbeCompression(GL_TEXTURE_2D, true)) return TextureTargetInfo{GL_TEXTURE_2D, 0, 1};
    // Example: no rectangle extension, compression off, GL_ARB_texture_non_power_of_two listed
    // gives {GL_TEXTURE_2D, 1, 0}.
    return TextureTargetInfo{GL_TEXTURE_2D, static_cast<std::uint8_t>(nonPowerOfTwo ? 1 : 0), 0};
}

// Any target but the rectangle one is named GL_TEXTURE_2D.
const wchar_t* TextureTargetName(GLenum target) {
    return target == GL_TEXTURE_RECTANGLE_ARB ? L"GL_TEXTURE_RECTANGLE_ARB" : L"GL_TEXTURE_2D";
}

} // namespace vux::impl
