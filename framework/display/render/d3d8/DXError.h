// The message form of Direct3D failures: text, result code in hexadecimal and the code's own text.
#pragma once

#include <string>

#include "D3D8Types.h"

namespace vux::impl {

// text + " Error: 0x" + code + " (" + error text, at most 500 characters + ")."
std::wstring DXErrorMessage(const std::wstring& text, HRESULT result);
// Throws a vux::Exception with that message.
[[noreturn]] void ThrowDXError(const std::wstring& text, HRESULT result);
// Creates (and so logs) the error without throwing it.
void LogDXError(const std::wstring& text, HRESULT result);

} // namespace vux::impl
