// The standard-screen registry with the program's factories: layouts and classes per index, reuse, missing layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/ResourceLoader.h"
#include "core/testing/LogRecorder.h"
#include "display/testing/ImageFixtures.h"
#include "runtime/engine/LayoutTypes.h"
#include "runtime/standard/LoadingScreen.h"
#include "runtime/testing/StandardScreenFactoryScope.h"
#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/StandardScreens.h"
#include "screens/core/TModalScreen.h"
#include "screens/testing/FrameHarness.h"
#include "screens/testing/LayoutFixture.h"

namespace vux {
namespace {

// Every standard layout (with the settings' confirmation popup); the settings popup only when asked for.
std::string Layouts(bool withSettings) {
    // The settings popup sits between Message and NewPlayer, so passing false removes only the
    // framework/Popups/Settings node and every other path stays. The Message popup's TText Message
    // element is what the throwing-screen test leaves out.
    return std::string(
               "<framework><Screens><Loading/><Language/><Menu/>"
               "<HighScores><OffsetPositions>20</OffsetPositions><TText>"
               " <Positions><Source>fixed</Source><Text/><Width>30</Width></Positions>"
               " <Names><Source>fixed</Source><Text/><Width>100</Width></Names>"
               " <Values><Source>fixed</Source><Text/><Width>100</Width></Values></TText></HighScores>"
               "<Credits/></Screens><Popups>"
               "<Message><SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>"
               " <TText><Message><Source>fixed</Source><Text>M</Text><Width>300</Width></Message></TText>"
               "</Message>") +
           (withSettings ? "<Settings/>" : "") +
           "<NewPlayer><TEdit><Edit><Source>fixed</Source><Width>100</Width></Edit></TEdit>"
           " <TButton><OK><Source>gfx/button</Source></OK></TButton></NewPlayer>"
           "<SelectPlayer><OffsetEntries>30</OffsetEntries>"
           " <TCheckBox><Entry><Source>gfx/check</Source></Entry></TCheckBox>"
           " <TText><Entry><Source>fixed</Source><Width>100</Width></Entry></TText></SelectPlayer>"
           "<ConfirmVideoMode><SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>"
           " <TText><Message><Source>fixed</Source><Text>{time}</Text><Width>300</Width></Message></TText>"
           " <TButton><Yes><Source>gfx/button</Source></Yes><No><Source>gfx/button</Source></No></TButton>"
           "</ConfirmVideoMode></Popups></framework>";
}

// Keeps every overall fraction it is given.
class RecordingIndicator : public ProgressIndicator {
public:
    // Appends each report unchanged, so a test can check that the last value is 1.0 and that the
    // values never go down.
    void SetProgress(float overall) override { Reports.push_back(overall); }
    std::vector<float> Reports;
};

// A program folder with the images and layouts the standard screens read, a frame harness, and a
// screen manager whose registry is under test. The factory scope counts how often each index is
// built.
class StandardScreensTest : public test::LayoutFixture {
protected:
    // Layout types are registered before any layout is parsed. The images are written under data/
    // for the sources the layouts name, and the text file supplies the Common/Attention string.
    StandardScreensTest() {
        RegisterLayoutTypes();
        m_program.Write("data/gfx/top.png", test::EncodePng(*test::MakePatternImage(300, 200, PixelRGB)));
        m_program.Write("data/gfx/bottom.png", test::EncodePng(*test::MakePatternImage(300, 10, PixelRGB)));
        m_program.Write("data/gfx/button_s.png", test::EncodePng(*test::MakePatternImage(40, 20, PixelRGB)));
        m_program.Write("data/gfx/check_true_s.png", test::EncodePng(*test::MakePatternImage(20, 20, PixelRGB)));
        m_program.Write("data/gfx/check_false_s.png", test::EncodePng(*test::MakePatternImage(20, 20, PixelRGB)));
        WriteXml("text_framework.xml", "<framework><Common><Attention><EN>Note</EN></Attention></Common></framework>");
        // Written with the settings popup before the manager exists, so every index has a layout
        // unless a test rewrites the file.
        WriteLayouts(true);
        m_manager = new ScreenManager(*m_context, m_harness.Pump());
    }
    ~StandardScreensTest() override {
        // Shutdown runs before the pointer is dropped; the shutdown test shows that Shutdown is
        // what destroys the kept screens.
        m_manager->Shutdown();
        m_manager = nullptr;
    }

