#pragma once
// The texts of libcurl's failures: a fixed message, the code and the library's description of it.

#include <curl/curl.h>

#include <string>

namespace vux::impl {

// message + " Error: " + code + ", " + the library's description of the code.
std::wstring DescribeCurlError(const std::wstring& message, CURLcode code);
std::wstring DescribeCurlError(const std::wstring& message, CURLMcode code);

// Throw vux::Exception with the description above.
[[noreturn]] void RaiseCurlError(const std::wstring& message, CURLcode code);
[[noreturn]] void RaiseCurlError(const std::wstring& message, CURLMcode code);

} // namespace vux::impl
