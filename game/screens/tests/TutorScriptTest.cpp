// Tests of the tutorial script: loading with delay lessons, resuming a saved lesson, lesson order, allowed controls,
// arrow elements, and the product's own script with its texts
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/ResourceLoader.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/TextTable.h"
#include "core/testing/DataFixture.h"
#include "game/screens/tutorial/TutorLesson.h"
#include "game/screens/tutorial/TutorScript.h"
#include "model/city/TutorMode.h"

namespace Tidewell {
namespace {

// A program whose data folder holds the project settings the test writes.
class TutorScriptTest : public vux::test::ProgramFolderTest {
protected:
    // The loader settings name /data as the data directory, so the project.xml that Load writes
    // under data/xml is the file the tutorial script is read from.
    TutorScriptTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
    }

    // `tutorial` is the inside of <project><Tutorial>.
    TutorLessonList Load(const std::string& tutorial) {
        // Each call overwrites project.xml with a fresh <Tutorial>, so one test may load several
        // scripts one after another.
        m_program.Write("data/xml/project.xml", "<project><Tutorial>" + tutorial + "</Tutorial></project>");
        // Clearing the cache makes a later Load in the same test read the newly written file
        // rather than one read earlier, and it yields new lesson objects;
        // TheNextLessonIsFoundByIdentity depends on this.
        vux::ResourceLoader::Instance().ClearCache();
        TutorLessonList lessons;
        LoadTutorialScript(lessons);
        return lessons;
    }

    // Ids come back in list order, so one comparison checks both the order and any inserted delay
    // lessons.
    static std::vector<std::wstring> Ids(const TutorLessonList& lessons) {
        std::vector<std::wstring> ids;
        for (const auto& lesson : lessons) ids.push_back(lesson->GetId());
        return ids;
    }

