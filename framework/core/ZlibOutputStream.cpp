// Deflating into a target stream and finishing the compressed data, remembering failures
#include "core/ZlibOutputStream.h"

#include <exception>
#include <sstream>

#include "core/Exception.h"
#include "core/Log.h"

namespace vux::impl {

namespace {

// Size of the deflate output buffer. WritePending takes this minus avail_out as the count of
// waiting bytes: after deflate leaves avail_out at 4000, 12384 bytes go to the target.
constexpr std::uint32_t kOutputBufferSize = 16384;

// zError gives a C string that is widened one char at a time. The result is an empty string when
// zlib has no text for the status.
std::wstring ZlibText(int status) {
    const char* text = zError(status);
    return text ? std::wstring(text, text + std::char_traits<char>::length(text)) : std::wstring();
}

} // namespace

// The output buffer exists before deflateInit2 runs, so next_out can point into it. Window bits 15
// give zlib-format output with its header and checksum.
ZlibOutputStream::ZlibOutputStream(OutputStream* target) : m_target(target), m_output(kOutputBufferSize) {
    const int status = deflateInit2(&m_zstream, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    if (status != Z_OK) {
        std::wostringstream msg;
        msg << L"Error initializing zip stream \"" << GetName() << L"\". Zip error: " << ZlibText(status);
        ThrowException(msg);
    }
    // Until WritePending hands them on, compressed bytes collect in m_output from its start.
    m_zstream.next_out = m_output.data();
    m_zstream.avail_out = kOutputBufferSize;
}

ZlibOutputStream::~ZlibOutputStream() {
    // Only an Open stream is finished. A Finished stream has nothing left to write, and a Failed
    // one would only throw its remembered message again.
    if (m_state == State::Open) {
        try {
            Finish();
        } catch (const Exception&) {
            // Already in the log: the exception writes itself there when made.
        } catch (const std::exception& e) {
            Log(3) << "Error finishing zip stream \"" << GetName() << "\": " << e.what();
        } catch (...) {
            Log(3) << "Error finishing zip stream \"" << GetName() << "\".";
        }
    }
    // zlib's internal state is freed in every state, Failed included.
    deflateEnd(&m_zstream);
}

std::wstring ZlibOutputStream::GetName() { return m_target ? m_target->GetName() : std::wstring(); }

// Counts uncompressed bytes accepted by Write, not compressed bytes sent to the target, and wraps
// past 4 GiB as any std::uint32_t sum does.
std::uint32_t ZlibOutputStream::GetSize() { return m_written; }

std::uint32_t ZlibOutputStream::GetPosition() { return m_written; }

// The bare throw rethrows the exception in flight. A framework Exception keeps its own message;
// anything else gets a generic one naming the target.
void ZlibOutputStream::RememberFailure() {
    m_state = State::Failed;
    try {
        throw;
    } catch (const Exception& e) {
        m_failure = e.GetMessage();
    } catch (...) {
        std::wostringstream msg;
        msg << L"Error writing stream \"" << GetName() << L"\".";
        m_failure = msg.str();
    }
}

void ZlibOutputStream::WritePending() {
    const std::uint32_t pending = kOutputBufferSize - m_zstream.avail_out;
    // With no target the waiting bytes are dropped, but the buffer is reset either way so deflate
    // always gets the full 16384 bytes again.
    if (pending > 0 && m_target) m_target->Write(m_output.data(), pending);
    m_zstream.next_out = m_output.data();
    m_zstream.avail_out = kOutputBufferSize;
}

std::uint32_t ZlibOutputStream::Write(const void* buffer, std::uint32_t count) {
    // A zero count returns before the state check, so it succeeds even after Finish or a failure.
    if (count == 0) return 0;
    if (m_state != State::Open) RaiseInvalidCall(L"ZlibOutputStream::Write");
    // zlib's next_in is not const, hence the cast; deflate only reads through it.
    m_zstream.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    m_zstream.avail_in = count;
    try {
        // With Z_NO_FLUSH, deflate may take input without producing output. The loop ends once
        // zlib has taken all of it, and compressed bytes may stay buffered until Finish. Emptying
        // a full buffer first keeps each call able to progress.
        while (m_zstream.avail_in > 0) {
            if (m_zstream.avail_out == 0) WritePending();
            deflate(&m_zstream, Z_NO_FLUSH);
        }
    } catch (...) {
        // Part of the data is lost: a later Finish must not report success.
        m_zstream.next_in = nullptr;
        m_zstream.avail_in = 0;
        RememberFailure();
        throw;
    }
    // The stream keeps no pointer to the caller's buffer after returning.
    m_zstream.next_in = nullptr;
    m_written += count;
    return count;
}

void ZlibOutputStream::Finish() {
    // A second Finish after success does nothing.
    if (m_state == State::Finished) return;
    if (m_state == State::Failed) {
        std::wostringstream msg;
        msg << m_failure;
        ThrowException(msg);
    }
    // With no input, Z_FINISH only drains what zlib still holds.
    m_zstream.next_in = nullptr;
    m_zstream.avail_in = 0;
    try {
        bool ended = false;
        for (;;) {
            // Flushing at the top runs before every deflate call and once more after Z_STREAM_END,
            // so the last bytes reach the target before the break.
            if (m_zstream.avail_out < kOutputBufferSize) WritePending();
            if (ended) break;
            // Z_OK means more output is waiting. Z_BUF_ERROR only means no progress could be made
            // with the space given, and the next pass empties the buffer first.
            const int status = deflate(&m_zstream, Z_FINISH);
            if (status == Z_STREAM_END)
                ended = true;
            else if (status != Z_OK && status != Z_BUF_ERROR) {
                std::wostringstream msg;
                msg << L"Error compressing zip stream \"" << GetName() << L"\". Zip error: " << ZlibText(status);
                ThrowException(msg);
            }
        }
    } catch (...) {
        // A throw from the target's Write or from the compression check marks the stream Failed,
        // so later Finish calls rethrow it and the destructor skips finishing.
        RememberFailure();
        throw;
    }
    m_state = State::Finished;
}

} // namespace vux::impl
