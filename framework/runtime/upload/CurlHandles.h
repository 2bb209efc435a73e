#pragma once
// Owning wrappers of libcurl's handles: the easy session, the multi session, the MIME form and the reply's buffer.

#include <curl/curl.h>

#include <cstddef>
#include <string>

namespace vux::impl {

// One easy handle. Every failure throws vux::Exception with the texts of the upload.
class CurlEasySession {
public:
    // "Error calling curl_easy_init()." when the library gives none.
    CurlEasySession();
    ~CurlEasySession();
    CurlEasySession(const CurlEasySession&) = delete;
    CurlEasySession& operator=(const CurlEasySession&) = delete;

    CURL* Get() const { return m_handle; }

    // "Error setting curl session option." with the code on failure.
    template <class T>
    void SetOption(CURLoption option, T value) {
        CheckOption(curl_easy_setopt(m_handle, option, value));
    }
    // The status of the last reply; "Error getting curl session info." with the code on failure.
    long GetResponseCode() const;

private:
    static void CheckOption(CURLcode code);

    CURL* m_handle;
};

// One multi handle, with the easy handle it drives.
class CurlMultiSession {
public:
    // "Error calling curl_multi_init()." when the library gives none.
    CurlMultiSession();
    ~CurlMultiSession();
    CurlMultiSession(const CurlMultiSession&) = delete;
    CurlMultiSession& operator=(const CurlMultiSession&) = delete;

    CURLM* Get() const { return m_handle; }

    void Add(CurlEasySession& easy);
    void Remove(CurlEasySession& easy);
    // One step of every transfer, never waiting; the number still running.
    // CURLM_CALL_MULTI_PERFORM comes back as false; other failures throw.
    bool Perform(int& running);
    // Reads every message left; a finished transfer with an error throws
    // "Error performing curl_multi_perform()." with its code.
    void CheckFinished();

private:
    CURLM* m_handle;
};

// The multipart form of one easy handle. libcurl copies each part's content.
class CurlForm {
public:
    // "Error calling curl_mime_init()." when the library gives none.
    explicit CurlForm(CurlEasySession& easy);
    ~CurlForm();
    CurlForm(const CurlForm&) = delete;
    CurlForm& operator=(const CurlForm&) = delete;

    curl_mime* Get() const { return m_mime; }

    // A file part: the field name, the file name the server sees and the content (all UTF-8 or bytes).
    void AddFilePart(const std::string& name, const std::string& fileName, const char* data, std::size_t size);

private:
    curl_mime* m_mime;
};

// The body of the reply, collected as it arrives, up to a limit: a longer
// body stops the transfer (libcurl then ends it with a write error) and is
// marked as too long. The easy session must outlive the buffer, which takes
// itself off the handle when it goes.
class ResponseBuffer {
public:
    ResponseBuffer(CurlEasySession& easy, std::size_t limit);
    ~ResponseBuffer();
    ResponseBuffer(const ResponseBuffer&) = delete;
    ResponseBuffer& operator=(const ResponseBuffer&) = delete;

    // At most the limit's bytes.
    const std::string& GetBytes() const { return m_bytes; }
    // The body went past the limit and the transfer was stopped.
    bool IsTooLong() const { return m_tooLong; }

private:
    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* buffer);

    CurlEasySession* m_easy;
    std::size_t m_limit;
    std::string m_bytes;
    bool m_tooLong = false;
};

} // namespace vux::impl
