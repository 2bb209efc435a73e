// Tests of TempFolder: a folder of its own per object, its files, its removal.
#include "testing/TempFolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace bayvane::test {
namespace {

// Global so the statement inside EXPECT_FATAL_FAILURE can hand the path out; it outlives the
// folder, so the test can check the folder's removal.
std::filesystem::path g_leftOver;

void FailInsideAFolder() {
    TempFolder folder;
    g_leftOver = folder.Path();
    folder.Write("file.txt", "x");
    FAIL() << "deliberate failure";
}

TEST(TempFolder, WritesReadsAndRemovesEverythingAtScopeEnd) {
    std::filesystem::path kept;
    {
        TempFolder folder("bayvane-probe");
        kept = folder.Path();
        EXPECT_TRUE(std::filesystem::is_directory(kept));
        // rfind from position 0 matches only at the start: the name begins with the prefix and a
        // hyphen, ahead of mkdtemp's six characters.
        EXPECT_EQ(kept.filename().string().rfind("bayvane-probe-", 0), 0u);
        // Built with a length of 3 so the NUL byte is kept, checking that Write and Read do not
        // stop at it.
        const auto written = folder.Write("a/b/c.bin", std::string("x\0y", 3));
        EXPECT_EQ(written, kept / "a/b/c.bin");
        EXPECT_EQ(folder.Read("a/b/c.bin"), std::string("x\0y", 3));
        EXPECT_TRUE(folder.Exists("a/b"));
        EXPECT_FALSE(folder.Exists("missing"));
        EXPECT_THROW(folder.Read("missing"), std::runtime_error);
        EXPECT_TRUE(std::filesystem::is_directory(folder.MakeFolder("d/e")));
        EXPECT_EQ(folder.Str("d"), (kept / "d").string());
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(TempFolder, TwoFoldersNeverShareAPath) {
    // Two folders made in one test; mkdtemp gives each its own name.
    TempFolder first, second;
    EXPECT_NE(first.Path(), second.Path());
}

TEST(TempFolder, IsRemovedWhenAnAssertionFails) {
    EXPECT_FATAL_FAILURE(FailInsideAFolder(), "deliberate failure");
    ASSERT_FALSE(g_leftOver.empty());
    EXPECT_FALSE(std::filesystem::exists(g_leftOver));
}

TEST(TempFolder, WideNamesDecodeUtf8) {
    TempFolder folder;
    const std::wstring wide = folder.Wide("Grüße/€𝄞");
    // The last eight code points, G r ü ß e / € 𝄞, come out as eight wide characters: 𝄞 takes four
    // UTF-8 bytes but one wchar_t.
    EXPECT_EQ(wide.substr(wide.size() - 8), L"Grüße/€𝄞");
    // 0xFF can lead no sequence, so it alone becomes U+FFFD between a and b.
    EXPECT_EQ(WidenUtf8("a\xFF"
                        "b"),
              L"a\uFFFDb");
    // A three-byte lead with only one continuation byte: each of the two bytes becomes U+FFFD.
    EXPECT_EQ(WidenUtf8("\xE2\x82"), L"\uFFFD\uFFFD");
}

} // namespace
} // namespace bayvane::test
