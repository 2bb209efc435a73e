// Tests of the safe file writer: commit replaces the target, abandoning keeps it, missing folders
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/SafeFileWriter.h"

#include "../testing/UserDataSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vux {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Fixture giving each test its own sandbox and a target path "file.xml" at its root; gtest builds
// a new fixture for every test, so the tests never share the writer's files.
class SafeFileWriterTest : public ::testing::Test {
protected:
    fs::path Target() const { return m_sandbox.GetRoot() / "file.xml"; }
    // The target path as the wide text that the SafeFileWriter constructor takes.
    std::wstring TargetText() const { return Utf8ToWide(Target().string()); }

    // Writes the text's bytes through the writer's stream; the size is cast to the 32-bit count
    // that Write takes.
    static void WriteText(SafeFileWriter& writer, const std::string& text) {
        writer.GetStream().Write(text.data(), static_cast<std::uint32_t>(text.size()));
    }

    test::UserDataSandbox m_sandbox;
};

TEST_F(SafeFileWriterTest, CommitReplacesTheTarget) {
    // The old content is longer than the new, so any tail left behind by the commit would show in
    // the final check.
    WriteFileBytes(Target(), "old content that is longer");
    {
        SafeFileWriter writer(TargetText());
        // The writer works on a sibling file named after the target plus ".tmp"; until Commit the
        // target keeps its old bytes.
        EXPECT_EQ(writer.GetTemporaryPath(), TargetText() + L".tmp");
        WriteText(writer, "new");
        EXPECT_EQ(ReadFileBytes(Target()), "old content that is longer");
        writer.Commit();
    }
    // Once the committed writer has left its scope, the target holds exactly the new bytes and the
    // temporary file is gone.
    EXPECT_EQ(ReadFileBytes(Target()), "new");
    EXPECT_FALSE(fs::exists(Target().string() + ".tmp"));
}

TEST_F(SafeFileWriterTest, AbandonedWriteKeepsTheTarget) {
    WriteFileBytes(Target(), "old");
    // Leaving the scope through an exception without Commit must drop the temporary file and leave
    // the target unchanged.
    try {
        SafeFileWriter writer(TargetText());
        WriteText(writer, "half of the new");
        throw Exception(L"interrupted");
    } catch (const Exception&) {
    }
    EXPECT_EQ(ReadFileBytes(Target()), "old");
    EXPECT_FALSE(fs::exists(Target().string() + ".tmp"));

    // Without an old file nothing is left behind either.
    fs::remove(Target());
    {
        SafeFileWriter writer(TargetText());
        WriteText(writer, "never committed");
    }
    // With no commit and no old file, neither the target nor the temporary file exists afterwards.
    EXPECT_FALSE(fs::exists(Target()));
    EXPECT_FALSE(fs::exists(Target().string() + ".tmp"));
}

TEST_F(SafeFileWriterTest, MissingFolderIsReported) {
    // Appending ".d/missing/file.xml" puts the target under two folders that do not exist, so
    // construction is expected to throw.
    const std::wstring target = TargetText() + L".d/missing/file.xml";
    EXPECT_THROW(SafeFileWriter writer(target), Exception);
}

} // namespace
} // namespace vux
