// Tests of the modal frame loop: frame order, limiter, time limit, nesting, waiting while inactive
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include <utility>

#include "screens/core/GameLoopRunner.h"
#include "screens/testing/FrameHarness.h"
#include "screens/testing/ScreenFixture.h"

namespace vux {
namespace {

using impl::GameLoopRunner;
using test::ProbeScreen;

class GameLoopRunnerTest : public test::ScreenFixture {
protected:
    RefCounterPtr<ProbeScreen> m_root{new ProbeScreen(Context(), L"root")};
    RefCounterPtr<ProbeScreen> m_watched{new ProbeScreen(Context(), L"watched")};
};

TEST_F(GameLoopRunnerTest, FrameOrderAndEnd) {
    test::FrameHarness harness(Context(), 0.005);
    GameLoopRunner runner(m_root.Get(), harness.Pump());
    harness.FrameProbe = [this](int frame) { Journal().push_back(L"pump " + std::to_wstring(frame)); };
    harness.ThenNothing();
    harness.Then([this] { m_watched->Hide(); });
    Renderer().Calls.clear();
    runner.Run(m_watched.Get(), false, 0.0);
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_EQ(Journal(),
              (std::vector<std::wstring>{L"watched OnShow", L"root Update", L"root Draw", L"pump 1", L"root Update",
                                         L"root Draw", L"pump 2", L"watched OnHide", L"root Update"}));
    EXPECT_EQ(std::count(Renderer().Calls.begin(), Renderer().Calls.end(), "Present window"), 2);

    // A screen hidden again before the loop starts gets no frame; a stopped context neither.
    Journal().clear();
    Context().SetRunning(false);
    runner.Run(m_watched.Get(), false, 0.0);
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"watched OnShow", L"root Update"}));
    Context().SetRunning(true);
}

TEST_F(GameLoopRunnerTest, FrameLimiterAndTimeLimit) {
    struct Case {
        double frameStep;
        bool limit;
        std::uint32_t expectedSleep; // 0: none
    };
    for (const Case c : {Case{0.005, true, 11}, Case{0.020, true, 0}, Case{0.005, false, 0}}) {
        test::FrameHarness harness(Context(), c.frameStep);
        GameLoopRunner runner(m_root.Get(), harness.Pump());
        Context().SetLimitFrameRate(c.limit);
        runner.Run(m_watched.Get(), false, 0.25);
        ASSERT_GT(harness.PumpCalls, 1);
        if (c.expectedSleep == 0) {
            EXPECT_TRUE(harness.SleptMilliseconds.empty()) << c.frameStep;
        } else {
            // Every frame but the first of the runner sleeps 1/60 s − 5 ms, truncated.
            EXPECT_EQ(harness.SleptMilliseconds,
                      std::vector<std::uint32_t>(static_cast<std::size_t>(harness.PumpCalls - 1), c.expectedSleep));
        }
        m_watched->Hide();
    }
    Context().SetLimitFrameRate(false);

    // 20 ms frames: the loop ends after the first frame that passes the limit; the 125th ends at
    // 2.5 s exactly, so one more runs, whatever the clock read when the loop began.
    for (const auto& [limit, frames] :
         {std::pair{2.49, 125}, std::pair{2.5, 126}, std::pair{2.51, 126}, std::pair{0.001, 1}}) {
        test::FrameHarness harness(Context(), 0.020);
        GameLoopRunner runner(m_root.Get(), harness.Pump());
        runner.Run(m_watched.Get(), false, limit);
        EXPECT_EQ(harness.PumpCalls, frames) << limit;
        EXPECT_TRUE(m_watched->IsShown());
        m_watched->Hide();
    }
}

