// The loading screen and its progress indicator: clamping and forced frames, the bar's reveal and draw order, the
// background, the cursor, reload, and the screen or popup shown for as long as a load range lives.
// Set BAYVANE_SAVE_PICTURES to a folder to keep "loading_bar.png".
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/ResourceLoader.h"
#include "core/testing/LogRecorder.h"
#include "display/context/GameContext.h"
#include "display/testing/ImageFixtures.h"
#include "runtime/engine/LayoutTypes.h"
#include "runtime/standard/LoadingScreen.h"
#include "runtime/testing/StandardScreenFactoryScope.h"
#include "screens/core/ScreenList.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TransitionSequence.h"
#include "screens/testing/FakeCursorManager.h"
#include "screens/testing/FrameHarness.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/testing/PictureFixture.h"
#include "screens/tobjects/TImage.h"

namespace vux {
namespace {

// Both bars are 200 × 40 at (100, 100).
const std::string kEmptyBar =
    "<ProgressBarEmpty><Source>pics/empty.png</Source><Position>100,100</Position></ProgressBarEmpty>";
const std::string kFullBar =
    "<ProgressBarFull><Source>pics/full.png</Source><Position>100,100</Position></ProgressBarFull>";

// Wraps the given keys and a TImage group in an element named after the screen;
// BarScreen("Coloured", "<BackgroundColor>203050</BackgroundColor>", "") yields a screen with a
// background key and an empty TImage group.
std::string BarScreen(const std::string& name, const std::string& keys, const std::string& images) {
    return "<" + name + ">" + keys + "<TImage>" + images + "</TImage></" + name + ">";
}

// Both pictures match the 200 × 40 size the bar entries assume. The two colours differ so that a
// sampled pixel shows which bar drew it.
void WriteBarPictures(bayvane::test::TempFolder& program, Color empty, Color full) {
    program.Write("data/Resources/pics/empty.png", test::SolidPng(200, 40, empty));
    program.Write("data/Resources/pics/full.png", test::SolidPng(200, 40, full));
}

// Counts the frames asked of the context.
class FrameRequests : public GameContextEventSink {
public:
    // Registers with the context for its whole life and unregisters in the destructor. Copying is
    // deleted so that each registration has exactly one matching removal.
    explicit FrameRequests(GameContext& context) : m_context(context) { m_context.AddEventSink(this); }
    ~FrameRequests() override { m_context.RemoveEventSink(this); }
    FrameRequests(const FrameRequests&) = delete;
    FrameRequests& operator=(const FrameRequests&) = delete;

    // Tests read Count before and after a call, so only the difference matters.
    void FrameRequested(GameContext&) override { ++Count; }
    int Count = 0;

private:
    GameContext& m_context;
};

class LoadingScreenTest : public test::LayoutFixture {
protected:
    // The layout types are registered and the files written before the ScreenManager is created on
    // the harness's pump.
    LoadingScreenTest() {
        RegisterLayoutTypes();
        WriteBarPictures(m_program, Color(0x40, 0x40, 0x40), Color(0xE0, 0xC0, 0x20));
        WriteLayouts(true);
        m_manager = new ScreenManager(*m_context, m_harness.Pump());
    }
    // The probe is cleared before Shutdown so that a lambda capturing a finished test's locals is
    // not run by frames pumped during shutdown.
    ~LoadingScreenTest() override {
        m_harness.FrameProbe = nullptr;
        m_manager->Shutdown();
        m_manager = nullptr;
    }

    // Writes one "Direction<i>" screen per entry of kWords, using the same index. An empty word
    // writes no ProgressDirection key at all. withLoading false leaves out the "Loading" screen
    // that CreateLoadProgress looks for. The resource cache is cleared so that the rewritten file
    // is read instead of a cached copy.
    void WriteLayouts(bool withLoading) {
        std::string screens = withLoading ? BarScreen("Loading", "", kEmptyBar + kFullBar) : std::string();
        for (std::size_t i = 0; i < std::size(kWords); ++i) {
            const std::string word = kWords[i];
            const std::string key = word.empty() ? "" : "<ProgressDirection>" + word + "</ProgressDirection>";
            screens += BarScreen("Direction" + std::to_string(i), key, kEmptyBar + kFullBar);
        }
        // The full bar comes first and the empty bar last, with a logo between them, to test how
        // the screen reorders its objects.
        screens += BarScreen("FullFirst", "", kFullBar + "<Logo><Source>pics/empty.png</Source></Logo>" + kEmptyBar);
        // The first colour has six hex digits. The second has eight, with a zero alpha, and is
        // checked against the black default.
        screens += BarScreen("Coloured", "<BackgroundColor>203050</BackgroundColor>", "");
        screens += BarScreen("Transparent", "<BackgroundColor>00000000</BackgroundColor>", "");
        // Has no TImage group at all, so the screen has no bars.
        screens += "<Bare/>";
        WriteXml("framework.xml", "<framework><Screens>" + screens + "</Screens></framework>");
        ResourceLoader::Instance().ClearCache();
    }

