// Tests of the file system: folders, removal, enumeration, errors, letter case, moves, program folders
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/StreamUtil.h"
#include "core/testing/MessageOf.h"
#include "testing/EnvironmentGuard.h"
#include "testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using bayvane::test::TempFolder;
using vux::test::MessageOf;
using vux::test::Narrow;

// Lists a folder through the framework's enumerator and turns each entry into one string: the
// narrowed name, then "/" for a folder, then " hidden" for a hidden entry. For example, a hidden
// folder "x" becomes "x/ hidden". Tests can then compare a whole listing in one expectation, in
// the order the enumerator returns it.
std::vector<std::string> Enumerate(const std::wstring& folder) {
    vux::RefCounterPtr<vux::DirectoryEnumerator> enumerator;
    vux::FileSystem::Instance().EnumerateDirectory(folder, enumerator);
    std::vector<std::string> seen;
    vux::RefCounterPtr<vux::DirectoryEntry> entry;
    // Next fills entry and returns false once the listing is exhausted, which ends the loop.
    while (enumerator->Next(entry))
        seen.push_back(Narrow(entry->name) + (entry->isDirectory ? "/" : "") + (entry->isHidden ? " hidden" : ""));
    return seen;
}

// Fixture giving each test a fresh temporary folder and a reference to the one shared FileSystem
// instance.
class FileSystemTest : public ::testing::Test {
protected:
    // The FileSystem is a single shared instance, so a case-insensitive root set by one test would
    // still change lookups in every later test unless it is cleared here.
    void TearDown() override { files.SetCaseInsensitiveRoot(L""); }

    // Temporary folder; its Str and Wide helpers build narrow and wide paths below it, and Read
    // and Write reach the disk directly, bypassing files.
    TempFolder dir;
    vux::FileSystem& files = vux::FileSystem::Instance();
};

TEST_F(FileSystemTest, CreatesNestedFolders) {
    files.CreateDirectories(dir.Wide("a/b/c"));
    EXPECT_TRUE(fs::is_directory(dir.Str("a/b/c")));
    // Existing folders are fine.
    files.CreateDirectories(dir.Wide("a/b/c"));
    // A trailing separator on an already existing path is accepted as well.
    files.CreateDirectories(dir.Wide("a/b/c/"));
}

