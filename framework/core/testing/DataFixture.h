#pragma once
// Test-only helpers for the data layer: a temporary folder that removes
// itself, file writing, in-memory streams and XML parsing from text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/RefCounter.h"
#include "core/Stream.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"

namespace vux::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vux-data-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::wstring Wide() const { return Utf8ToWide(m_path.string()); }
    std::wstring Wide(const std::string& relative) const { return Utf8ToWide((m_path / relative).string()); }

    // Writes a file below the folder, creating its parent folders.
    void Write(const std::string& relative, const std::string& bytes) const {
        WriteBytes(relative, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    void WriteBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(m_path / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};

// A read-only stream over bytes held in memory.
class BytesInputStream : public InputRandomAccessStream {
public:
    BytesInputStream(std::wstring name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}

    std::wstring GetName() override { return name_; }
    std::uint32_t GetSize() override { return static_cast<std::uint32_t>(bytes_.size()); }
    std::uint32_t GetPosition() override { return m_position; }
    std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) override {
        bytesRead = std::min<std::uint32_t>(count, GetSize() - m_position);
        std::memcpy(buffer, bytes_.data() + m_position, bytesRead);
        m_position += bytesRead;
        return bytesRead;
    }
    void Seek(std::int32_t offset, int origin) override {
        const std::int64_t base = origin == 0 ? m_position : origin == 1 ? GetSize() : 0;
        m_position = static_cast<std::uint32_t>(base + offset);
    }

private:
    std::wstring name_;
    std::string bytes_;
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
        OverrideModulePath(program_.Wide("Bayvane"));
        ResetLoader();
    }
    ~ProgramFolderTest() override {
        ResetLoader();
        OverrideModulePath(L"");
        FileSystem::Instance().SetCaseInsensitiveRoot(L"");
    }

    static void ResetLoader() { impl::UnregisterSingleton(SingletonHolderT<ResourceLoader>::Holder()); }

    TempFolder program_;
};

} // namespace vux::test
