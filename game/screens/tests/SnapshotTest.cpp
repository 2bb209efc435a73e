// City snapshots: the pictures folder and the day's running numbers, saving the city as JPEG, the snapshot popup's
// desktop actions, a failed save, and the expert statistics popup's rows, figures and stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/FileSystem.h"
#include "core/TextTable.h"
#include "core/testing/FakeStreams.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "display/graphics/TextLayout.h"
#include "display/image/Image.h"
#include "display/media/ImageLoader.h"
#include "display/testing/ImageFixtures.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/GroundScroller.h"
#include "game/screens/hud/SnapshotScreen.h"
#include "game/screens/hud/snapshot/SnapshotFiles.h"
#include "game/screens/hud/snapshot/SnapshotPanelScreen.h"
#include "game/screens/hud/snapshot/StatisticsPanelScreen.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "model/base/GlobalBalanceTracker.h"
#include "model/city/BankAccount.h"
#include "model/city/CityModel.h"
#include "model/testing/ModelFixtureData.h"
#include "runtime/testing/FakeDesktopTool.h"
#include "runtime/testing/StandardScreenFixture.h"
#include "screens/core/MessageScreen.h"
#include "screens/core/StandardScreens.h"
#include "screens/testing/ActiveMessageBox.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"
#include "testing/EnvironmentGuard.h"
#include "testing/TempFolder.h"

