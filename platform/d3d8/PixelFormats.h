// Pixel formats of the software device: sizes, and conversion of rows and blocks to and from 32-bit ARGB.
#pragma once

#include <cstddef>
#include <cstdint>

#include "D3D8Types.h"

namespace d3d8soft {

// True for the formats the device stores and samples (DXT2 is not among them).
bool IsSupportedTextureFormat(D3DFORMAT format);
bool IsCompressed(D3DFORMAT format);
// Bytes per pixel of an uncompressed format, bytes per 4×4 block of a compressed one.
UINT BytesPerUnit(D3DFORMAT format);
// Bytes of one row of pixels (of blocks, for compressed formats) and the rows of a surface.
UINT RowPitch(D3DFORMAT format, UINT width);
UINT RowCount(D3DFORMAT format, UINT height);

// Converts `count` pixels of an uncompressed format to ARGB (formats without alpha read as opaque).
void ReadRow(D3DFORMAT format, const BYTE* source, std::uint32_t* argb, UINT count);
// Converts `count` ARGB pixels into an uncompressed format.
void WriteRow(D3DFORMAT format, const std::uint32_t* argb, BYTE* destination, UINT count);

// Decodes a whole compressed image (width and height in pixels) into ARGB, `stride` pixels per row.
void DecodeBlocks(D3DFORMAT format, const BYTE* blocks, UINT width, UINT height, std::uint32_t* argb, UINT stride);
// Encodes ARGB pixels (width × height, `stride` pixels per row) into blocks; edges repeat the last pixel.
void EncodeBlocks(D3DFORMAT format, const std::uint32_t* argb, UINT width, UINT height, UINT stride, BYTE* blocks);

} // namespace d3d8soft
