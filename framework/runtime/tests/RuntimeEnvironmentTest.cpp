// The framework's tear-down: the crash monitor stops first, singletons go newest first, a fault ends with 173.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "core/ApplicationDataStorage.h"
#include "core/DebugLog.h"
#include "core/FrameworkSingleton.h"
#include "core/Log.h"
#include "runtime/crash/CrashMonitor.h"
#include "runtime/engine/ProgramStart.h"
#include "runtime/engine/RuntimeEnvironment.h"
#include "runtime/testing/ChildProcess.h"
#include "runtime/testing/ProgramFixture.h"

namespace vux {
namespace {

// Runs the framework's tear-down in a child process and checks how the child ends. Each child
// starts the framework, enables the debug log, sets the data location and starts the crash
// monitor. It then creates EndingService as a framework singleton and calls
// DestroyStaticVariables. The service's destructor logs a line and then returns, writes through a
// null pointer, or throws, as Mode says. The parent reads the child's wait status and the debug
// log. An orderly run exits with 0, logs the monitor's stop right before the shutdown line and the
// service's destruction after it, and leaves no RunGuard file. A faulting or throwing destructor
// makes the child exit with 173.
enum class Ending { Quietly, Faulting, Throwing };

// A service whose destructor ends as the test asks.
class EndingService : public FrameworkSingleton {
public:
    // Static, so the child's lambda can set it before the singleton is created. Being inline, it
    // needs no definition outside the class.
    static inline Ending Mode = Ending::Quietly;
    ~EndingService() override {
        Log(LogInfo) << L"EndingService destroyed";
        if (Mode == Ending::Faulting) WriteThroughNull();
        // Out of a destructor, which is noexcept: the run-time terminates.
        if (Mode == Ending::Throwing) Refuse();
    }

private:
    [[noreturn]] __attribute__((noinline)) static void Refuse() { throw std::runtime_error("refuses to go"); }
    __attribute__((noinline, no_sanitize("undefined"))) static void WriteThroughNull() {
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    }
};

class RuntimeEnvironmentTest : public test::ProgramFixture {
protected:
    // In a child: the framework, a running crash monitor and the service, then the tear-down.
    int TearDownInChild(Ending mode) {
        // The returned value is a wait status, which the tests decode with WIFEXITED and
        // WEXITSTATUS.
        return test::RunInChild([mode] {
            StartFramework();
            DebugLog::Instance().SetEnabled(true);
            ApplicationDataStorage::Instance().SetLocation(L"Harbour Works", L"Bay");
            CrashMonitor::Instance().Start();
            EndingService::Mode = mode;
            SingletonHolderT<EndingService>::Instance();
            RuntimeEnvironment::DestroyStaticVariables();
        });
    }
};

TEST_F(RuntimeEnvironmentTest, OrderlyTearDownStopsTheMonitorThenDeletesNewestFirst) {
    const int status = TearDownInChild(Ending::Quietly);
    ASSERT_TRUE(WIFEXITED(status)) << test::DescribeWaitStatus(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto lines = DebugLogLines();
    const int stopped = test::FindLine(lines, "(Info) Crash monitor stopped.");
    const int shutdown =
        test::FindLine(lines, "(Info) RuntimeEnvironment shutdown. All framework object will be destroyed now.");
    ASSERT_GE(stopped, 0);
    // The shutdown line must directly follow the monitor's stop line, with nothing logged between
    // them.
    EXPECT_EQ(shutdown, stopped + 1);
    EXPECT_GT(test::FindLine(lines, "EndingService destroyed"), shutdown);
    EXPECT_FALSE(std::filesystem::exists(UserFolder() / "Harbour Works" / "Bay" / "ProgramData" / "RunGuard"));
}

TEST_F(RuntimeEnvironmentTest, ASingletonThatFaultsOrThrowsWhileDeletedEndsTheProcessWith173) {
    // Each mode runs in its own child, so the first child's end cannot affect the second.
    for (Ending mode : {Ending::Faulting, Ending::Throwing}) {
        const int status = TearDownInChild(mode);
        ASSERT_TRUE(WIFEXITED(status)) << test::DescribeWaitStatus(status);
        EXPECT_EQ(WEXITSTATUS(status), 173);
    }
}

} // namespace
} // namespace vux
