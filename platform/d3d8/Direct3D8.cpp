// Adapters from the settings or the SDL displays, and device creation.
#include "Direct3D8.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "Direct3DDevice8.h"
#include "PixelFormats.h"

using namespace d3d8soft;

namespace {

// Reports the adapters of the Direct3D object and creates devices on them. Direct3DCreate8 takes
// the adapters from the settings when any are listed. Otherwise it takes one per SDL display that
// reports a current mode, with a single 1024×768 adapter as the last resort. Every query goes
// through Adapters(), which prefers the settings' list at each call, so each method checks the
// adapter index first. CreateDevice builds the device on the adapter's mode and configures it
// through a first Reset. It then returns the parameters as the device completed them.
D3DFORMAT FormatOfSdlMode(Uint32 format) { return SDL_BITSPERPIXEL(format) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8; }

std::vector<AdapterSetting> DefaultAdapters() {
    std::vector<AdapterSetting> adapters;
    // Without SDL video initialised no display can be queried, so the fallback below is used.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const int displays = SDL_GetNumVideoDisplays();
        for (int i = 0; i < displays; ++i) {
            SDL_DisplayMode mode{};
            // A display whose mode cannot be read is skipped, so the monitor numbers may have gaps
            // but always equal the SDL display index.
            if (SDL_GetCurrentDisplayMode(i, &mode) != 0) continue;
            AdapterSetting adapter;
            adapter.monitor = i;
            adapter.description = kDefaultAdapterDescription;
            adapter.mode.Width = static_cast<UINT>(mode.w);
            adapter.mode.Height = static_cast<UINT>(mode.h);
            adapter.mode.RefreshRate = static_cast<UINT>(mode.refresh_rate);
            adapter.mode.Format = FormatOfSdlMode(mode.format);
            adapters.push_back(adapter);
        }
    }
    // Headless runs, or runs where every query failed, still get one adapter, so adapter 0 exists.
    if (adapters.empty()) {
        AdapterSetting adapter;
        adapter.monitor = 0;
        adapter.description = kDefaultAdapterDescription;
        adapter.mode = {1024, 768, 60, D3DFMT_X8R8G8B8};
        adapters.push_back(adapter);
    }
    return adapters;
}

// Lists the 16- and 32-bit RGB formats accepted for display and back buffer, the same set the
// device checks when configuring.
bool IsDisplayFormat(D3DFORMAT format) {
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_X1R5G5B5 || format == D3DFMT_R8G8B8;
}

} // namespace

IDirect3D8::IDirect3D8(std::vector<AdapterSetting> adapters) : m_adapters(std::move(adapters)) {}

const std::vector<AdapterSetting>& IDirect3D8::Adapters() const {
    const Settings& settings = CurrentSettings();
    return settings.adapters.empty() ? m_adapters : settings.adapters;
}

UINT IDirect3D8::GetAdapterCount() const { return static_cast<UINT>(Adapters().size()); }

HMONITOR IDirect3D8::GetAdapterMonitor(UINT adapter) const {
    // Out-of-range adapters give −1 instead of an error, since this method returns no HRESULT.
    return adapter < Adapters().size() ? Adapters()[adapter].monitor : -1;
}

HRESULT IDirect3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) const {
    if (adapter >= Adapters().size() || mode == nullptr) return D3DERR_INVALIDCALL;
    *mode = Adapters()[adapter].mode;
    return D3D_OK;
}

HRESULT IDirect3D8::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* identifier) const {
    if (adapter >= Adapters().size() || identifier == nullptr) return D3DERR_INVALIDCALL;
    *identifier = D3DADAPTER_IDENTIFIER8{};
    // The driver name is fixed. The description is the adapter's own, cut by snprintf to the field
    // size with the terminator kept.
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "%s", "d3d8_soft");
    std::snprintf(identifier->Description, sizeof identifier->Description, "%s",
                  Adapters()[adapter].description.c_str());
    return D3D_OK;
}

HRESULT IDirect3D8::CheckDeviceType(UINT adapter, D3DDEVTYPE, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                                    BOOL) const {
    if (adapter >= Adapters().size()) return D3DERR_INVALIDCALL;
    // The settings can force this check to fail before any format is looked at.
    if (CurrentSettings().failCheckDeviceType) return D3DERR_NOTAVAILABLE;
    if (!IsDisplayFormat(displayFormat) || !IsDisplayFormat(backBufferFormat)) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT IDirect3D8::CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT adapterFormat, DWORD,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) const {
    if (adapter >= Adapters().size() || !IsDisplayFormat(adapterFormat)) return D3DERR_INVALIDCALL;
    // Only textures are checked; every other resource type is reported unavailable.
    if (resourceType != D3DRTYPE_TEXTURE || !IsSupportedTextureFormat(checkFormat)) return D3DERR_NOTAVAILABLE;
    // Block formats pass the support check but are offered only when the settings allow them.
    if (IsCompressed(checkFormat) && !CurrentSettings().offersBlockFormats) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT IDirect3D8::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
                                 D3DPRESENT_PARAMETERS* parameters, std::unique_ptr<IDirect3DDevice8>* device) {
    if (adapter >= Adapters().size() || parameters == nullptr || device == nullptr) return D3DERR_INVALIDCALL;
    // Any behaviour flag the settings refuse makes creation fail as unavailable.
    if ((behaviour & CurrentSettings().refusedBehaviours) != 0) return D3DERR_NOTAVAILABLE;
    const DWORD processing = behaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                          D3DCREATE_MIXED_VERTEXPROCESSING);
    // Exactly one vertex-processing mode must be chosen. processing & (processing−1) clears the
    // lowest set bit, so it is non-zero when two are set, e.g. software|hardware.
    if (processing == 0 || (processing & (processing - 1)) != 0) return D3DERR_INVALIDCALL;
    auto created = std::make_unique<IDirect3DDevice8>(adapter, type, focusWindow, Adapters()[adapter].mode);
    // On a fresh device Reset only configures, since there is no colour buffer yet. A failure here
    // discards the device.
    const HRESULT hr = created->Reset(parameters);
    if (FAILED(hr)) return hr;
    // Flags are stored only after a successful Reset. The caller then gets the parameters as
    // Configure completed them, such as a zero size replaced by the window's.
    created->SetBehaviourFlags(behaviour);
    *parameters = created->PresentParameters();
    *device = std::move(created);
    return D3D_OK;
}

std::unique_ptr<IDirect3D8> Direct3DCreate8(UINT sdkVersion) {
    const Settings& settings = CurrentSettings();
    if (sdkVersion != D3D_SDK_VERSION || settings.failCreate) return nullptr;
    // The copied list only comes into use if the settings' list is later emptied, because
    // Adapters() prefers the live settings.
    return std::make_unique<IDirect3D8>(settings.adapters.empty() ? DefaultAdapters() : settings.adapters);
}