// Below the data folder "\\" separates folders as "/" does (names written where that is the separator); anywhere
// else, as in a per-user folder's path, it is an ordinary character of a name, also in the data folder's own path.
TEST_F(FileSystemTest, ABackslashSeparatesFoldersOnlyBelowTheDataFolder) {
    // The game folder's own name contains a backslash, so the data folder's path holds a backslash
    // that must stay part of a name.
    fs::create_directories(dir.Str("game\\1/data"));
    files.SetCaseInsensitiveRoot(dir.Wide("game\\1/data"));
    struct Case {
        const char* folder; // as the program names them, below the test folder
        const char* written;
        const char* onDisk;
    };
    // Each case gives the folder to create, the path used through files and where std::filesystem
    // must find the bytes. For example, "game\\1/data\\xml\\levels.xml" lies below the data
    // folder, so both backslashes after "data" become separators and the file lands in data/xml.
    // "game\\1/database\\x.dat" only shares the prefix "data", so its backslash stays in the file
    // name.
    const Case cases[] = {
        {"user\\name/saves", "user\\name/saves/game.dat", "user\\name/saves/game.dat"},
        {"user", "user/a\\b\\c.dat", "user/a\\b\\c.dat"},
        {"game\\1/data\\xml", "game\\1/data\\xml\\levels.xml", "game\\1/data/xml/levels.xml"},
        {"game\\1/data/gfx", "game\\1/data/gfx\\Menu.png", "game\\1/data/gfx/Menu.png"},
        {"game\\1", "game\\1/database\\x.dat", "game\\1/database\\x.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const std::wstring path = dir.Wide(c.written);
        files.CreateDirectories(dir.Wide(c.folder));
        vux::RefCounterPtr<vux::OutputRandomAccessStream> out;
        files.OpenWrite(path, true, out);
        out->Write("12", 2);
        // Drops the stream before the bytes are read back through std::filesystem.
        out.Reset();
        EXPECT_EQ(dir.Read(c.onDisk), "12");
        EXPECT_TRUE(files.Exists(path));
        // Move, ReplaceFile and RemoveFile must map the path the same way OpenWrite did. The
        // checks use std::filesystem, which takes every character literally.
        files.Move(path, path + L".moved");
        EXPECT_TRUE(fs::exists(dir.Str(std::string(c.onDisk) + ".moved")));
        files.ReplaceFile(path + L".moved", path);
        EXPECT_TRUE(fs::exists(dir.Str(c.onDisk)));
        files.RemoveFile(path);
        EXPECT_FALSE(fs::exists(dir.Str(c.onDisk)));
    }
    // No folder was made from a part of a name.
    std::vector<std::string> top = Enumerate(dir.Wide());
    // Sorted so the comparison does not depend on the enumerator's order.
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"game\\1/", "user/", "user\\name/"}));
    // "database" only begins with the data folder's name and is not below it, so no folder was
    // made from its first part.
    EXPECT_FALSE(fs::exists(dir.Str("game\\1/database")));
    // Outside the data folder the backslash is a name character: only the literal name exists, not
    // the split one.
    EXPECT_TRUE(vux::IsExistingAbsolutePath(dir.Wide("user\\name/saves")));
    EXPECT_FALSE(vux::IsExistingAbsolutePath(dir.Wide("user/name/saves")));
    // Removes only the folder whose name holds a backslash; the plain "user" folder, which also
    // had files, stays.
    files.RemoveDirectoryTree(dir.Wide("user\\name"));
    EXPECT_FALSE(fs::exists(dir.Str("user\\name")));
    EXPECT_TRUE(fs::is_directory(dir.Str("user")));
}

// Removing a file or a tree that is absent returns quietly, even when its parent folder is absent
// too.
TEST_F(FileSystemTest, RemovingMissingThingsIsNotAnError) {
    dir.Write("neighbour.txt", "stays");
    EXPECT_NO_THROW(files.RemoveFile(dir.Wide("nothing.txt")));
    EXPECT_NO_THROW(files.RemoveDirectoryTree(dir.Wide("nothing")));
    EXPECT_NO_THROW(files.RemoveDirectoryTree(dir.Wide("nothing/deeper")));
    // Nothing else went and nothing was made on the way.
    EXPECT_EQ(Enumerate(dir.Wide()), std::vector<std::string>{"neighbour.txt"});
    EXPECT_EQ(dir.Read("neighbour.txt"), "stays");
}

// The tree holds nested files, a hidden file, a link to a folder outside it, a link to a file
// outside it and a link to nothing. Removal must delete the links themselves, never what they
// point at.
TEST_F(FileSystemTest, RemovesTreeDepthFirstWithoutFollowingLinks) {
    dir.Write("outside.txt", "keep me");
    fs::create_directories(dir.Str("outside/inner"));
    dir.Write("outside/inner/precious.txt", "keep me too");
    fs::create_directories(dir.Str("tree/a/b/c"));
    dir.Write("tree/top.txt", "1");
    dir.Write("tree/a/b/mid.txt", "2");
    dir.Write("tree/a/b/c/.hidden", "3");
    fs::create_directory_symlink(dir.Str("outside"), dir.Str("tree/a/folder-link"));
    fs::create_symlink(dir.Str("outside.txt"), dir.Str("tree/a/b/file-link"));
    fs::create_symlink(dir.Str("gone"), dir.Str("tree/dangling"));

    files.RemoveDirectoryTree(dir.Wide("tree"));

    // symlink_status does not follow links, so even a leftover dangling link at "tree" would count
    // as still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Str("tree"))));
    // The link targets outside the tree keep their contents.
    EXPECT_EQ(dir.Read("outside.txt"), "keep me");
    EXPECT_EQ(dir.Read("outside/inner/precious.txt"), "keep me too");
}

