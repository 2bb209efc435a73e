#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/StreamUtil.h"
#include "core/testing/MessageOf.h"
#include "core/testing/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using vux::testing::MessageOf;
using vux::testing::Narrow;
using vux::testing::TempDirectory;

std::vector<std::string> Enumerate(const std::wstring& folder) {
    vux::RefCounterPtr<vux::DirectoryEnumerator> enumerator;
    vux::FileSystem::Instance().EnumerateDirectory(folder, enumerator);
    std::vector<std::string> seen;
    vux::RefCounterPtr<vux::DirectoryEntry> entry;
    while (enumerator->Next(entry))
        seen.push_back(Narrow(entry->name) + (entry->isDirectory ? "/" : "") + (entry->isHidden ? " hidden" : ""));
    return seen;
}

class FileSystemTest : public ::testing::Test {
protected:
    void TearDown() override { files.SetCaseInsensitiveRoot(L""); }

    TempDirectory dir;
    vux::FileSystem& files = vux::FileSystem::Instance();
};

TEST_F(FileSystemTest, CreatesNestedFoldersWithEitherSeparator) {
    files.CreateDirectories(dir.WPath("a/b/c"));
    files.CreateDirectories(dir.WPath("x\\y\\z"));
    EXPECT_TRUE(fs::is_directory(dir.Path("a/b/c")));
    EXPECT_TRUE(fs::is_directory(dir.Path("x/y/z")));
    EXPECT_TRUE(files.IsDirectory(dir.WPath("x\\y")));
    // Existing folders are fine.
    files.CreateDirectories(dir.WPath("a/b/c"));
    files.CreateDirectories(dir.WPath("a/b/c/"));
}

TEST_F(FileSystemTest, RemovingMissingThingsIsNotAnError) {
    files.RemoveFile(dir.WPath("nothing.txt"));
    files.RemoveDirectoryTree(dir.WPath("nothing"));
    files.RemoveDirectoryTree(dir.WPath("nothing/deeper"));
}

TEST_F(FileSystemTest, RemovesTreeDepthFirstWithoutFollowingLinks) {
    dir.WriteFile("outside.txt", "keep me");
    fs::create_directories(dir.Path("outside/inner"));
    dir.WriteFile("outside/inner/precious.txt", "keep me too");
    fs::create_directories(dir.Path("tree/a/b/c"));
    dir.WriteFile("tree/top.txt", "1");
    dir.WriteFile("tree/a/b/mid.txt", "2");
    dir.WriteFile("tree/a/b/c/.hidden", "3");
    fs::create_directory_symlink(dir.Path("outside"), dir.Path("tree/a/folder-link"));
    fs::create_symlink(dir.Path("outside.txt"), dir.Path("tree/a/b/file-link"));
    fs::create_symlink(dir.Path("gone"), dir.Path("tree/dangling"));

    files.RemoveDirectoryTree(dir.WPath("tree"));

    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path("tree"))));
    EXPECT_EQ(dir.ReadFile("outside.txt"), "keep me");
    EXPECT_EQ(dir.ReadFile("outside/inner/precious.txt"), "keep me too");
}

TEST_F(FileSystemTest, RemovingALinkedTreeRemovesOnlyTheLink) {
    fs::create_directories(dir.Path("real"));
    dir.WriteFile("real/data.txt", "x");
    fs::create_directory_symlink(dir.Path("real"), dir.Path("link"));
    files.RemoveDirectoryTree(dir.WPath("link"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path("link"))));
    EXPECT_EQ(dir.ReadFile("real/data.txt"), "x");
}

TEST_F(FileSystemTest, EnumeratesSortedWithAttributes) {
    fs::create_directories(dir.Path("list/Beta"));
    dir.WriteFile("list/alpha.txt", "");
    dir.WriteFile("list/.config", "");
    dir.WriteFile("list/Gamma.png", "");
    dir.WriteFile("list/delta", "");
    EXPECT_EQ(Enumerate(dir.WPath("list")),
              (std::vector<std::string>{".config hidden", "alpha.txt", "Beta/", "delta", "Gamma.png"}));

    vux::RefCounterPtr<vux::DirectoryEnumerator> enumerator;
    files.EnumerateDirectory(dir.WPath("list"), enumerator);
    vux::RefCounterPtr<vux::DirectoryEntry> entry;
    ASSERT_TRUE(enumerator->Next(entry));
    EXPECT_EQ(entry->fullPath, dir.WPath("list/.config"));
}

