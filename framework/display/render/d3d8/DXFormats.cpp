// The pixel-type and format tables of the Direct3D 8 back end.
#include "display/render/d3d8/DXFormats.h"

namespace vux::impl {

// PixelRGBA and any type not listed go to the device as A8R8G8B8.
D3DFORMAT DXSourceFormat(ImagePixelType pixelType) {
    switch (pixelType) {
    case PixelRGBX:
        return D3DFMT_X8R8G8B8;
    case PixelRGB:
        return D3DFMT_R8G8B8;
    case PixelR5G6B5:
        return D3DFMT_R5G6B5;
    case PixelX1R5G5B5:
        return D3DFMT_X1R5G5B5;
    case PixelLA:
        return D3DFMT_A8L8;
    case PixelL:
        return D3DFMT_L8;
    default:
        return D3DFMT_A8R8G8B8;
    }
}

// With compression, RGBA, RGBX and undefined types use DXT3, RGB uses DXT1 and the 16-bit types
// DXT2; LA drops to A4L4 and L stays L8. Without it, PixelUndefined reaches A8R8G8B8 through
// DXSourceFormat's default.
D3DFORMAT DXDeviceFormat(ImagePixelType pixelType, bool compressed) {
    switch (pixelType) {
    case PixelRGBA:
    case PixelRGBX:
    case PixelUndefined:
        return compressed ? D3DFMT_DXT3 : DXSourceFormat(pixelType);
    case PixelRGB:
        return compressed ? D3DFMT_DXT1 : D3DFMT_R8G8B8;
    case PixelR5G6B5:
    case PixelX1R5G5B5:
        return compressed ? D3DFMT_DXT2 : DXSourceFormat(pixelType);
    case PixelLA:
        return compressed ? D3DFMT_A4L4 : D3DFMT_A8L8;
    case PixelL:
        return D3DFMT_L8;
    // Block-compressed pixel types keep their format whether or not compression was asked for.
    case PixelDXT1:
        return D3DFMT_DXT1;
    case PixelDXT3:
        return D3DFMT_DXT3;
    case PixelDXT5:
        return D3DFMT_DXT5;
    default:
        return D3DFMT_A8R8G8B8;
    }
}

// X8R8G8B8 and every other unlisted format fall to PixelRGBX.
ImagePixelType DXBackBufferPixelType(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
        return PixelRGBA;
    case D3DFMT_R8G8B8:
        return PixelRGB;
    case D3DFMT_R5G6B5:
        return PixelR5G6B5;
    case D3DFMT_X1R5G5B5:
        return PixelX1R5G5B5;
    case D3DFMT_A8L8:
        return PixelLA;
    case D3DFMT_L8:
        return PixelL;
    case D3DFMT_DXT1:
        return PixelDXT1;
    case D3DFMT_DXT3:
        return PixelDXT3;
    case D3DFMT_DXT5:
        return PixelDXT5;
    default:
        return PixelRGBX;
    }
}

// A8R8G8B8, the DXT formats and any other unlisted format read back as PixelRGBA.
ImagePixelType DXReadBackPixelType(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R8G8B8:
        return PixelRGB;
    case D3DFMT_X8R8G8B8:
        return PixelRGBX;
    case D3DFMT_R5G6B5:
        return PixelR5G6B5;
    case D3DFMT_X1R5G5B5:
        return PixelX1R5G5B5;
    case D3DFMT_L8:
        return PixelL;
    case D3DFMT_A8L8:
        return PixelLA;
    default:
        return PixelRGBA;
    }
}

bool DXIsCompressedFormat(D3DFORMAT format) {
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

// Only the three 8-bit-per-channel colour types report true; the 16-bit, luminance and DXT types
// report false.
bool DXSwapsRedBlue(ImagePixelType pixelType) {
    return pixelType == PixelRGBA || pixelType == PixelRGBX || pixelType == PixelRGB;
}

} // namespace vux::impl