// Here the path given is itself a link to a folder: only the link goes, and the real folder keeps
// its file.
TEST_F(FileSystemTest, RemovingALinkedTreeRemovesOnlyTheLink) {
    fs::create_directories(dir.Str("real"));
    dir.Write("real/data.txt", "x");
    fs::create_directory_symlink(dir.Str("real"), dir.Str("link"));
    files.RemoveDirectoryTree(dir.Wide("link"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Str("link"))));
    EXPECT_EQ(dir.Read("real/data.txt"), "x");
}

TEST_F(FileSystemTest, EnumeratesSortedWithAttributes) {
    fs::create_directories(dir.Str("list/Beta"));
    dir.Write("list/alpha.txt", "");
    dir.Write("list/.config", "");
    dir.Write("list/Gamma.png", "");
    dir.Write("list/delta", "");
    // The order ignores letter case. Plain byte order would put "Beta" and "Gamma" before "alpha",
    // but here they sit between "alpha.txt", "delta" and the rest. A name starting with a dot is
    // reported as hidden.
    EXPECT_EQ(Enumerate(dir.Wide("list")),
              (std::vector<std::string>{".config hidden", "alpha.txt", "Beta/", "delta", "Gamma.png"}));

    vux::RefCounterPtr<vux::DirectoryEnumerator> enumerator;
    files.EnumerateDirectory(dir.Wide("list"), enumerator);
    vux::RefCounterPtr<vux::DirectoryEntry> entry;
    ASSERT_TRUE(enumerator->Next(entry));
    // fullPath is the enumerated folder joined with the entry's name.
    EXPECT_EQ(entry->fullPath, dir.Wide("list/.config"));
}

TEST_F(FileSystemTest, EnumeratingEmptyAndMissingFolders) {
    fs::create_directories(dir.Str("empty"));
    vux::RefCounterPtr<vux::DirectoryEnumerator> enumerator;
    files.EnumerateDirectory(dir.Wide("empty"), enumerator);
    vux::RefCounterPtr<vux::DirectoryEntry> entry;
    // On an empty folder the first Next returns false and entry stays empty.
    EXPECT_FALSE(enumerator->Next(entry));
    EXPECT_FALSE(entry);
    // A missing folder throws. The text is the quoted path, a period, then the system's reason
    // with no space between them.
    EXPECT_EQ(MessageOf([&] { files.EnumerateDirectory(dir.Wide("missing"), enumerator); }),
              "Error enumerating directory \"" + dir.Str("missing") + "\".No such file or directory");
}

