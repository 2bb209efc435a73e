// HttpFormUpload: building the form from files, driving the transfer through the multi handle and reading the reply.
#include "runtime/upload/HttpFormUpload.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "runtime/upload/CurlLibrary.h"
#include "runtime/upload/UploadProgressListener.h"

namespace vux {

namespace {

[[noreturn]] void ThrowInvalidStatus(long status, const std::wstring& url) {
    throw Exception(L"Server send invalid response. Code: " + IntToString(static_cast<int>(status)) + L". URL: " + url +
                    L".");
}

} // namespace

std::wstring GetPathBaseName(const std::wstring& path) {
    const std::size_t last = path.find_last_of(L"/\\");
    return last == std::wstring::npos ? path : path.substr(last + 1);
}

HttpFormUpload::HttpFormUpload(const std::wstring& url) : m_url(url) {
    impl::CurlLibrary::Instance();
    m_easy = std::make_unique<impl::CurlEasySession>();
    m_easy->SetOption(CURLOPT_URL, NarrowString(url).c_str());
    m_easy->SetOption(CURLOPT_NOPROGRESS, 0L);
    m_easy->SetOption(CURLOPT_XFERINFODATA, static_cast<void*>(this));
    m_easy->SetOption(CURLOPT_XFERINFOFUNCTION, &HttpFormUpload::OnTransferInfo);
    m_response = std::make_unique<impl::ResponseBuffer>(*m_easy, kReplyLimit);
    m_form = std::make_unique<impl::CurlForm>(*m_easy);
    m_multi = std::make_unique<impl::CurlMultiSession>();
    m_multi->Add(*m_easy);
}

HttpFormUpload::~HttpFormUpload() {
    try {
        m_multi->Remove(*m_easy);
    } catch (const Exception&) {
        // Logged by the exception; the handles go all the same.
    }
    // The multi handle first, then the reply's buffer and the easy handle,
    // the form last: the easy handle reads the form until it is cleaned up.
    m_multi.reset();
    m_response.reset();
    m_easy.reset();
    m_form.reset();
}

std::int64_t HttpFormUpload::AddFile(const std::wstring& partName, const std::wstring& path) {
    if (m_started) RaiseInvalidCall(L"HttpFormUpload::AddFile");
    RefCounterPtr<InputRandomAccessStream> stream;
    FileSystem::Instance().OpenRead(path, stream);
    std::vector<std::uint8_t> bytes;
    ReadStreamBytes(*stream, stream->GetSize(), bytes);
    // A part without content is sent as one blank.
    static const char kBlank = ' ';
    const char* content = bytes.empty() ? &kBlank : reinterpret_cast<const char*>(bytes.data());
    const std::size_t length = bytes.empty() ? 1 : bytes.size();
    m_form->AddFilePart(WideToUtf8(partName), WideToUtf8(GetPathBaseName(path)), content, length);
    return static_cast<std::int64_t>(bytes.size());
}

bool HttpFormUpload::Poll(std::wstring& reply) {
    if (!m_started) {
        m_started = true;
        m_easy->SetOption(CURLOPT_MIMEPOST, m_form->Get());
        m_lastActivity = m_clock();
    }
    int running = 0;
    const bool performed = m_multi->Perform(running);
    if (!performed || running > 0) {
        CheckAnswerTime();
        return false;
    }
    if (m_response->IsTooLong()) {
        // The status came before the body: a failed status says more than the length.
        const long status = m_easy->GetResponseCode();
        if (status == 200) {
            throw Exception(L"Server reply too long: over " + IntToString(static_cast<int>(kReplyLimit)) +
                            L" bytes. URL: " + m_url + L".");
        }
        ThrowInvalidStatus(status, m_url);
    }
    m_multi->CheckFinished();
    const long status = m_easy->GetResponseCode();
    if (status != 200) ThrowInvalidStatus(status, m_url);
    reply = Utf8ToWide(m_response->GetBytes());
    m_started = false;
    return true;
}

void HttpFormUpload::CheckAnswerTime() const {
    if (m_clock() - m_lastActivity < m_answerTimeout) return;
    wchar_t seconds[32];
    std::swprintf(seconds, 32, L"%g", std::chrono::duration<double>(m_answerTimeout).count());
    throw Exception(L"Server did not answer in " + std::wstring(seconds) + L" seconds. URL: " + m_url + L".");
}

int HttpFormUpload::OnTransferInfo(void* session, curl_off_t downloadTotal, curl_off_t downloaded,
                                   curl_off_t uploadTotal, curl_off_t uploaded) {
    auto* upload = static_cast<HttpFormUpload*>(session);
    // Any count that moved is a sign of life; a silent server moves none.
    const curl_off_t counts[4] = {downloadTotal, downloaded, uploadTotal, uploaded};
    if (!std::equal(std::begin(counts), std::end(counts), std::begin(upload->m_lastCounts))) {
        std::copy(std::begin(counts), std::end(counts), std::begin(upload->m_lastCounts));
        upload->m_lastActivity = upload->m_clock();
    }
    if (upload->m_progressListener != nullptr)
        upload->m_progressListener->OnProgress(static_cast<double>(uploadTotal), static_cast<double>(uploaded));
    return 0;
}

} // namespace vux
