// LocalHttpServer: accepting on the loopback address, reading requests and form bodies, answering as the test set.
#include "runtime/testing/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "testing/AwaitTrue.h"

namespace vux::test {
namespace {

// A client that sends nothing for this long is dropped: a bound for a client that hangs, far above what a loaded
// machine keeps a test's client from sending.
constexpr int kReadTimeoutMs = static_cast<int>(std::chrono::milliseconds(bayvane::test::kHangGuard).count());

// Casting through unsigned char keeps bytes above 127 non-negative for std::tolower, and the
// length never changes. That lets HeaderParameter search a lowered copy and cut from the original
// at the same offsets.
std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Strips spaces and tabs only, from both ends; a line that is all blanks gives an empty string.
// For example, " a b\t" becomes "a b".
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The value of `key` in a header's "; key=value" list, quotes taken off.
std::string HeaderParameter(const std::string& header, const std::string& key) {
    // The key is searched in a lower-case copy, but the value is cut from `header`, so a value
    // such as a file name keeps its case.
    const std::string lower = ToLower(header);
    std::size_t at = 0;
    while ((at = lower.find(key + "=", at)) != std::string::npos) {
        // A hit counts only at the start or after ';' or a space. In `form-data; filename="x";
        // name="f"` the first "name=" lies inside "filename=" after an 'e', so it is skipped and
        // the search goes on to `name="f"`.
        const bool starts = at == 0 || lower[at - 1] == ';' || lower[at - 1] == ' ';
        at += key.size() + 1;
        if (!starts) continue;
        // A quoted value runs to the next quote, or to the end of the header when none follows.
        if (at < header.size() && header[at] == '"') {
            const std::size_t end = header.find('"', at + 1);
            return header.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        }
        // An unquoted value runs to the next ';' and is trimmed.
        const std::size_t end = header.find(';', at);
        return Trim(header.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    return std::string();
}

// Header lines "Name: value" into lower-case names.
std::map<std::string, std::string> ParseHeaders(const std::string& block) {
    // Lines are split on CRLF, and lines without a colon are skipped. A repeated name keeps its
    // last value. Moving `start` two past the final line ends the loop.
    std::map<std::string, std::string> headers;
    std::size_t start = 0;
    while (start < block.size()) {
        std::size_t end = block.find("\r\n", start);
        if (end == std::string::npos) end = block.size();
        const std::string line = block.substr(start, end - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) headers[ToLower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
        start = end + 2;
    }
    return headers;
}

// Reads from the socket into `buffer` until it holds at least `size` bytes; false when the peer stopped.
class Reader {
public:
    // The stop flag is held by reference, so the server's destructor can end a read that is
    // waiting.
    Reader(int socket, const std::atomic<bool>& stop) : m_socket(socket), m_stop(stop) {}

    // Bytes past `size` may arrive in the same read and stay in the buffer for the next step.
    bool Fill(std::string& buffer, std::size_t size) {
        while (buffer.size() < size) {
            if (!ReadSome(buffer)) return false;
        }
        return true;
    }
    // On success `found` is the marker's position; each retry searches again from `from`, since
    // the marker may span two reads.
    bool FillUntil(std::string& buffer, const std::string& marker, std::size_t from, std::size_t& found) {
        while ((found = buffer.find(marker, from)) == std::string::npos) {
            if (!ReadSome(buffer)) return false;
        }
        return true;
    }

private:
    // Waits in 20 ms polls up to kReadTimeoutMs in total, then takes one recv of at most 16384
    // bytes. It returns false on timeout, on stop, on a poll error, or when recv reports a close
    // or an error.
    bool ReadSome(std::string& buffer) {
        for (int waited = 0; waited < kReadTimeoutMs && !m_stop; waited += 20) {
            pollfd entry{m_socket, POLLIN, 0};
            const int ready = ::poll(&entry, 1, 20);
            if (ready < 0) return false;
            if (ready == 0) continue;
            char chunk[16384];
            const ssize_t got = ::recv(m_socket, chunk, sizeof chunk, 0);
            if (got <= 0) return false;
            buffer.append(chunk, static_cast<std::size_t>(got));
            return true;
        }
        return false;
    }

    int m_socket;
    const std::atomic<bool>& m_stop;
};

// `name` must be lower case, as ParseHeaders stores it. A missing header gives an empty string:
// the callers' comparisons then fail and strtoul yields 0.
std::string HeaderOf(const ReceivedRequest& request, const std::string& name) {
    const auto found = request.Headers.find(name);
    return found == request.Headers.end() ? std::string() : found->second;
}

// False when the peer stopped taking the text.
bool SendAll(int socket, const std::string& text) {
    // Loops over partial sends. MSG_NOSIGNAL makes a send to a closed peer return an error instead
    // of raising SIGPIPE.
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t wrote = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) return false;
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Reads a chunked body that starts at `from` of `buffer`; false when it is cut short.
bool ReadChunkedBody(Reader& reader, std::string& buffer, std::size_t from, std::string& body) {
    // Each chunk is a hex size line, then that many bytes, then CRLF. For example,
    // "5\r\nhello\r\n0\r\n\r\n" reads size 5, fills to at+7, appends "hello" and moves past its
    // CRLF; the "0" line then ends the body. strtoul stops at ';', so chunk extensions are
    // ignored, and nothing after the zero size line is read.
    std::size_t at = from;
    for (;;) {
        std::size_t lineEnd = 0;
        if (!reader.FillUntil(buffer, "\r\n", at, lineEnd)) return false;
        const std::size_t size = std::strtoul(buffer.substr(at, lineEnd - at).c_str(), nullptr, 16);
        at = lineEnd + 2;
        if (size == 0) return true;
        if (!reader.Fill(buffer, at + size + 2)) return false;
        body.append(buffer, at, size);
        at += size + 2;
    }
}

} // namespace

// The body must begin with "--boundary". After each boundary, "--" ends the body and CRLF opens a
// part; anything else, or a missing header end or delimiter, discards every part. A part's content
// stops before the CRLF of the next delimiter. For example, "--b\r\nContent-Disposition:
// form-data; name=\"a\"\r\n\r\nxy\r\n--b--" gives one part named "a" holding "xy".
std::vector<ReceivedFormPart> ParseMultipartBody(const std::string& body, const std::string& boundary) {
    std::vector<ReceivedFormPart> parts;
    const std::string first = "--" + boundary;
    const std::string delimiter = "\r\n--" + boundary;
    // A request without a boundary parameter passes an empty boundary here, so its Parts stay
    // empty.
    if (boundary.empty() || body.compare(0, first.size(), first) != 0) return {};
    std::size_t at = first.size();
    for (;;) {
        if (body.compare(at, 2, "--") == 0) return parts;
        if (body.compare(at, 2, "\r\n") != 0) return {};
        at += 2;
        const std::size_t headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string::npos) return {};
        const std::map<std::string, std::string> headers = ParseHeaders(body.substr(at, headersEnd - at));
        const std::size_t contentStart = headersEnd + 4;
        const std::size_t contentEnd = body.find(delimiter, contentStart);
        if (contentEnd == std::string::npos) return {};
        ReceivedFormPart part;
        const auto disposition = headers.find("content-disposition");
        if (disposition != headers.end()) {
            part.Name = HeaderParameter(disposition->second, "name");
            part.FileName = HeaderParameter(disposition->second, "filename");
        }
        if (const auto type = headers.find("content-type"); type != headers.end()) part.ContentType = type->second;
        part.Content = body.substr(contentStart, contentEnd - contentStart);
        parts.push_back(std::move(part));
        // This leaves `at` on the "--" or CRLF that follows the boundary, which the loop's first
        // two checks read.
        at = contentEnd + delimiter.size();
    }
}

LocalHttpServer::LocalHttpServer() {
    // SOCK_CLOEXEC keeps processes started by the test from inheriting the listener.
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) throw std::runtime_error("test server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back the one chosen.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // The backlog of 8 holds further connections while one is being served.
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listener);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    // The thread starts last, once the listener and m_port are ready.
    m_thread = std::thread([this] { Serve(); });
}

// The stop flag ends Serve's 20 ms polls and any wait in Reader or WaitBeforeAnswer. The join
// comes before the listener is closed, so the thread never polls a closed descriptor.
LocalHttpServer::~LocalHttpServer() {
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LocalHttpServer::SetAnswer(const ServerAnswer& answer) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = answer;
}

// Returns a copy taken under the lock, since the server thread appends concurrently.
std::vector<ReceivedRequest> LocalHttpServer::Requests() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Polls every 5 ms. The count is checked before the deadline, so a zero timeout still succeeds
// when the requests are already in.
bool LocalHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_requests.size() >= count) return true;
        }
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// exchange clears the flag, so one AnswerNow ends one wait. A flag set while nothing waits ends
// the next wait at once. A zero delay skips the loop and leaves the flag untouched.
bool LocalHttpServer::WaitBeforeAnswer(std::chrono::milliseconds delay) {
    const auto end = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < end) {
        if (m_stop) return false;
        if (m_answerNow.exchange(false)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Connections are handled one after another on this thread; a client that sends nothing holds up
// the rest until its read times out.
void LocalHttpServer::Serve() {
    while (!m_stop) {
        pollfd entry{m_listener, POLLIN, 0};
        // The 20 ms poll lets a stop be noticed without a connection arriving.
        if (::poll(&entry, 1, 20) <= 0) continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        ++m_connections;
        HandleConnection(connection);
    }
}

void LocalHttpServer::HandleConnection(int connection) {
    Reader reader(connection, m_stop);
    std::string buffer;
    std::size_t headersEnd = 0;
    ReceivedRequest request;
    // When the headers never end, nothing is recorded and nothing answered, but the connection is
    // still closed and counted in m_closed.
    bool complete = reader.FillUntil(buffer, "\r\n\r\n", 0, headersEnd);
    if (complete) {
        const std::size_t lineEnd = buffer.find("\r\n");
        const std::string line = buffer.substr(0, lineEnd);
        const std::size_t space = line.find(' ');
        request.Method = line.substr(0, space);
        request.Target = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
        request.Headers = ParseHeaders(buffer.substr(lineEnd + 2, headersEnd - lineEnd - 2));
        // The client holds its body back until it sees this, so it must be sent before the body is
        // read.
        if (ToLower(HeaderOf(request, "expect")) == "100-continue") {
            SendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
            request.ContinueSent = true;
        }
        const std::size_t bodyStart = headersEnd + 4;
        if (ToLower(HeaderOf(request, "transfer-encoding")) == "chunked") {
            complete = ReadChunkedBody(reader, buffer, bodyStart, request.Body);
        } else {
            // A missing Content-Length gives 0, and so an empty body.
            const std::size_t length = std::strtoul(HeaderOf(request, "content-length").c_str(), nullptr, 10);
            complete = reader.Fill(buffer, bodyStart + length);
            if (complete) request.Body = buffer.substr(bodyStart, length);
        }
    }
    ServerAnswer answer;
    if (complete) {
        // The request is recorded and the answer copied under one lock, so a SetAnswer made during
        // this request's Delay applies only to later requests.
        const std::string boundary = HeaderParameter(HeaderOf(request, "content-type"), "boundary");
        request.Parts = ParseMultipartBody(request.Body, boundary);
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        answer = m_answer;
    }
    // If the server stops during the delay, no answer is sent and the connection is just closed.
    if (complete && WaitBeforeAnswer(answer.Delay)) {
        if (answer.Reset) {
            // A zero linger time makes the close send a reset.
            const linger drop{1, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &drop, sizeof drop);
        } else if (answer.ChunkedRepeats > 0) {
            // Reset before sending, so BodyBytesSent reports only this answer.
            m_bodyBytesSent = 0;
            bool taken = SendAll(connection, "HTTP/1.1 " + std::to_string(answer.Status) +
                                                 " Answer\r\nContent-Type: text/plain\r\n"
                                                 "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
            std::ostringstream size;
            // The chunk size line is in hex, and the same chunk is sent each time.
            size << std::hex << answer.Body.size();
            const std::string chunk = size.str() + "\r\n" + answer.Body + "\r\n";
            for (std::size_t i = 0; taken && i < answer.ChunkedRepeats; ++i) {
                // A stop during the interval leaves the loop with `taken` still true, so the
                // terminating chunk below is still sent.
                if (i > 0 && !WaitBeforeAnswer(answer.ChunkInterval)) break;
                taken = SendAll(connection, chunk);
                // Only body bytes count, not the chunk framing, and only for chunks the socket
                // took whole.
                if (taken) m_bodyBytesSent += answer.Body.size();
            }
            // The terminating zero-size chunk goes out only if the client took every chunk sent.
            if (taken) SendAll(connection, "0\r\n\r\n");
        } else {
            m_bodyBytesSent = 0;
            const bool taken = SendAll(connection, "HTTP/1.1 " + std::to_string(answer.Status) +
                                                       " Answer\r\nContent-Type: text/plain\r\n" +
                                                       "Content-Length: " + std::to_string(answer.Body.size()) +
                                                       "\r\nConnection: close\r\n\r\n" + answer.Body);
            // Counted only when the socket took the whole reply, headers included.
            if (taken) m_bodyBytesSent = answer.Body.size();
        }
    }
    ::close(connection);
    // Incremented only after the close, so Closed() never counts a connection that is still open.
    ++m_closed;
}

} // namespace vux::test