TEST_F(FileSystemTest, EnumeratingEmptyAndMissingFolders) {
    fs::create_directories(dir.Path("empty"));
    vux::RefCounterPtr<vux::DirectoryEnumerator> enumerator;
    files.EnumerateDirectory(dir.WPath("empty"), enumerator);
    vux::RefCounterPtr<vux::DirectoryEntry> entry;
    EXPECT_FALSE(enumerator->Next(entry));
    EXPECT_FALSE(entry);
    EXPECT_EQ(MessageOf([&] { files.EnumerateDirectory(dir.WPath("missing"), enumerator); }),
              "Error enumerating directory \"" + dir.Path("missing") + "\".No such file or directory");
}

TEST_F(FileSystemTest, ErrorTextsNameThePathAndTheSystemReason) {
    dir.WriteFile("file", "x");
    dir.WriteFile("target", "y");
    fs::create_directories(dir.Path("folder/inside"));
    struct Case {
        const char* name;
        std::function<void()> operation;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"attributes of a missing path", [&] { files.IsDirectory(dir.WPath("missing")); },
         "Error getting file or directory attributes \"" + dir.Path("missing") + "\".No such file or directory"},
        {"hidden flag of a missing path", [&] { files.IsHidden(dir.WPath("missing")); },
         "Error getting file or directory attributes \"" + dir.Path("missing") + "\".No such file or directory"},
        {"folder below a file", [&] { files.CreateDirectories(dir.WPath("file/sub/deeper")); },
         "Error creating directory \"" + dir.Path("file/sub") + "\".Not a directory"},
        {"removing a folder as a file", [&] { files.RemoveFile(dir.WPath("folder")); },
         "Error removing file \"" + dir.Path("folder") + "\".Is a directory"},
        {"removing a file as a tree", [&] { files.RemoveDirectoryTree(dir.WPath("file")); },
         "Error enumerating directory \"" + dir.Path("file") + "\".Not a directory"},
        {"moving over an existing file", [&] { files.Move(dir.WPath("file"), dir.WPath("target")); },
         "Error moving file or directory from \"" + dir.Path("file") + "\" to \"" + dir.Path("target") +
             "\".File exists"},
        {"moving a missing file", [&] { files.Move(dir.WPath("missing"), dir.WPath("new")); },
         "Error moving file or directory from \"" + dir.Path("missing") + "\" to \"" + dir.Path("new") +
             "\".No such file or directory"},
        {"opening a missing file",
         [&] {
             vux::RefCounterPtr<vux::InputRandomAccessStream> stream;
             files.OpenRead(dir.WPath("missing"), stream);
         },
         "Error opening stream \"" + dir.Path("missing") + "\". No such file or directory."},
        {"writing into a missing folder",
         [&] {
             vux::RefCounterPtr<vux::OutputRandomAccessStream> stream;
             files.OpenWrite(dir.WPath("nofolder/new.txt"), true, stream);
         },
         "Error opening stream \"" + dir.Path("nofolder/new.txt") + "\". No such file or directory."},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageOf(c.operation), c.expected) << c.name;
    // Nothing was lost on the way.
    EXPECT_EQ(dir.ReadFile("file"), "x");
    EXPECT_EQ(dir.ReadFile("target"), "y");
}

TEST_F(FileSystemTest, ProbesNeverThrow) {
    dir.WriteFile(".hidden", "");
    EXPECT_FALSE(files.Exists(dir.WPath("missing")));
    EXPECT_TRUE(files.Exists(dir.WPath(".hidden")));
    EXPECT_TRUE(files.Exists(dir.WPath("")));
    EXPECT_TRUE(files.IsHidden(dir.WPath(".hidden")));
    EXPECT_FALSE(files.IsHidden(dir.WPath("")));
    EXPECT_EQ(files.FindExtension(dir.WPath("missing/Intro"), true, true), L"");
}