    // Builds the screen directly from "framework/Screens/<name>" with an empty LoadProgress,
    // outside any ScreenManager.
    RefCounterPtr<LoadingScreen> Make(const std::string& name) {
        return RefCounterPtr<LoadingScreen>(
            new LoadingScreen(L"framework/Screens/" + Utf8ToWide(name), *m_context, LoadProgress()));
    }
    // Throws rather than returning null, so a missing bar fails the test with an exception.
    static Sprite& Bar(LoadingScreen& screen, const wchar_t* name) {
        RefCounterPtr<TImage> image;
        if (!FindTObject(screen.GetTObjectList(), name, image)) throw std::runtime_error("no bar");
        return *image->GetSprite();
    }
    // Counts the screens in the manager's popup layer; a popup indicator adds one.
    std::size_t Popups() const { return m_manager->GetPopupLayer()->GetScreenList().GetCount(); }
    Screen* CurrentScreen() const {
        ScreenRefCounterPtr<Screen> current;
        m_manager->GetScreenSequence()->GetCurrentScreen(current);
        return current.Get();
    }
    // Fetches the loading screen through the standard-screen registry, so m_factories counts its
    // builds. The result can be null, which is why callers assert on it.
    ScreenRefCounterPtr<LoadingScreen> StandardLoadingScreen() {
        ScreenRefCounterPtr<LoadingScreen> loading;
        m_manager->GetStandardScreens().GetScreenAs(StandardScreenLoading, loading);
        return loading;
    }

    // Entry 0 writes no key. Entries 1 to 3 are the exact lower-case side names. "BottomTop"
    // differs only in case, and "upwards" is no side name at all.
    static constexpr const char* kWords[] = {"", "rightleft", "topbottom", "bottomtop", "BottomTop", "upwards"};

    test::StandardScreenFactoryScope m_factories;
    test::FrameHarness m_harness{*m_context, 0.01};
    RefCounterPtr<ScreenManager> m_manager;
};

// Reports are clamped to 0..1. In this table the stored values 0 and 1 each give a frame at once,
// even twice in a row. Other values give a frame only when enough clock time has passed since the
// last frame: 0.5 at 0 s and 0.31 at 0.05 s give none, while 0.32 at 0.11 s gives one.
TEST_F(LoadingScreenTest, ReportsAreClampedAndRedrawnWhenDue) {
    struct Report {
        double after; // seconds since the previous report
        float fraction;
        float stored;
        bool redraws;
    };
    const Report reports[] = {
        {0.0, 1.5f, 1.0f, true}, {0.0, -0.2f, 0.0f, true},    {0.0, 0.5f, 0.5f, false},
        {0.2, 0.3f, 0.3f, true}, {0.05, 0.31f, 0.31f, false}, {0.06, 0.32f, 0.32f, true}, // 0.11 s after 0.3
        {0.0, 1.0f, 1.0f, true}, {0.0, 1.0f, 1.0f, true},
    };
    // A zero frame step means frames do not move the clock themselves, so only AdvanceClock
    // decides which reports are due.
    m_harness.SetFrameStep(0.0);
    RefCounterPtr<LoadingScreen> screen = Make("Loading");
    EXPECT_EQ(screen->GetProgress(), 0.0f);
    // Created after Make, so frames requested while the screen is built are not counted.
    FrameRequests frames(*m_context);
    for (const Report& report : reports) {
        SCOPED_TRACE(::testing::Message() << "report " << report.fraction << " after " << report.after << " s");
        m_harness.AdvanceClock(report.after);
        const int before = frames.Count;
        screen->SetProgress(report.fraction);
        EXPECT_EQ(screen->GetProgress(), report.stored);
        EXPECT_EQ(frames.Count - before, report.redraws ? 1 : 0);
    }
}

// Frames that take their time on the harness's clock.
class SlowFrames : public GameContextEventSink {
public:
    // Each requested frame moves the harness's clock on by the given seconds, like a frame that
    // takes that long to draw.
    SlowFrames(GameContext& context, test::FrameHarness& harness, double seconds)
        : m_context(context), m_harness(harness), m_seconds(seconds) {
        m_context.AddEventSink(this);
    }
    ~SlowFrames() override { m_context.RemoveEventSink(this); }
    SlowFrames(const SlowFrames&) = delete;
    SlowFrames& operator=(const SlowFrames&) = delete;