TEST_F(FileSystemTest, ErrorTextsNameThePathAndTheSystemReason) {
    dir.Write("file", "x");
    dir.Write("target", "y");
    fs::create_directories(dir.Str("folder/inside"));
    struct Case {
        const char* name;
        std::function<void()> operation;
        std::string expected;
    };
    // Each operation must fail with exactly this text. The folder-below-a-file case names the
    // first level that cannot be made ("file/sub"), not the full path. Removing a file as a tree
    // fails while enumerating it. The two stream cases use a different layout: a space after the
    // period and a closing period.
    const std::vector<Case> cases = {
        {"attributes of a missing path", [&] { files.IsDirectory(dir.Wide("missing")); },
         "Error getting file or directory attributes \"" + dir.Str("missing") + "\".No such file or directory"},
        {"hidden flag of a missing path", [&] { files.IsHidden(dir.Wide("missing")); },
         "Error getting file or directory attributes \"" + dir.Str("missing") + "\".No such file or directory"},
        {"folder below a file", [&] { files.CreateDirectories(dir.Wide("file/sub/deeper")); },
         "Error creating directory \"" + dir.Str("file/sub") + "\".Not a directory"},
        {"removing a folder as a file", [&] { files.RemoveFile(dir.Wide("folder")); },
         "Error removing file \"" + dir.Str("folder") + "\".Is a directory"},
        {"removing a file as a tree", [&] { files.RemoveDirectoryTree(dir.Wide("file")); },
         "Error enumerating directory \"" + dir.Str("file") + "\".Not a directory"},
        {"moving over an existing file", [&] { files.Move(dir.Wide("file"), dir.Wide("target")); },
         "Error moving file or directory from \"" + dir.Str("file") + "\" to \"" + dir.Str("target") +
             "\".File exists"},
        {"moving a missing file", [&] { files.Move(dir.Wide("missing"), dir.Wide("new")); },
         "Error moving file or directory from \"" + dir.Str("missing") + "\" to \"" + dir.Str("new") +
             "\".No such file or directory"},
        {"opening a missing file",
         [&] {
             vux::RefCounterPtr<vux::InputRandomAccessStream> stream;
             files.OpenRead(dir.Wide("missing"), stream);
         },
         "Error opening stream \"" + dir.Str("missing") + "\". No such file or directory."},
        {"writing into a missing folder",
         [&] {
             vux::RefCounterPtr<vux::OutputRandomAccessStream> stream;
             files.OpenWrite(dir.Wide("nofolder/new.txt"), true, stream);
         },
         "Error opening stream \"" + dir.Str("nofolder/new.txt") + "\". No such file or directory."},
    };
    // The case name is printed with any mismatch so the failing operation can be identified.
    for (const Case& c : cases) EXPECT_EQ(MessageOf(c.operation), c.expected) << c.name;
    // Nothing was lost on the way.
    EXPECT_EQ(dir.Read("file"), "x");
    EXPECT_EQ(dir.Read("target"), "y");
}

// dir.Wide("") names the temporary folder itself: it exists and is not hidden. FindExtension under
// a missing folder returns an empty extension rather than failing.
TEST_F(FileSystemTest, ProbesNeverThrow) {
    dir.Write(".hidden", "");
    EXPECT_FALSE(files.Exists(dir.Wide("missing")));
    EXPECT_TRUE(files.Exists(dir.Wide(".hidden")));
    EXPECT_TRUE(files.Exists(dir.Wide("")));
    EXPECT_TRUE(files.IsHidden(dir.Wide(".hidden")));
    EXPECT_FALSE(files.IsHidden(dir.Wide("")));
    EXPECT_EQ(files.FindExtension(dir.Wide("missing/Intro"), true, true), L"");
}

TEST_F(FileSystemTest, FindExtensionOfFilesAndFolders) {
    fs::create_directories(dir.Str("Data/Intro.x"));
    dir.Write("Data/Intro.png", "");
    dir.Write("Data/Outro.backup.jpg", "");
    fs::create_directories(dir.Str("Data/Menu.d"));
    // The two flags choose whether files and folders count. Files only finds Intro.png, folders
    // only finds the folder Intro.x, and with neither nothing is found.
    EXPECT_EQ(files.FindExtension(dir.Wide("Data/Intro"), true, false), L"png");
    EXPECT_EQ(files.FindExtension(dir.Wide("Data/Intro"), false, true), L"x");
    EXPECT_EQ(files.FindExtension(dir.Wide("Data/Intro"), false, false), L"");
    // "Outro" finds "Outro.backup.jpg", and the result is only the part after the last dot.
    EXPECT_EQ(files.FindExtension(dir.Wide("Data/Outro"), true, true), L"jpg");
    // Menu.d is a folder, so a files-only search finds nothing.
    EXPECT_EQ(files.FindExtension(dir.Wide("Data/Menu"), true, false), L"");
    EXPECT_EQ(files.FindExtension(dir.Wide("Data\\Menu"), false, true), L"d");
    // Case differences are not bridged outside the data folder.
    EXPECT_EQ(files.FindExtension(dir.Wide("Data/intro"), true, false), L"");
}

