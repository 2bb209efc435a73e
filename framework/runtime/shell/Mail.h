#pragma once
// Mail: one mail message and the service that hands it to the user's mail program.

#include <string>
#include <vector>

namespace vux {

class Window;

// What Mail::Send returns; every other outcome throws vux::Exception.
enum MailSendResult : int {
    MailSent = 1,
    // The user cancelled the mail program's dialog.
    MailCancelled = 2,
};

// The service holds one message, reused for every mail: callers Clear it,
// fill it in and Send it. The message keeps its contents after sending.
class Mail {
public:
    virtual ~Mail() = default;

    // The singleton of the platform's implementation.
    static Mail& Instance();

    // Empties the four texts and both lists.
    void Clear();

    const std::wstring& GetSender() const { return m_sender; }
    void SetSender(const std::wstring& address) { m_sender = address; }
    const std::wstring& GetRecipient() const { return m_recipient; }
    void SetRecipient(const std::wstring& address) { m_recipient = address; }
    const std::wstring& GetSubject() const { return m_subject; }
    void SetSubject(const std::wstring& subject) { m_subject = subject; }
    const std::wstring& GetBody() const { return m_body; }
    // The body is `text` with each "<br/>", "<br />" and "<br></br>" made a line feed.
    void SetText(const std::wstring& text);

    // File paths in the order added; a path already listed (same text, same
    // letter case) is not added again.
    const std::vector<std::wstring>& GetAttachments() const { return m_attachments; }
    void AddAttachment(const std::wstring& path);
    // Copy recipients in the order added.
    const std::vector<std::wstring>& GetCopies() const { return m_copies; }
    void AddCopy(const std::wstring& address) { m_copies.push_back(address); }

    virtual bool IsAvailable() = 0;
    // Hands the message to the mail program; MailSent, or MailCancelled where
    // the user's cancel can be seen. `owner` may be null.
    virtual int Send(Window* owner) = 0;

protected:
    Mail() = default;
    Mail(const Mail&) = default;
    Mail& operator=(const Mail&) = default;

private:
    std::wstring m_sender;
    std::wstring m_recipient;
    std::wstring m_subject;
    std::wstring m_body;
    std::vector<std::wstring> m_attachments;
    std::vector<std::wstring> m_copies;
};

} // namespace vux