    void FrameRequested(GameContext&) override {
        ++Count;
        m_harness.AdvanceClock(m_seconds);
    }
    int Count = 0;

private:
    GameContext& m_context;
    test::FrameHarness& m_harness;
    double m_seconds;
};

// Traced: the report at 0.2 s draws a frame that lasts 0.3 s. The next four reports, 0.01 s apart,
// stay frameless even though over 0.3 s have passed since that frame began. A report 0.11 s after
// the frame ended draws the second frame, so the interval is measured from the end of the last
// frame.
TEST_F(LoadingScreenTest, ASlowFrameStillLeavesTheLoadItsTimeBeforeTheNext) {
    m_harness.SetFrameStep(0.0);
    RefCounterPtr<LoadingScreen> screen = Make("Loading");
    SlowFrames frames(*m_context, m_harness, 0.3);
    m_harness.AdvanceClock(0.2);
    screen->SetProgress(0.1f);
    EXPECT_EQ(frames.Count, 1);
    // Small reports right after the slow frame: no frame until a tenth of a second of loading has passed.
    for (int i = 0; i < 4; ++i) {
        m_harness.AdvanceClock(0.01);
        screen->SetProgress(0.1f + 0.01f * static_cast<float>(i));
    }
    EXPECT_EQ(frames.Count, 1);
    m_harness.AdvanceClock(0.07);
    screen->SetProgress(0.2f);
    EXPECT_EQ(frames.Count, 2);
}

TEST_F(LoadingScreenTest, TheFullBarGrowsFromTheNamedSide) {
    struct Case {
        RevealDirection direction;
        // At 0.25, a horizontal reveal shows 50 of 200 columns and a vertical reveal shows 10 of
        // 40 rows. The reveal starts from the named side: right-left shows columns 150..200 and
        // bottom-top shows rows 30..40.
        RectI visible; // of the 200 × 40 full bar at 0.25
    };
    // Indexed like kWords: only the exact lower-case words name a side.
    const Case cases[] = {
        {RevealLeftRight, RectI(0, 0, 50, 40)},  {RevealRightLeft, RectI(150, 0, 200, 40)},
        {RevealTopBottom, RectI(0, 0, 200, 10)}, {RevealBottomTop, RectI(0, 30, 200, 40)},
        {RevealLeftRight, RectI(0, 0, 50, 40)},  {RevealLeftRight, RectI(0, 0, 50, 40)},
    };
    // Ties the table to kWords, so neither can gain an entry without the other.
    static_assert(std::size(cases) == std::size(kWords));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("ProgressDirection \"") + kWords[i] + "\"");
        RefCounterPtr<LoadingScreen> screen = Make("Direction" + std::to_string(i));
        EXPECT_EQ(screen->GetDirection(), cases[i].direction);
        screen->SetProgress(0.25f);
        // The visible rectangles are checked only after Update. The empty bar always stays whole.
        screen->Update();
        EXPECT_EQ(Bar(*screen, L"ProgressBarFull").GetVisibleRect(), cases[i].visible);
        EXPECT_EQ(Bar(*screen, L"ProgressBarEmpty").GetVisibleRect(), RectI(0, 0, 200, 40));
    }
}

TEST_F(LoadingScreenTest, TheEmptyBarIsDrawnFirst) {
    // Lists the screen's objects in the order they are held, which is the draw order checked here.
    const auto names = [](LoadingScreen& screen) {
        std::vector<std::wstring> order;
        for (const RefCounterPtr<TObject>& object : screen.GetTObjectList().GetObjects())
            order.push_back(object->GetName());
        return order;
    };
    RefCounterPtr<LoadingScreen> reversed = Make("FullFirst");
    // Only the empty bar moves to the front; the other objects keep their layout order after it.
    EXPECT_EQ(names(*reversed), (std::vector<std::wstring>{L"ProgressBarEmpty", L"Logo", L"ProgressBarFull"}));
    RefCounterPtr<LoadingScreen> ordered = Make("Direction0");
    EXPECT_EQ(names(*ordered), (std::vector<std::wstring>{L"ProgressBarEmpty", L"ProgressBarFull"}));
}