namespace Tidewell {
namespace {

namespace fs = std::filesystem;

// Builds a date-only std::tm: tm_year counts from 1900 and tm_mon from 0, so Day(2031, 3, 5) holds
// tm_year 131, tm_mon 2 and tm_mday 5. The time-of-day fields stay zero from the
// value-initialisation.
std::tm Day(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    return date;
}

// The prefix is the name, the ISO date and an underscore. File numbers are padded to five digits,
// but a longer number keeps all its digits: 123456 gives B_123456.jpg and is not cut to five.
TEST(SnapshotTextsTest, NamesDatesAndPercentages) {
    EXPECT_EQ(MakeSnapshotPrefix(L"Bayvane", Day(2031, 3, 5)), L"Bayvane_2031-03-05_");
    EXPECT_EQ(MakeSnapshotPrefix(L"Bayvane", Day(2031, 12, 24)), L"Bayvane_2031-12-24_");
    const struct {
        int number;
        const wchar_t* name;
    } names[] = {
        {1, L"/p/B_00001.jpg"}, {3, L"/p/B_00003.jpg"}, {99999, L"/p/B_99999.jpg"}, {123456, L"/p/B_123456.jpg"}};
    // The number streamed after the check names the failing case in the test output.
    for (const auto& c : names) EXPECT_EQ(MakeSnapshotFileName(L"/p", L"B_", c.number), c.name) << c.number;
    // Every {Date} is replaced, not only the first.
    EXPECT_EQ(ReplaceDate(L"{Date} and {Date}", Day(2031, 3, 5)), L"2031-03-05 and 2031-03-05");
    // FormatPercent keeps the sign of a negative value.
    EXPECT_EQ(FormatPercent(57), L"57%");
    EXPECT_EQ(FormatPercent(-3), L"-3%");
    // Occupancy rounds to the nearest percent: 7/9 is 77.8 and gives 78, 2/3 gives 67, 1/200 is
    // exactly 0.5 and gives 1, and 1/201 is 0.497 and gives 0. A capacity of 0 gives 0 whatever
    // the guest count, and more guests than places goes past 100 (12/10 gives 120).
    const struct {
        int guests, capacity, percent;
    } occupancy[] = {{7, 9, 78}, {0, 0, 0}, {5, 0, 0}, {1, 3, 33}, {2, 3, 67}, {1, 200, 1}, {1, 201, 0}, {12, 10, 120}};
    for (const auto& c : occupancy)
        EXPECT_EQ(OccupancyPercent(c.guests, c.capacity), c.percent) << c.guests << " of " << c.capacity;
}

// The panel with a pattern of the map's size in place of the rendered city (the test renderer reads nothing back).
class PatternSnapshotScreen : public SnapshotScreen {
public:
    using SnapshotScreen::SnapshotScreen;
    // When false, RenderCity falls back to the panel's real rendering. The failure test uses this
    // to make the render step fail.
    bool Render = true;

protected:
    // Fills `image` with a pattern as wide and high as the world rectangle, one pixel per world
    // unit. The save test checks the decoded JPEG against these sizes.
    void RenderCity(vux::RefCounterPtr<vux::Image>& image) override {
        if (!Render) {
            SnapshotScreen::RenderCity(image);
            return;
        }
        // The world rectangle comes from the city screen's scroller view. The casts truncate any
        // fractional size, and the save test truncates the same way.
        const vux::RectF world = GetCityScreen().GetScroller().GetView().WorldRect;
        image = vux::test::MakePatternImage(static_cast<int>(world.right - world.left),
                                            static_cast<int>(world.bottom - world.top), vux::PixelRGBA);
    }
};

// Snapshots go to a temporary pictures folder; the standard message box answers with OK and notes its text.
class SnapshotTest : public test::GameScreensTest {
protected:
    // Order matters here. The pictures variable and the message-box factory are set first, then
    // the data files are written, and only then are the city screen and panel built. Building them
    // before the files exist would leave them without the layout and texts they are made from.
    SnapshotTest() {
        // The fixture's EnvironmentGuard puts the variable back when the test ends.
        m_environment.Set("XDG_PICTURES_DIR", m_pictures.Str());
        // SetFactory hands back the factory it replaces. It is kept in m_previousMessage so the
        // destructor can restore it.
        m_previousMessage = vux::StandardScreens::SetFactory(
            vux::StandardScreenMessage, [](vux::ScreenManager& manager, const std::wstring& path, vux::LoadProgress p) {
                return vux::RefCounterPtr<vux::Screen>(new vux::MessageScreen(manager.GetContext(), path, nullptr, p));
            });
        WriteXml("framework.xml", std::string("<framework><GameWorld><Width>800</Width><Height>600</Height>"
                                              "</GameWorld><Popups>") +
                                      vux::test::kMessageBoxLayout + "</Popups></framework>");
        WritePicture("gfx/button_s", 40, 20);
        std::string texts = CityCore::test::kTextProjectXml;
        // Inserting before the last "</project>" places the Popups element inside the project
        // root. The {AppName}, {Date} and <br/> in these texts are what the mail test checks for
        // replacement.
        texts.insert(texts.rfind("</project>"),
                     "<Popups><Snapshot><MailText><EN>A city of {AppName}<br/>made on {Date}.</EN></MailText>"
                     "<MailSubject><EN>From {AppName} {Date}</EN></MailSubject><Failed><EN>Sorry</EN></Failed>"
                     "<FailOpen><EN>Cannot open.</EN></FailOpen><FailBrowse><EN>Cannot browse.</EN></FailBrowse>"
                     "<FailEMail><EN>Cannot mail.</EN></FailEMail></Snapshot></Popups>");
        WriteXml("text_project.xml", texts);
        // Raw `new` results go straight into RefCounterPtr members, which take ownership.
        m_city = new ::Tidewell::CityScreen(&City(), m_screen.Get(), &GameManager(), vux::LoadProgress());
        m_city->SetActive(true);
        m_panel = new PatternSnapshotScreen(GameManager(), *m_city, vux::LoadProgress());
        // On every frame an open message box has its text recorded and is accepted at once. A
        // failing action therefore never blocks the run, and a test reads what was shown from
        // m_messages afterwards.
        OnFrame = [this] {
            vux::MessageScreen* box = vux::test::ActiveMessageBox(GameManager());
            if (box == nullptr) return;
            m_messages.push_back(box->GetMessage().Message);
            box->Accept();
        };
    }
    // OnFrame is cleared first because its lambda captures `this`. The panel is released before
    // the city because it was built on a reference to *m_city. The message factory is restored
    // last.
    ~SnapshotTest() override {
        OnFrame = nullptr;
        m_panel = nullptr;
        m_city = nullptr;
        vux::StandardScreens::SetFactory(vux::StandardScreenMessage, std::move(m_previousMessage));
    }

