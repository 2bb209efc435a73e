// The libcurl handle wrappers: creating, checking and releasing easy, multi and MIME handles and the reply buffer.
#include "runtime/upload/CurlHandles.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "runtime/upload/CurlError.h"

namespace vux::impl {

CurlEasySession::CurlEasySession() : m_handle(curl_easy_init()) {
    if (m_handle == nullptr) throw Exception(L"Error calling curl_easy_init().");
}

// The constructor throws on a null handle, so the handle released here is never null.
CurlEasySession::~CurlEasySession() { curl_easy_cleanup(m_handle); }

void CurlEasySession::CheckOption(CURLcode code) {
    if (code != CURLE_OK) RaiseCurlError(L"Error setting curl session option.", code);
}

long CurlEasySession::GetResponseCode() const {
    long status = 0;
    // libcurl reports 0 here when no reply has been received yet.
    const CURLcode code = curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) RaiseCurlError(L"Error getting curl session info.", code);
    return status;
}

CurlMultiSession::CurlMultiSession() : m_handle(curl_multi_init()) {
    if (m_handle == nullptr) throw Exception(L"Error calling curl_multi_init().");
}

CurlMultiSession::~CurlMultiSession() { curl_multi_cleanup(m_handle); }

// The easy handle must stay alive while it is added, and Remove must be called before either
// session is destroyed.
void CurlMultiSession::Add(CurlEasySession& easy) {
    const CURLMcode code = curl_multi_add_handle(m_handle, easy.Get());
    if (code != CURLM_OK) RaiseCurlError(L"Error calling curl_multi_add_handle().", code);
}

void CurlMultiSession::Remove(CurlEasySession& easy) {
    const CURLMcode code = curl_multi_remove_handle(m_handle, easy.Get());
    if (code != CURLM_OK) RaiseCurlError(L"Error calling curl_multi_remove_handle().", code);
}

bool CurlMultiSession::Perform(int& running) {
    const CURLMcode code = curl_multi_perform(m_handle, &running);
    // false tells the caller to call Perform again without waiting; running is still updated.
    if (code == CURLM_CALL_MULTI_PERFORM) return false;
    if (code != CURLM_OK) RaiseCurlError(L"Error calling curl_multi_perform().", code);
    return true;
}

void CurlMultiSession::CheckFinished() {
    int left = 0;
    // The loop runs until libcurl has no message left; the count in left is not used.
    while (CURLMsg* message = curl_multi_info_read(m_handle, &left)) {
        // Messages other than CURLMSG_DONE are skipped. Only the first failed transfer throws, and
        // any later messages stay queued for the next call.
        if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK)
            RaiseCurlError(L"Error performing curl_multi_perform().", message->data.result);
    }
}

// The form belongs to this easy handle and is freed on its own in the destructor.
CurlForm::CurlForm(CurlEasySession& easy) : m_mime(curl_mime_init(easy.Get())) {
    if (m_mime == nullptr) throw Exception(L"Error calling curl_mime_init().");
}

CurlForm::~CurlForm() { curl_mime_free(m_mime); }

void CurlForm::AddFilePart(const std::string& name, const std::string& fileName, const char* data, std::size_t size) {
    curl_mimepart* part = curl_mime_addpart(m_mime);
    if (part == nullptr) throw Exception(L"Error calling curl_mime_addpart().");
    // Each step runs only if the previous one succeeded, so the first failing code is the one
    // reported; the part stays in the form either way.
    CURLcode code = curl_mime_name(part, name.c_str());
    if (code == CURLE_OK) code = curl_mime_filename(part, fileName.c_str());
    if (code == CURLE_OK) code = curl_mime_data(part, data, size);
    if (code != CURLE_OK) RaiseCurlError(L"Error adding a form part.", code);
}

// The handle stores this object's address, which is why copying is deleted and the buffer must not
// move while a transfer runs.
ResponseBuffer::ResponseBuffer(CurlEasySession& easy, std::size_t limit) : m_easy(&easy), m_limit(limit) {
    easy.SetOption(CURLOPT_WRITEFUNCTION, &ResponseBuffer::Receive);
    easy.SetOption(CURLOPT_WRITEDATA, static_cast<void*>(this));
}

// Clearing both options keeps a later transfer on the same handle from calling into a destroyed
// buffer.
ResponseBuffer::~ResponseBuffer() {
    // Failures here only mean the handle is going anyway.
    curl_easy_setopt(m_easy->Get(), CURLOPT_WRITEFUNCTION, static_cast<curl_write_callback>(nullptr));
    curl_easy_setopt(m_easy->Get(), CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
}

std::size_t ResponseBuffer::Receive(char* data, std::size_t size, std::size_t count, void* buffer) {
    auto* response = static_cast<ResponseBuffer*>(buffer);
    // libcurl gives the body in pieces of at most CURL_MAX_WRITE_SIZE with size 1.
    const std::size_t bytes = size * count;
    // The check is written as a subtraction so that size plus bytes cannot overflow; m_bytes never
    // exceeds m_limit, so it cannot underflow either. With a limit of 100 and 90 bytes held, a
    // 10-byte piece fits exactly, but a 20-byte piece sets the flag.
    if (bytes > response->m_limit - response->m_bytes.size()) {
        response->m_tooLong = true;
        // Fewer bytes taken than given: libcurl stops the transfer.
        return 0;
    }
    // The body is kept as raw bytes, with no decoding.
    response->m_bytes.append(data, bytes);
    return bytes;
}

} // namespace vux::impl
