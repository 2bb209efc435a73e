// The Direct3D 8 object of the software device: adapters, their modes and device creation.
#pragma once

#include <memory>
#include <vector>

#include "D3D8Types.h"
#include "SoftSettings.h"

class IDirect3DDevice8;

class IDirect3D8 {
public:
    explicit IDirect3D8(std::vector<d3d8soft::AdapterSetting> adapters);

    UINT GetAdapterCount() const;
    HMONITOR GetAdapterMonitor(UINT adapter) const;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) const;
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) const;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) const;
    // D3D_OK when a resource of the type can be made in `checkFormat` on the adapter, D3DERR_NOTAVAILABLE when
    // not: textures in the formats the device stores (the block-compressed ones only as the settings offer them).
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) const;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
                         D3DPRESENT_PARAMETERS* parameters, std::unique_ptr<IDirect3DDevice8>* device);

private:
    // Adapters named in the settings are read as they are now (tests change display modes there);
    // the SDL displays as they were at creation.
    const std::vector<d3d8soft::AdapterSetting>& Adapters() const;

    std::vector<d3d8soft::AdapterSetting> m_adapters;
};

// Nothing when the version is not the one this device implements or the settings make it fail.
std::unique_ptr<IDirect3D8> Direct3DCreate8(UINT sdkVersion);
