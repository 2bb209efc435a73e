// Buffered, allocation-free text output for fault handlers
#include "runtime/crash/SignalSafeWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vux::impl {

// A text that does not fit in the space left flushes the buffer first, so the bytes keep their
// order; one longer than the whole 1024-byte buffer then goes straight to the descriptor. For
// example, with 1000 bytes used, a 30-byte text flushes those 1000 and is copied to offset 0.
SignalSafeWriter& SignalSafeWriter::Text(std::string_view text) noexcept {
    if (text.size() > sizeof m_buffer - m_used) {
        Flush();
        if (text.size() > sizeof m_buffer) {
            WriteAll(text.data(), text.size());
            return *this;
        }
    }
    std::memcpy(m_buffer + m_used, text.data(), text.size());
    m_used += text.size();
    return *this;
}

// Writes the sign, then the magnitude through Unsigned. For example, -42 becomes "-" followed by
// Unsigned(42).
SignalSafeWriter& SignalSafeWriter::Decimal(long long value) noexcept {
    if (value < 0) {
        Text("-");
        // Through unsigned arithmetic, so that the smallest value has a positive twin.
        return Unsigned(0ull - static_cast<unsigned long long>(value));
    }
    return Unsigned(static_cast<unsigned long long>(value));
}

// Collects digits from the least significant end, pads with zeros up to `width`, then reverses
// them into `text`. For example, 7 with width 3 becomes "700", reversed to "007". Both the digits
// and the padding stop at 24 characters, so a larger width is clipped.
SignalSafeWriter& SignalSafeWriter::Unsigned(unsigned long long value, int width) noexcept {
    char digits[24];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < sizeof digits);
    while (count < sizeof digits && static_cast<int>(count) < width) digits[count++] = '0';
    char text[sizeof digits];
    for (std::size_t i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
    return Text(std::string_view(text, count));
}

SignalSafeWriter& SignalSafeWriter::Hex(std::uintptr_t value) noexcept {
    static constexpr char kDigits[] = "0123456789abcdef";
    char text[2 + 2 * sizeof value];
    text[0] = '0';
    text[1] = 'x';
    // Nibble i goes to position sizeof text - 1 - i, so leading zeros are written too. For
    // example, 0x1f with an 8-byte uintptr_t gives "0x000000000000001f".
    for (std::size_t i = 0; i < 2 * sizeof value; ++i) text[sizeof text - 1 - i] = kDigits[(value >> (4 * i)) & 0xF];
    return Text(std::string_view(text, sizeof text));
}

void SignalSafeWriter::Flush() noexcept {
    WriteAll(m_buffer, m_used);
    m_used = 0;
}

// Handles partial writes by advancing and looping. A write that returns zero, or fails with
// anything but EINTR, sets m_failed, and every later call then writes nothing.
void SignalSafeWriter::WriteAll(const char* data, std::size_t size) noexcept {
    while (size > 0 && !m_failed) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            m_failed = true;
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace vux::impl
