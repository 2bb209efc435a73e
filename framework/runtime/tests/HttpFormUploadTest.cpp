// HTTP form uploads against a server on the loopback address: the parts sent, the replies and the failures.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FrameworkSingleton.h"
#include "runtime/testing/LocalHttpServer.h"
#include "runtime/upload/HttpFormUpload.h"
#include "runtime/upload/UploadProgressListener.h"
#include "testing/TempFolder.h"

namespace vux {
namespace {

using namespace std::chrono_literals;

// The outcome of polling a session until it ends: the reply, or the exception's message.
struct Outcome {
    bool finished = false;
    std::wstring reply;
    std::wstring error;
};

class HttpFormUploadTest : public ::testing::Test {
protected:
    ~HttpFormUploadTest() override { DestroyAllSingletons(); }

    std::wstring Url(const std::string& path = "/upload") const { return Utf8ToWide(server.Url(path)); }

    // Polls once every few milliseconds, as a frame loop would, until the session ends, or until `enough` holds
    // (neither finished nor an error then), for ten seconds at most: a bound for a session that hangs.
    static Outcome PollToTheEnd(HttpFormUpload& upload, const std::function<bool()>& enough = {}) {
        Outcome outcome;
        const auto end = std::chrono::steady_clock::now() + 10s;
        try {
            while (std::chrono::steady_clock::now() < end) {
                if (upload.Poll(outcome.reply)) {
                    outcome.finished = true;
                    return outcome;
                }
                if (enough && enough()) return outcome;
                std::this_thread::sleep_for(1ms);
            }
            outcome.error = L"still running";
        } catch (const Exception& error) {
            outcome.error = error.GetMessage();
        }
        return outcome;
    }

    // The session counts its answer time-out on `now`, which only the test moves: however long the machine keeps
    // the test or the server from running, no time passes for the time-out.
    void DriveClock(HttpFormUpload& upload) {
        upload.SetClock([this] { return now; });
    }

    std::chrono::steady_clock::time_point now;
    test::LocalHttpServer server;
    bayvane::test::TempFolder folder{"bayvane-upload"};
};

TEST_F(HttpFormUploadTest, FilesArriveAsNamedPartsWithTheirBytesAndBaseNames) {
    const std::string binary("\x00\x01\xff\r\n--x\r\n", 10);
    const std::string large(300000, 'q');
    const std::vector<std::pair<std::string, std::string>> files = {
        {"logs/vux1-debug.log", "line one\r\nline two\n"}, {"logs/crash.dmp", binary}, {"logs/big.log", large}};
    server.SetAnswer({200, "SUCCESS", 0ms, false});
    HttpFormUpload upload(Url());
    for (std::size_t i = 0; i < files.size(); ++i) {
        folder.Write(files[i].first, files[i].second);
        EXPECT_EQ(upload.AddFile(L"dataFile" + IntToString(static_cast<int>(i + 1)), folder.Wide(files[i].first)),
                  static_cast<std::int64_t>(files[i].second.size()));
    }
    EXPECT_FALSE(upload.IsStarted());
    const Outcome outcome = PollToTheEnd(upload);
    ASSERT_TRUE(outcome.finished) << WideToUtf8(outcome.error);
    EXPECT_EQ(outcome.reply, L"SUCCESS");
    EXPECT_FALSE(upload.IsStarted()) << "cleared by the successful reply";

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Target, "/upload");
    EXPECT_EQ(requests[0].Headers.at("content-type").rfind("multipart/form-data; boundary=", 0), 0u);
    ASSERT_EQ(requests[0].Parts.size(), files.size());
    const char* names[] = {"vux1-debug.log", "crash.dmp", "big.log"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        const test::ReceivedFormPart& part = requests[0].Parts[i];
        EXPECT_EQ(part.Name, "dataFile" + std::to_string(i + 1));
        EXPECT_EQ(part.FileName, names[i]) << "the base name only, never the folders";
        EXPECT_EQ(part.Content, files[i].second) << part.Name;
    }
}

TEST_F(HttpFormUploadTest, AnEmptyFileIsSentAsOneBlankAndCountsZero) {
    folder.Write("empty.csv", "");
    HttpFormUpload upload(Url());
    EXPECT_EQ(upload.AddFile(L"dataFile", folder.Wide("empty.csv")), 0);
    ASSERT_TRUE(PollToTheEnd(upload).finished);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].Parts.size(), 1u);
    EXPECT_EQ(requests[0].Parts[0].Content, " ");
    EXPECT_EQ(requests[0].Parts[0].FileName, "empty.csv");
}

