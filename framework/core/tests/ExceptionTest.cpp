// Tests of the framework exception: logged once, standard messages, and the message box hook
#include "core/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/LogRecorder.h"
#include "testing/EnvironmentGuard.h"

namespace {

using Lines = std::vector<std::string>;

// Creating an Exception logs one "(Exception)" line with its message. Copy construction and
// assignment log nothing, and what() returns the narrow form of the same text.
TEST(ExceptionTest, LoggedOnceWhenCreatedNotWhenCopied) {
    vux::test::LogRecorder recorder;
    vux::Exception original(L"Disk full. Ä");
    EXPECT_EQ(recorder.Lines(), (Lines{"(Exception) Disk full. Ä"}));

    vux::Exception copy(original);
    vux::Exception assigned = copy;
    EXPECT_EQ(copy.GetMessage(), L"Disk full. Ä");
    EXPECT_STREQ(assigned.what(), "Disk full. Ä");
    EXPECT_EQ(recorder.Lines().size(), 1u);

    recorder.Clear();
    try {
        // ThrowException logs once; the copy made in the catch block adds no line.
        vux::ThrowException(L"thrown");
    } catch (const vux::Exception& caught) {
        vux::Exception kept = caught; // catch points keep copies
        EXPECT_EQ(kept.GetMessage(), L"thrown");
    }
    EXPECT_EQ(recorder.Lines(), (Lines{"(Exception) thrown"}));
}

// The tag and its trailing blank are logged even when the message is empty.
TEST(ExceptionTest, EmptyMessageStillLogsTheTag) {
    vux::test::LogRecorder recorder;
    vux::Exception empty(L"");
    EXPECT_EQ(recorder.Lines(), (Lines{"(Exception) "}));
}

// Each Raise function throws an Exception whose message wraps the given name in fixed text; an
// empty resource name still gets its quotes. Each raise logs exactly one line.
TEST(ExceptionTest, StandardMessages) {
    struct Case {
        void (*raise)(const std::wstring&);
        std::wstring name;
        std::wstring message;
    };
    const Case cases[] = {
        {&vux::RaiseInvalidCall, L"Stream::Read", L"Invalid call. Function Stream::Read."},
        {&vux::RaiseInvalidArgument, L"SetVolume", L"Invalid argument. Function SetVolume."},
        {&vux::RaiseNotImplemented, L"Seek", L"Function Seek is not implemented."},
        {&vux::RaiseResourceNotFound, L"framework/Screens/Intro",
         L"Resource is not found or invalid \"framework/Screens/Intro\"."},
        {&vux::RaiseResourceNotFound, L"", L"Resource is not found or invalid \"\"."},
    };
    for (const Case& c : cases) {
        vux::test::LogRecorder recorder;
        try {
            c.raise(c.name);
            // Reached only if the Raise function returns instead of throwing.
            ADD_FAILURE() << "no exception";
        } catch (const vux::Exception& e) {
            EXPECT_EQ(e.GetMessage(), c.message);
        }
        EXPECT_EQ(recorder.Lines().size(), 1u);
    }
}

// ThrowException also accepts a wide stream and uses its text. Because Exception derives from
// std::exception, what() works through the base class.
TEST(ExceptionTest, ComposedFromAStream) {
    std::wostringstream message;
    message << L"Level " << 3 << L" has no goal " << L"\"AMOUNT\".";
    try {
        vux::ThrowException(message);
    } catch (const std::exception& e) { // also reachable as a standard exception
        EXPECT_STREQ(e.what(), "Level 3 has no goal \"AMOUNT\".");
    }
}

class MessageBoxTest : public ::testing::Test {
protected:
    // The hook is reset after each test, so one test's hook cannot reach later tests.
    void TearDown() override { vux::ResetMessageBoxHook(); }
};

TEST_F(MessageBoxTest, ShowReachesTheHookWithTheCaption) {
    std::vector<std::pair<std::wstring, std::wstring>> shown;
    vux::SetMessageBoxHook(
        [&shown](const std::wstring& caption, const std::wstring& text) {
            shown.emplace_back(caption, text);
            return 0;
        },
        /*waitsForUser=*/false);
    // Show uses the fixed caption "VUX1 Exception" and the message as text.
    vux::Exception(L"Broken settings.").Show();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, L"VUX1 Exception");
    EXPECT_EQ(shown[0].second, L"Broken settings.");
}

TEST_F(MessageBoxTest, AnswersAreMappedToTheFourResults) {
    int answer = 0;
    vux::SetMessageBoxHook([&answer](const std::wstring&, const std::wstring&) { return answer; }, false);
    // Hook answers 0 to 3 pass through unchanged; any other value, such as 4, -1 or 7, becomes 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}, {7, 0}};
    for (auto [given, expected] : cases) {
        answer = given;
        EXPECT_EQ(vux::ShowMessageBox(L"c", L"t"), expected) << given;
    }
}

// With BAYVANE_HEADLESS set to 1, a hook marked as waiting for the user is skipped. ShowMessageBox
// then returns 0, writes "caption: text" to stderr and logs one line holding the text.
TEST_F(MessageBoxTest, HeadlessNeverCallsAWaitingHook) {
    bayvane::test::EnvironmentGuard environment("BAYVANE_HEADLESS", "1");
    bool called = false;
    vux::SetMessageBoxHook(
        [&called](const std::wstring&, const std::wstring&) {
            called = true;
            return 2;
        },
        /*waitsForUser=*/true);
    vux::test::LogRecorder recorder;
    ::testing::internal::CaptureStderr();
    const int answer = vux::ShowMessageBox(L"VUX1 Exception", L"Out of memory.");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(called);
    EXPECT_EQ(answer, 0);
    EXPECT_NE(err.find("VUX1 Exception: Out of memory."), std::string::npos);
    ASSERT_EQ(recorder.Lines().size(), 1u);
    EXPECT_NE(recorder.Lines()[0].find("Out of memory."), std::string::npos);
}

} // namespace
