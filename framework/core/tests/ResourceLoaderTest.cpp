// Tests of the resource loader: the data directory, cache clearing on language change, settings
#include <gtest/gtest.h>

#include <sstream>

#include "core/ImageResourceAccess.h"
#include "core/Log.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"
#include "core/ResourceLocator.h"
#include "core/SettingsLoader.h"
#include "core/TextResources.h"
#include "core/TextTable.h"
#include "core/XmlNode.h"
#include "core/XmlResourceCache.h"
#include "core/testing/DataFixture.h"

namespace vux {
namespace {

using ResourceLoaderTest = test::ProgramFolderTest;

// Counts the exception lines written to the log.
int g_exceptionLines = 0;
// Log output goes to this in-memory stream, and every channel name is served by the same
// g_logChannel.
std::ostringstream g_logText;
LogChannel g_logChannel(&g_logText);
// Stands in for the log channel provider while a loader is built. It counts lines logged at
// LogException level and writes a newline before each entry.
LogChannel& CountingLogProvider(std::string_view /*channel*/, int level) {
    if (level == LogException) {
        ++g_exceptionLines;
    }
    g_logText << "\n";
    return g_logChannel;
}

// The data directory is read from a configuration file in the program folder, and the
// program-named file wins over the plain one. The value is appended to the program folder's path.
// With no DataDirectory, a broken file or no file at all, the data directory is the program folder
// itself.
TEST_F(ResourceLoaderTest, DataDirectoryFromTheConfigurationFile) {
    struct Case {
        const char* name;
        const char* programNamed; // "Bayvane.ResourceLoader.xml", null: absent
        const char* plain;        // "ResourceLoader.xml"
        const wchar_t* expectedSuffix;
    } const cases[] = {
        {"program-named file wins", "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>",
         "<ResourceLoader><DataDirectory>/other</DataDirectory></ResourceLoader>", L"/data"},
        {"plain file", nullptr, "<ResourceLoader><DataDirectory>/other</DataDirectory></ResourceLoader>", L"/other"},
        // Written with Windows separators, the folder is the same (the data folder's own path keeps its name).
        {"backslashes", "<ResourceLoader><DataDirectory>\\..\\data</DataDirectory></ResourceLoader>", nullptr,
         L"/../data"},
        {"no DataDirectory", "<ResourceLoader/>", nullptr, L""},
        {"broken file", "<ResourceLoader><DataDirectory>", nullptr, L""},
        {"no file", nullptr, nullptr, L""},
    };
    for (const Case& c : cases) {
        // Both files are removed first so each case sees only the files it writes.
        std::filesystem::remove(m_program.Path() / "Bayvane.ResourceLoader.xml");
        std::filesystem::remove(m_program.Path() / "ResourceLoader.xml");
        if (c.programNamed != nullptr) {
            m_program.Write("Bayvane.ResourceLoader.xml", c.programNamed);
        }
        if (c.plain != nullptr) {
            m_program.Write("ResourceLoader.xml", c.plain);
        }
        g_exceptionLines = 0;
        // The previous provider is kept and put back so later tests log as before.
        const LogChannelProvider previous = GetLogChannelProvider();
        SetLogChannelProvider(&CountingLogProvider);
        ResourceLoader loader;
        // Backslashes in the value become forward slashes, so "\..\data" ends as "/../data".
        EXPECT_EQ(loader.GetDataDirectory(), m_program.Wide() + c.expectedSuffix) << c.name;
        SetLogChannelProvider(previous);
        // Only the broken file leaves a trace: the parse error, logged once.
        EXPECT_EQ(g_exceptionLines, std::string(c.name) == "broken file" ? 1 : 0) << c.name;
    }
}

// The value is read once, so rewriting the file afterwards does not move the loader's data
// directory.
TEST_F(ResourceLoaderTest, DataDirectoryIsResolvedOnce) {
    m_program.Write("ResourceLoader.xml", "<R><DataDirectory>/data</DataDirectory></R>");
    ResourceLoader loader;
    EXPECT_EQ(loader.GetDataDirectory(), m_program.Wide() + L"/data");
    m_program.Write("ResourceLoader.xml", "<R><DataDirectory>/changed</DataDirectory></R>");
    EXPECT_EQ(loader.GetDataDirectory(), m_program.Wide() + L"/data");
}

// Records how often the loader reports a cleared cache and the language it had at that moment.
class CountingSink : public ResourceLoaderEventSink {
public:
    void OnCacheCleared(ResourceLoader& loader) override {
        ++calls;
        languageSeen = loader.GetLanguageId();
    }
    int calls = 0;
    std::wstring languageSeen;
};

TEST_F(ResourceLoaderTest, LanguageChangeClearsOnceAndTellsEverySinkOnce) {
    m_program.Write("xml/text_framework.xml", "<texts><Title><EN>Beach</EN><DE>Strand</DE></Title></texts>");
    // The shared instance is used because GetText reads through it; the sinks live on the stack
    // and are removed at the end.
    ResourceLoader& loader = ResourceLoader::Instance();
    CountingSink first;
    CountingSink second;
    loader.AddEventSink(&first);
    loader.AddEventSink(&second);

    // Setting the same language twice clears the cache only once, and the second call tells no
    // sink.
    loader.SetLanguageId(L"EN");
    loader.SetLanguageId(L"EN");
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(first.languageSeen, L"EN");
    EXPECT_EQ(GetText(L"Title"), L"Beach");

    // A new language clears the cache again and reaches the text resources, the data source and
    // the image access, whose data source is the loader's own.
    loader.SetLanguageId(L"DE");
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 2);
    EXPECT_EQ(loader.GetTextResources().GetLanguageId(), L"DE");
    EXPECT_EQ(GetText(L"Title"), L"Strand");
    EXPECT_EQ(loader.GetDataSource().GetLanguageId(), L"DE");
    EXPECT_EQ(loader.GetImageResourceAccess().languageId, L"DE");
    EXPECT_EQ(loader.GetImageResourceAccess().dataSource, &loader.GetDataSource());
    EXPECT_EQ(MakeResourceLocator(loader.GetImageResourceAccess(), L"a/b_{lng}.png").GetText(), L"a/b_DE.png");
    // With an empty language, ExpandLanguagePlaceholder uses the loader's current one, DE here.
    EXPECT_EQ(ExpandLanguagePlaceholder(L"", L"a/b_{lng}.png"), L"a/b_DE.png");