TEST_F(FileSystemTest, FindExtensionOfFilesAndFolders) {
    fs::create_directories(dir.Path("Data/Intro.x"));
    dir.WriteFile("Data/Intro.png", "");
    dir.WriteFile("Data/Outro.backup.jpg", "");
    fs::create_directories(dir.Path("Data/Menu.d"));
    EXPECT_EQ(files.FindExtension(dir.WPath("Data/Intro"), true, false), L"png");
    EXPECT_EQ(files.FindExtension(dir.WPath("Data/Intro"), false, true), L"x");
    EXPECT_EQ(files.FindExtension(dir.WPath("Data/Intro"), false, false), L"");
    EXPECT_EQ(files.FindExtension(dir.WPath("Data/Outro"), true, true), L"jpg");
    EXPECT_EQ(files.FindExtension(dir.WPath("Data/Menu"), true, false), L"");
    EXPECT_EQ(files.FindExtension(dir.WPath("Data\\Menu"), false, true), L"d");
    // Case differences are not bridged outside the data folder.
    EXPECT_EQ(files.FindExtension(dir.WPath("Data/intro"), true, false), L"");
}

TEST_F(FileSystemTest, DataFolderIsReadWhateverTheLetterCase) {
    fs::create_directories(dir.Path("data/Screens/Main"));
    dir.WriteFile("data/Screens/Main/Intro.PNG", "picture");
    dir.WriteFile("data/Screens/Main/intro.xml", "layout");
    dir.WriteFile("elsewhere.txt", "x");
    files.SetCaseInsensitiveRoot(dir.WPath("data"));

    EXPECT_EQ(files.FindExtension(dir.WPath("data/screens/MAIN/intro"), true, false), L"xml");
    EXPECT_EQ(files.FindExtension(dir.WPath("data/screens/MAIN/INTRO"), true, false), L"PNG");
    EXPECT_EQ(files.FindExtension(dir.WPath("data/Screens/Main/Intro"), true, false), L"PNG");
    EXPECT_TRUE(files.Exists(dir.WPath("data/SCREENS/main/intro.png")));
    EXPECT_TRUE(files.IsDirectory(dir.WPath("data/screens")));
    vux::RefCounterPtr<vux::InputRandomAccessStream> stream;
    files.OpenRead(dir.WPath("data\\screens\\main\\INTRO.png"), stream);
    std::string text;
    vux::ReadStreamString(*stream, 7, text);
    EXPECT_EQ(text, "picture");
    EXPECT_EQ(Enumerate(dir.WPath("data/sCrEeNs")), (std::vector<std::string>{"Main/"}));
    // Outside the data folder names stay exact.
    EXPECT_FALSE(files.Exists(dir.WPath("ELSEWHERE.txt")));
    // A file added after a listing was cached is found once something changed.
    dir.WriteFile("data/Screens/Main/Extra.TXT", "");
    files.CreateDirectories(dir.WPath("data/Screens/Main"));
    EXPECT_TRUE(files.Exists(dir.WPath("data/screens/main/extra.txt")));
}

TEST_F(FileSystemTest, MoveAndReplace) {
    dir.WriteFile("a.txt", "A");
    fs::create_directories(dir.Path("folder/sub"));
    files.Move(dir.WPath("a.txt"), dir.WPath("b.txt"));
    EXPECT_EQ(dir.ReadFile("b.txt"), "A");
    files.Move(dir.WPath("folder"), dir.WPath("moved"));
    EXPECT_TRUE(fs::is_directory(dir.Path("moved/sub")));
    dir.WriteFile("new.tmp", "new");
    files.ReplaceFile(dir.WPath("new.tmp"), dir.WPath("b.txt"));
    EXPECT_EQ(dir.ReadFile("b.txt"), "new");
    EXPECT_FALSE(fs::exists(dir.Path("new.tmp")));
}

TEST_F(FileSystemTest, OpenWriteTruncatesOrAppends) {
    vux::RefCounterPtr<vux::OutputRandomAccessStream> stream;
    files.OpenWrite(dir.WPath("out.txt"), true, stream);
    stream->Write("first", 5);
    stream.Release();
    files.OpenWrite(dir.WPath("out.txt"), false, stream);
    stream->Write("+second", 7);
    stream.Release();
    EXPECT_EQ(dir.ReadFile("out.txt"), "first+second");
    files.OpenWrite(dir.WPath("out.txt"), true, stream);
    stream.Release();
    EXPECT_EQ(dir.ReadFile("out.txt"), "");
}

