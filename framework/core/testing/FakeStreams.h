#pragma once
// Fake streams for tests: inputs that record their reads, random-access inputs, failing outputs

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/Stream.h"

namespace vux::test {

// An input stream over fixed bytes that records every Read it receives.
class FakeInputStream : public InputStream {
public:
    FakeInputStream(std::wstring name, std::vector<std::uint8_t> bytes)
        : m_name(std::move(name)), m_bytes(std::move(bytes)) {}

    std::wstring GetName() override { return m_name; }
    std::uint32_t GetSize() override { return static_cast<std::uint32_t>(m_bytes.size()); }
    std::uint32_t GetPosition() override { return m_position; }

    std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) override {
        reads.push_back(count);
        const std::uint32_t left = static_cast<std::uint32_t>(m_bytes.size()) - m_position;
        bytesRead = count < left ? count : left;
        if (bytesRead > 0) std::memcpy(buffer, m_bytes.data() + m_position, bytesRead);
        m_position += bytesRead;
        return bytesRead;
    }

    // The count asked for by each Read, in order.
    std::vector<std::uint32_t> reads;

private:
    std::wstring m_name;
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_position = 0;
};

// The same, with random access, for the sentry and RequireRandomAccess.
class FakeRandomAccessStream : public InputRandomAccessStream {
public:
    FakeRandomAccessStream(std::wstring name, std::vector<std::uint8_t> bytes)
        : m_inner(std::move(name), std::move(bytes)) {}

    std::wstring GetName() override { return m_inner.GetName(); }
    std::uint32_t GetSize() override { return m_inner.GetSize(); }
    std::uint32_t GetPosition() override { return m_inner.GetPosition(); }
    std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) override {
        return m_inner.Read(buffer, count, bytesRead);
    }
    void Seek(std::int32_t, int) override {}

private:
    FakeInputStream m_inner;
};

// An output stream that accepts a number of bytes and then fails like a full disk.
class FailingOutputStream : public OutputStream {
public:
    FailingOutputStream(std::wstring name, std::uint32_t capacity) : m_name(std::move(name)), m_capacity(capacity) {}

    std::wstring GetName() override { return m_name; }
    std::uint32_t GetSize() override { return static_cast<std::uint32_t>(written.size()); }
    std::uint32_t GetPosition() override { return GetSize(); }
    std::uint32_t Write(const void* buffer, std::uint32_t count) override {
        if (written.size() + count > m_capacity) {
            std::wostringstream msg;
            msg << L"Error writing stream \"" << m_name << L"\". No space left on device.";
            ThrowException(msg);
        }
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        written.insert(written.end(), bytes, bytes + count);
        return count;
    }

    std::vector<std::uint8_t> written;

private:
    std::wstring m_name;
    std::uint32_t m_capacity;
};

} // namespace vux::test
