// Tests of the tavpack packer: entry names, the exact layout, refused projects, checks, command line
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "base/HashString.h"
#include "files/TavPack.h"
#include "files/cTavFile.h"
#include "testing/ArchiveFixtures.h"
#include "testing/TempFolder.h"

// Declared here for posix_spawn in RunTool, so the spawned tool gets this process's environment.
extern char** environ;

namespace {

using Kest::test::OggHeader;
using Kest::test::ProjectXml;

// A sample-resource patch whose Url names click.ogg. Any project built from it packs only when a
// resource called click.ogg is supplied; otherwise the error is "resource 'click.ogg' is missing".
const std::string kResourcePatch =
    "<Name>Click Resource</Name><PlayerType>SampleResource</PlayerType><Url>click.ogg</Url>";

// Matches substrings, so a test needs only a fragment of an error or warning. An empty list gives
// false.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Only the directory and the last extension are dropped, then ".xml" is added. "a.b.TAV" keeps
// "a.b", and a name with no dot is kept whole.
TEST(TavPack, ProjectEntryIsNamedAfterTheArchive) {
    EXPECT_EQ(TavPack::ProjectEntryName("Sounds.TAV"), "Sounds.xml");
    EXPECT_EQ(TavPack::ProjectEntryName("a.b.TAV"), "a.b.xml");
    EXPECT_EQ(TavPack::ProjectEntryName("/data/Music.tav"), "Music.xml");
    EXPECT_EQ(TavPack::ProjectEntryName("NoDot"), "NoDot.xml");
}

// The expected layout begins with a 32-byte header whose only non-zero word is the entry count at
// byte 12. A table of 16-byte entries follows, each holding a hash, a zero word, a size and an
// offset. Data starts at 32 + 2 × 16 = 64.
TEST(TavPack, WritesTheExactLayout) {
    std::string archive;
    TavPack::Report report;
    const std::string xml = ProjectXml({kResourcePatch});
    const std::string ogg = OggHeader(44100, 2);
    ASSERT_TRUE(TavPack::PackArchive("Sounds.TAV", xml, {{"click.ogg", ogg}}, archive, report));
    // Reads a little-endian 32-bit word at a byte offset. Each char is cast to unsigned char first
    // so that bytes above 0x7F do not sign-extend into the higher bits.
    auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(archive[at + i])) << (8 * i);
        return v;
    };
    // An assertion, because every offset checked below assumes exactly two entries.
    ASSERT_EQ(word(12), 2u);
    EXPECT_EQ(word(0) | word(4) | word(8) | word(16) | word(20) | word(24) | word(28), 0u);
    EXPECT_EQ(word(32), Kest::HashString("Sounds.xml"));
    EXPECT_EQ(word(36), 0u);
    // The project entry comes first, with a zero second word.
    EXPECT_EQ(word(40), xml.size());
    EXPECT_EQ(word(44), 64u);
    // The resource entry is stored under the hash of its name in the project. Its second word, at
    // byte 52, is not checked.
    EXPECT_EQ(word(48), Kest::HashString("click.ogg"));
    EXPECT_EQ(word(56), ogg.size());
    // The Ogg data follows the project with no padding. For example, a 100-byte project puts it at
    // 164.
    EXPECT_EQ(word(60), 64u + xml.size());
    // Header, table and the two payloads make up the whole archive; nothing trails them.
    EXPECT_EQ(archive.size(), 64u + xml.size() + ogg.size());
    EXPECT_EQ(archive.substr(64, xml.size()), xml);
    // The report holds one table line per entry, and the project entry's line comes first.
    ASSERT_EQ(report.table.size(), 2u);
    EXPECT_NE(report.table[0].find("Sounds.xml"), std::string::npos);
}

// label names the case in failure output. patches are wrapped into a project by ProjectXml.
// expectedError is a fragment looked for among the report's errors.
struct InvalidCase {
    const char* label;
    std::vector<std::string> patches;
    std::vector<TavPack::Resource> resources;
    const char* expectedError;
};