    static std::wstring IdOf(const vux::RefCounterPtr<TutorLesson>& lesson) {
        return lesson ? lesson->GetId() : L"<none>";
    }
};

const char* const kFourLessons =
    "<Script>"
    "<Lesson><Id>nora</Id></Lesson>"
    "<Lesson><Id>todos</Id></Lesson>"
    "<Lesson><Id>bungalow3</Id><StartDelay>true</StartDelay></Lesson>"
    "<Lesson><Id>bungalow4</Id><CanBeStart>false</CanBeStart></Lesson>"
    "</Script>";

// "True" makes second a delay lesson, but "yes" does not, so third gets no delay lesson; the list
// is first, delay_second, second, third.
TEST_F(TutorScriptTest, ALessonWithStartDelayFollowsItsOwnDelayLesson) {
    const TutorLessonList lessons = Load(
        "<Script>"
        "<A><Id>first</Id></A>"
        "<B><Id>second</Id><StartDelay>True</StartDelay><Skippable>0</Skippable></B>"
        "<C><Id>third</Id><StartDelay>yes</StartDelay></C>"
        "</Script>"
        "<LessonDelay><Delay>2.5</Delay><Skippable>false</Skippable></LessonDelay>");
    // Element names do not matter; only "true", "True" and "1" are true.
    EXPECT_EQ(Ids(lessons), (std::vector<std::wstring>{L"first", L"delay_second", L"second", L"third"}));
    // The size is asserted before lessons[1] and lessons[2] are indexed, so a wrong load fails
    // here instead of reading out of range.
    ASSERT_EQ(lessons.size(), 4u);
    const TutorLesson& delay = *lessons[1];
    EXPECT_TRUE(IsDelayLesson(delay));
    EXPECT_FALSE(IsDelayLesson(*lessons[2]));
    // The delay lesson reads the shared delay node; the lesson keeps its own.
    EXPECT_FLOAT_EQ(vux::ReadSettingValue<float>(*delay.Node(), L"Delay", 1.0f), 2.5f);
    // The delay lesson takes Skippable=false from the shared LessonDelay node, while second is not
    // skippable from its own "0"; first has no Skippable and defaults to skippable.
    EXPECT_FALSE(delay.IsSkippable());
    EXPECT_FALSE(delay.HasStartDelay());
    EXPECT_FALSE(lessons[2]->IsSkippable());
    EXPECT_TRUE(lessons[2]->HasStartDelay());
    EXPECT_TRUE(lessons[0]->IsSkippable());
}

// An empty <Tutorial> yields an empty list, and the first lesson of an empty list is null.
TEST_F(TutorScriptTest, MissingElementsGiveNoLessonsAndDefaults) {
    EXPECT_TRUE(Load("").empty());
    EXPECT_EQ(GetFirstLesson({}), nullptr);

    // A lesson without keys, and a delay lesson without a delay node.
    const TutorLessonList lessons = Load("<Script><Lesson><StartDelay>1</StartDelay></Lesson></Script>");
    // A lesson without an Id gets the invalid id, and its delay lesson prefixes "delay_" to that
    // id; "1" counts as a true StartDelay.
    EXPECT_EQ(Ids(lessons), (std::vector<std::wstring>{L"delay_InvalidLessonId", L"InvalidLessonId"}));
    ASSERT_EQ(lessons.size(), 2u);
    EXPECT_TRUE(lessons[0]->IsSkippable());
    // With no LessonDelay node, the delay lesson's node has no Delay key, so the read falls back
    // to the 1.0 passed as its default.
    EXPECT_FLOAT_EQ(vux::ReadSettingValue<float>(*lessons[0]->Node(), L"Delay", 1.0f), 1.0f);
    EXPECT_TRUE(lessons[1]->IsSkippable());
    EXPECT_TRUE(lessons[1]->CanBeStart());
    // With no AllowedControls anywhere, the list still holds two empty names: one from the common
    // list and one from the lesson's own.
    EXPECT_EQ(GetLessonAllowedControls(*lessons[1]), (std::vector<std::wstring>{L"", L""}));
}

TEST_F(TutorScriptTest, ASavedIdResumesAtItsLesson) {
    const TutorLessonList lessons = Load(kFourLessons);
    const struct {
        const wchar_t* saved;
        const wchar_t* resumed;
    } cases[] = {
        {L"", L"nora"},                                     // a new game
        {L"todos", L"todos"},                               //
        {L"delay_bungalow3", L"bungalow3"},                 // not the delay in front of it
        {L"bungalow3", L"bungalow3"},                       //
        {CityCore::TutorMode::kTutorOverMarker, L"<none>"}, // the tutorial is over
        {L"paint", L"<none>"},                              // not in the script
        {L"delay_", L"<none>"},                             //
        {L"Todos", L"<none>"},                              // ids compare exactly
    };
    // The saved id is streamed into the failure message, so a failing row of the table can be told
    // apart from the others.
    for (const auto& c : cases)
        EXPECT_EQ(IdOf(FindLessonToResume(lessons, c.saved)), c.resumed) << vux::WideToUtf8(c.saved);
    // A delay lesson is itself found under its lesson's id only.
    EXPECT_EQ(FindLessonById(lessons, L"delay_bungalow3"), lessons[3]);
}

TEST_F(TutorScriptTest, ALessonThatCannotBeStartedLeavesTheSavedIdAtTheOneBefore) {
    const TutorLessonList lessons = Load(kFourLessons);
    // The guard's walk through the script, saving as it goes.
    std::wstring saved;
    std::vector<std::wstring> savedAfterEach;
    // The walk stops once GetNextLesson returns null after the last lesson, and a resumed null
    // likewise runs no step.
    for (vux::RefCounterPtr<TutorLesson> lesson = FindLessonToResume(lessons, saved); lesson;) {
        vux::RefCounterPtr<TutorLesson> next = GetNextLesson(lessons, lesson.Get());
        // The saved id is computed from the lesson that comes next, not from the one that just
        // finished.
        saved = NextSavedLessonId(saved, next.Get());
        savedAfterEach.push_back(saved);
        lesson = next;
    }
    EXPECT_EQ(savedAfterEach, (std::vector<std::wstring>{L"todos", L"delay_bungalow3", L"bungalow3", L"bungalow3",
                                                         CityCore::TutorMode::kTutorOverMarker}));
    EXPECT_FALSE(lessons[4]->CanBeStart());
    // A game saved while "bungalow4" runs comes back at "bungalow3".
    EXPECT_EQ(IdOf(FindLessonToResume(lessons, L"bungalow3")), L"bungalow3");
}

TEST_F(TutorScriptTest, TheNextLessonIsFoundByIdentity) {
    const TutorLessonList lessons = Load(kFourLessons);
    EXPECT_EQ(GetNextLesson(lessons, lessons[0].Get()), lessons[1]);
    EXPECT_EQ(GetNextLesson(lessons, lessons[2].Get()), lessons[3]);
    EXPECT_EQ(GetNextLesson(lessons, lessons.back().Get()), nullptr);
    // A null current lesson gives null and does not give the first lesson.
    EXPECT_EQ(GetNextLesson(lessons, nullptr), nullptr);
    // A lesson of the same id from another load is not in this list.
    const TutorLessonList other = Load(kFourLessons);
    EXPECT_EQ(GetNextLesson(lessons, other[0].Get()), nullptr);
}

// "a" appears at positions 0 and 3; comparisons use position 0.
TEST_F(TutorScriptTest, LessonOrderComparesFirstOccurrences) {
    const TutorLessonList lessons = Load(
        "<Script><L><Id>a</Id></L><L><Id>b</Id></L><L><Id>c</Id></L>"
        "<L><Id>a</Id></L></Script>");
    // order is negative, zero or positive, as for a three-way compare of the two ids' first
    // positions.
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        int order;
    } cases[] = {
        {L"b", L"b", 0},   {L"zz", L"zz", 0}, // the same id, in the list or not
        {L"a", L"c", -1},  {L"c", L"a", 1},   // the first "a" counts
        {L"b", L"zz", -1}, {L"zz", L"b", 1},  // one side missing
        {L"yy", L"zz", 0},                    // neither
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareLessonOrder(lessons, c.a, c.b), c.order)
            << vux::WideToUtf8(c.a) << " vs " << vux::WideToUtf8(c.b);
    // Equal ids compare as 0 even in an empty list, before any position lookup could fail.
    EXPECT_EQ(CompareLessonOrder({}, L"a", L"a"), 0);
}

