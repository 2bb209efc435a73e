// Pixel types of images and of this back end's textures against the device's formats.
#pragma once

#include "D3D8Types.h"
#include "display/image/Image.h"

namespace vux::impl {

// The format an image of the type is handed to the device in.
D3DFORMAT DXSourceFormat(ImagePixelType pixelType);
// The texture format for the type, with or without UseCompression.
D3DFORMAT DXDeviceFormat(ImagePixelType pixelType, bool compressed);
// The pixel type of a texture target made for a back buffer of the format.
ImagePixelType DXBackBufferPixelType(D3DFORMAT format);
// The pixel type a texture of the format is read back into.
ImagePixelType DXReadBackPixelType(D3DFORMAT format);
bool DXIsCompressedFormat(D3DFORMAT format);
// Types whose bytes run red first, where the device wants blue first.
bool DXSwapsRedBlue(ImagePixelType pixelType);

} // namespace vux::impl