// The folder's names are kept between lookups: a file added, removed or renamed since is seen, whether the
// folder had just changed or had been still for long (its times set an hour back).
TEST_F(FileSystemTest, FindExtensionSeesTheFolderAsItIsNow) {
    const struct {
        const char* name;
        bool stillForLong;
    } cases[] = {{"changed lately", false}, {"still for an hour", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = std::string("Data ") + (c.stillForLong ? "still" : "lately");
        fs::create_directories(dir.Str(folder));
        dir.Write(folder + "/Intro.png", "");
        // In the still case, age moves the folder's write time an hour back. It runs before the
        // first lookups and again before the rename and the removal; in the other case it does
        // nothing.
        auto age = [&] {
            if (!c.stillForLong) return;
            const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
            fs::last_write_time(dir.Str(folder), hourAgo);
        };
        age();
        const std::wstring intro = dir.Wide(folder + "/Intro");
        const std::wstring outro = dir.Wide(folder + "/Outro");
        // These first lookups read the folder's names before any change is made.
        EXPECT_EQ(files.FindExtension(intro, true, false), L"png");
        EXPECT_EQ(files.FindExtension(outro, true, false), L"");

        // A file written directly to disk after the lookups must still be found.
        dir.Write(folder + "/Outro.jpg", "");
        EXPECT_EQ(files.FindExtension(outro, true, false), L"jpg");
        age();
        fs::rename(dir.Str(folder + "/Intro.png"), dir.Str(folder + "/Intro.bmp"));
        EXPECT_EQ(files.FindExtension(intro, true, false), L"bmp");
        age();
        fs::remove(dir.Str(folder + "/Outro.jpg"));
        EXPECT_EQ(files.FindExtension(outro, true, false), L"");
    }
}

TEST_F(FileSystemTest, DataFolderIsReadWhateverTheLetterCase) {
    fs::create_directories(dir.Str("data/Screens/Main"));
    dir.Write("data/Screens/Main/Intro.PNG", "picture");
    dir.Write("data/Screens/Main/intro.xml", "layout");
    dir.Write("elsewhere.txt", "x");
    // Below this root, names match whatever their letter case; elsewhere they stay exact.
    files.SetCaseInsensitiveRoot(dir.Wide("data"));

    // Both Intro.PNG and intro.xml match case-insensitively. A request written exactly like one
    // entry's name ("intro" or "Intro") gets that entry's extension, and "INTRO" gets "PNG".
    EXPECT_EQ(files.FindExtension(dir.Wide("data/screens/MAIN/intro"), true, false), L"xml");
    EXPECT_EQ(files.FindExtension(dir.Wide("data/screens/MAIN/INTRO"), true, false), L"PNG");
    EXPECT_EQ(files.FindExtension(dir.Wide("data/Screens/Main/Intro"), true, false), L"PNG");
    EXPECT_TRUE(files.Exists(dir.Wide("data/SCREENS/main/intro.png")));
    EXPECT_TRUE(files.IsDirectory(dir.Wide("data/screens")));
    vux::RefCounterPtr<vux::InputRandomAccessStream> stream;
    // The path mixes backslashes with wrong letter case in both the folders and the extension, and
    // still opens the real file.
    files.OpenRead(dir.Wide("data\\screens\\main\\INTRO.png"), stream);
    std::string text;
    // Reads the file's 7 bytes.
    vux::ReadStreamString(*stream, 7, text);
    EXPECT_EQ(text, "picture");
    // Enumerating through a wrongly cased path lists the real names, with their case on disk.
    EXPECT_EQ(Enumerate(dir.Wide("data/sCrEeNs")), (std::vector<std::string>{"Main/"}));
    // Outside the data folder names stay exact.
    EXPECT_FALSE(files.Exists(dir.Wide("ELSEWHERE.txt")));
    // A file added after a listing was cached is found once something changed.
    dir.Write("data/Screens/Main/Extra.TXT", "");
    // CreateDirectories on the existing folder is the change made through files before the lookup.
    files.CreateDirectories(dir.Wide("data/Screens/Main"));
    EXPECT_TRUE(files.Exists(dir.Wide("data/screens/main/extra.txt")));
}

TEST_F(FileSystemTest, MoveAndReplace) {
    dir.Write("a.txt", "A");
    fs::create_directories(dir.Str("folder/sub"));
    // Move renames both files and folders, and a folder keeps its contents.
    files.Move(dir.Wide("a.txt"), dir.Wide("b.txt"));
    EXPECT_EQ(dir.Read("b.txt"), "A");
    files.Move(dir.Wide("folder"), dir.Wide("moved"));
    EXPECT_TRUE(fs::is_directory(dir.Str("moved/sub")));
    dir.Write("new.tmp", "new");
    // ReplaceFile puts the source over an existing target; afterwards only the target name
    // remains.
    files.ReplaceFile(dir.Wide("new.tmp"), dir.Wide("b.txt"));
    EXPECT_EQ(dir.Read("b.txt"), "new");
    EXPECT_FALSE(fs::exists(dir.Str("new.tmp")));
}

TEST_F(FileSystemTest, OpenWriteTruncatesOrAppends) {
    vux::RefCounterPtr<vux::OutputRandomAccessStream> stream;
    // The flag true truncates and false appends. "first" followed by "+second" gives the 12 bytes
    // "first+second", and reopening with true with nothing written leaves the file empty.
    files.OpenWrite(dir.Wide("out.txt"), true, stream);
    stream->Write("first", 5);
    // Released before each reopen, so the next open acts on the file as left by this one.
    stream.Release();
    files.OpenWrite(dir.Wide("out.txt"), false, stream);
    stream->Write("+second", 7);
    stream.Release();
    EXPECT_EQ(dir.Read("out.txt"), "first+second");
    files.OpenWrite(dir.Wide("out.txt"), true, stream);
    stream.Release();
    EXPECT_EQ(dir.Read("out.txt"), "");
}

TEST(FilePath, SplitPathAndExtension) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* base;
        const wchar_t* extension;
    };
    // SplitPath splits at the last separator, and either "/" or "\\" counts as one. A trailing
    // separator, as in "/usr/bin/", gives an empty name. SplitExtension splits at the last dot:
    // "x/y.tar.gz" gives base "x/y.tar" and extension "gz". With no dot the base is the whole path
    // and the extension is empty.
    const Case cases[] = {
        {L"a.b/c", L"a.b", L"c", L"a", L"b/c"},
        {L"C:\\Games\\Bayvane.exe", L"C:\\Games", L"Bayvane.exe", L"C:\\Games\\Bayvane", L"exe"},
        {L"plain", L"", L"plain", L"plain", L""},
        {L"/usr/bin/", L"/usr/bin", L"", L"/usr/bin/", L""},
        {L"x/y.tar.gz", L"x", L"y.tar.gz", L"x/y.tar", L"gz"},
    };
    for (const Case& c : cases) {
        // Outputs start as "?" so an output that is never written fails the comparison.
        std::wstring folder = L"?";
        std::wstring name = L"?";
        std::wstring base = L"?";
        std::wstring extension = L"?";
        vux::SplitPath(c.path, &folder, &name);
        vux::SplitExtension(c.path, &base, &extension);
        EXPECT_EQ(folder, c.folder) << Narrow(c.path);
        EXPECT_EQ(name, c.name) << Narrow(c.path);
        EXPECT_EQ(base, c.base) << Narrow(c.path);
        EXPECT_EQ(extension, c.extension) << Narrow(c.path);
    }
    // Only one output, and an output that is the input itself.
    std::wstring path = L"folder/file.txt";
    // A null output is skipped, and the output may be the same string as the input.
    vux::SplitPath(path, nullptr, &path);
    EXPECT_EQ(path, L"file.txt");
    vux::SplitExtension(path, &path, nullptr);
    EXPECT_EQ(path, L"file");
}

