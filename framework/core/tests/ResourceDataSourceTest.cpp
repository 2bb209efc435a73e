// Tests of the resource data source: lookup order, extensions, random access, letter case, versions
#include <gtest/gtest.h>

#include "core/FileSystem.h"
#include "core/PackageWriter.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLocator.h"
#include "core/testing/DataFixture.h"

namespace vux {
namespace {

using bayvane::test::TempFolder;
using test::Bytes;
using test::ReadAll;
using test::ThrownMessage;

// Writes a package file into the folder. Version defaults to 2 and resourcesVersion to 0; only the
// resource version test changes them.
void WritePackage(const TempFolder& data, const std::string& name, std::vector<PackageWriterEntry> entries,
                  std::uint32_t version = 2, std::uint32_t resourcesVersion = 0) {
    PackageWriterOptions options;
    options.version = version;
    options.resourcesVersion = resourcesVersion;
    data.Write(name, BuildDataPackage(entries, options));
}

// Reduces Open's result to the stream's text, or "<missing>" when Open returns false, so lookups
// compare as strings.
std::string OpenText(ResourceDataSource& source, const std::wstring& locator) {
    RefCounterPtr<InputStream> stream;
    if (!source.Open(locator, stream)) {
        return "<missing>";
    }
    return ReadAll(*stream);
}

// A locator is "package/path", and its first part names both a folder below the data directory and
// a .pak file. The Resources folder is tried first, then the loose folder, then the package.
TEST(ResourceDataSourceTest, ResourcesFolderBeatsDataDirectoryBeatsPackage) {
    TempFolder data;
    WritePackage(data, "project.pak",
                 {{L"a.xml", Bytes("package a"), true},
                  {L"b.xml", Bytes("package b"), true},
                  {L"c.xml", Bytes("package c"), false}});
    data.Write("project/a.xml", "loose a");
    data.Write("project/b.xml", "loose b");
    data.Write("Resources/project/a.xml", "resources a");

    // The first argument is the language id; the second is the data directory.
    ResourceDataSource source(L"EN", data.Wide());
    EXPECT_EQ(OpenText(source, L"project/a.xml"), "resources a");
    EXPECT_EQ(OpenText(source, L"project/b.xml"), "loose b");
    EXPECT_EQ(OpenText(source, L"project/c.xml"), "package c");
    EXPECT_EQ(OpenText(source, L"project/d.xml"), "<missing>");
    // No folder or package named "other" exists, so the lookup fails.
    EXPECT_EQ(OpenText(source, L"other/d.xml"), "<missing>");
}

// A locator without an extension matches a file whose name is the locator plus any extension. The
// folder Intro.x shows that only files are taken.
TEST(ResourceDataSourceTest, NamesWithoutExtensionFindAnyExtension) {
    TempFolder data;
    data.Write("project/Screens/Intro.xml", "<TScreen/>");
    data.Write("project/Screens/Intro.x/inner", "a folder, not a file");
    WritePackage(data, "framework.pak", {{L"Screens/Menu.xml", Bytes("menu"), true}});
    ResourceDataSource source(L"EN", data.Wide());
    EXPECT_EQ(OpenText(source, L"project/Screens/Intro"), "<TScreen/>");
    EXPECT_EQ(OpenText(source, L"framework/Screens/Menu"), "menu");
    EXPECT_EQ(OpenText(source, L"project/Screens/Outro"), "<missing>");
    // ResolveLooseFile returns the full path of the file it picked in the data directory, with the
    // extension it found.
    EXPECT_EQ(source.ResolveLooseFile(ResourceLocator(L"project/Screens/Intro"),
                                      ResourceDataSource::LooseFolder::DataDirectory),
              data.Wide("project/Screens/Intro.xml"));
}

// Per these cases, loose XML and packed package entries give plain streams, while a loose .ogv and
// a package .png marked false support random access.
TEST(ResourceDataSourceTest, RandomAccessOnlyForUncompressedMedia) {
    TempFolder data;
    data.Write("project/layout.xml", "<a/>");
    data.Write("project/movie.ogv", "video");
    WritePackage(data, "media.pak",
                 {{L"packed.xml", Bytes("<b/>"), true},
                  {L"image.png", Bytes("png"), false},
                  {L"packed.png", Bytes("png"), true}});
    ResourceDataSource source(L"EN", data.Wide());
    struct Case {
        const wchar_t* locator;
        bool randomAccess;
    } const cases[] = {
        {L"project/layout.xml", false}, {L"project/movie.ogv", true}, {L"media/packed.xml", false},
        {L"media/image.png", true},     {L"media/packed.png", false},
    };
    for (const Case& c : cases) {
        RefCounterPtr<InputStream> stream;
        ASSERT_TRUE(source.Open(c.locator, stream)) << WideToUtf8(c.locator);
        EXPECT_EQ(dynamic_cast<InputRandomAccessStream*>(stream.Get()) != nullptr, c.randomAccess)
            << WideToUtf8(c.locator);
        RefCounterPtr<InputRandomAccessStream> seekable;
        // ThrownMessage returns the exception's text, or "<no exception>". OpenRandomAccess
        // throws, naming the stream, when the resource exists but cannot seek.
        const std::wstring message = ThrownMessage([&] { EXPECT_TRUE(source.OpenRandomAccess(c.locator, seekable)); });
        EXPECT_EQ(message == L"<no exception>", c.randomAccess) << WideToUtf8(message);
        if (!c.randomAccess) {
            EXPECT_EQ(message, L"Stream has no random access \"" + stream->GetName() + L"\".");
        }
    }
    RefCounterPtr<InputRandomAccessStream> none;
    // A missing resource makes OpenRandomAccess return false rather than throw.
    EXPECT_FALSE(source.OpenRandomAccess(L"media/nothing.ogv", none));
}

// A package that was absent at first is looked for again on a later lookup, so a file written
// afterwards is found; letter case in the locator does not matter.
TEST(ResourceDataSourceTest, PackageThatAppearsLaterIsFound) {
    TempFolder data;
    ResourceDataSource source(L"EN", data.Wide());
    EXPECT_EQ(OpenText(source, L"late/a.txt"), "<missing>");
    WritePackage(data, "late.pak", {{L"a.txt", Bytes("here now"), true}});
    EXPECT_EQ(OpenText(source, L"late/a.txt"), "here now");
    EXPECT_EQ(OpenText(source, L"LATE/A.TXT"), "here now");
    // Once open, the package is reused: its file is not looked up again.
    std::filesystem::rename(data.Path() / "late.pak", data.Path() / "moved.bin");
    EXPECT_EQ(OpenText(source, L"late/a.txt"), "here now");
}

TEST(ResourceDataSourceTest, LetterCaseIsIgnoredBelowTheDataDirectory) {
    TempFolder data;
    WritePackage(data, "Project.pak", {{L"Screens/Intro.xml", Bytes("packed"), true}});
    data.Write("Framework/Screens/Menu.XML", "loose");
    // With the case-insensitive root set, loose file and package names below the data directory
    // match any letter case. It is reset to empty at the end so later tests do not inherit it.
    FileSystem::Instance().SetCaseInsensitiveRoot(data.Wide());
    ResourceDataSource source(L"EN", data.Wide());
    EXPECT_EQ(OpenText(source, L"project/screens/intro"), "packed");
    EXPECT_EQ(OpenText(source, L"framework/screens/menu.xml"), "loose");
    EXPECT_EQ(OpenText(source, L"framework/screens/menu"), "loose");
    FileSystem::Instance().SetCaseInsensitiveRoot(L"");
}

TEST(ResourceDataSourceTest, LanguagePlaceholderUsesTheSourceLanguage) {
    TempFolder data;
    data.Write("project/Intro_DE.txt", "deutsch");
    ResourceDataSource source(L"DE", data.Wide());
    // {lng} is replaced by the source's language id, DE here.
    EXPECT_EQ(OpenText(source, L"project/Intro_{lng}.txt"), "deutsch");
    // A locator with no slash, and so no package or folder part, throws this message.
    EXPECT_EQ(ThrownMessage([&] { OpenText(source, L"single"); }),
              L"Specified resource locator string has bad format \"single\".");
}

// The version comes from the first source that yields a number: Resources/res_version.txt, then
// res_version.txt in the data directory, then the highest resourcesVersion among packages. Leading
// blanks and trailing text are tolerated, text that is not a number is skipped, and version-1
// packages count as 0.
TEST(ResourceDataSourceTest, ResourceVersionSources) {
    struct Case {
        const char* name;
        const char* resourcesFile; // null: absent
        const char* dataFile;
        int packageVersion; // -1: no package; 0/1: version-1 package; >1: version 2 with it
        int expected;
    } const cases[] = {
        {"resources folder first", "42\n", "7", 3, 42},
        {"then data directory", nullptr, "  7 and more", 3, 7},
        {"text skipped", "abc", "8", -1, 8},
        {"then packages", nullptr, "abc", 9, 9},
        {"version 1 packages count 0", nullptr, nullptr, 1, 0},
        {"nothing at all", nullptr, nullptr, -1, 0},
    };
    for (const Case& c : cases) {
        TempFolder data;
        if (c.resourcesFile != nullptr) {
            data.Write("Resources/res_version.txt", c.resourcesFile);
        }
        if (c.dataFile != nullptr) {
            data.Write("res_version.txt", c.dataFile);
        }
        if (c.packageVersion >= 0) {
            const bool two = c.packageVersion > 1;
            // A packageVersion above 1 becomes a version-2 package carrying it as
            // resourcesVersion; 0 or 1 gives a version-1 package with 0.
            WritePackage(data, "a.pak", {}, two ? 2 : 1, two ? static_cast<std::uint32_t>(c.packageVersion) : 0);
            if (two) {
                // The upper-case .PAK extension must still be taken as a package.
                WritePackage(data, "b.PAK", {}, 2, 2); // the highest version counts
            }
        }
        ResourceDataSource source(L"EN", data.Wide());
        EXPECT_EQ(source.GetResourceVersion(), c.expected) << c.name;
    }
}

// A package that fails to open throws again on every use instead of being remembered as absent,
// and GetResourceVersion raises the same error.
TEST(ResourceDataSourceTest, DamagedPackageIsReportedNotRemembered) {
    TempFolder data;
    data.Write("broken.pak", "vuxpk\x07....");
    ResourceDataSource source(L"EN", data.Wide());
    const std::wstring path = data.Wide() + L"/broken.pak";
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(ThrownMessage([&] { OpenText(source, L"broken/a.xml"); }),
                  L"Unsupported data package version \"" + path + L"\". Version=7.");
    }
    EXPECT_EQ(ThrownMessage([&] { source.GetResourceVersion(); }),
              L"Unsupported data package version \"" + path + L"\". Version=7.");
}

// A stream opened from a package stays readable after the data source that opened it is destroyed.
TEST(ResourceDataSourceTest, StreamsOutliveTheDataSource) {
    TempFolder data;
    WritePackage(data, "p.pak", {{L"x.bin", Bytes("still readable"), true}});
    RefCounterPtr<InputStream> stream;
    {
        ResourceDataSource source(L"EN", data.Wide());
        ASSERT_TRUE(source.Open(L"p/x.bin", stream));
    }
    EXPECT_EQ(ReadAll(*stream), "still readable");
}

} // namespace
} // namespace vux
