#pragma once
// Test-only helpers for the data layer: in-memory streams, XML parsing from text, a program folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/RefCounter.h"
#include "core/Stream.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "testing/TempFolder.h"

namespace vux::test {

// A read-only stream over bytes held in memory.
class BytesInputStream : public InputRandomAccessStream {
public:
    BytesInputStream(std::wstring name, std::string bytes) : m_name(std::move(name)), m_bytes(std::move(bytes)) {}

    std::wstring GetName() override { return m_name; }
    std::uint32_t GetSize() override { return static_cast<std::uint32_t>(m_bytes.size()); }
    std::uint32_t GetPosition() override { return m_position; }
    std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) override {
        bytesRead = std::min<std::uint32_t>(count, GetSize() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, bytesRead);
        m_position += bytesRead;
        return bytesRead;
    }
    void Seek(std::int32_t offset, int origin) override {
        const std::int64_t base = origin == 0 ? m_position : origin == 1 ? GetSize() : 0;
        m_position = static_cast<std::uint32_t>(base + offset);
    }

private:
    std::wstring m_name;
    std::string m_bytes;
    std::uint32_t m_position = 0;
};

inline RefCounterPtr<XmlNode> ParseXml(const std::string& text, const std::wstring& name = L"test.xml") {
    RefCounterPtr<BytesInputStream> stream(new BytesInputStream(name, text));
    RefCounterPtr<XmlNode> root;
    XmlFactory::LoadFromStream(*stream, root);
    return root;
}

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

inline std::string ReadAll(InputStream& stream) {
    std::string bytes;
    char buffer[4096];
    std::uint32_t got = 0;
    while (stream.Read(buffer, sizeof(buffer), got) > 0) {
        bytes.append(buffer, got);
    }
    return bytes;
}

// The message of the vux::Exception thrown by `action`, or "<no exception>".
template <class Action>
std::wstring ThrownMessage(Action&& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.GetMessage();
    }
    return L"<no exception>";
}

} // namespace vux::test

#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/FrameworkSingleton.h"
#include "core/ResourceLoader.h"

namespace vux::test {

// Makes the program appear to live in a temporary folder (as "Bayvane") and
// gives each test a fresh resource loader singleton.
class ProgramFolderTest : public ::testing::Test {
protected:
    ProgramFolderTest() {
        OverrideModulePath(m_program.Wide("Bayvane"));
        ResetLoader();
    }
    ~ProgramFolderTest() override {
        ResetLoader();
        OverrideModulePath(L"");
        FileSystem::Instance().SetCaseInsensitiveRoot(L"");
    }

    static void ResetLoader() { impl::UnregisterSingleton(SingletonHolderT<ResourceLoader>::Holder()); }

    bayvane::test::TempFolder m_program;
};

} // namespace vux::test
