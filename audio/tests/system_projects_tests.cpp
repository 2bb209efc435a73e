// The project list: naming from the file name, placement by load priority,
// and which project a patch description comes from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/HashString.h"
#include "base/PropertySchema.h"
#include "base/cPropertySet.h"
#include "files/cKestProject.h"
#include "system/cProjectList.h"
#include "testing/MessageCapture.h"
#include "testing/system_ProjectText.h"
#include "testing/system_StringReader.h"

using namespace Kest;
using Kest::test::cPatchText;

namespace {

// Project documents are typed by the key schema, which the sound system
// registers in normal use.
class ProjectList : public ::testing::Test {
protected:
    // The schema is registered for each test and cleared after it, so each test starts with only
    // the schema its own SetUp put in place.
    void SetUp() override { RegisterPropertySchema(); }
    void TearDown() override { ClearPropertySchema(); }
};

// Loads project text for `patches` at `priority` into `list` under `fileName`, and returns the
// list's status.
int Load(cProjectList& list, const std::string& fileName, const std::vector<cPatchText>& patches, int priority = 0) {
    Kest::test::cStringReader reader(Kest::test::ProjectText(patches, priority));
    reader.Open();
    return list.Load(fileName.c_str(), &reader);
}

// File-derived names of the listed projects, in list order.
std::vector<std::string> Names(const cProjectList& list) {
    std::vector<std::string> names;
    for (cKestProject* project : list.Projects()) names.push_back(project->GetName().Str());
    return names;
}

TEST_F(ProjectList, NewProjectGoesBeforeTheFirstWithAPriority) {
    cProjectList list;
    ASSERT_EQ(Load(list, "A.xml", {}, 0), 0);
    ASSERT_EQ(Load(list, "B.xml", {}, 5), 0);
    ASSERT_EQ(Load(list, "C.xml", {}, 0), 0);
    // Its own priority takes no part in the placement, but the next project
    // goes before it.
    ASSERT_EQ(Load(list, "D.xml", {}, 7), 0);
    ASSERT_EQ(Load(list, "E.xml", {}, -1), 0);
    // A(0) then B(5); C(0) goes before B, the first with a priority; D(7) also goes before B;
    // E(-1) goes before D. This gives A C E D B.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A.xml", "C.xml", "E.xml", "D.xml", "B.xml"}));
}

TEST_F(ProjectList, NameAndFolderComeFromTheFileName) {
    struct Case {
        const char* fileName;
        const char* name;
        const char* folder;
    };
    // A backslash is chosen over a slash when both appear, as "a/b\c/Sounds.xml" shows. The
    // separator belongs to neither part. The resource folder is the folder with "Resources/"
    // appended directly, so "music" gives "musicResources/".
    const Case cases[] = {
        {"Sounds.xml", "Sounds.xml", ""},
        {"music/Sounds.xml", "Sounds.xml", "music"},
        {"a/b\\c/Sounds.xml", "c/Sounds.xml", "a/b"},
        {"C:\\Game\\Data\\Sounds.xml", "Sounds.xml", "C:\\Game\\Data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        cProjectList list;
        ASSERT_EQ(Load(list, c.fileName, {}), 0);
        ASSERT_NE(list.Front(), nullptr);
        EXPECT_EQ(list.Front()->GetName().Str(), c.name);
        EXPECT_EQ(list.Front()->GetFolder().Str(), c.folder);
        EXPECT_EQ(list.Front()->GetResourceFolder().Str(), std::string(c.folder) + "Resources/");
    }
}

TEST_F(ProjectList, FirstListedProjectDescribesAPatch) {
    cProjectList list;
    ASSERT_EQ(Load(list, "First.xml", {{"Shared", "Mixer", "<Volume>0.25</Volume>"}}), 0);
    ASSERT_EQ(Load(list, "Second.xml", {{"Shared", "Mixer", "<Volume>0.75</Volume>"}, {"Own", "Bus", ""}}), 0);
    cPropertySet* patch = nullptr;
    // Both projects describe "Shared"; the one listed first (First.xml, 0.25) answers.
    ASSERT_EQ(list.FindPatchProperties(HashString("Shared"), patch), 0);
    EXPECT_EQ(patch->GetFloat(HashString("Volume"), 0.0f), 0.25f);
    ASSERT_EQ(list.FindPatchProperties(HashString("Own"), patch), 0);
    EXPECT_EQ(patch->Get(HashString("PlayerType")).GetText().Str(), "Bus");
    // An absent name answers 2 and leaves the output pointer null.
    EXPECT_EQ(list.FindPatchProperties(HashString("Absent"), patch), 2);
    EXPECT_EQ(patch, nullptr);

    cKestProject* first = list.Front();
    EXPECT_EQ(list.Remove(first), 0);
    // A second removal of the same project answers 2; with First.xml gone, Second.xml's 0.75
    // describes "Shared".
    EXPECT_EQ(list.Remove(first), 2);
    ASSERT_EQ(list.FindPatchProperties(HashString("Shared"), patch), 0);
    EXPECT_EQ(patch->GetFloat(HashString("Volume"), 0.0f), 0.75f);
}

TEST_F(ProjectList, DamagedDocumentIsListedWithWhatWasRead) {
    test::MessageCapture messages;
    cProjectList list;
    Kest::test::cStringReader reader(
        "<Project><PropertySet><Name>Kept</Name><PlayerType>Mixer</PlayerType></PropertySet><PropertySet><Na");
    reader.Open();
    EXPECT_EQ(list.Load("Broken.xml", &reader), 0);
    ASSERT_EQ(list.Projects().size(), 1u);
    cPropertySet* patch = nullptr;
    EXPECT_EQ(list.FindPatchProperties(HashString("Kept"), patch), 0);
}

} // namespace