TEST(FilePath, ExistingAbsolutePath) {
    TempFolder dir;
    // The path must be absolute and existing, and written without a trailing "/" or "." or ".."
    // parts; an empty path is rejected too.
    EXPECT_FALSE(vux::IsExistingAbsolutePath(L"project/Screens/Intro"));
    EXPECT_FALSE(vux::IsExistingAbsolutePath(dir.Wide("missing")));
    EXPECT_TRUE(vux::IsExistingAbsolutePath(dir.Wide()));
    EXPECT_FALSE(vux::IsExistingAbsolutePath(dir.Wide() + L"/"));
    EXPECT_FALSE(vux::IsExistingAbsolutePath(dir.Wide() + L"/./"));
    EXPECT_FALSE(vux::IsExistingAbsolutePath(dir.Wide() + L"/../" + fs::path(dir.Str()).filename().wstring()));
    EXPECT_FALSE(vux::IsExistingAbsolutePath(L""));
}

TEST(FilePath, OsErrorTextOfKnownAndUnknownCodes) {
    // A known code gives the system's text. A code without one gives " OS Error: 0x" followed by
    // the code in hex.
    EXPECT_EQ(vux::OsErrorText(ENOENT), L"No such file or directory");
    EXPECT_EQ(vux::OsErrorText(0x7123), L" OS Error: 0x7123");
}

