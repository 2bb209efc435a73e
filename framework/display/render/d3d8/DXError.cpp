// Direct3D failures as framework errors.
#include "display/render/d3d8/DXError.h"

#include <cstdio>

#include "D3DX8.h"
#include "core/Exception.h"

namespace vux::impl {

std::wstring DXErrorMessage(const std::wstring& text, HRESULT result) {
    wchar_t code[16];
    // The result as eight upper-case hexadecimal digits, zero padded.
    std::swprintf(code, sizeof code / sizeof code[0], L"%08X", static_cast<unsigned>(result));
    // Zeroed, so it reads as empty text if the call writes nothing.
    wchar_t description[501] = {};
    D3DXGetErrorStringW(result, description, 501);
    return text + L" Error: 0x" + code + L" (" + description + L").";
}

void ThrowDXError(const std::wstring& text, HRESULT result) { throw Exception(DXErrorMessage(text, result)); }

// The Exception is built for its logging side effect and dropped at once.
void LogDXError(const std::wstring& text, HRESULT result) { Exception error(DXErrorMessage(text, result)); }

} // namespace vux::impl