    std::wstring App() { return vux::FileSystem::Instance().GetApplicationName(); }
    // The application's own folder under the temporary pictures folder, where snapshots are
    // written.
    std::string Folder() { return m_pictures.Str(vux::WideToUtf8(App())); }
    // Uses today's local date, the same date the panel uses when it names a new snapshot.
    std::string TodayPrefix() { return vux::WideToUtf8(MakeSnapshotPrefix(App(), LocalNow())); }
    // The global snapshot counter. The tests compare it before and after a click.
    int Counter() { return CityCore::GlobalBalanceTracker::Get().snapshots->Value; }
    // Clicks "Snapshot"; the snapshot popup, when it opens, is closed at once after noting its message.
    void ClickSnapshot() {
        // The current OnFrame is wrapped, not replaced, so message boxes are still recorded and
        // accepted while the popup handling runs. It is put back after the click, so popups opened
        // later are not closed by this lambda.
        const auto previous = OnFrame;
        OnFrame = [this, previous] {
            previous();
            // dynamic_cast yields null whenever the active popup at that layout is not a
            // SnapshotPanelScreen, so other frames pass through untouched.
            if (auto* popup = dynamic_cast<SnapshotPanelScreen*>(ActivePopup(SnapshotPanelScreen::LayoutPath))) {
                m_popupMessages.push_back(
                    vux::RequireTObject<vux::TText>(popup->GetTObjectList(), L"Message")->GetText()->GetText());
                popup->Cancel();
            }
        };
        // The tests read m_popupMessages right after this call returns.
        m_panel->Click(&m_panel->GetSnapshotButton());
        OnFrame = previous;
    }
    // Reads the whole file as raw bytes, used to compare a snapshot before and after a second
    // save.
    static std::vector<std::uint8_t> Bytes(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    bayvane::test::TempFolder m_pictures{"bayvane-snapshots"};
    bayvane::test::EnvironmentGuard m_environment;
    vux::StandardScreens::Factory m_previousMessage;
    vux::RefCounterPtr<::Tidewell::CityScreen> m_city;
    vux::RefCounterPtr<PatternSnapshotScreen> m_panel;
    std::vector<std::wstring> m_messages;
    std::vector<std::wstring> m_popupMessages;
};

TEST_F(SnapshotTest, TheSnapshotFolderIsThePicturesFolderWithTheApplicationsName) {
    // First, the folder comes from XDG_PICTURES_DIR as set by the fixture.
    EXPECT_EQ(GetSnapshotFolder(), m_pictures.Wide() + L"/" + App());
    // Without the variable (and without user-dirs): the home's "Pictures".
    bayvane::test::TempFolder home{"bayvane-home"};
    // This local guard undoes its own changes when the test ends, after the fixture's guard was
    // set up.
    bayvane::test::EnvironmentGuard environment;
    environment.Unset("XDG_PICTURES_DIR");
    environment.Set("HOME", home.Str());
    // XDG_CONFIG_HOME points into the empty temporary home, so no user-dirs settings are found
    // there.
    environment.Set("XDG_CONFIG_HOME", home.Str(".config"));
    EXPECT_EQ(GetSnapshotFolder(), home.Wide("Pictures") + L"/" + App());
}

// The next number is one more than the largest number among the day's JPEG names. Examples: 1, 2
// and 7 give 8. Only yesterday's files give 1. Names with letters after the prefix, without
// digits, or from another prefix are skipped (only 00002 counts, so 3). A folder named like a
// snapshot is not counted (2). Six digits are read in full (123457).
TEST_F(SnapshotTest, TheNextNumberFollowsTheLargestOfTheDay) {
    const std::wstring prefix = MakeSnapshotPrefix(App(), Day(2031, 3, 5));
    const std::string p = vux::WideToUtf8(prefix);
    const std::string yesterday = vux::WideToUtf8(MakeSnapshotPrefix(App(), Day(2031, 3, 4)));
    const struct {
        const char* label;
        std::vector<std::string> files;
        std::vector<std::string> folders;
        int next;
    } cases[] = {
        {"missing folder", {}, {}, 1},
        {"empty folder", {}, {"."}, 1},
        {"1, 2 and 7", {p + "00001.jpg", p + "00002.jpg", p + "00007.jpg"}, {}, 8},
        {"yesterday's", {yesterday + "00005.jpg", yesterday + "00009.jpg"}, {}, 1},
        {"letters after the prefix", {p + "00002.jpg", p + "x00040.jpg", p + ".jpg", "other_00050.jpg"}, {}, 3},
        {"a folder of that name", {p + "00001.jpg"}, {p + "00060"}, 2},
        {"six digits", {p + "123456.jpg"}, {}, 123457},
    };
    // Each case gets its own folder "caseN" so the files of earlier cases do not count. The first
    // case creates nothing, so its folder does not exist.
    int run = 0;
    for (const auto& c : cases) {
        const std::string folder = "case" + std::to_string(run++);
        for (const std::string& file : c.files) m_pictures.Write(folder + "/" + file, "x");
        // The "." entry makes create_directories produce an empty case folder.
        for (const std::string& sub : c.folders) fs::create_directories(m_pictures.Path(folder + "/" + sub));
        EXPECT_EQ(NextSnapshotNumber(m_pictures.Wide(folder), prefix), c.next) << c.label;
    }
}

TEST_F(SnapshotTest, ASnapshotOfTheCityIsSavedAsTheDaysFirstJpegAndThePopupNamesIt) {
    // The counter is read before the click so the test can check the click adds exactly one.
    const int before = Counter();
    ClickSnapshot();
    EXPECT_EQ(Counter(), before + 1);
    // m_messages.front() is only streamed when the assertion fails, which is when the vector is
    // not empty.
    ASSERT_TRUE(m_messages.empty()) << vux::WideToUtf8(m_messages.front());
    const std::string name = TodayPrefix() + "00001.jpg";
    const fs::path file = fs::path(Folder()) / name;
    ASSERT_TRUE(fs::exists(file)) << file << " popup path "
                                  << vux::WideToUtf8(m_panel->GetSnapshotPopup().GetSnapshotPath());
    EXPECT_EQ(m_panel->GetSnapshotPopup().GetSnapshotPath(), vux::Utf8ToWide(file.string()));
    ASSERT_EQ(m_popupMessages.size(), 1u);
    // The message template puts the bare file name in both {Filename} places.
    EXPECT_EQ(m_popupMessages[0], L"Saved as " + vux::Utf8ToWide(name) + L" (" + vux::Utf8ToWide(name) + L").");

    // The picture is the whole map at one pixel per world unit.
    const std::vector<std::uint8_t> bytes = Bytes(file);
    // The bytes are decoded again through the image loader to read the picture's size.
    vux::test::FakeInputStream stream(L"snapshot.jpg", bytes);
    vux::RefCounterPtr<vux::Image> decoded = new vux::Image();
    vux::ImageLoader::Instance().Load(stream, *decoded);
    const vux::RectF world = m_city->GetScroller().GetView().WorldRect;
    EXPECT_EQ(decoded->Width, static_cast<int>(world.right - world.left));
    EXPECT_EQ(decoded->Height, static_cast<int>(world.bottom - world.top));

    // The next one of the day gets the next number; the first stays as it was.
    ClickSnapshot();
    // The number comes from the largest of the day's files already there, 00001, so the new file
    // is 00002.
    EXPECT_TRUE(fs::exists(fs::path(Folder()) / (TodayPrefix() + "00002.jpg")));
    // The first file's bytes are unchanged by the second save.
    EXPECT_EQ(Bytes(file), bytes);
    EXPECT_EQ(Counter(), before + 2);
}

TEST_F(SnapshotTest, ASnapshotThatFailsShowsTheErrorKeepsTheCountAndOpensNoPopup) {
    // The pictures folder is a file: the application's folder cannot be made below it.
    m_pictures.Write("blocked", "not a folder");
    // In the first case XDG_PICTURES_DIR names a file, so no folder can be made below it and the
    // message must contain that path. In the second, the real city rendering runs and fails with
    // its own text. In both cases the counter still grows, exactly one box shows, no popup opens
    // and the popup's earlier path stays.
    const struct {
        const char* label;
        bool render;
        std::string pictures;
        std::wstring message;
    } cases[] = {
        {"folder cannot be made", true, m_pictures.Str("blocked"), L""},
        {"city cannot be rendered", false, m_pictures.Str(), L"Failed to create snapshot."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        m_messages.clear();
        // Setting the variable through the fixture's guard means the original value is still
        // restored at teardown.
        m_environment.Set("XDG_PICTURES_DIR", c.pictures);
        m_panel->Render = c.render;
        // A known earlier path, so the test can show a failed snapshot leaves it in place.
        m_panel->GetSnapshotPopup().SetSnapshotPath(L"/earlier/shot.jpg");
        const int before = Counter();
        // Clearing the recorded calls means the "Clear" search below only sees this click's
        // rendering.
        Renderer().Calls.clear();
        ClickSnapshot();
        if (!c.render) {
            // The test renderer reads no tile back, but the first tile was cleared before the city was drawn.
            ASSERT_FALSE(Renderer().Calls.empty());
            EXPECT_NE(std::find(Renderer().Calls.begin(), Renderer().Calls.end(), "Clear"), Renderer().Calls.end());
        }
        EXPECT_EQ(Counter(), before + 1) << "counted although it failed";
        ASSERT_EQ(m_messages.size(), 1u) << "one message box";
        if (c.message.empty())
            EXPECT_NE(m_messages[0].find(m_pictures.Wide("blocked")), std::wstring::npos)
                << vux::WideToUtf8(m_messages[0]);
        else
            EXPECT_EQ(m_messages[0], c.message);
        EXPECT_TRUE(m_popupMessages.empty());
        EXPECT_EQ(m_panel->GetSnapshotPopup().GetSnapshotPath(), L"/earlier/shot.jpg");
        // In the render case, this shows the application's folder is not made when rendering
        // fails.
        EXPECT_FALSE(fs::exists(m_pictures.Path(vux::WideToUtf8(App()))));
    }
}

// A link to a missing target is not seen as an existing file, yet a file written at that name
// would go through the link. The link must stay, its target must not appear, and the picture must
// take the next number.
TEST_F(SnapshotTest, AnExistingNameIsPassedOverSoNoEarlierPictureIsWrittenOver) {
    // A name the listing does not count (a link to nowhere is no file, yet the name is taken).
    fs::create_directories(Folder());
    const fs::path taken = fs::path(Folder()) / (TodayPrefix() + "00001.jpg");
    fs::create_symlink(m_pictures.Path("nowhere"), taken);
    ClickSnapshot();
    EXPECT_TRUE(fs::is_symlink(taken));
    EXPECT_FALSE(fs::exists(m_pictures.Path("nowhere")));
    EXPECT_TRUE(fs::exists(fs::path(Folder()) / (TodayPrefix() + "00002.jpg")));
}

TEST_F(SnapshotTest, ThePopupOpensTheFileItsFolderAndMailsItThroughTheDesktop) {
    bayvane::test::TempFolder tools{"bayvane-desktop"};
    // Each fake tool stands in for the named desktop program in the tools folder and records the
    // arguments it was called with.
    vux::test::FakeDesktopTool open{tools.Path(), "xdg-open"};
    vux::test::FakeDesktopTool email{tools.Path(), "xdg-email"};
    const vux::test::ScopedToolVerdicts verdicts;
    SnapshotPanelScreen& popup = m_panel->GetSnapshotPopup();
    // The space in the name checks the path reaches the tool as one argument.
    const std::string path = m_pictures.Str("Bayvane/shot 1.jpg");
    m_pictures.Write("Bayvane/shot 1.jpg", "jpeg");
    popup.SetSnapshotPath(vux::Utf8ToWide(path));

    popup.OpenSnapshot();
    EXPECT_EQ(open.Arguments(), std::vector<std::string>{path});
    popup.BrowseSnapshot();
    // Browsing opens the snapshot's folder, not the file.
    EXPECT_EQ(open.Arguments(), std::vector<std::string>{m_pictures.Str("Bayvane")});

    popup.SendMail();
    const std::string app = vux::WideToUtf8(App());
    const std::string date = vux::WideToUtf8(ReplaceDate(L"{Date}", LocalNow()));
    // In the body, {AppName} and {Date} are replaced and <br/> becomes a newline. The file is
    // passed after --attach.
    EXPECT_EQ(email.Arguments(),
              (std::vector<std::string>{"--utf8", "--subject", "From " + app + " {Date}", "--body",
                                        "A city of " + app + "\nmade on " + date + ".", "--attach", path}));
    // Successful tools show no message box.
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(SnapshotTest, AFailedDesktopActionShowsItsMessageAndTheMailErrorFollowsOnANewLine) {
    bayvane::test::TempFolder tools{"bayvane-desktop"};
    vux::test::FakeDesktopTool open{tools.Path(), "xdg-open"};
    vux::test::FakeDesktopTool email{tools.Path(), "xdg-email"};
    const vux::test::ScopedToolVerdicts verdicts;
    // Non-zero exit codes make each desktop action fail.
    open.SetExitCode(4);
    email.SetExitCode(3);
    SnapshotPanelScreen& popup = m_panel->GetSnapshotPopup();
    popup.SetSnapshotPath(vux::Utf8ToWide(m_pictures.Write("shot.jpg", "jpeg").string()));
    popup.OpenSnapshot();
    popup.BrowseSnapshot();
    popup.SendMail();
    ASSERT_EQ(m_messages.size(), 3u);
    EXPECT_EQ(m_messages[0], L"Cannot open.");
    EXPECT_EQ(m_messages[1], L"Cannot browse.");
    // rfind with position 0 is a starts-with test. The mail failure begins with the FailEMail text
    // and a newline.
    EXPECT_EQ(m_messages[2].rfind(L"Cannot mail.\n", 0), 0u) << vux::WideToUtf8(m_messages[2]);
    EXPECT_GT(m_messages[2].size(), std::wstring(L"Cannot mail.\n").size()) << "the mail program's error follows";
}

TEST_F(SnapshotTest, TheMessageNamesTheFileOfAnyPath) {
    SnapshotPanelScreen& popup = m_panel->GetSnapshotPopup();
    // One template holds both {Filename} places.
    EXPECT_EQ(popup.GetMessageTemplate(), L"Saved as {Filename} ({Filename}).");
    const struct {
        const wchar_t* path;
        const wchar_t* message;
    } cases[] = {{L"/a/b/c.jpg", L"Saved as c.jpg (c.jpg)."},
                 {L"C:\\Shots\\d.jpg", L"Saved as d.jpg (d.jpg)."},
                 {L"plain.jpg", L"Saved as plain.jpg (plain.jpg)."}};
    // The message text object is looked up once and read again after each update.
    vux::TText& message = *vux::RequireTObject<vux::TText>(popup.GetTObjectList(), L"Message");
    for (const auto& c : cases) {
        // UpdateMessage is called after SetSnapshotPath, because the text is read only after that
        // call.
        popup.SetSnapshotPath(c.path);
        // The file name is what follows the last '/' or '\', or the whole path when there is
        // neither.
        popup.UpdateMessage();
        EXPECT_EQ(message.GetText()->GetText(), c.message);
    }
}

// Rows start at y 10 and each next row is one line height plus 4 lower. With a line of 16, the
// three captions sit at 10, 30 and 50. Close sits 12 below ten rows: 10 + 160 + 36 + 12 = 218. The
// upper background reaches the rounded-up bottom of Close, the lower background starts there, and
// the panel is 320 wide and 400 taller than that bottom.
TEST_F(SnapshotTest, TheExpertStatisticsStackTheirRowsAndFitTheBackgroundBelowClose) {
    StatisticsPanelScreen& stats = m_panel->GetStatisticsPopup();
    vux::RefCounterPtr<vux::TText> caption;
    std::vector<float> captionY;
    // After the loop, `caption` holds the last caption found, NeedGuestsCaption. The height and
    // order checks below use it.
    for (const wchar_t* name : {L"LodgingCapacityCaption", L"RecreationCapacityCaption", L"NeedGuestsCaption"}) {
        ASSERT_TRUE(vux::FindTObject(stats.GetTObjectList(), name, caption)) << vux::WideToUtf8(name);
        vux::RefCounterPtr<vux::Graphic> graphic;
        caption->GetGraphic(graphic);
        captionY.push_back(graphic->GetPlacement().Position.y);
    }
    // The expected positions use this one measured height for every row.
    const float line = caption->GetText()->GetLayout().GetMeasuredSize().y;
    ASSERT_GT(line, 0.0f);
    EXPECT_FLOAT_EQ(captionY[0], 10.0f);
    EXPECT_FLOAT_EQ(captionY[1], 10.0f + line + 4.0f);
    EXPECT_FLOAT_EQ(captionY[2], 10.0f + 2.0f * (line + 4.0f));
    // The values move with their captions.
    vux::RefCounterPtr<vux::Graphic> value;
    stats.GetValue(1).GetGraphic(value);
    EXPECT_FLOAT_EQ(value->GetPlacement().Position.y, captionY[1]);
    // Ten rows of captions: "Close" keeps its 12 below the last row.
    const float rows = 10.0f + 10.0f * line + 9.0f * 4.0f;
    EXPECT_FLOAT_EQ(stats.GetCloseButton().GetPlacement().Position.y, rows + 12.0f);
    vux::RectF close;
    stats.GetCloseButton().GetRect(close, false);
    EXPECT_EQ(stats.GetBackgroundTop().GetSprite()->GetVisibleRect().bottom, static_cast<int>(std::ceil(close.bottom)));
    EXPECT_EQ(stats.GetBackgroundBottom().GetSprite()->GetPlacement().Position, vux::Vec2F(0.0f, close.bottom));
    vux::RectF rect;
    stats.GetRect(rect);
    EXPECT_FLOAT_EQ(rect.right - rect.left, 320.0f);
    EXPECT_FLOAT_EQ(rect.bottom - rect.top, close.bottom + 400.0f);
    // The rows come before "Close", the stars after it.
    const auto& objects = stats.GetTObjectList().GetObjects();
    // Indices left at 0 would fail the order checks below, since Close never comes first.
    std::size_t closeAt = 0;
    std::size_t captionAt = 0;
    std::size_t starAt = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].Get() == &stats.GetCloseButton()) closeAt = i;
        if (objects[i].Get() == caption.Get()) captionAt = i;
        if (objects[i].Get() == &stats.GetStar(4)) starAt = i;
    }
    EXPECT_LT(captionAt, closeAt);
    EXPECT_GT(starAt, closeAt);
    // Each star sits 12 to the right of the one before.
    for (std::size_t k = 1; k < StatisticsPanelScreen::kStarCount; ++k)
        EXPECT_FLOAT_EQ(stats.GetStar(k).GetSprite()->GetPlacement().Position.x,
                        stats.GetStar(0).GetSprite()->GetPlacement().Position.x + 12.0f * static_cast<float>(k));
}

// Each open refills the figures from the city. Value 0 is the lodging capacity, 1 the recreation
// capacity, 3 the guests, 4 the occupancy and 8 the balance as money. Stars by attractivity: 0
// gives none, 59.9 gives 2, and both 100 and 250 give all 5. Occupancy rounds as in
// OccupancyPercent: 30/20 gives 150% and 3/200 (1.5) gives 2%.
TEST_F(SnapshotTest, TheExpertStatisticsShowTheCitysFiguresEachTimeTheyOpen) {
    StatisticsPanelScreen& stats = m_panel->GetStatisticsPopup();
    // The city info is changed in place through const_cast, so the next open reads the new
    // figures.
    auto& info = const_cast<CityCore::CityInfo&>(City().GetCityModel()->GetCityInfo());
    const struct {
        int guests, capacity, relax;
        float attractivity;
        const wchar_t* occupancy;
        int stars;
    } cases[] = {
        {7, 9, 4, 0.0f, L"78%", 0},
        {0, 0, 0, 59.9f, L"0%", 2},
        {30, 20, 12, 100.0f, L"150%", 5},
        {3, 200, 1, 250.0f, L"2%", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vux::WideToUtf8(c.occupancy));
        info.GuestCount = c.guests;
        info.Capacity = c.capacity;
        info.RelaxCapacity = c.relax;
        info.Attractivity = c.attractivity;
        // The popup is closed as soon as it is active, so the Click below returns with its values
        // filled in.
        OnFrame = [&] {
            if (ActivePopup(StatisticsPanelScreen::LayoutPath) == &stats) stats.Cancel();
        };
        m_panel->Click(&m_panel->GetStatisticsButton());
        EXPECT_EQ(stats.GetValue(0).GetText()->GetText(), std::to_wstring(c.capacity));
        EXPECT_EQ(stats.GetValue(1).GetText()->GetText(), std::to_wstring(c.relax));
        EXPECT_EQ(stats.GetValue(3).GetText()->GetText(), std::to_wstring(c.guests));
        EXPECT_EQ(stats.GetValue(4).GetText()->GetText(), c.occupancy);
        EXPECT_EQ(stats.GetValue(8).GetText()->GetText(),
                  vux::FormatMoney(City().GetBankAccount()->GetBalance(), false));
        for (std::size_t i = 0; i < StatisticsPanelScreen::kStarCount; ++i)
            EXPECT_EQ(stats.GetStar(i).GetOwnEnabled(), static_cast<int>(i) < c.stars) << i;
    }
}

} // namespace
} // namespace Tidewell