TEST(TutorDelayIdTest, OnlyTheExactPrefixMakesADelayId) {
    const struct {
        const wchar_t* id;
        bool isDelay;
        const wchar_t* rest;
    } cases[] = {
        {L"delay_bungalow3", true, L"bungalow3"}, {L"delay_", true, L""},          {L"delay_delay_x", true, L"delay_x"},
        {L"Delay_x", false, L"unchanged"},        {L"delay", false, L"unchanged"}, {L"", false, L"unchanged"},
        {L"xdelay_x", false, L"unchanged"},
    };
    // rest starts as "unchanged", so rows that return false show the out parameter is left
    // untouched, and "delay_" shows a true result may leave it empty.
    for (const auto& c : cases) {
        std::wstring rest = L"unchanged";
        EXPECT_EQ(SplitDelayLessonId(c.id, &rest), c.isDelay) << vux::WideToUtf8(c.id);
        EXPECT_EQ(rest, c.rest) << vux::WideToUtf8(c.id);
        // The call without an out parameter must give the same answer.
        EXPECT_EQ(SplitDelayLessonId(c.id), c.isDelay) << vux::WideToUtf8(c.id);
    }
}

// The common list " Next , , TutorNext " is split on commas and trimmed, and its empty middle
// entry is kept as an empty name.
TEST_F(TutorScriptTest, AllowedControlsJoinTheCommonAndTheLessonsNames) {
    const TutorLessonList lessons = Load(
        "<Properties><AllowedControls> Next , , TutorNext </AllowedControls></Properties>"
        "<Script><L><Id>x</Id><AllowedControls>Lodging</AllowedControls></L><L><Id>y</Id></L></Script>");
    ASSERT_EQ(lessons.size(), 2u);
    EXPECT_EQ(GetLessonAllowedControls(*lessons[0]),
              (std::vector<std::wstring>{L"Next", L"", L"TutorNext", L"Lodging"}));
    // Without names of its own the lesson adds one empty name, which matches nothing.
    EXPECT_EQ(GetLessonAllowedControls(*lessons[1]), (std::vector<std::wstring>{L"Next", L"", L"TutorNext", L""}));
    // The second string's names follow the first's, and both are trimmed of spaces.
    EXPECT_EQ(JoinAllowedControls(L"a,b", L" c ,d"), (std::vector<std::wstring>{L"a", L"b", L"c", L"d"}));
    // Tabs are trimmed too, and an empty second string adds one empty name.
    EXPECT_EQ(JoinAllowedControls(L"\ta\t", L""), (std::vector<std::wstring>{L"a", L""}));
}