TEST_F(HttpFormUploadTest, ALargeBodyWaitsForContinueAndArrivesWhole) {
    const std::string content(1500000, 'z');
    folder.Write("table.csv", content);
    HttpFormUpload upload(Url());
    upload.AddFile(L"dataFile", folder.Wide("table.csv"));
    const Outcome outcome = PollToTheEnd(upload);
    ASSERT_TRUE(outcome.finished) << WideToUtf8(outcome.error);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].ContinueSent) << "libcurl asks before a body this large";
    ASSERT_EQ(requests[0].Parts.size(), 1u);
    EXPECT_EQ(requests[0].Parts[0].Content, content);
}

struct ReplyCase {
    const char* label;
    test::ServerAnswer answer;
    bool finished;
    // The reply when finished, else the message (the code's description after the fixed start is not compared).
    std::wstring text;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.label; }

class HttpFormUploadReplyTest : public HttpFormUploadTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(HttpFormUploadReplyTest, StatusAndBodyDecideTheOutcome) {
    const ReplyCase& c = GetParam();
    server.SetAnswer(c.answer);
    folder.Write("a.log", "abc");
    HttpFormUpload upload(Url());
    upload.SetAnswerTimeout(2s);
    // Its clock stands still: a late answer is never too late here.
    DriveClock(upload);
    upload.AddFile(L"dataFile1", folder.Wide("a.log"));
    const Outcome outcome = PollToTheEnd(upload);
    EXPECT_EQ(outcome.finished, c.finished) << WideToUtf8(outcome.error);
    if (c.finished) {
        EXPECT_EQ(outcome.reply, c.text);
    } else {
        std::wstring text = c.text;
        if (const std::size_t at = text.find(L"<url>"); at != std::wstring::npos) text.replace(at, 5, Url());
        EXPECT_EQ(outcome.error.substr(0, text.size()), text);
        EXPECT_TRUE(upload.IsStarted()) << "a failed session stays as it was";
    }
    EXPECT_EQ(server.Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, HttpFormUploadReplyTest,
    ::testing::Values(
        ReplyCase{"EmptyBody", {200, "", 0ms, false}, true, L""},
        ReplyCase{"Utf8Body",
                  {200,
                   "Gr\xC3\xBC\xC3\x9F"
                   "e\n",
                   0ms, false},
                  true,
                  L"Gr\u00fc\u00dfe\n"},
        ReplyCase{"LateAnswer", {200, "SUCCESS", 300ms, false}, true, L"SUCCESS"},
        // Only the start of a reply is ever used: a longer one is refused, not kept.
        ReplyCase{"LongestKeptBody",
                  {200, std::string(HttpFormUpload::kReplyLimit, 'a'), 0ms, false},
                  true,
                  std::wstring(HttpFormUpload::kReplyLimit, L'a')},
        ReplyCase{"BodyPastTheLimit",
                  {200, std::string(HttpFormUpload::kReplyLimit + 1, 'a'), 0ms, false},
                  false,
                  L"Server reply too long: over 4096 bytes. URL: <url>."},
        ReplyCase{"EndlessChunkedBody",
                  {200, std::string(16384, 'c'), 0ms, false, 1024},
                  false,
                  L"Server reply too long: over 4096 bytes. URL: <url>."},
        ReplyCase{"NotFoundWithALongPage",
                  {404, std::string(100000, 'x'), 0ms, false},
                  false,
                  L"Server send invalid response. Code: 404. URL: <url>."},
        ReplyCase{
            "NotFound", {404, "SUCCESS", 0ms, false}, false, L"Server send invalid response. Code: 404. URL: <url>."},
        ReplyCase{"ServerError", {500, "", 0ms, false}, false, L"Server send invalid response. Code: 500. URL: <url>."},
        ReplyCase{"Redirect", {302, "", 0ms, false}, false, L"Server send invalid response. Code: 302. URL: <url>."},
        // A receive failure (56) here; the code may differ with the moment of the reset.
        ReplyCase{"Reset", {200, "SUCCESS", 0ms, true}, false, L"Error performing curl_multi_perform(). Error: 5"}),
    [](const ::testing::TestParamInfo<ReplyCase>& param) { return std::string(param.param.label); });

TEST_F(HttpFormUploadTest, AReplyPastTheLimitStopsTheTransfer) {
    // 16 MiB offered in chunks; the client stops taking them soon after the limit.
    constexpr std::size_t kChunk = 16384;
    constexpr std::size_t kRepeats = 1024;
    server.SetAnswer({200, std::string(kChunk, 'c'), 0ms, false, kRepeats});
    folder.Write("a.log", "abc");
    {
        HttpFormUpload upload(Url());
        upload.AddFile(L"dataFile1", folder.Wide("a.log"));
        const Outcome outcome = PollToTheEnd(upload);
        EXPECT_FALSE(outcome.finished);
        EXPECT_EQ(outcome.error.rfind(L"Server reply too long", 0), 0u) << WideToUtf8(outcome.error);
    }
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (server.Closed() < 1 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(server.Closed(), 1) << "the server is still sending";
    // What the sockets' buffers took on the way, no more.
    EXPECT_LT(server.BodyBytesSent(), kChunk * kRepeats / 2);
}

TEST_F(HttpFormUploadTest, ASilentServerTimesOutOnceTheTimeOutHasPassedWithoutAByte) {
    // The server keeps its answer for a minute: nothing comes back meanwhile.
    server.SetAnswer({200, "SUCCESS", 60s, false});
    folder.Write("a.log", "abc");
    HttpFormUpload upload(Url());
    upload.SetAnswerTimeout(2s);
    DriveClock(upload);
    upload.AddFile(L"dataFile1", folder.Wide("a.log"));
    Outcome outcome = PollToTheEnd(upload, [&] { return !server.Requests().empty(); });
    ASSERT_EQ(outcome.error, L"") << "the request went out";
    // The last byte went no later than the request's arrival, when the clock still read `now`.
    now += 1999ms;
    for (int poll = 0; poll < 20; ++poll) {
        outcome = PollToTheEnd(upload, [] { return true; });
        ASSERT_FALSE(outcome.finished);
        ASSERT_EQ(outcome.error, L"") << "poll " << poll << ", before the time-out";
    }
    now += 2s;
    outcome = PollToTheEnd(upload);
    EXPECT_FALSE(outcome.finished);
    EXPECT_EQ(outcome.error, L"Server did not answer in 2 seconds. URL: " + Url() + L".");
}

TEST_F(HttpFormUploadTest, AnAnswerThatKeepsComingIsNotCutByTheTimeOut) {
    // Each chunk after the first waits for the test's word (a minute at most); the session's clock moves 300 ms
    // between chunks against a time-out of 500 ms: each chunk comes well within the time-out, the whole reply,
    // 2.1 s, well after it.
    constexpr std::size_t kChunks = 8;
    server.SetAnswer({200, "x", 0ms, false, kChunks, 60s});
    folder.Write("a.log", "abc");
    HttpFormUpload upload(Url());
    upload.SetAnswerTimeout(500ms);
    DriveClock(upload);
    upload.AddFile(L"dataFile1", folder.Wide("a.log"));
    for (std::size_t chunk = 1; chunk < kChunks; ++chunk) {
        const Outcome outcome = PollToTheEnd(upload, [&] { return upload.GetReplyBytes() == chunk; });
        ASSERT_EQ(outcome.error, L"") << "chunk " << chunk;
        ASSERT_FALSE(outcome.finished) << "chunk " << chunk;
        now += 300ms;
        server.AnswerNow();
    }
    const Outcome outcome = PollToTheEnd(upload);
    ASSERT_TRUE(outcome.finished) << WideToUtf8(outcome.error);
    EXPECT_EQ(outcome.reply, L"xxxxxxxx");
}

TEST_F(HttpFormUploadTest, EachPollReturnsAtOnceWhileTheServerIsSilent) {
    // The server keeps its answer until told (a minute at most): a poll that blocked would wait for it.
    server.SetAnswer({200, "SUCCESS", 60s, false});
    folder.Write("a.log", "abc");
    HttpFormUpload upload(Url());
    upload.AddFile(L"dataFile1", folder.Wide("a.log"));
    std::wstring reply;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (server.Requests().empty() && std::chrono::steady_clock::now() < end) {
        ASSERT_FALSE(upload.Poll(reply));
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(server.Requests().size(), 1u);
    for (int poll = 0; poll < 50; ++poll) ASSERT_FALSE(upload.Poll(reply)) << "poll " << poll;
    EXPECT_EQ(server.Closed(), 0) << "fifty polls returned while the server was silent";
    server.AnswerNow();
    const Outcome outcome = PollToTheEnd(upload);
    ASSERT_TRUE(outcome.finished) << WideToUtf8(outcome.error);
    EXPECT_EQ(outcome.reply, L"SUCCESS");
}

TEST_F(HttpFormUploadTest, DestroyedBeforeTheFirstPollSendsNothing) {
    folder.Write("a.log", "abc");
    {
        HttpFormUpload upload(Url());
        upload.AddFile(L"dataFile1", folder.Wide("a.log"));
    }
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpFormUploadTest, DestroyedDuringTheTransferCancelsIt) {
    // The server keeps its answer for a minute: a destruction that waited for it would end after the answer.
    server.SetAnswer({200, "SUCCESS", 60s, false});
    folder.Write("a.log", "abc");
    const auto start = std::chrono::steady_clock::now();
    {
        HttpFormUpload upload(Url());
        upload.AddFile(L"dataFile1", folder.Wide("a.log"));
        std::wstring reply;
        while (server.Requests().empty() && std::chrono::steady_clock::now() - start < 5s) {
            EXPECT_FALSE(upload.Poll(reply));
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(upload.IsStarted());
    }
    EXPECT_EQ(server.Closed(), 0) << "the destruction does not wait for the answer";
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpFormUploadTest, AFileThatCannotBeReadFailsAndAddsNothing) {
    HttpFormUpload upload(Url());
    EXPECT_THROW(upload.AddFile(L"dataFile1", folder.Wide("missing.log")), Exception);
    folder.Write("a.log", "abc");
    upload.AddFile(L"dataFile2", folder.Wide("a.log"));
    ASSERT_TRUE(PollToTheEnd(upload).finished);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].Parts.size(), 1u);
    EXPECT_EQ(requests[0].Parts[0].Name, "dataFile2");
}

TEST_F(HttpFormUploadTest, TheAddressTravelsAsUtf8AndAnUnmappableCharacterAsQuestionMark) {
    folder.Write("a.log", "abc");
    HttpFormUpload upload(Url(std::string()) + L"/up/\u00e4?k=\xD800");
    upload.AddFile(L"dataFile1", folder.Wide("a.log"));
    ASSERT_TRUE(PollToTheEnd(upload).finished);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // libcurl escapes the bytes outside ASCII.
    EXPECT_EQ(requests[0].Target, "/up/%c3%a4?k=?");
}

TEST_F(HttpFormUploadTest, NoServerListeningFailsWithTheTransfersCode) {
    std::wstring url;
    {
        // A port that was just free: nobody listens there any more.
        test::LocalHttpServer gone;
        url = Utf8ToWide(gone.Url());
    }
    folder.Write("a.log", "abc");
    HttpFormUpload upload(url);
    upload.AddFile(L"dataFile1", folder.Wide("a.log"));
    EXPECT_EQ(PollToTheEnd(upload).error.substr(0, 52), L"Error performing curl_multi_perform(). Error: 7, Cou");
}

TEST_F(HttpFormUploadTest, TheListenerHearsTheUploadTotals) {
    struct Recorder : UploadProgressListener {
        void OnProgress(double total, double sent) override {
            lastTotal = total;
            lastSent = sent;
        }
        double lastTotal = -1.0;
        double lastSent = -1.0;
    } recorder;
    folder.Write("a.log", std::string(5000, 'a'));
    HttpFormUpload upload(Url());
    upload.SetProgressListener(&recorder);
    upload.AddFile(L"dataFile1", folder.Wide("a.log"));
    ASSERT_TRUE(PollToTheEnd(upload).finished);
    EXPECT_GT(recorder.lastTotal, 5000.0);
    EXPECT_EQ(recorder.lastSent, recorder.lastTotal);
}

} // namespace
} // namespace vux
