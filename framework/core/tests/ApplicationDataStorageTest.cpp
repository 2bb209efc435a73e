// Tests of the per-user data folder: beside the program, moves, program-name default, unsafe names
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ApplicationDataStorage.h"
#include "core/testing/LogRecorder.h"
#include "core/testing/ProgramSandbox.h"

namespace {

using vux::test::ProgramSandbox;

// Records the location reported by each change notification, so tests can count notifications and
// see their order.
struct CountingSink final : vux::ApplicationDataStorageEventSink {
    void ApplicationDataLocationChanged(vux::ApplicationDataStorage& storage) override {
        seen.push_back(storage.GetLocation());
    }
    std::vector<std::wstring> seen;
};

// Counts lines that contain the text as a substring; a line that holds it twice still counts once.
int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const std::string& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// sandbox is declared before log, so the recorder is destroyed first and restores the log provider
// before the sandbox resets the log and storage.
class ApplicationDataStorageTest : public ::testing::Test {
protected:
    ProgramSandbox sandbox;
    vux::test::LogRecorder log;
};

TEST_F(ApplicationDataStorageTest, StartsBesideTheProgram) {
    vux::ApplicationDataStorage& storage = vux::ApplicationDataStorage::Instance();
    // The sandbox puts the program at bin/Bayvane, so the default location is that path with
    // .ApplicationData appended; the default itself logs nothing.
    EXPECT_EQ(storage.GetLocation(), sandbox.dir.Wide("bin/Bayvane.ApplicationData"));
    EXPECT_EQ(storage.GetPath(L"UserData"), sandbox.dir.Wide("bin/Bayvane.ApplicationData/UserData"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ApplicationDataStorageTest, MovesBelowTheDataHomeOnceAndTellsOnlyRealChanges) {
    vux::ApplicationDataStorage& storage = vux::ApplicationDataStorage::Instance();
    CountingSink sink;
    storage.AddEventSink(&sink);
    storage.SetLocation(L"Company", L"Project");
    // The repeated identical call must neither notify the sink nor log, so only one info line and
    // one notification are expected.
    storage.SetLocation(L"Company", L"Project");
    const std::wstring expected = sandbox.dir.Wide("share/Company/Project");
    EXPECT_EQ(storage.GetLocation(), expected);
    EXPECT_EQ(storage.GetPath(L"ProgramLog"), expected + L"/ProgramLog");
    EXPECT_EQ(sink.seen, std::vector<std::wstring>{expected});
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"(Info) Application data storage location changed: " +
                                                    sandbox.dir.Str("share/Company/Project")});

    // A different project is a real change and adds a second notification.
    storage.SetLocation(L"Company", L"Other");
    EXPECT_EQ(sink.seen.size(), 2u);
    // The sink is removed before it goes out of scope at the end of the test.
    storage.RemoveEventSink(&sink);
}

TEST_F(ApplicationDataStorageTest, EmptyProjectMeansTheProgramName) {
    vux::ApplicationDataStorage& storage = vux::ApplicationDataStorage::Instance();
    // An empty project falls back to the program file's name, Bayvane.
    storage.SetLocation(L"Company", L"");
    EXPECT_EQ(storage.GetLocation(), sandbox.dir.Wide("share/Company/Bayvane"));
}

TEST_F(ApplicationDataStorageTest, NamesThatAreNotPlainFoldersKeepTheLocation) {
    vux::ApplicationDataStorage& storage = vux::ApplicationDataStorage::Instance();
    CountingSink sink;
    storage.AddEventSink(&sink);
    const std::wstring before = storage.GetLocation();
    // Every pair is refused: an empty or blank company, ".." parts, and a slash or backslash in
    // either name. Each refusal logs one warning and sends no notification.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"", L"Project"},   {L"  ", L"Project"},  {L"..", L"Project"},   {L"../..", L"Project"},
        {L"Company", L".."}, {L"Company", L"a/b"}, {L"Company", L"a\\b"}, {L"Com/pany", L"Project"},
    };
    for (const auto& [company, project] : cases) {
        storage.SetLocation(company, project);
        EXPECT_EQ(storage.GetLocation(), before);
    }
    EXPECT_TRUE(sink.seen.empty());
    EXPECT_EQ(CountContaining(log.Lines(), "(Warning) Application data storage location not changed"),
              static_cast<int>(std::size(cases)));
    storage.RemoveEventSink(&sink);
}

TEST_F(ApplicationDataStorageTest, WithoutAPerUserFolderStaysBesideTheProgram) {
    // With HOME empty and XDG_DATA_HOME unset there is no per-user folder to move to, so exactly
    // one warning is expected.
    sandbox.environment.Set("HOME", "");
    sandbox.environment.Unset("XDG_DATA_HOME");
    vux::ApplicationDataStorage& storage = vux::ApplicationDataStorage::Instance();
    const std::wstring before = storage.GetLocation();
    storage.SetLocation(L"Company", L"Project");
    EXPECT_EQ(storage.GetLocation(), before);
    EXPECT_EQ(CountContaining(log.Lines(), "(Warning) Application data storage location not changed: no per-user"), 1);
}

} // namespace