    void WriteLayouts(bool withSettings) {
        WriteXml("framework.xml", Layouts(withSettings));
        // The loader caches what it has read, so without clearing the cache a rewritten
        // framework.xml would not be seen by the next build.
        ResourceLoader::Instance().ClearCache();
    }
    StandardScreens& Registry() { return m_manager->GetStandardScreens(); }

    // Counts lines that end with text, whatever prefix the logger adds. A line shorter than text
    // is skipped before compare, so the start offset never goes below zero.
    static int CountLines(const test::LogRecorder& log, const std::string& text) {
        const std::vector<std::string> lines = log.Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
        }));
    }

    // Builds is indexed by standard-screen index and TotalBuilds sums it. The counts show whether
    // the registry called a factory again or reused a screen.
    test::StandardScreenFactoryScope m_factories;
    test::FrameHarness m_harness{*m_context, 0.01};
    RefCounterPtr<ScreenManager> m_manager;
};

// Each row pairs an index with the layout path, description kind and modality that its factory
// must produce.
TEST_F(StandardScreensTest, EachIndexBuildsItsClassOnItsLayout) {
    struct Case {
        int index;
        const wchar_t* path;
        std::int32_t kind;
    };
    const Case cases[] = {
        {StandardScreenLoading, L"framework/Screens/Loading", TScreenKindScreen},
        {StandardScreenLanguage, L"framework/Screens/Language", TScreenKindScreen},
        {StandardScreenMenu, L"framework/Screens/Menu", TScreenKindScreen},
        {StandardScreenMessage, L"framework/Popups/Message", TScreenKindPopup},
        {StandardScreenHighScores, L"framework/Screens/HighScores", TScreenKindScreen},
        {StandardScreenSettings, L"framework/Popups/Settings", TScreenKindPopup},
        {StandardScreenNewPlayer, L"framework/Popups/NewPlayer", TScreenKindPopup},
        {StandardScreenSelectPlayer, L"framework/Popups/SelectPlayer", TScreenKindPopup},
        {StandardScreenCredits, L"framework/Screens/Credits", TScreenKindScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.path));
        ScreenRefCounterPtr<TScreen> screen;
        // ASSERT stops at the first index that cannot be fetched, and the scoped trace names its
        // path.
        ASSERT_TRUE(Registry().GetScreenAs(c.index, screen));
        EXPECT_EQ(screen->GetLayoutPath(), c.path);
        EXPECT_EQ(screen->GetDescription().Kind, c.kind);
        // Every standard screen but the loading and the high-scores screen closes with a result.
        EXPECT_EQ(dynamic_cast<TModalScreen*>(screen.Get()) != nullptr,
                  c.index != StandardScreenLoading && c.index != StandardScreenHighScores);
    }

    // GetScreenAs fails when the built screen is not of the requested class. The Language screen
    // is no LoadingScreen, and the output, which held the Loading screen a moment before, is left
    // null.
    ScreenRefCounterPtr<LoadingScreen> loading;
    EXPECT_TRUE(Registry().GetScreenAs(StandardScreenLoading, loading));
    EXPECT_FALSE(Registry().GetScreenAs(StandardScreenLanguage, loading));
    EXPECT_TRUE(loading.IsNull());
    ScreenRefCounterPtr<MessageScreen> message;
    EXPECT_TRUE(Registry().GetScreenAs(StandardScreenMessage, message));
}

TEST_F(StandardScreensTest, ScreensAreBuiltOnceAndKept) {
    ScreenRefCounterPtr<Screen> first;
    ScreenRefCounterPtr<Screen> second;
    // Two lookups of one index give one object and one factory call, and no other index is built
    // on the way.
    ASSERT_TRUE(Registry().GetScreen(StandardScreenNewPlayer, first));
    ASSERT_TRUE(Registry().GetScreen(StandardScreenNewPlayer, second));
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(m_factories.Builds[StandardScreenNewPlayer], 1);
    EXPECT_EQ(m_factories.TotalBuilds(), 1);

    // The registry keeps the screen when every caller has let go of it.
    Screen* kept = first.Get();
    first.Reset();
    second.Reset();
    ASSERT_TRUE(Registry().GetScreen(StandardScreenNewPlayer, first));
    EXPECT_EQ(first.Get(), kept);
    EXPECT_EQ(m_factories.TotalBuilds(), 1);
}

