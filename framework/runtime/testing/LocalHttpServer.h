#pragma once
// vux::test::LocalHttpServer: an HTTP server on 127.0.0.1 inside the test, which records form posts and answers as
// told.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vux::test {

// One part of a multipart form as it arrived.
struct ReceivedFormPart {
    std::string Name;
    std::string FileName;
    // Empty when the part named none.
    std::string ContentType;
    std::string Content;
};

// One request as it arrived; header names in lower case.
struct ReceivedRequest {
    std::string Method;
    std::string Target;
    std::map<std::string, std::string> Headers;
    std::string Body;
    // The body's parts when it is a multipart form.
    std::vector<ReceivedFormPart> Parts;
    // The client asked for "100 Continue" and was given it.
    bool ContinueSent = false;
};

// How the server answers each request from now on.
struct ServerAnswer {
    int Status = 200;
    std::string Body;
    // Waited after the request has been read, before the answer (cut short by AnswerNow).
    std::chrono::milliseconds Delay{0};
    // The connection is reset (a close that drops it at once) instead of answered.
    bool Reset = false;
    // When not 0: the body is sent this many times over, as the chunks of a
    // chunked reply, until the client stops taking them.
    std::size_t ChunkedRepeats = 0;
    // Waited before each chunk after the first (cut short by AnswerNow).
    std::chrono::milliseconds ChunkInterval{0};
};

// Listens on 127.0.0.1 at a port the system chooses and serves one connection
// at a time on its own thread until it is destroyed. Each connection carries
// one request: it is read whole (a body by Content-Length or in chunks, after
// "100 Continue" when the client expects it), recorded, then answered.
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path = "/upload") const;

    void SetAnswer(const ServerAnswer& answer);
    // Ends the Delay of the request waiting for its answer, or of the next one, or the wait before the next chunk of
    // a chunked answer: the test decides when the server answers, so that what a client does meanwhile is known
    // without timing it.
    void AnswerNow() { m_answerNow = true; }
    // Connections accepted so far, whether or not a request came on them.
    int Connections() const { return m_connections; }
    // Connections answered (or dropped) and closed so far.
    int Closed() const { return m_closed; }
    std::vector<ReceivedRequest> Requests() const;
    // Bytes of the last answer's body that the client took (as far as the socket tells).
    std::size_t BodyBytesSent() const { return m_bodyBytesSent; }
    // Waits until `count` requests have been recorded; false when the time ran out.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void Serve();
    void HandleConnection(int connection);
    // The answer's delay, or a chunk's interval, ended early by AnswerNow: false when the server stops meanwhile.
    bool WaitBeforeAnswer(std::chrono::milliseconds delay);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_answerNow{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_closed{0};
    std::atomic<std::size_t> m_bodyBytesSent{0};
    mutable std::mutex m_mutex;
    ServerAnswer m_answer;
    std::vector<ReceivedRequest> m_requests;
    std::thread m_thread;
};

// The parts of a multipart body with the given boundary; empty when it does not parse.
std::vector<ReceivedFormPart> ParseMultipartBody(const std::string& body, const std::string& boundary);

} // namespace vux::test