TEST_F(TutorScriptTest, ArrowElementsAreReadPerStage) {
    const TutorLessonList lessons = Load(
        "<Script><L><Id>x</Id>"
        "<Arrow><Position>left+140,top+56</Position><Direction>north</Direction>"
        "<Type>click</Type></Arrow>"
        "<Arrow><Position>10,20</Position><Direction>NorthEast</Direction></Arrow>"
        "<Arrow1><Position>center+104,center+125</Position>"
        "<Direction>southwest</Direction><Type>Click</Type></Arrow1>"
        "<Arrow10><Position>1,1</Position></Arrow10>"
        "<Arrow><Direction></Direction></Arrow>"
        "</L></Script>");
    ASSERT_EQ(lessons.size(), 1u);
    // All stages read from the same lesson node; the stage number only picks which element name is
    // read.
    const vux::SettingsNode& node = *lessons[0]->Node();

    // Stage 0 reads the three elements named exactly "Arrow", in document order; Arrow1 and
    // Arrow10 are left out.
    const std::vector<TutorLessonArrow> first = ReadLessonArrows(node, 0);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].Direction, ArrowDirection::North);
    EXPECT_EQ(first[0].Kind, ArrowKind::Click);
    // "left+140,top+56" splits into an anchor and an offset per axis: left with x 140, top with y
    // 56.
    EXPECT_EQ(first[0].Placement.HorizontalAnchor, vux::AnchorLeft);
    EXPECT_EQ(first[0].Placement.VerticalAnchor, vux::AnchorTop);
    EXPECT_FLOAT_EQ(first[0].Placement.Position.x, 140.0f);
    EXPECT_FLOAT_EQ(first[0].Placement.Position.y, 56.0f);
    // Directions compare exactly: the wrong case points east, as does an empty one.
    EXPECT_EQ(first[1].Direction, ArrowDirection::East);
    // No <Type> element gives a plain arrow.
    EXPECT_EQ(first[1].Kind, ArrowKind::Plain);
    EXPECT_FLOAT_EQ(first[1].Placement.Position.y, 20.0f);
    // The third Arrow's empty Direction falls back to East as well.
    EXPECT_EQ(first[2].Direction, ArrowDirection::East);

    // Stage 1 takes "Arrow1" only, not "Arrow10"; "Type" compares exactly too.
    const std::vector<TutorLessonArrow> second = ReadLessonArrows(node, 1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].Direction, ArrowDirection::SouthWest);
    // "Click" with a capital letter does not match and gives Plain.
    EXPECT_EQ(second[0].Kind, ArrowKind::Plain);
    // "center+104" anchors horizontally to the center with an offset of 104.
    EXPECT_EQ(second[0].Placement.HorizontalAnchor, vux::AnchorHorizontalCenter);
    EXPECT_FLOAT_EQ(second[0].Placement.Position.x, 104.0f);
    // Stage 2 would read "Arrow2", which this lesson lacks, so the list is empty.
    EXPECT_TRUE(ReadLessonArrows(node, 2).empty());
    // Stage 0 uses the bare name and stage n appends n, which is why stage 1 reads "Arrow1" and
    // never "Arrow10".
    EXPECT_EQ(GetLessonArrowName(0), L"Arrow");
    EXPECT_EQ(GetLessonArrowName(1), L"Arrow1");
}

// The product's script read from the product's data folder.
class ProductTutorialTest : public vux::test::ProgramFolderTest {
protected:
    ProductTutorialTest() {
        // The product's data folder is linked into the program folder as "product", and the loader
        // is pointed at /product, so the real script and texts are read.
        std::filesystem::create_directory_symlink(BAYVANE_SOURCE_DATA_DIR, m_program.Path("product"));
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/product</DataDirectory></ResourceLoader>");
        ResetLoader();
        LoadTutorialScript(lessons);
    }

    // The lessons are loaded once, in the constructor, before each test body runs.
    TutorLessonList lessons;
};

// Ids the lesson runners know besides delays; any other id would run as a plain text lesson.
const std::set<std::wstring> kRunnerIds = {
    L"nora",       L"todos",  L"bungalow2", L"bungalow3", L"bungalow4", L"bungalow5", L"lifeguard1", L"lifeguard2",
    L"lifeguard3", L"goals1", L"solved1",   L"diner1",    L"diner2",    L"diner3",    L"lection5",   L"recreation1",
    L"harbor1",    L"goals2", L"solved2",   L"bungalow7", L"paint",     L"hotel2",    L"faraway1",   L"bungalow8",
    L"park1",      L"wait1",  L"cm1",       L"cm2",       L"hint"};

