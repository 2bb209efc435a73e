// The model's invariant checker: a deliberately broken invariant is reported with its level, frame and rule, and
// ordinary play breaks none.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <string>

#include "core/Random.h"
#include "core/XmlFactory.h"
#include "core/XmlValue.h"
#include "model/buildings/BuildingList.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/play/PlayCity.h"
#include "model/testing/DefaultContentFixture.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/InvariantChecker.h"
#include "model/testing/simulation/SimDriver.h"

namespace CityCore {
namespace {

using sim::InvariantChecker;

// Plays idle and breaks the model once, before the update of the given frame.
class BreakingPolicy : public sim::SimPolicy {
public:
    // frame is the one-based count of OnFrame calls before which breakIt runs.
    BreakingPolicy(std::int64_t frame, std::function<void(PlayCity&)> breakIt)
        : m_frame(frame), m_break(std::move(breakIt)) {}
    void OnLevelStart(sim::SimDriver& /*driver*/) override {}
    // m_seen counts every frame and passes m_frame after the break, so the break runs exactly
    // once.
    void OnFrame(sim::SimDriver& driver) override {
        if (++m_seen == m_frame) m_break(driver.GetCity());
    }

private:
    std::int64_t m_frame;
    std::int64_t m_seen = 0;
    std::function<void(PlayCity&)> m_break;
};

class InvariantCheckTest : public test::DefaultContentFixture {};

TEST_F(InvariantCheckTest, ABrokenInvariantIsReportedWithLevelFrameAndRule) {
    struct Case {
        const char* what;
        std::function<void(PlayCity&)> breakIt;
        const char* rule;
    };
    // Each case breaks exactly one rule, which the checker must then report under that rule's
    // name.
    const Case cases[] = {
        {"two cabins on one cell",
         [](PlayCity& city) {
             const auto cabin = BuildingInfoFactory::Instance().GetInfo(L"L_Cabin");
             city.GetCityModel()->AddBuilding(cabin, IntPair{20, 20});
             // The second cabin, one cell off diagonally, shares a cell with the first.
             city.GetCityModel()->AddBuilding(cabin, IntPair{21, 21});
         },
         InvariantChecker::kOneBuildingPerCell},
        {"the clock set back", [](PlayCity& city) { city.GetClock()->SetYearTime(0.0f); },
         InvariantChecker::kClockMonotonic},
        {"money changed without an event",
         [](PlayCity& city) {
             vux::RefCounterPtr<vux::XmlNode> node;
             vux::XmlFactory::CreateDocument(L"BankAccount", node);
             // The balance is raised by 5 through Load, a path that fires no money event for the
             // checker to trace.
             vux::WriteXmlValue<std::int64_t>(*node, L"Balance", city.GetBankAccount()->GetBalance() + 5);
             city.GetBankAccount()->Load(*node);
         },
         InvariantChecker::kMoneyTraced},
        {"the year ended twice",
         [](PlayCity& city) {
             // LevelOver fired twice by hand ends the same year twice.
             city.FireEvent(&PlayCityEventSink::LevelOver, &city);
             city.FireEvent(&PlayCityEventSink::LevelOver, &city);
         },
         InvariantChecker::kYearEndsOnce},
    };
    constexpr std::int64_t kFrame = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetToDefaultContent();
        // A fixed seed keeps every case's run the same, so the break lands at the same point each
        // time.
        vux::SeedRand(1);
        BreakingPolicy policy(kFrame, c.breakIt);
        sim::SimDriver driver(policy, 0.25f);
        // Checks are enabled before the level starts, so every frame up to and past the break is
        // checked.
        driver.EnableInvariantChecks();
        const int level = driver.GetCity().GetLevelIndex();
        // The idle player loses the level: it runs its whole year, well past the break.
        driver.RunLevel();
        const InvariantChecker& checker = *driver.GetInvariantChecker();
        // Only the first broken entry is examined: it must be the break itself at frame 40, not a
        // later rule it led to.
        ASSERT_FALSE(checker.GetBroken().empty());
        const sim::BrokenInvariant& first = checker.GetBroken().front();
        std::cout << "[ broken invariant ] " << sim::ToText(first) << "\n";
        EXPECT_EQ(level, first.level);
        EXPECT_EQ(kFrame, first.frame);
        EXPECT_EQ(c.rule, first.rule);
        // ToText must begin with the level, the frame and the rule, in that order.
        EXPECT_EQ(0u, sim::ToText(first).find("level " + std::to_string(level) + ", frame 40: " + c.rule + ": "))
            << sim::ToText(first);
    }
}

TEST_F(InvariantCheckTest, TheGreedyPlayerBreaksNoneInTheFirstLevels) {
    vux::SeedRand(1);
    sim::GreedyPolicy greedy;
    sim::SimDriver driver(greedy, 0.25f);
    driver.EnableInvariantChecks();
    driver.RunLevels(1, 3, 1);
    const InvariantChecker& checker = *driver.GetInvariantChecker();
    // More than a thousand checks prove the checker really ran, so zero broken rules means
    // something.
    EXPECT_GT(checker.GetChecks(), 1000);
    EXPECT_EQ(0, checker.GetBrokenCount()) << (checker.GetBroken().empty() ? "" : ToText(checker.GetBroken()[0]));
}

} // namespace
} // namespace CityCore