TEST_F(StandardScreensTest, IndicesOutsideTheTableGiveNothing) {
    test::LogRecorder log;
    // The table's size, a negative index and a large one all lie outside the table.
    for (const int index : {static_cast<int>(StandardScreenCount), -1, 1000}) {
        ScreenRefCounterPtr<Screen> out;
        // The output first holds a real screen, so the next check proves that a failed lookup
        // clears it instead of leaving it as it was.
        ASSERT_TRUE(Registry().GetScreen(StandardScreenMenu, out));
        EXPECT_FALSE(Registry().GetScreen(index, out)) << index;
        EXPECT_TRUE(out.IsNull()) << index;
        ScreenRefCounterPtr<TModalScreen> typed;
        EXPECT_FALSE(Registry().GetScreenAs(index, typed)) << index;
        EXPECT_TRUE(typed.IsNull()) << index;
    }
    // Out-of-range indices fail silently; only a missing layout writes the not-found line.
    EXPECT_FALSE(log.Contains("Standard screen is not found"));
    // Setting a factory outside the table throws.
    EXPECT_THROW(StandardScreens::SetFactory(StandardScreenCount, {}), Exception);
}

TEST_F(StandardScreensTest, LoadAllSkipsAMissingLayoutAndFinishes) {
    // Without the settings popup its layout is missing: LoadAll logs it once, skips its factory
    // and still finishes.
    WriteLayouts(false);
    test::LogRecorder log;
    RefCounterPtr<RecordingIndicator> indicator(new RecordingIndicator);
    Registry().LoadAll(LoadProgress(indicator.Get(), std::string()));

    const std::string missing = "Standard screen is not found: framework/Popups/Settings.";
    EXPECT_EQ(CountLines(log, missing), 1);
    ASSERT_FALSE(indicator->Reports.empty());
    // The last report is 1.0 even though one screen was skipped, and the reports never decrease.
    EXPECT_EQ(indicator->Reports.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(indicator->Reports.begin(), indicator->Reports.end()));
    // Every index but Settings is built exactly once; the Settings factory is never called.
    for (int index = 0; index < StandardScreenCount; ++index)
        EXPECT_EQ(m_factories.Builds[static_cast<std::size_t>(index)], index == StandardScreenSettings ? 0 : 1)
            << index;

    ScreenRefCounterPtr<Screen> settings;
    // A missing layout is not remembered. A later lookup fails again, logs a second line and
    // leaves the output null.
    EXPECT_FALSE(Registry().GetScreen(StandardScreenSettings, settings));
    EXPECT_TRUE(settings.IsNull());
    EXPECT_EQ(CountLines(log, missing), 2);
}

TEST_F(StandardScreensTest, LoadAllOnAFullRegistryOnlyReportsTheEnd) {
    // The first LoadAll builds every index once. The second finds them all kept, builds none and
    // reports only the final 1.0.
    Registry().LoadAll(LoadProgress());
    EXPECT_EQ(m_factories.TotalBuilds(), StandardScreenCount);

    RefCounterPtr<RecordingIndicator> indicator(new RecordingIndicator);
    Registry().LoadAll(LoadProgress(indicator.Get(), std::string()));
    EXPECT_EQ(m_factories.TotalBuilds(), StandardScreenCount);
    EXPECT_EQ(indicator->Reports, std::vector<float>{1.0f});
}

TEST_F(StandardScreensTest, AScreenThatCannotBeBuiltThrowsEveryTime) {
    // The Message popup without its TText Message element cannot be built.
    WriteXml("framework.xml",
             "<framework><Popups><Message><SourceTop>gfx/top</SourceTop>"
             "<SourceBottom>gfx/bottom</SourceBottom></Message></Popups></framework>");
    ResourceLoader::Instance().ClearCache();
    ScreenRefCounterPtr<Screen> out;
    EXPECT_THROW(Registry().GetScreen(StandardScreenMessage, out), Exception);
    EXPECT_THROW(Registry().LoadAll(LoadProgress()), Exception);
    // Neither GetScreen nor LoadAll remembers the failure: each calls the Message factory again,
    // so two calls are counted and each one throws.
    EXPECT_EQ(m_factories.Builds[StandardScreenMessage], 2);
}

TEST_F(StandardScreensTest, ShutdownReleasesTheScreens) {
    Registry().LoadAll(LoadProgress());
    // The recorder is made after LoadAll, so only lines written by Shutdown are checked, for a
    // screen and for a popup.
    test::LogRecorder log;
    m_manager->Shutdown();
    EXPECT_TRUE(log.Contains("TScreen destroyed. Id: framework/Screens/Credits"));
    EXPECT_TRUE(log.Contains("TScreen destroyed. Id: framework/Popups/Message"));
}

} // namespace
} // namespace vux