TEST_F(ProductTutorialTest, EveryLessonHasAnIdOnceAndItsTextInEveryLanguage) {
    ASSERT_FALSE(lessons.empty());
    std::set<std::wstring> seen;
    for (const auto& lesson : lessons) {
        const std::wstring& id = lesson->GetId();
        // The invalid id marks a lesson whose node has no Id.
        EXPECT_NE(id, TutorLesson::kInvalidId);
        // insert reports false for an id already in the set, which flags a duplicate.
        EXPECT_TRUE(seen.insert(id).second) << "twice: " << vux::WideToUtf8(id);
    }
    // Only the greeting is no runner's lesson: it runs as a text.
    for (const std::wstring& id : seen) {
        // Delay ids and the greeting are left out of the runner check.
        if (SplitDelayLessonId(id) || id == L"welcome") continue;
        EXPECT_TRUE(kRunnerIds.count(id)) << "no runner for " << vux::WideToUtf8(id);
    }
    // CompareLessonOrder is negative when the first id occurs earlier in the list.
    EXPECT_LT(CompareLessonOrder(lessons, L"welcome", L"nora"), 0);
    EXPECT_LT(CompareLessonOrder(lessons, L"solved1", L"diner1"), 0);
    EXPECT_EQ(lessons.back()->GetId(), L"hint");

    std::set<std::wstring> greetings;
    // The language is switched before the texts are read, so each pass checks that language's
    // table; delay lessons are skipped.
    for (const wchar_t* language : {L"EN", L"DE"}) {
        vux::ResourceLoader::Instance().SetLanguageId(language);
        for (const auto& lesson : lessons) {
            if (IsDelayLesson(*lesson)) continue;
            bool found = false;
            // found tells a missing text apart from an empty one, and both fail the check.
            const std::wstring text = vux::GetAreaText(L"project", L"Tutorial/" + lesson->GetId(), &found);
            EXPECT_TRUE(found && !text.empty())
                << vux::WideToUtf8(language) << ": no text for " << vux::WideToUtf8(lesson->GetId());
        }
        const std::wstring greeting = vux::GetAreaText(L"project", L"Tutorial/welcome");
        // The greeting must keep the {playername} placeholder in each language.
        EXPECT_NE(greeting.find(L"{playername}"), std::wstring::npos) << vux::WideToUtf8(language);
        greetings.insert(greeting);
    }
    // Each language read its own table.
    EXPECT_EQ(greetings.size(), 2u);
}

TEST_F(ProductTutorialTest, LessonsNameBuildingTypesOfTheData) {
    // Every child of buildings_info/Buildings adds its InternalName to the set of known building
    // types.
    vux::RefCounterPtr<vux::SettingsNode> buildings = vux::GetSettingsRoot(L"buildings_info/Buildings");
    std::set<std::wstring> types;
    vux::RefCounterPtr<vux::SettingsNodeEnumerator> children = buildings->GetEnumerator();
    for (vux::RefCounterPtr<vux::SettingsNode> child; children->Next(child);)
        types.insert(child->GetValue(L"InternalName", std::wstring()));
    ASSERT_FALSE(types.empty());
    int named = 0;
    for (const auto& lesson : lessons) {
        // Lessons without a BuildingId key read an empty string and are not counted.
        const std::wstring type = lesson->Node()->GetValue(L"BuildingId", std::wstring());
        if (type.empty()) continue;
        ++named;
        EXPECT_TRUE(types.count(type)) << vux::WideToUtf8(lesson->GetId()) << ": " << vux::WideToUtf8(type);
    }
    // At least one lesson must name a building, or the loop above would check nothing.
    EXPECT_GT(named, 0);
    // Every control the lessons leave usable keeps the tutor panel's buttons and the menu.
    for (const auto& lesson : lessons) {
        const std::vector<std::wstring> names = GetLessonAllowedControls(*lesson);
        // Each lesson's joined allowed names must include all four of these controls.
        for (const wchar_t* always : {L"TutorNext", L"TutorOK", L"SkipTutor", L"Menu"})
            EXPECT_NE(std::find(names.begin(), names.end(), always), names.end())
                << vux::WideToUtf8(lesson->GetId()) << " lacks " << vux::WideToUtf8(always);
    }
}

} // namespace
} // namespace Tidewell
