// Tests of the tutorial record: a new game's lesson, allowed buildings, what is saved, releasing
#include <gtest/gtest.h>

#include "model/city/TutorMode.h"
#include "model/testing/CityModelTest.h"

namespace CityCore::test {
namespace {

// Adds nothing of its own; the tests use helpers from CityModelTest such as NewBuilding,
// NewDocument, PrintXml and ParseXml.
class TutorModeTest : public CityModelTest {};

TEST_F(TutorModeTest, NewGameIsInTheTutorial) {
    TutorMode tutor;
    EXPECT_EQ(L"", tutor.GetLessonId());
    EXPECT_TRUE(tutor.IsActive());
    EXPECT_TRUE(tutor.AreClicksUnrestricted());
    EXPECT_FALSE(tutor.IsClickManagementAllowed());
    EXPECT_FALSE(tutor.IsLevelHeld());
    EXPECT_EQ(0.0f, tutor.GetPopupOffset());
    // This spelling differs from the marker only in letter case, so the tutorial stays active;
    // only the exact kTutorOverMarker ends it.
    tutor.SetLessonId(L"tutor_over_marker");
    EXPECT_TRUE(tutor.IsActive()) << "the marker compares case-sensitively";
    tutor.SetLessonId(TutorMode::kTutorOverMarker);
    EXPECT_FALSE(tutor.IsActive());
}

TEST_F(TutorModeTest, BuildingAllowedTable) {
    vux::RefCounterPtr<Building> allowed = NewBuilding(L"hut");
    vux::RefCounterPtr<Building> other = NewBuilding(L"inn");
    struct Row {
        const wchar_t* lesson;
        bool unrestricted;
        bool allowedSet;
        bool forAllowed;
        bool forOther;
    };
    // Each row gives the lesson, the click setting and whether the hut is set as the allowed
    // building, then the expected answers for the hut and the inn.
    const Row rows[] = {
        {L"", true, false, true, true},
        {L"Lesson3", false, false, false, false},
        {L"Lesson3", false, true, true, false},
        {L"Lesson3", true, true, true, true},
        {TutorMode::kTutorOverMarker, false, true, true, true},
    };
    for (const Row& row : rows) {
        // A fresh TutorMode for each row keeps one row's settings out of the next.
        TutorMode tutor;
        tutor.SetLessonId(row.lesson);
        tutor.SetClicksUnrestricted(row.unrestricted);
        if (row.allowedSet) tutor.SetAllowedBuilding(allowed);
        EXPECT_EQ(row.forAllowed, tutor.IsBuildingAllowed(allowed.Get())) << vux::WideToUtf8(row.lesson);
        EXPECT_EQ(row.forOther, tutor.IsBuildingAllowed(other.Get())) << vux::WideToUtf8(row.lesson);
    }
}

// Restricted clicks and a held level are set here, yet they come back at their defaults after
// Load.
TEST_F(TutorModeTest, OnlyTheLessonIdIsSaved) {
    TutorMode tutor;
    tutor.SetLessonId(TutorMode::kTutorOverMarker);
    tutor.SetClicksUnrestricted(false);
    tutor.SetLevelHeld(true);
    vux::RefCounterPtr<vux::XmlNode> node = NewDocument("TutorMode");
    tutor.Save(*node);
    EXPECT_NE(std::string::npos, PrintXml(*node).find("<TutorLessonId>TUTOR_OVER_MARKER</TutorLessonId>"));

    TutorMode loaded;
    loaded.Load(*node);
    EXPECT_EQ(TutorMode::kTutorOverMarker, loaded.GetLessonId());
    EXPECT_FALSE(loaded.IsActive());
    EXPECT_TRUE(loaded.AreClicksUnrestricted());
    EXPECT_FALSE(loaded.IsLevelHeld());

    // The tutor already holds the marker, so this shows that a missing TutorLessonId resets the id
    // to empty.
    vux::RefCounterPtr<vux::XmlNode> old = ParseXml("<TutorMode/>");
    loaded.Load(*old);
    EXPECT_EQ(L"", loaded.GetLessonId()) << "absent reads as a new game";
}

TEST_F(TutorModeTest, DestroyingReleasesTheAllowedBuilding) {
    vux::RefCounterPtr<Building> hut = NewBuilding(L"hut");
    {
        // The tutor is ref-counted so that it is destroyed at the closing brace, where it must
        // drop its reference to the hut.
        vux::RefCounterPtr<TutorMode> tutor(new TutorMode);
        tutor->SetAllowedBuilding(hut);
        // Two references: the test's own and the one held by the tutor.
        EXPECT_EQ(2, hut->GetRefCount());
    }
    EXPECT_EQ(1, hut->GetRefCount());
}

} // namespace
} // namespace CityCore::test