class ProgramFoldersTest : public ::testing::Test {
protected:
    // Clears the module path override so later tests see the real program path again.
    void TearDown() override { vux::OverrideModulePath(L""); }

    TempFolder dir;
    vux::FileSystem& files = vux::FileSystem::Instance();
    // Lets tests Set, Unset and Assign environment variables.
    bayvane::test::EnvironmentGuard environment;
};

TEST_F(ProgramFoldersTest, ProgramNameAndFolder) {
    EXPECT_FALSE(vux::GetModulePath().empty());
    EXPECT_TRUE(fs::exists(Narrow(vux::GetModulePath())));
    // The name is the file name without its extension, and both the application and base
    // directories are its folder. A name without an extension is kept whole.
    vux::OverrideModulePath(L"/opt/games/Bayvane.bin");
    EXPECT_EQ(files.GetApplicationName(), L"Bayvane");
    EXPECT_EQ(files.GetApplicationDirectory(), L"/opt/games");
    EXPECT_EQ(files.GetBaseDirectory(), L"/opt/games");
    vux::OverrideModulePath(L"/opt/games/Bayvane");
    EXPECT_EQ(files.GetApplicationName(), L"Bayvane");
}

TEST_F(ProgramFoldersTest, PerUserFoldersFollowTheEnvironment) {
    environment.Set("HOME", dir.Str("home"));
    environment.Unset("XDG_PICTURES_DIR");
    environment.Unset("XDG_DATA_HOME");
    environment.Unset("XDG_CONFIG_HOME");
    // With only HOME set, saved games go to HOME/.local/share, which is created if missing.
    // Roaming data goes to HOME/.config and pictures to HOME/Pictures.
    EXPECT_EQ(files.GetSavedGamesFolder(), dir.Wide("home/.local/share"));
    EXPECT_TRUE(fs::is_directory(dir.Str("home/.local/share")));
    EXPECT_EQ(files.GetRoamingAppDataFolder(), dir.Wide("home/.config"));
    EXPECT_EQ(files.GetPicturesFolder(), dir.Wide("home/Pictures"));

    environment.Set("XDG_DATA_HOME", dir.Str("data-home"));
    environment.Set("XDG_CONFIG_HOME", dir.Str("config-home"));
    fs::create_directories(dir.Str("config-home"));
    // The pictures entry in user-dirs.dirs under the configuration folder is used, with $HOME
    // expanded.
    dir.Write("config-home/user-dirs.dirs",
              "# written by xdg-user-dirs-update\n"
              "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(files.GetSavedGamesFolder(), dir.Wide("data-home"));
    EXPECT_EQ(files.GetRoamingAppDataFolder(), dir.Wide("config-home"));
    EXPECT_EQ(files.GetPicturesFolder(), dir.Wide("home/Bilder"));

    // Relative values are not per-user folders.
    environment.Set("XDG_DATA_HOME", "relative/share");
    // A relative XDG_DATA_HOME is ignored in favour of the default below HOME.
    EXPECT_EQ(files.GetSavedGamesFolder(), dir.Wide("home/.local/share"));

    environment.Set("HOME", "");
    environment.Unset("XDG_DATA_HOME");
    // With HOME empty and no XDG_DATA_HOME there is no folder to give, so the result is empty.
    EXPECT_EQ(files.GetSavedGamesFolder(), L"");
}

TEST_F(ProgramFoldersTest, ThePicturesFolderSetInTheEnvironmentWinsOverUserDirs) {
    environment.Set("HOME", dir.Str("home"));
    environment.Set("XDG_CONFIG_HOME", dir.Str("config-home"));
    dir.Write("config-home/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // A trailing slash is dropped from an absolute value. Relative, empty and unset values fall
    // back to the user-dirs.dirs entry.
    const struct {
        std::optional<std::string> value;
        std::wstring folder;
    } cases[] = {
        {dir.Str("shots/"), dir.Wide("shots")},
        {dir.Str("shots"), dir.Wide("shots")},
        // Not absolute, or empty: not a folder; the file decides.
        {std::string("relative/shots"), dir.Wide("home/Bilder")},
        {std::string(), dir.Wide("home/Bilder")},
        {std::nullopt, dir.Wide("home/Bilder")},
    };
    for (const auto& c : cases) {
        environment.Assign("XDG_PICTURES_DIR", c.value);
        EXPECT_EQ(files.GetPicturesFolder(), c.folder) << c.value.value_or("(unset)");
    }
    // Without the file either: the home's "Pictures".
    environment.Unset("XDG_PICTURES_DIR");
    // A configuration folder without user-dirs.dirs leaves only the home's default.
    environment.Set("XDG_CONFIG_HOME", dir.Str("no-config"));
    EXPECT_EQ(files.GetPicturesFolder(), dir.Wide("home/Pictures"));
}

// A folder whose bytes are not UTF-8 would be widened byte by byte and written
// back as other bytes: every save would land in a new folder. It is refused.
TEST_F(ProgramFoldersTest, FolderThatIsNotUtf8IsRefusedWithItsName) {
    // Builds a folder name containing a byte that is not valid UTF-8.
    const std::string latin1 = dir.Str("caf\xE9");
    fs::create_directories(latin1);
    environment.Set("HOME", dir.Str("home"));
    environment.Set("XDG_DATA_HOME", latin1);
    try {
        files.GetSavedGamesFolder();
        ADD_FAILURE() << "no exception";
    } catch (const vux::Exception& e) {
        const std::string message = vux::WideToUtf8(e.GetMessage());
        // The message shows the bad byte as a hex escape and names the variable that supplied the
        // folder.
        EXPECT_NE(message.find("caf\\xE9\" (XDG_DATA_HOME) is not UTF-8"), std::string::npos) << message;
    }
    environment.Set("XDG_CONFIG_HOME", latin1);
    EXPECT_THROW(files.GetRoamingAppDataFolder(), vux::Exception);
    // The same folder named in UTF-8 is used as it stands.
    environment.Set("XDG_DATA_HOME", dir.Str("caf\xC3\xA9"));
    // GetSavedGamesFolder creates this folder; only the non-UTF-8 one was made beforehand.
    EXPECT_EQ(files.GetSavedGamesFolder(), dir.Wide("caf\xC3\xA9"));
    EXPECT_TRUE(fs::is_directory(dir.Str("caf\xC3\xA9")));
}

} // namespace
