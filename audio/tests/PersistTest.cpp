// Tests of the data folder: packed archives, archive order, damaged archives and loose-file fallback
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/HashString.h"
#include "files/cFileReader.h"
#include "files/cKestDir.h"
#include "files/cKestProject.h"
#include "files/cPersist.h"
#include "files/cTavFile.h"
#include "files/cXmlProjectReader.h"
#include "testing/ArchiveFixtures.h"
#include "testing/MessageCapture.h"
#include "testing/TempFolder.h"

namespace {

using Kest::cPersist;
using Kest::tVariant;
using Kest::test::PackOrFail;
using Kest::test::ProjectXml;

// Reads in 64-byte chunks. It stops at the first nonzero status or zero-byte read and returns
// whatever was gathered up to then.
std::string ReadAll(Kest::cIReader& reader) {
    std::string all;
    char chunk[64];
    std::uint32_t got = 0;
    while (reader.Read(chunk, sizeof chunk, &got) == 0 && got > 0) all.append(chunk, got);
    return all;
}

// Opens the name through cPersist and returns its bytes; "<status N>" when
// the lookup or the open fails.
std::string Fetch(const char* name) {
    std::unique_ptr<Kest::cIReader> reader;
    int status = cPersist::OpenFile(tVariant(name), reader);
    if (status != 0) return "<status " + std::to_string(status) + ">";
    // OpenFile only hands back a reader. Open must still be called on it before Read.
    status = reader->Open();
    if (status != 0) return "<status " + std::to_string(status) + ">";
    return ReadAll(*reader);
}

// cPersist is static state. TearDown shuts it down so one test's archives and data folder don't
// carry into the next.
class Persist : public testing::Test {
protected:
    void TearDown() override { cPersist::Shutdown(); }

    // Packs a one-patch project whose Url names the single resource stored next to it, so each
    // archive holds exactly one lookup name.
    void WriteArchive(const std::string& fileName, const std::string& resourceName, const std::string& bytes) {
        const std::string xml =
            ProjectXml({"<Name>R</Name><PlayerType>SampleResource</PlayerType><Url>" + resourceName + "</Url>"});
        mDir.Write(fileName, PackOrFail(fileName, xml, {{resourceName, bytes}}));
    }