// Each case changes one thing from an accepted project. The sample rate differs from 44100, the
// channel count exceeds 2, a name points nowhere, a name has a trailing space, a patch is
// repeated, a child loop occurs, or parameter indexes skip 1.
TEST(TavPack, RefusesProjectsTheRuntimeWouldMisread) {
    const std::string ogg = OggHeader(44100, 1);
    const InvalidCase cases[] = {
        {"missing resource", {kResourcePatch}, {}, "resource 'click.ogg' is missing"},
        {"wrong sample rate", {kResourcePatch}, {{"click.ogg", OggHeader(48000, 2)}}, "48000 Hz"},
        {"too many channels", {kResourcePatch}, {{"click.ogg", OggHeader(44100, 6)}}, "6 channel(s)"},
        {"not Ogg", {kResourcePatch}, {{"click.ogg", "RIFF....WAVE"}}, "is not an Ogg stream"},
        {"unknown child",
         {"<Name>Sfx</Name><PlayerType>MixerChannel</PlayerType><ChildName>Sfx Bus</ChildName>"},
         {},
         "ChildName names 'Sfx Bus'"},
        {"unknown list entry",
         {"<Name>M</Name><PlayerType>Mixer</PlayerType><SoundList><StringList><String>Gone</String>"
          "</StringList></SoundList>"},
         {},
         "SoundList names 'Gone'"},
        {"trailing white space", {"<Name>Sfx </Name><PlayerType>Bus</PlayerType>"}, {}, "trailing white space"},
        {"no player type", {"<Name>Lonely</Name>"}, {}, "has no PlayerType"},
        {"duplicate patch",
         {"<Name>D</Name><PlayerType>Bus</PlayerType>", "<Name>D</Name><PlayerType>Bus</PlayerType>"},
         {},
         "Duplicate Patch"},
        {"cycle",
         {"<Name>A</Name><PlayerType>Envelope</PlayerType><ChildName>B</ChildName>",
          "<Name>B</Name><PlayerType>Envelope</PlayerType><ChildName>A</ChildName>"},
         {},
         "cycle"},
        {"parameter indexes with a gap",
         {"<Name>V0</Name><PlayerType>Parameter</PlayerType><Index>0</Index>",
          "<Name>V1</Name><PlayerType>Parameter</PlayerType><Index>2</Index>",
          "<Name>E</Name><PlayerType>Arrangement</PlayerType><ParameterList><StringList><String>V0</String>"
          "<String>V1</String></StringList></ParameterList>"},
         {},
         "Indexes"},
    };
    for (const InvalidCase& c : cases) {
        std::string archive;
        TavPack::Report report;
        // The label is streamed so that a failure names its case.
        EXPECT_FALSE(TavPack::PackArchive("S.TAV", ProjectXml(c.patches), c.resources, archive, report)) << c.label;
        // On a miss, every error reported is printed.
        EXPECT_TRUE(AnyContains(report.errors, c.expectedError))
            << c.label << ": " << testing::PrintToString(report.errors);
    }

    // The XML is cut off after its opening tags. One bad input must yield two errors: the parse
    // failure and the missing project settings.
    std::string archive;
    TavPack::Report report;
    EXPECT_FALSE(TavPack::PackArchive("S.TAV", "<Project><PropertySet>", {}, archive, report));
    EXPECT_TRUE(AnyContains(report.errors, "malformed XML"));
    EXPECT_TRUE(AnyContains(report.errors, "Project Settings"));
}

