#pragma once
// Test-only helpers for the data layer: in-memory streams, XML parsing from text, a program folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/BytesInputStream.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/RefCounter.h"
#include "core/Stream.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "testing/TempFolder.h"

namespace vux::test {

using vux::BytesInputStream;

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
