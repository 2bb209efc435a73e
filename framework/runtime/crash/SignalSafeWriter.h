#pragma once
// vux::impl::SignalSafeWriter: buffered text output to a file descriptor that is safe inside a signal handler.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vux::impl {

// Formats text and numbers into a fixed buffer and hands it to write(2):
// no heap, no locale, no locks, so a fault handler may use it. Write
// failures are remembered and end further output silently.
class SignalSafeWriter {
public:
    explicit SignalSafeWriter(int fd) noexcept : m_fd(fd) {}
    ~SignalSafeWriter() { Flush(); }
    SignalSafeWriter(const SignalSafeWriter&) = delete;
    SignalSafeWriter& operator=(const SignalSafeWriter&) = delete;

    SignalSafeWriter& Text(std::string_view text) noexcept;
    SignalSafeWriter& Decimal(long long value) noexcept;
    // At least `width` digits, zeros in front.
    SignalSafeWriter& Unsigned(unsigned long long value, int width = 1) noexcept;
    // "0x" and sixteen hex digits, so that columns of addresses line up.
    SignalSafeWriter& Hex(std::uintptr_t value) noexcept;

    // Writes out what is buffered; call before writing to the descriptor by other means.
    void Flush() noexcept;
    bool HasFailed() const noexcept { return m_failed; }

private:
    void WriteAll(const char* data, std::size_t size) noexcept;

    int m_fd;
    bool m_failed = false;
    std::size_t m_used = 0;
    char m_buffer[1024];
};

} // namespace vux::impl