// CheckArchive reads an archive file from disk and reports into the same Report type as packing.
// Ok means no errors, while warnings are allowed.
TEST(TavPack, CheckFindsWhatTheRuntimeCannotRead) {
    bayvane::test::TempFolder dir;
    const std::string xml = ProjectXml({kResourcePatch});
    auto good = dir.Write("Good.TAV", Kest::test::PackOrFail("Good.TAV", xml, {{"click.ogg", OggHeader(44100, 2)}}));
    TavPack::Report report = TavPack::CheckArchive(good.string());
    EXPECT_TRUE(report.Ok()) << testing::PrintToString(report.errors);
    // Checking lists the same two table lines that packing produces.
    EXPECT_EQ(report.table.size(), 2u);

    // Renamed, the archive no longer holds its project entry.
    auto renamed =
        dir.Write("Other.TAV", Kest::test::PackOrFail("Good.TAV", xml, {{"click.ogg", OggHeader(44100, 2)}}));
    // The entry looked for follows the name of the file on disk, as ProjectEntryName does.
    // Contents packed as Good.TAV but stored as Other.TAV are therefore missing "Other.xml".
    EXPECT_TRUE(AnyContains(TavPack::CheckArchive(renamed.string()).errors, "no project entry 'Other.xml'"));

    // A resource beside the archive is accepted with a warning.
    std::string noResource = TavPack::WriteArchive({{Kest::HashString("Loose.xml"), xml}});
    // WriteArchive stores raw hash/data pairs without checking them. This gives a project that
    // references click.ogg while the archive lacks it.
    auto loose = dir.Write("Loose.TAV", noResource);
    // With no click.ogg inside or beside the archive, the check fails.
    EXPECT_FALSE(TavPack::CheckArchive(loose.string()).Ok());
    // A mono resource placed in the archive's folder; one channel is accepted.
    dir.Write("click.ogg", OggHeader(44100, 1));
    report = TavPack::CheckArchive(loose.string());
    EXPECT_TRUE(report.Ok()) << testing::PrintToString(report.errors);
    EXPECT_TRUE(AnyContains(report.warnings, "loose file"));

    // A table built by hand rather than by the packer must be reported as corrupt.
    auto damaged = dir.Write("Damaged.TAV", Kest::test::RawArchive({{1, 0, 100, 5000}}, 64));
    EXPECT_TRUE(AnyContains(TavPack::CheckArchive(damaged.string()).errors, "corrupt"));
    // A file that does not exist is never Ok.
    EXPECT_FALSE(TavPack::CheckArchive((dir.Str() + "/none.TAV").c_str()).Ok());

    auto cut =
        dir.Write("Cut.TAV", Kest::test::RawArchive({{Kest::HashString("Cut.xml"), 0, 50, 100}, {2, 0, 10, 64}}, 200));
    EXPECT_TRUE(AnyContains(TavPack::CheckArchive(cut.string()).errors, "last entry's end"));
}

// Runs the program at argv[0] as a path, with no PATH search, and waits for it. Returns its exit
// code, or -1 when it could not be spawned or did not exit normally. The pointers stay valid
// because args outlives the call.
int RunTool(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    // posix_spawn needs a null-terminated argument vector.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Exit codes of the tool: 0 on success, 1 for a project that is refused, and 2 for an unknown
// command.
TEST(TavPack, CommandLinePacksAndChecks) {
    bayvane::test::TempFolder dir;
    auto project = dir.Write("project.xml", ProjectXml({kResourcePatch}));
    auto ogg = dir.Write("src/click-source.ogg", OggHeader(44100, 2));
    const std::string out = dir.Str() + "/Sounds.TAV";
    // "click.ogg=path" stores the file at path under the entry name before the '='. The source
    // file's own name, click-source.ogg, is not kept.
    EXPECT_EQ(RunTool({TAVPACK_PATH, "pack", "-o", out, project.string(), "click.ogg=" + ogg.string()}), 0);
    EXPECT_EQ(RunTool({TAVPACK_PATH, "check", out}), 0);
    Kest::cTavFile archive(out.c_str());
    // Entries are looked up by hashed name. The project entry is named after the output file,
    // Sounds.TAV.
    EXPECT_TRUE(archive.HasEntry(Kest::HashString("Sounds.xml")));
    EXPECT_TRUE(archive.HasEntry(Kest::HashString("click.ogg")));

    // An invalid project leaves no archive behind.
    const std::string bad = dir.Str() + "/Bad.TAV";
    // The project needs click.ogg, but no mapping is given, so packing is refused.
    EXPECT_EQ(RunTool({TAVPACK_PATH, "pack", "-o", bad, project.string()}), 1);
    EXPECT_FALSE(std::filesystem::exists(bad));
    EXPECT_EQ(RunTool({TAVPACK_PATH, "nonsense"}), 2);
}

} // namespace