    bayvane::test::TempFolder mDir;
    // Constructed per test, so Count() covers only messages raised during that test.
    Kest::test::MessageCapture mMessages;
};

TEST_F(Persist, PackedArchiveRoundTrips) {
    const std::string ogg = Kest::test::OggHeader(44100, 2) + std::string(5000, 'z');
    const std::string xml = ProjectXml({"<Name>Click Resource</Name><PlayerType>SampleResource</PlayerType>"
                                        "<Url>sfx\\click.ogg</Url>"},
                                       "Sounds");
    mDir.Write("Sounds.TAV", PackOrFail("Sounds.TAV", xml, {{"sfx\\click.ogg", ogg}}));

    cPersist::Init(mDir.Str().c_str());
    EXPECT_TRUE(cPersist::IsInitialised());
    ASSERT_EQ(cPersist::ArchiveCount(), 1u);
    EXPECT_EQ(Fetch("sfx\\click.ogg"), ogg);
    EXPECT_EQ(Fetch("Sounds.xml"), xml);
    // A name written as "0x" followed by eight hex digits is looked up as a hash. Status 2 means
    // not found, in any archive or as a loose file.
    EXPECT_EQ(Fetch("0x"
                    "00000000"),
              "<status 2>"); // hash 0 is in no archive, and no loose file

    std::unique_ptr<Kest::cIReader> reader;
    ASSERT_EQ(cPersist::OpenFile(tVariant("Sounds.xml"), reader), 0);
    reader->Open();
    Kest::cKestProject project;
    // Parsing the XML fetched from the archive shows that the packed project reads back, and that
    // the patch is found by the hash of its name.
    Kest::ReadProject(*reader, project);
    Kest::cPropertySet* patch = nullptr;
    ASSERT_EQ(project.FindPatch(Kest::HashString("Click Resource"), patch), 0);
    EXPECT_EQ(patch->Get(Kest::HashString("Url")).Text().Str(), "sfx\\click.ogg");
    EXPECT_EQ(mMessages.Count(), 0u);
}

TEST_F(Persist, FirstArchiveInCaseInsensitiveOrderWins) {
    // Byte order would put "B.TAV" before "a.tav".
    WriteArchive("B.TAV", "shared.ogg", Kest::test::OggHeader(44100, 1) + "from B");
    WriteArchive("a.tav", "shared.ogg", Kest::test::OggHeader(44100, 1) + "from a");
    WriteArchive("c.Tav", "other.ogg", Kest::test::OggHeader(44100, 1) + "from c");
    mDir.Write("notes.txt", "not an archive");
    // The directory matches the pattern, and notes.txt does not. The count of 3 shows that only
    // regular files are opened as archives.
    std::filesystem::create_directory(mDir.Path() / "folder.TAV");

    cPersist::Init(mDir.Str().c_str());
    ASSERT_EQ(cPersist::ArchiveCount(), 3u);
    EXPECT_EQ(std::filesystem::path(cPersist::GetArchive(0)->Path().Str()).filename(), "a.tav");
    EXPECT_EQ(std::filesystem::path(cPersist::GetArchive(1)->Path().Str()).filename(), "B.TAV");
    EXPECT_EQ(std::filesystem::path(cPersist::GetArchive(2)->Path().Str()).filename(), "c.Tav");
    // substr(58) skips the header prefix, assuming it is 58 bytes for these arguments. Since both
    // a.tav and B.TAV hold shared.ogg, getting "from a" shows the first archive in order is
    // searched first.
    EXPECT_EQ(Fetch("shared.ogg").substr(58), "from a");
    EXPECT_EQ(Fetch("other.ogg").substr(58), "from c");
    EXPECT_EQ(mMessages.Count(), 0u);
}

TEST_F(Persist, DataFolderWorksWithAnyEnding) {
    WriteArchive("Sounds.TAV", "x.ogg", Kest::test::OggHeader(44100, 1));
    const std::string base = mDir.Str();
    // Init is called again without Shutdown. The count stays at 1, so each Init replaces the
    // earlier archive list rather than adding to it.
    for (const std::string& folder : {base, base + "/", base + "\\"}) {
        cPersist::Init(folder.c_str());
        EXPECT_EQ(cPersist::ArchiveCount(), 1u) << folder;
        EXPECT_EQ(cPersist::GetDataFolder().Str(), base + "/") << folder;
        EXPECT_EQ(Fetch("x.ogg"), Kest::test::OggHeader(44100, 1)) << folder;
    }
    // A null folder leaves no archives and an empty data folder.
    cPersist::Init(nullptr);
    EXPECT_EQ(cPersist::ArchiveCount(), 0u);
    EXPECT_TRUE(cPersist::GetDataFolder().Empty());
}

TEST_F(Persist, DamagedArchiveIsSkippedAndOthersOpen) {
    WriteArchive("good.TAV", "x.ogg", Kest::test::OggHeader(44100, 1));
    // Ten 0x7F bytes are not a valid archive. Init reports it in a message naming the file and
    // goes on to open the rest.
    mDir.Write("bad.TAV", std::string(10, '\x7F'));
    cPersist::Init(mDir.Str().c_str());
    EXPECT_EQ(cPersist::ArchiveCount(), 1u);
    EXPECT_TRUE(mMessages.Contains("Error: TAV File appears to be corrupt:\n"));
    EXPECT_TRUE(mMessages.Contains("bad.TAV"));
}

TEST_F(Persist, MissingNamesFallBackToLooseFiles) {
    WriteArchive("Sounds.TAV", "in-archive.ogg", Kest::test::OggHeader(44100, 1));
    mDir.Write("music/theme.ogg", "loose bytes");
    mDir.Write("music/Theme2.ogg", "other");
    cPersist::Init(mDir.Str().c_str());

    EXPECT_EQ(Fetch("music/theme.ogg"), "loose bytes");
    // A backslash in a loose name is treated like a slash.
    EXPECT_EQ(Fetch("music\\theme.ogg"), "loose bytes");
    EXPECT_EQ(Fetch("music/theme2.ogg"), "<status 2>"); // names are case-sensitive here
    EXPECT_EQ(Fetch("missing.ogg"), "<status 2>");
    EXPECT_EQ(Fetch("music"), "<status 2>"); // a folder is no resource
    EXPECT_EQ(mMessages.Count(), 0u);
}

TEST_F(Persist, LooseNamesCannotLeaveTheDataFolder) {
    bayvane::test::TempFolder outside;
    outside.Write("secret.ogg", "secret");
    std::filesystem::create_directory(mDir.Path() / "data");
    cPersist::Init((mDir.Str() + "/data").c_str());
    const std::string absolute = outside.Str() + "/secret.ogg";
    // Reaches the same outside file through a relative path that starts by climbing out of the
    // data folder.
    const std::string climbing = "../" + std::filesystem::relative(absolute, mDir.Path() / "data").string();
    // Covers an absolute path, a climbing relative path, a backslash path that climbs past its own
    // subfolder, and a bare "..". Each must give status 2, a null reader and exactly one message.
    for (const std::string& name : {absolute, climbing, std::string("sub\\..\\..\\x.ogg"), std::string("..")}) {
        // Cleared for each name so the count of one message applies to that name alone.
        mMessages.Clear();
        std::unique_ptr<Kest::cIReader> reader;
        EXPECT_EQ(cPersist::OpenFile(tVariant(name.c_str()), reader), 2) << name;
        EXPECT_EQ(reader, nullptr) << name;
        EXPECT_EQ(mMessages.Count(), 1u) << name;
    }
    // a name that merely contains dots is fine
    mDir.Write("data/a..b.ogg", "dots");
    EXPECT_EQ(Fetch("a..b.ogg"), "dots");
}

// Before Open, Read and Seek return 2. After Open, seeking to the end reports the 10-byte length,
// and a seek to 4 followed by a 4-byte read gives "4567".
TEST(FileReader, SeekAndLength) {
    bayvane::test::TempFolder dir;
    auto path = dir.Write("f.bin", "0123456789");
    Kest::cFileReader reader(Kest::cString(path.string()), Kest::cString("rb"));
    char buffer[4];
    std::uint32_t got = 0, position = 0;
    EXPECT_EQ(reader.Read(buffer, 4, &got), 2); // not open yet
    EXPECT_EQ(reader.Seek(5, &position), 2);
    ASSERT_EQ(reader.Open(), 0);
    EXPECT_EQ(reader.GetLength(&position), 3);
    EXPECT_EQ(reader.Seek(Kest::kSeekToEnd, &position), 0);
    EXPECT_EQ(position, 10u);
    EXPECT_EQ(reader.Seek(4, &position), 0);
    EXPECT_EQ(reader.Read(buffer, 4, &got), 0);
    EXPECT_EQ(std::string(buffer, got), "4567");
    EXPECT_EQ(reader.Seek(8, &position), 0);
    EXPECT_EQ(reader.Close(), 0);
}

// The pattern's extension matches regardless of case but must end the name, so "c.tav.bak" is left
// out. The dot-file is not returned either. Results come back ordered ignoring case.
TEST(KestDir, FindsMatchesSortedIgnoringCase) {
    bayvane::test::TempFolder dir;
    for (const char* name : {"b.TAV", "A.tav", "c.tav.bak", "C.TaV", ".hidden.TAV"}) dir.Write(name, "x");
    Kest::cKestDir search;
    Kest::cString name;
    std::vector<std::string> found;
    for (int s = search.FindFirst((dir.Str() + "/*.TAV").c_str(), name); s == 0; s = search.FindNext(name))
        found.push_back(name.Str());
    EXPECT_EQ(found, (std::vector<std::string>{"A.tav", "b.TAV", "C.TaV"}));
    // After the last match, and also when nothing matches or the folder doesn't exist, the search
    // returns 2.
    EXPECT_EQ(search.FindNext(name), 2);
    EXPECT_EQ(search.FindFirst((dir.Str() + "/*.ogg").c_str(), name), 2);
    EXPECT_EQ(search.FindFirst("/no/such/folder/*.TAV", name), 2);
}

} // namespace
