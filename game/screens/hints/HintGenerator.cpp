// The hint button's rules in order: the first that has something to say wins.
#include "game/screens/hints/HintGenerator.h"

#include "core/TextTable.h"
#include "game/screens/hints/BuildTodoHintBuilders.h"
#include "game/screens/hints/ChangeTodoHintBuilders.h"
#include "game/screens/hints/ClickManagementHintBuilders.h"
#include "game/screens/hints/GoalHintBuilders.h"
#include "game/screens/hints/LevelTodoHintBuilders.h"

namespace Tidewell {

// The rules are built once and kept for the generator's life; each holds the city screen and reads
// the running game afresh on every Generate, so nothing here needs rebuilding when the city
// changes.
HintGenerator::HintGenerator(CityScreen* cityScreen) : m_cityScreen(cityScreen) {
    // The order of this list is the priority: Generate stops at the first rule its topic covers
    // that writes a non-empty text, so a rule placed earlier hides every later one whenever both
    // apply.
    m_builders = {
        new ClickManagmentOverdueHintBuilder(cityScreen),
        new ClickManagmentActiveHintBuilder(cityScreen),
        new HintBuilderManyOpenedBuild(cityScreen),
        new HintBuilderOneOpenedBuildWOConditions(cityScreen),
        new HintBuilderOpenedUpgrade(cityScreen),
        new HintBuilderOpenedPaint(cityScreen),
        new HintBuilderOneOpenedBuildWithNearby(cityScreen),
        new HintBuilderOneOpenedBuildWithFaraway(cityScreen),
        new HintBuilderOneOpenedBuildWithNearbyFaraway(cityScreen),
        new HintBuilderOneOpenedIncome(cityScreen),
        new HintBuilderOneOpenedDecadeBuilding(cityScreen),
        new LeisureClosedHintBuilder(cityScreen),
        new GuestsGoalHintBuilder(cityScreen),
        new AttractivityGoalHintBuilder(cityScreen),
        new BankGoalHintBuilder(cityScreen),
        new ZeroDailyProfitHintBuilder(cityScreen),
    };
    // Kept out of m_builders so that the Everything and ServiceCall topics never reach it; only
    // StarsFell asks it, and only after every covered rule in the list came back empty.
    m_starsFell = new StarsFellHintBuilder(cityScreen);
}

namespace {

// A topic picks its rules by comparing these literals with each builder's GetKey, so a key that
// differs from the one a builder was constructed with drops that rule from the topic without any
// error.
bool Covers(HintTopic topic, const std::wstring& key) {
    switch (topic) {
    case HintTopic::Everything:
        return true;
    case HintTopic::ServiceCall:
        return key == L"ClickManagmentOverdue" || key == L"ClickManagmentActive";
    case HintTopic::StarsFell:
        return key == L"ClickManagmentOverdue" || key == L"AttractivityGoalNotDone";
    }
    // Reached only for a value outside the enum's three; such a topic asks no rule, and Generate
    // then returns false.
    return false;
}

} // namespace

bool HintGenerator::Generate(vux::RefCounterPtr<TutorBalloonCloseHandler>& handler, vux::MessageDescription& message,
                             HintTopic topic) {
    // One buffer serves every rule in turn, so Generate depends on each GetHint writing the empty
    // text when it has nothing to say.
    std::wstring text;
    for (const auto& builder : m_builders) {
        if (!Covers(topic, builder->GetKey())) continue;
        // A rule may also store a highlight handler in `handler` here; the caller gets it together
        // with the text when this rule wins.
        builder->GetHint(text, handler);
        if (text.empty()) continue;
        message.Header = vux::GetProjectText(kHeaderTextId);
        message.Message = text;
        return true;
    }
    // Every other topic ends here without touching the message, leaving its header and text as the
    // caller set them.
    if (topic != HintTopic::StarsFell) return false;
    m_starsFell->GetHint(text, handler);
    if (text.empty()) return false;
    message.Header = vux::GetProjectText(kHeaderTextId);
    message.Message = text;
    return true;
}

} // namespace Tidewell