TEST(FilePath, SplitPathAndExtension) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* base;
        const wchar_t* extension;
    };
    const Case cases[] = {
        {L"a.b/c", L"a.b", L"c", L"a", L"b/c"},
        {L"C:\\Games\\Bayvane.exe", L"C:\\Games", L"Bayvane.exe", L"C:\\Games\\Bayvane", L"exe"},
        {L"plain", L"", L"plain", L"plain", L""},
        {L"/usr/bin/", L"/usr/bin", L"", L"/usr/bin/", L""},
        {L"x/y.tar.gz", L"x", L"y.tar.gz", L"x/y.tar", L"gz"},
    };
    for (const Case& c : cases) {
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
    vux::SplitPath(path, nullptr, &path);
    EXPECT_EQ(path, L"file.txt");
    vux::SplitExtension(path, &path, nullptr);
    EXPECT_EQ(path, L"file");
}

TEST(FilePath, ExistingAbsolutePath) {
    TempDirectory dir;
    EXPECT_FALSE(vux::IsExistingAbsolutePath(L"project/Screens/Intro"));
    EXPECT_FALSE(vux::IsExistingAbsolutePath(dir.WPath("missing")));
    EXPECT_TRUE(vux::IsExistingAbsolutePath(dir.WPath()));
    EXPECT_FALSE(vux::IsExistingAbsolutePath(dir.WPath() + L"/"));
    EXPECT_FALSE(vux::IsExistingAbsolutePath(dir.WPath() + L"/./"));
    EXPECT_FALSE(vux::IsExistingAbsolutePath(dir.WPath() + L"/../" + fs::path(dir.Path()).filename().wstring()));
    EXPECT_FALSE(vux::IsExistingAbsolutePath(L""));
}

TEST(FilePath, OsErrorTextOfKnownAndUnknownCodes) {
    EXPECT_EQ(vux::OsErrorText(ENOENT), L"No such file or directory");
    EXPECT_EQ(vux::OsErrorText(0x7123), L" OS Error: 0x7123");
}

class ProgramFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Remember("HOME");
        Remember("XDG_DATA_HOME");
        Remember("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value.has_value())
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        vux::OverrideModulePath(L"");
    }
    void Remember(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    TempDirectory dir;
    vux::FileSystem& files = vux::FileSystem::Instance();
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(ProgramFoldersTest, ProgramNameAndFolder) {
    EXPECT_FALSE(vux::GetModulePath().empty());
    EXPECT_TRUE(fs::exists(Narrow(vux::GetModulePath())));
    vux::OverrideModulePath(L"/opt/games/Bayvane.bin");
    EXPECT_EQ(files.GetApplicationName(), L"Bayvane");
    EXPECT_EQ(files.GetApplicationDirectory(), L"/opt/games");
    EXPECT_EQ(files.GetBaseDirectory(), L"/opt/games");
    vux::OverrideModulePath(L"/opt/games/Bayvane");
    EXPECT_EQ(files.GetApplicationName(), L"Bayvane");
}

TEST_F(ProgramFoldersTest, PerUserFoldersFollowTheEnvironment) {
    ::setenv("HOME", dir.Path("home").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(files.GetSavedGamesFolder(), dir.WPath("home/.local/share"));
    EXPECT_TRUE(fs::is_directory(dir.Path("home/.local/share")));
    EXPECT_EQ(files.GetRoamingAppDataFolder(), dir.WPath("home/.config"));
    EXPECT_EQ(files.GetPicturesFolder(), dir.WPath("home/Pictures"));

    ::setenv("XDG_DATA_HOME", dir.Path("data-home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", dir.Path("config-home").c_str(), 1);
    fs::create_directories(dir.Path("config-home"));
    dir.WriteFile("config-home/user-dirs.dirs",
                  "# written by xdg-user-dirs-update\n"
                  "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                  "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(files.GetSavedGamesFolder(), dir.WPath("data-home"));
    EXPECT_EQ(files.GetRoamingAppDataFolder(), dir.WPath("config-home"));
    EXPECT_EQ(files.GetPicturesFolder(), dir.WPath("home/Bilder"));

    // Relative values are not per-user folders.
    ::setenv("XDG_DATA_HOME", "relative/share", 1);
    EXPECT_EQ(files.GetSavedGamesFolder(), dir.WPath("home/.local/share"));

    ::setenv("HOME", "", 1);
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(files.GetSavedGamesFolder(), L"");
}

} // namespace
