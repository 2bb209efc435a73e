// CurlLibrary: starting and cleaning up libcurl's global state.
#include "runtime/upload/CurlLibrary.h"

#include <curl/curl.h>

#include "runtime/upload/CurlError.h"

namespace vux::impl {

CurlLibrary& CurlLibrary::Instance() { return SingletonHolderT<CurlLibrary>::Instance(); }

CurlLibrary::CurlLibrary() {
    // Sockets only: the library starts no TLS of its own here.
    const CURLcode code = curl_global_init(CURL_GLOBAL_WIN32);
    if (code != CURLE_OK) RaiseCurlError(L"Error initializing curl library.", code);
}

CurlLibrary::~CurlLibrary() { curl_global_cleanup(); }

} // namespace vux::impl
