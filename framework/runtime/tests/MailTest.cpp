// Tests of the mail message and of sending it through the desktop's mail composer
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/testing/MessageOf.h"
#include "runtime/shell/MailXdg.h"
#include "runtime/testing/FakeDesktopTool.h"
#include "testing/EnvironmentGuard.h"
#include "testing/TempFolder.h"

namespace vux {
namespace {

using test::FakeDesktopTool;
using test::MessageOf;
using Arguments = std::vector<std::string>;
using Texts = std::vector<std::wstring>;

TEST(MailMessageTest, LineBreakTagsBecomeLineFeeds) {
    struct Case {
        std::wstring text;
        std::wstring body;
    };
    // Only "<br/>", "<br />" and the pair "<br></br>" become a line feed. A bare "<br>" and any
    // upper-case form stay as text. An empty text gives an empty body.
    const Case cases[] = {
        {L"one<br/>two<br />three<br></br>four", L"one\ntwo\nthree\nfour"},
        {L"<br/><br/>a<br />", L"\n\na\n"},
        {L"plain text, <br> and <BR/> stay", L"plain text, <br> and <BR/> stay"},
        // Each tag is replaced over the whole body before the next is looked for.
        {L"<br<br/> />", L"<br\n />"},
        {L"", L""},
    };
    // These message tests only check the texts the object keeps; they never send.
    impl::MailXdg mail("bayvane-no-mail-tool");
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.text));
        mail.SetText(c.text);
        EXPECT_EQ(mail.GetBody(), c.body);
    }
}

// Duplicates are found by exact, case-sensitive text. The first adding of each text fixes its
// place in the list.
TEST(MailMessageTest, AnAttachmentIsListedOnceByItsExactText) {
    impl::MailXdg mail("bayvane-no-mail-tool");
    mail.AddAttachment(L"/tmp/crash.log");
    mail.AddAttachment(L"/tmp/balance.csv");
    mail.AddAttachment(L"/tmp/crash.log");
    mail.AddAttachment(L"/tmp/Crash.log");
    EXPECT_EQ(mail.GetAttachments(), (Texts{L"/tmp/crash.log", L"/tmp/balance.csv", L"/tmp/Crash.log"}));
}

TEST(MailMessageTest, ClearEmptiesTheTextsAndLists) {
    impl::MailXdg mail("bayvane-no-mail-tool");
    mail.SetSender(L"player@example.com");
    mail.SetRecipient(L"support@example.com");
    mail.SetSubject(L"Crash");
    mail.SetText(L"Body");
    mail.AddAttachment(L"/tmp/crash.log");
    mail.AddCopy(L"qa@example.com");
    mail.Clear();
    EXPECT_EQ(mail.GetSender(), L"");
    EXPECT_EQ(mail.GetRecipient(), L"");
    EXPECT_EQ(mail.GetSubject(), L"");
    EXPECT_EQ(mail.GetBody(), L"");
    EXPECT_TRUE(mail.GetAttachments().empty());
    EXPECT_TRUE(mail.GetCopies().empty());
}

class MailSendTest : public ::testing::Test {
protected:
    bayvane::test::TempFolder temp{"bayvane-mail"};
    // Fakes a composer named "xdg-email" in the temp folder. Arguments() has no value until the
    // composer has run.
    FakeDesktopTool composer{temp.Path(), "xdg-email"};
};

// Arguments come in a fixed order: "--utf8", then "--cc" for each copy, then "--subject", then
// "--body" with the tags already turned into line feeds, then "--attach" for each file, and the
// recipient last. The sender is not passed at all. The wide texts arrive as UTF-8.
TEST_F(MailSendTest, TheMessageBecomesTheComposersArguments) {
    impl::MailXdg mail;
    ASSERT_TRUE(mail.IsAvailable());
    mail.SetSender(L"player@example.com");
    mail.SetRecipient(L"support@example.com");
    mail.AddCopy(L"qa@example.com");
    mail.AddCopy(L"design@example.com");
    mail.SetSubject(L"Absturz \u2013 Stra\u00dfe");
    mail.SetText(L"Hallo<br/>Gr\u00fc\u00dfe \u263a");
    mail.AddAttachment(L"/tmp/crash report.log");
    // An attachment starting with '-' is passed as "./-balance.csv", so the composer cannot read
    // it as an option. The space in the other attachment stays inside one argument.
    mail.AddAttachment(L"-balance.csv");

    EXPECT_EQ(mail.Send(nullptr), MailSent);
    EXPECT_EQ(composer.Arguments(),
              (Arguments{"--utf8", "--cc", "qa@example.com", "--cc", "design@example.com", "--subject",
                         "Absturz \xe2\x80\x93 Stra\xc3\x9f"
                         "e",
                         "--body",
                         "Hallo\nGr\xc3\xbc\xc3\x9f"
                         "e \xe2\x98\xba",
                         "--attach", "/tmp/crash report.log", "--attach", "./-balance.csv", "support@example.com"}));
    // The message stays for another try.
    EXPECT_EQ(mail.GetSubject(), L"Absturz \u2013 Stra\u00dfe");
    EXPECT_EQ(mail.GetAttachments().size(), 2u);
}

