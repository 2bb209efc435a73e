// Reading, writing, seeking and flushing a file through the C runtime, with errors naming the file
#include "core/FileStreamStdIO.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"

namespace vux::impl {

namespace {

// Builds what, the quoted name, ".", gap, the C runtime's text and ".", for example: Error opening
// stream "x.dat". <text>. Position errors pass a gap of two spaces.
[[noreturn]] void RaiseFileError(const wchar_t* what, const std::wstring& name, const wchar_t* gap, int error) {
    std::wostringstream msg;
    msg << what << L" \"" << name << L"\"." << gap << CRuntimeErrorText(error) << L".";
    ThrowException(msg);
}

} // namespace

// An empty string results when no text comes back.
std::wstring CRuntimeErrorText(int error) {
    char buffer[256] = {};
    // GNU strerror_r returns the text, which may or may not live in buffer.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return Utf8ToWide(text ? std::string(text) : std::string());
}

FileStreamStdIO::FileStreamStdIO(const std::wstring& path, const char* mode) : m_name(path) {
    // Cleared first, so a failure that leaves errno alone reports 0 rather than an older error.
    errno = 0;
    m_file = std::fopen(WideToUtf8(path).c_str(), mode);
    if (!m_file) RaiseFileError(L"Error opening stream", m_name, L" ", errno);
}

FileStreamStdIO::~FileStreamStdIO() {
    if (m_file) std::fclose(m_file);
}

std::wstring FileStreamStdIO::GetName() { return m_name; }

// A short read at end of file is normal and returns fewer bytes; only a short read with no
// end-of-file mark throws, and bytesRead is set before that.
std::uint32_t FileStreamStdIO::Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) {
    errno = 0;
    const std::size_t read = std::fread(buffer, 1, count, m_file);
    bytesRead = static_cast<std::uint32_t>(read);
    if (read < count && !std::feof(m_file)) RaiseFileError(L"Error reading stream", m_name, L" ", errno);
    return bytesRead;
}

// Returns count only when every byte went out; any short write throws.
std::uint32_t FileStreamStdIO::Write(const void* buffer, std::uint32_t count) {
    errno = 0;
    if (std::fwrite(buffer, 1, count, m_file) < count) RaiseFileError(L"Error writing stream", m_name, L" ", errno);
    return count;
}

void FileStreamStdIO::Seek(std::int32_t offset, int origin) {
    // Every origin other than current and end counts as from the start.
    const int whence = origin == SeekFromCurrent ? SEEK_CUR : origin == SeekFromEnd ? SEEK_END : SEEK_SET;
    errno = 0;
    if (std::fseek(m_file, offset, whence) != 0) RaiseFileError(L"Error setting stream position", m_name, L"  ", errno);
}

std::uint32_t FileStreamStdIO::GetPosition() {
    errno = 0;
    const long position = std::ftell(m_file);
    if (position == -1) RaiseFileError(L"Error getting stream position", m_name, L"  ", errno);
    return static_cast<std::uint32_t>(position);
}

// Seeks to the end to read the size, then back to the old position.
std::uint32_t FileStreamStdIO::GetSize() {
    const std::uint32_t position = GetPosition();
    Seek(0, SeekFromEnd);
    const std::uint32_t size = GetPosition();
    Seek(static_cast<std::int32_t>(position), SeekFromStart);
    return size;
}

// fflush hands buffered bytes to the system; only with durable does fsync on the descriptor
// follow. Both failures are reported as write errors.
void FileStreamStdIO::Flush(bool durable) {
    errno = 0;
    if (std::fflush(m_file) != 0) RaiseFileError(L"Error writing stream", m_name, L" ", errno);
    if (durable && ::fsync(::fileno(m_file)) != 0) RaiseFileError(L"Error writing stream", m_name, L" ", errno);
}

} // namespace vux::impl
