// Describing libcurl's easy and multi codes in the upload's error messages.
#include "runtime/upload/CurlError.h"

#include "core/Conversions.h"
#include "core/Exception.h"

namespace vux::impl {

// With message "Upload failed." and code 7, the text is "Upload failed. Error: 7, " followed by
// libcurl's own description of that code.
std::wstring DescribeCurlError(const std::wstring& message, CURLcode code) {
    return message + L" Error: " + IntToString(static_cast<int>(code)) + L", " + WidenCString(curl_easy_strerror(code));
}

std::wstring DescribeCurlError(const std::wstring& message, CURLMcode code) {
    return message + L" Error: " + IntToString(static_cast<int>(code)) + L", " +
           WidenCString(curl_multi_strerror(code));
}

// Both overloads always throw and never return, so callers can treat a call as the end of their
// failure branch.
void RaiseCurlError(const std::wstring& message, CURLcode code) { throw Exception(DescribeCurlError(message, code)); }

void RaiseCurlError(const std::wstring& message, CURLMcode code) { throw Exception(DescribeCurlError(message, code)); }

} // namespace vux::impl