TEST_F(GameLoopRunnerTest, ALoopPastTheHarnessBudgetFailsTheTestAndEnds) {
    test::FrameHarness harness(Context(), 1.0 / 60.0);
    harness.FrameBudget = 50;
    GameLoopRunner runner(m_root.Get(), harness.Pump());
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // Nothing hides the watched screen; the time limit only keeps the test finite without the budget.
        runner.Run(m_watched.Get(), false, 100.0);
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("budget of 50 frames"), std::string::npos);
    EXPECT_EQ(harness.PumpCalls, 51);
    EXPECT_FALSE(Context().IsRunning()) << "the context stops, which ends every loop";
    Context().SetRunning(true);
    m_watched->Hide();
}

TEST_F(GameLoopRunnerTest, NestedLoopsAndCloseEndBoth) {
    test::FrameHarness harness(Context(), 0.010);
    GameLoopRunner outer(m_root.Get(), harness.Pump());
    RefCounterPtr<ProbeScreen> modal(new ProbeScreen(Context(), L"modal"));
    int nestedRuns = 0;
    std::vector<int> depthAtPump;
    int depth = 0;
    harness.FrameProbe = [&](int frame) {
        depthAtPump.push_back(depth);
        if (frame == 2) {
            // Only the innermost loop pumps: a nested runner of the same root.
            ++depth;
            ++nestedRuns;
            GameLoopRunner nested(m_root.Get(), harness.Pump());
            nested.Run(modal.Get(), false, 0.0);
            --depth;
        }
    };
    // Steps go to pump calls in order: outer 1, then nested 1, 2, 3 (the
    // outer pump 2 starts the nested loop before it takes a step).
    harness.ThenNothing();
    harness.ThenNothing();
    harness.ThenNothing();
    harness.ThenClose(); // ends the nested loop and, before its next frame, the outer one
    outer.Run(m_watched.Get(), false, 0.0);
    EXPECT_EQ(nestedRuns, 1);
    EXPECT_EQ(depthAtPump, (std::vector<int>{0, 0, 1, 1, 1}));
    EXPECT_TRUE(modal->IsShown());
    EXPECT_TRUE(m_watched->IsShown());
    EXPECT_FALSE(outer.IsRunning());
    Context().SetRunning(true);

    // A Run on a running runner only changes the watched screen.
    test::FrameHarness second(Context(), 0.010);
    GameLoopRunner runner(m_root.Get(), second.Pump());
    RefCounterPtr<ProbeScreen> next(new ProbeScreen(Context(), L"next"));
    next->Show(false);
    second.FrameProbe = [&](int frame) {
        if (frame == 1) runner.Run(next.Get(), false, 0.0);
        if (frame == 3) next->Hide();
    };
    m_watched->Hide();
    runner.Run(m_watched.Get(), false, 0.0);
    EXPECT_EQ(second.PumpCalls, 3); // ended by hiding the new screen, not the first
    EXPECT_TRUE(m_watched->IsShown());
}

TEST_F(GameLoopRunnerTest, WaitsWhileTheWindowIsInactive) {
    test::FrameHarness harness(Context(), 0.010);
    harness.SendActivation(true);
    GameLoopRunner runner(m_root.Get(), harness.Pump());
    harness.FrameProbe = [this](int frame) { Journal().push_back(L"pump " + std::to_wstring(frame)); };
    harness.ThenNothing();
    harness.ThenActivation(false); // frame 2: deactivated, the pump waits at once
    harness.Then([this] { Journal().push_back(L"a message while inactive"); });
    harness.Then([this, &harness] {
        Journal().push_back(L"activated");
        harness.SendActivation(true);
    });
    harness.Then([this] { m_watched->Hide(); }); // frame 3
    runner.Run(m_watched.Get(), false, 0.0);
    EXPECT_EQ(harness.Waits, 1);
    EXPECT_EQ(harness.StepsWhileWaiting, 2);
    EXPECT_EQ(Journal(),
              (std::vector<std::wstring>{L"watched OnShow", L"root Update", L"root Draw", L"pump 1", L"root Update",
                                         L"root Draw", L"pump 2", L"a message while inactive", L"activated",
                                         L"root Update", L"root Draw", L"pump 3", L"watched OnHide", L"root Update"}));
}

} // namespace
} // namespace vux