    // ClearCache alone notifies the sinks too, without any change of language.
    loader.ClearCache();
    EXPECT_EQ(first.calls, 3);
    loader.RemoveEventSink(&first);
    loader.RemoveEventSink(&second);
}

// Settings come from the xml folder below the configured data directory. A framework node taken
// before a language change still answers afterwards.
TEST_F(ResourceLoaderTest, SettingsThroughTheLoaderSurviveClearing) {
    m_program.Write("Bayvane.ResourceLoader.xml",
                    "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
    m_program.Write("data/xml/framework.xml", "<framework><Company>Bay</Company></framework>");
    m_program.Write("data/xml/Project.xml", "<project><Name>Vane</Name></project>");

    RefCounterPtr<SettingsNode> framework = GetFrameworkSettings();
    EXPECT_EQ(framework->GetValue(L"Company", L""), L"Bay");
    // Data authored with other letter case is found below the data directory.
    EXPECT_EQ(GetProjectSettings()->GetValue(L"Name", L""), L"Vane");
    // The first part of the path names the settings root; the rest names the child whose value is
    // read.
    EXPECT_EQ(LoadSettingsNode(L"framework/Company")->GetValue(L"", L""), L"Bay");
    // A root without any file still yields a node, with no layers.
    RefCounterPtr<SettingsNode> missing = GetSettingsRoot(L"levels");
    EXPECT_TRUE(missing->GetLayers().empty());

    ResourceLoader::Instance().SetLanguageId(L"EN");
    EXPECT_EQ(framework->GetValue(L"Company", L""), L"Bay");
}

// Forget drops one kept root so that the next Load reads its file again, while other cached roots
// keep the object read first.
TEST_F(ResourceLoaderTest, ForgettingOneResourceKeepsTheOthers) {
    m_program.Write("Bayvane.ResourceLoader.xml",
                    "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
    m_program.Write("data/xml/levels.xml", "<levels><First/></levels>");
    m_program.Write("data/xml/project.xml", "<project><Name>Vane</Name></project>");
    XmlResourceCache& cache = ResourceLoader::Instance().GetXmlResourceCache();
    RefCounterPtr<XmlNode> levels, project, again;
    ASSERT_TRUE(cache.Load(ResourceLocator(L"xml/levels.xml"), levels, true));
    ASSERT_TRUE(cache.Load(ResourceLocator(L"xml/project.xml"), project, true));

    // Both files change on disk, but only the forgotten one is read again.
    m_program.Write("data/xml/levels.xml", "<levels><Second/></levels>");
    m_program.Write("data/xml/project.xml", "<project><Name>Changed</Name></project>");
    // Any letter case names the same kept root.
    EXPECT_TRUE(cache.Forget(ResourceLocator(L"XML/Levels.xml")));
    EXPECT_FALSE(cache.Forget(ResourceLocator(L"xml/levels.xml"))) << "nothing kept any more";
    // Forgetting a resource that was never loaded returns false.
    EXPECT_FALSE(cache.Forget(ResourceLocator(L"xml/none.xml")));

    ASSERT_TRUE(cache.Load(ResourceLocator(L"xml/levels.xml"), again, true));
    EXPECT_NE(again.Get(), levels.Get());
    ASSERT_TRUE(again->GetFirstChild());
    EXPECT_EQ(again->GetFirstChild()->GetName(), L"Second") << "read from the file again";
    ASSERT_TRUE(cache.Load(ResourceLocator(L"xml/project.xml"), again, true));
    EXPECT_EQ(again.Get(), project.Get()) << "the other resource stays as it was read";
}

} // namespace
} // namespace vux
