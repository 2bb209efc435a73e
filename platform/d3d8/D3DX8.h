// The D3DX utilities the renderer uses: matrices, texture requirements, loading surfaces and error texts.
#pragma once

#include <memory>
#include <string>

#include "D3D8Types.h"

class IDirect3DDevice8;
class IDirect3DSurface8;

using D3DXMATRIX = D3DMATRIX;

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
// out = a × b: a point transformed by out is transformed by a first, then by b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom, float top, float zNear,
                                       float zFar);

// Adjusts size, levels and format to what the device can create: a supported format (DXT2 becomes DXT3),
// sides within the maximum, powers of two when the device asks for them, multiples of 4 when compressed.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* device, UINT* width, UINT* height, UINT* levels, DWORD usage,
                                     D3DFORMAT* format, D3DPOOL pool);

// Copies a rectangle of pixels in memory into a rectangle of a surface, converting the format (and scaling
// by the nearest pixel when the sizes differ). Palettes and colour keys are not supported.
HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface8* destination, const void* destinationPalette,
                                  const RECT* destinationRect, const void* source, D3DFORMAT sourceFormat,
                                  UINT sourcePitch, const void* sourcePalette, const RECT* sourceRect, DWORD filter,
                                  D3DCOLOR colorKey);

// The text of a result code; nothing is written when the buffer is missing or empty.
HRESULT D3DXGetErrorStringW(HRESULT result, wchar_t* buffer, UINT bufferLength);
// The same as a string ("" for an unknown code).
std::wstring D3DXGetErrorString(HRESULT result);
