// The content check on a copy of the default data: the intact copy, then one damage per case, each named by the check.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ContentCheck.h"
#include "core/Conversions.h"
#include "files/TavPack.h"
#include "testing/TempFolder.h"

namespace ContentCheck {
namespace {

// A project whose patches answer the given events.
std::string ProjectWith(const std::set<std::string>& events) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project>\n  <Name>Sounds</Name>\n"
        "  <PropertySet><Name>Project Settings</Name><PlayerType>ProjectSettings</PlayerType>"
        "<LoadPriority>0</LoadPriority></PropertySet>\n";
    for (const std::string& event : events)
        xml += "  <PropertySet><Name>" + event + "</Name><PlayerType>Arrangement</PlayerType></PropertySet>\n";
    return xml + "</Project>\n";
}

// The default data copied into a temporary folder (removed with the fixture), with a sound
// archive that answers every event the data asks for.
class DataCopy {
public:
    DataCopy() {
        std::filesystem::copy(BAYVANE_SOURCE_DATA_DIR, folder.Path("data"), std::filesystem::copy_options::recursive);
        // The copy's only archive is the one written here.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path("data")))
            if (entry.path().extension() == ".TAV" || entry.path().extension() == ".tav")
                std::filesystem::remove(entry.path());
        DataFolder data(vux::Utf8ToWide(Dir()));
        RequestList requests;
        CollectAllRequests(data, requests);
        for (const Request& request : requests)
            if (request.Kind == ResourceKind::SoundEvent) events.insert(vux::WideToUtf8(request.Name));
        WriteArchive(events);
    }

    std::string Dir() const { return folder.Str("data"); }
    std::string Read(const std::string& file) const { return folder.Read("data/" + file); }
    void Write(const std::string& file, const std::string& bytes) const { folder.Write("data/" + file, bytes); }
    void Remove(const std::string& file) const { std::filesystem::remove(folder.Path("data/" + file)); }
    // Cuts the text from `from` up to and including `to`; both must be there.
    void Cut(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = Read(file);
        const std::size_t begin = text.find(from);
        ASSERT_NE(begin, std::string::npos) << from;
        const std::size_t end = text.find(to, begin);
        ASSERT_NE(end, std::string::npos) << to;
        text.erase(begin, end + to.size() - begin);
        Write(file, text);
    }
    void WriteArchive(const std::set<std::string>& answered) const {
        std::string archive;
        TavPack::Report report;
        ASSERT_TRUE(TavPack::PackArchive("Sounds.TAV", ProjectWith(answered), {}, archive, report))
            << (report.errors.empty() ? std::string() : report.errors.front());
        Write("Sounds.TAV", archive);
    }