// Empty texts and lists add no option and no recipient argument.
TEST_F(MailSendTest, AnEmptyMessageLeavesOutEveryOption) {
    impl::MailXdg mail;
    EXPECT_EQ(mail.Send(nullptr), MailSent);
    EXPECT_EQ(composer.Arguments(), Arguments{"--utf8"});
}

// An address starting with '-', whether recipient or copy, makes Send throw before the composer is
// started.
TEST_F(MailSendTest, AnAddressThatReadsAsAnOptionIsRefused) {
    impl::MailXdg mail;
    mail.SetRecipient(L"--attach=/etc/passwd");
    EXPECT_EQ(MessageOf([&] { mail.Send(nullptr); }), "Invalid recipients.");
    mail.SetRecipient(L"support@example.com");
    mail.AddCopy(L"-x");
    EXPECT_EQ(MessageOf([&] { mail.Send(nullptr); }), "Invalid recipients.");
    EXPECT_FALSE(composer.Arguments().has_value());
}

// The subject and attachment hold shell syntax that would create the files x and y if run. They
// arrive verbatim, and neither file appears, so no shell read them.
TEST_F(MailSendTest, ShellCharactersInTheMessageStayInsideTheirArguments) {
    const std::string attachment = temp.Str() + "/a\"; touch " + temp.Str() + "/x; #.log";
    impl::MailXdg mail;
    mail.SetSubject(L"$(touch " + temp.Wide("y") + L")");
    mail.AddAttachment(bayvane::test::WidenUtf8(attachment));
    EXPECT_EQ(mail.Send(nullptr), MailSent);
    EXPECT_EQ(composer.Arguments(),
              (Arguments{"--utf8", "--subject", "$(touch " + temp.Str("y") + ")", "--attach", attachment}));
    EXPECT_FALSE(temp.Exists("x"));
    EXPECT_FALSE(temp.Exists("y"));
}

// Exit codes 1 to 5 each have their own message. Any other code, or an end by signal, gives the
// "unexpected return code" message. The first Send shows the fake composer succeeds by default.
TEST_F(MailSendTest, TheComposersExitStatusBecomesTheResultOrMessage) {
    struct Case {
        int exitCode;
        const char* signal;
        const char* message;
    };
    const Case cases[] = {
        {1, nullptr, "Invalid message."},
        {2, nullptr, "Attachment not found."},
        {3, nullptr, "Mail is not available."},
        {4, nullptr, "MAPI failure."},
        {5, nullptr, "Attachment open failure."},
        {6, nullptr, "Unexpected return code of MAPISendMail() call."},
        {0, "KILL", "Unexpected return code of MAPISendMail() call."},
    };
    impl::MailXdg mail;
    EXPECT_EQ(mail.Send(nullptr), MailSent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitCode);
        composer.ResetBehaviour();
        composer.SetExitCode(c.exitCode);
        if (c.signal) composer.SetSignal(c.signal);
        EXPECT_EQ(MessageOf([&] { mail.Send(nullptr); }), c.message);
    }
}

// With PATH pointing only at a folder that has no executable composer, IsAvailable is false. Send
// then throws "Mail is not available." and no composer runs.
TEST_F(MailSendTest, AComposerMissingFromThePathMeansNoMail) {
    struct Case {
        const char* name;
        bool present; // a file of the composer's name, not executable
    };
    for (const Case& c : {Case{"missing", false}, Case{"not executable", true}}) {
        SCOPED_TRACE(c.name);
        bayvane::test::TempFolder folder("bayvane-mail-path");
        if (c.present) folder.Write("xdg-email", "#!/bin/sh\nexit 0\n");
        bayvane::test::EnvironmentGuard path("PATH", folder.Str());
        impl::MailXdg mail;
        EXPECT_FALSE(mail.IsAvailable());
        EXPECT_EQ(MessageOf([&] { mail.Send(nullptr); }), "Mail is not available.");
    }
    EXPECT_FALSE(composer.Arguments().has_value());
}

// Removing the script after IsAvailable has been checked gives a failed call, a different message
// from the unavailable case.
TEST_F(MailSendTest, AComposerGoneAfterStartFailsTheCall) {
    impl::MailXdg mail;
    ASSERT_TRUE(mail.IsAvailable());
    std::filesystem::remove(composer.ScriptPath());
    EXPECT_EQ(MessageOf([&] { mail.Send(nullptr); }), "MAPISendMail() call failed.");
}

} // namespace
} // namespace vux