// A missing colour and a colour with zero alpha both come out as opaque black. Six hex digits give
// an opaque colour.
TEST_F(LoadingScreenTest, WithoutABackgroundColourEveryFrameIsClearedBlack) {
    EXPECT_EQ(Make("Bare")->GetBackgroundColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(Make("Transparent")->GetBackgroundColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(Make("Coloured")->GetBackgroundColor(), Color(0x20, 0x30, 0x50, 255));
    // Without bars nothing is revealed and nothing fails.
    RefCounterPtr<LoadingScreen> bare = Make("Bare");
    bare->SetProgress(0.5f);
    bare->Update();
}

TEST_F(LoadingScreenTest, UpdateHidesTheCursor) {
    // Records every hide or show call made to the cursor. The test expects exactly one hide call
    // with true.
    test::FakeCursorManager cursors(*m_context);
    RefCounterPtr<LoadingScreen> screen = Make("Loading");
    screen->Update();
    EXPECT_EQ(cursors.hiddenCalls, std::vector<bool>{true});
    EXPECT_TRUE(cursors.hidden);
}

TEST_F(LoadingScreenTest, ReloadRebuildsALoadingScreenInItsPlace) {
    // The holder is the pointer that Reload swaps the new screen into.
    ScreenRefCounterPtr<LoadingScreen> holder(Make("Direction3").Get());
    // Held, so that the new screen cannot take the old one's address.
    const RefCounterPtr<LoadingScreen> old(holder.Get());
    holder->Reload(LoadProgress());
    ASSERT_FALSE(holder.IsNull());
    EXPECT_NE(holder.Get(), old.Get());
    // The new screen reads the same layout again: Direction3 is "bottomtop", so it comes back as
    // RevealBottomTop.
    EXPECT_EQ(holder->GetLayoutPath(), L"framework/Screens/Direction3");
    EXPECT_EQ(holder->GetDirection(), RevealBottomTop);
}

TEST_F(LoadingScreenTest, APopupIndicatorLastsAsLongAsItsRange) {
    // false asks for the popup form. The standard loading screen is shown over the current screen
    // rather than becoming it, and it starts at 0.
    auto range = std::make_unique<LoadProgress>(LoadingScreen::CreateLoadProgress(*m_manager, false, std::string()));
    ScreenRefCounterPtr<LoadingScreen> loading = StandardLoadingScreen();
    ASSERT_FALSE(loading.IsNull());
    EXPECT_EQ(Popups(), 1u);
    EXPECT_TRUE(loading->IsActive());
    EXPECT_EQ(loading->GetProgress(), 0.0f);
    EXPECT_NE(CurrentScreen(), loading.Get());

    {
        // A sub-range maps 0..1 onto 0.5..1 of the whole range. A report of 0.5 therefore stores
        // 0.5 + 0.5 × 0.5 = 0.75.
        LoadProgress half = range->SubRange(0.5f, 1.0f);
        half.SetProgress(0.5f);
        EXPECT_EQ(loading->GetProgress(), 0.75f);
        // The frame that the last report forces already draws the whole bar.
        RectI drawn;
        Sprite& full = Bar(*loading, L"ProgressBarFull");
        // The probe runs inside the pump, so it sees what the frame draws rather than the state
        // after the report returns.
        m_harness.FrameProbe = [&](int) { drawn = full.GetVisibleRect(); };
        const int before = m_harness.PumpCalls;
        half.SetProgress(1.0f);
        EXPECT_EQ(m_harness.PumpCalls, before + 1);
        EXPECT_EQ(drawn, RectI(0, 0, 200, 40));
        m_harness.FrameProbe = nullptr;
    }

    // A copy of the range keeps the popup alive; only when the last copy goes does the popup
    // close. WaitTransitions lets that closing transition finish before the layer is counted.
    auto copy = std::make_unique<LoadProgress>(*range);
    range.reset();
    m_manager->WaitTransitions();
    EXPECT_EQ(Popups(), 1u);
    copy.reset();
    m_manager->WaitTransitions();
    EXPECT_EQ(Popups(), 0u);
    // All the indicators so far used one built loading screen.
    EXPECT_EQ(m_factories.Builds[StandardScreenLoading], 1);
}

TEST_F(LoadingScreenTest, AScreenIndicatorLeavesTheLoadingScreenShown) {
    // true asks for the screen form, so the loading screen becomes the current screen. It stays
    // current and active after its range ends, and no popup is added.
    auto range = std::make_unique<LoadProgress>(LoadingScreen::CreateLoadProgress(*m_manager, true, "Entire Game"));
    ScreenRefCounterPtr<LoadingScreen> loading = StandardLoadingScreen();
    ASSERT_FALSE(loading.IsNull());
    EXPECT_EQ(CurrentScreen(), loading.Get());
    EXPECT_TRUE(loading->IsActive());
    range->SetProgress(0.6f);
    EXPECT_EQ(loading->GetProgress(), 0.6f);
    range.reset();
    m_manager->WaitTransitions();
    EXPECT_EQ(CurrentScreen(), loading.Get());
    EXPECT_TRUE(loading->IsActive());
    EXPECT_EQ(Popups(), 0u);

    // The next load reuses the screen and starts it empty.
    range = std::make_unique<LoadProgress>(LoadingScreen::CreateLoadProgress(*m_manager, true, std::string()));
    EXPECT_EQ(loading->GetProgress(), 0.0f);
    EXPECT_EQ(CurrentScreen(), loading.Get());
    EXPECT_EQ(m_factories.Builds[StandardScreenLoading], 1);
}

// With no "Loading" screen written, the range is still returned. Only a log line marks the missing
// screen, no popup appears, and even a report of 1.0 pumps no frame.
TEST_F(LoadingScreenTest, WithoutALoadingLayoutTheLoadGoesOnWithoutABar) {
    WriteLayouts(false);
    test::LogRecorder log;
    LoadProgress range = LoadingScreen::CreateLoadProgress(*m_manager, false, std::string());
    EXPECT_TRUE(log.Contains("Standard screen is not found: framework/Screens/Loading."));
    EXPECT_EQ(Popups(), 0u);
    const int before = m_harness.PumpCalls;
    range.SetProgress(1.0f);
    EXPECT_EQ(m_harness.PumpCalls, before);
}

class LoadingScreenPictureTest : public test::PictureFixture {
protected:
    LoadingScreenPictureTest() {
        RegisterLayoutTypes();
        WriteBarPictures(m_program, kEmpty, kFull);
        // The full bar is listed before the empty one and fills from the bottom. The picture shows
        // the screen still draws the full bar over the empty one.
        m_program.Write(
            "data/xml/framework.xml",
            "<framework><Screens>" +
                BarScreen("Loading", "<ProgressDirection>bottomtop</ProgressDirection>", kFullBar + kEmptyBar) +
                "</Screens></framework>");
    }

    static constexpr Color kEmpty{0x40, 0x40, 0x40, 255};
    static constexpr Color kFull{0xE0, 0xC0, 0x20, 255};
};

// At 0.25 the bottom 10 of the 40 rows, rows 130..140, are full. Points above row 130 show the
// empty bar, and points outside 100..300 × 100..140 show the black background. The capture is kept
// under the name given if the folder variable is set.
TEST_F(LoadingScreenPictureTest, TheBottomQuarterOfTheBarFillsOverTheEmptyBarOnBlack) {
    GameContext& context = BuildContext();
    RefCounterPtr<LoadingScreen> screen(new LoadingScreen(L"framework/Screens/Loading", context, LoadProgress()));
    screen->SetProgress(0.25f);
    screen->Update();
    RefCounterPtr<Image> picture = Capture([&] { screen->Draw(); }, "loading_bar.png");
    const auto at = [&](float x, float y) { return test::WorldPixel(*picture, x, y); };
    // The bar covers 100..300 × 100..140; its bottom 10 rows are full.
    EXPECT_EQ(at(50, 50), Color(0, 0, 0));
    EXPECT_EQ(at(150, 105), kEmpty);
    EXPECT_EQ(at(150, 128), kEmpty);
    EXPECT_EQ(at(150, 132), kFull);
    EXPECT_EQ(at(295, 138), kFull);
    EXPECT_EQ(at(305, 135), Color(0, 0, 0));
}

} // namespace
} // namespace vux
