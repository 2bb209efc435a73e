// The mail message: clearing it, the body's line breaks, the attachment list
#include "runtime/shell/Mail.h"

#include <algorithm>
#include <string_view>

namespace vux {

namespace {

// The search resumes after the inserted text, so a replacement that itself contains `from` is
// never rescanned.
void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::wstring::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

} // namespace

void Mail::Clear() {
    m_sender.clear();
    m_recipient.clear();
    m_subject.clear();
    m_body.clear();
    m_attachments.clear();
    m_copies.clear();
}

// "a<br/>b<br />c" becomes "a\nb\nc". Other tags, and the upper-case forms, are kept as they are.
void Mail::SetText(const std::wstring& text) {
    m_body = text;
    for (const wchar_t* lineBreak : {L"<br/>", L"<br />", L"<br></br>"}) ReplaceAll(m_body, lineBreak, L"\n");
}

// A path equal to one already listed is skipped; the others keep the order they were added in.
void Mail::AddAttachment(const std::wstring& path) {
    if (std::find(m_attachments.begin(), m_attachments.end(), path) == m_attachments.end()) {
        m_attachments.push_back(path);
    }
}

} // namespace vux