    bayvane::test::TempFolder folder{"contentcheck"};
    std::set<std::string> events;
};

std::set<std::string> Lines(const Report& report) {
    std::set<std::string> lines;
    for (const Failure& failure : report.GetFailures()) lines.insert(failure.Line());
    return lines;
}

TEST(ContentCheckTest, IntactCopyHasEveryResourceAndEvent) {
    DataCopy copy;
    ASSERT_FALSE(copy.events.empty());
    const Report report = CheckDataDirectory(copy.Dir());
    for (const Failure& failure : report.GetFailures())
        EXPECT_TRUE(failure.Kind == ResourceKind::Text || failure.Kind == ResourceKind::Layout) << failure.Line();
    EXPECT_GT(report.GetCheckedCount(ResourceKind::Picture), 0);
    EXPECT_GT(report.GetCheckedCount(ResourceKind::Emitter), 0);
    EXPECT_GT(report.GetCheckedCount(ResourceKind::SoundEvent), 0);
    EXPECT_NE(report.Summary().find("pictures"), std::string::npos);
}

struct DamageCase {
    const char* Name;
    std::function<void(DataCopy&)> Damage;
    ResourceKind Kind;
    // The thing the new failure names, a part of its problem and of who asks for it.
    std::string What;
    std::string Problem;
    std::string Who;
};

class ContentCheckDamageTest : public testing::TestWithParam<DamageCase> {
protected:
    // The intact copy's failures (the data's open findings), read once for every case.
    static const std::set<std::string>& Before() {
        static const std::set<std::string> lines = [] {
            DataCopy copy;
            return Lines(CheckDataDirectory(copy.Dir()));
        }();
        return lines;
    }
};

// Each damage adds failures to the intact copy's, and one of them names the thing and its asker.
TEST_P(ContentCheckDamageTest, NamesWhatIsWrongAndWhoAsks) {
    const DamageCase& param = GetParam();
    const std::set<std::string>& before = Before();
    DataCopy copy;
    param.Damage(copy);
    const Report report = CheckDataDirectory(copy.Dir());
    EXPECT_FALSE(report.Passed());
    bool named = false;
    for (const Failure& failure : report.GetFailures()) {
        if (before.count(failure.Line()) != 0) continue;
        if (failure.Kind == param.Kind && failure.What == param.What &&
            failure.Problem.find(param.Problem) != std::string::npos &&
            failure.Who.find(param.Who) != std::string::npos)
            named = true;
    }
    std::string all;
    for (const Failure& failure : report.GetFailures()) all += failure.Line() + "\n";
    EXPECT_TRUE(named) << all;
}

const DamageCase kDamages[] = {
    {"RemovedPicture", [](DataCopy& copy) { copy.Remove("gfx/project/mainmenu/nora_eyes.png"); }, ResourceKind::Picture,
     "gfx/project/mainmenu/nora_eyes", "missing", "xml/project.xml: project/Screens/MainMenu"},
    // The signboard is 370 pixels wide, which the mouth's three frames do not divide.
    {"WrongFrameCount",
     [](DataCopy& copy) {
         copy.Write("gfx/project/mainmenu/nora_mouth.png", copy.Read("gfx/project/mainmenu/board.png"));
     },
     ResourceKind::Picture, "gfx/project/mainmenu/nora_mouth", "do not hold 3 frames", "NoraMouth"},
    {"RemovedEmitter", [](DataCopy& copy) { copy.Cut("particles/effects.pyro", "emitter GirlDust", "end\n"); },
     ResourceKind::Emitter, "particles/effects.pyro:GirlDust", "not in particles/effects.pyro", "GirlDust"},
    {"RemovedLayout", [](DataCopy& copy) { copy.Cut("xml/project.xml", "<PauseMenu>", "</PauseMenu>"); },
     ResourceKind::Layout, "project/Popups/PauseMenu", "missing", "Tidewell::PauseMenuScreen"},
    {"RemovedTextId",
     [](DataCopy& copy) { copy.Cut("xml/text_framework.xml", "<ApplicationTitle>", "</ApplicationTitle>"); },
     ResourceKind::Text, "framework/ApplicationTitle", "?ApplicationTitle?\" in EN DE", "vux::GameContext"},
    {"RemovedSoundEvent",
     [](DataCopy& copy) {
         std::set<std::string> events = copy.events;
         ASSERT_EQ(events.erase("girl_walk"), 1u);
         copy.WriteArchive(events);
     },
     ResourceKind::SoundEvent, "girl_walk", "missing from every sound archive",
     "ActorGirl/Objects/TTavoSound/WalkAround"},
    // A landmark that would stand still, and one whose strip has a single frame.
    {"RemovedLandmarkStrip",
     [](DataCopy& copy) { copy.Cut("xml/project.xml", "<DecadeSite1950>", "</DecadeSite1950>"); },
     ResourceKind::Description, "project/Screens/City/DecadeBuildingAnimation/TSpriteAni/DecadeSite1950",
     "no animation strip", "DecadeBuildings/DecadeSite1950"},
    {"StillLandmarkStrip",
     [](DataCopy& copy) {
         std::string text = copy.Read("xml/project.xml");
         const std::string strip = "<Source>gfx/project/city/landmark/anim_1930</Source><Frames>8</Frames>";
         const std::size_t at = text.find(strip);
         ASSERT_NE(at, std::string::npos);
         text.replace(at, strip.size(), "<Source>gfx/project/city/landmark/anim_1930</Source><Frames>1</Frames>");
         copy.Write("xml/project.xml", text);
     },
     ResourceKind::Description, "project/Screens/City/DecadeBuildingAnimation/TSpriteAni/DecadeSite1930", "one frame",
     "DecadeBuildings/DecadeSite1930"},
    // The 2 x 2 footprint has no demolition picture of its own: it takes the shared one, which must be there.
    {"RemovedSharedPicture", [](DataCopy& copy) { copy.Cut("xml/project.xml", "<DemolishBig>", "</DemolishBig>"); },
     ResourceKind::Layout, "project/Screens/City/OverlayObjects/TImage/DemolishBig", "missing", "(Big 2x2)"},
    // A footprint picture that no building type's footprint asks for is never shown.
    {"UnusedFootprintPicture",
     [](DataCopy& copy) {
         std::string text = copy.Read("xml/project.xml");
         const std::size_t at = text.find("<DestroyedBig2x2>");
         ASSERT_NE(at, std::string::npos);
         text.insert(at,
                     "<DestroyedBig5x5><Source>gfx/project/city/ruins/big_2x2</Source><Frames>6</Frames>"
                     "</DestroyedBig5x5>");
         copy.Write("xml/project.xml", text);
     },
     ResourceKind::Description, "project/Screens/City/Disaster/Objects/TImage/DestroyedBig5x5", "no building type",
     "xml/buildings_info.xml"},
    // The intro's image series without any picture shows no slide.
    {"RemovedSlideSeries",
     [](DataCopy& copy) {
         for (const char* picture : {"intro1", "intro2", "intro3"})
             copy.Remove(std::string("gfx/framework/slides/") + picture + ".png");
     },
     ResourceKind::Description, "gfx/framework/slides/intro", "no picture of the series",
     "framework/Screens/Intro/SlideScreens/Slides/SlideSource"},
};

INSTANTIATE_TEST_SUITE_P(Damages, ContentCheckDamageTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<DamageCase>& tested) {
                             return std::string(tested.param.Name);
                         });

} // namespace
} // namespace ContentCheck
