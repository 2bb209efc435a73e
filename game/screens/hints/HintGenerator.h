#pragma once
// Tidewell::HintGenerator: asks the hint rules in their fixed order for what the player should do next.

#include <vector>

#include "core/RefCounter.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/TutorScreen.h"
#include "game/screens/hints/HintBuilder.h"
#include "screens/core/MessageDescription.h"

namespace Tidewell {

// Which of the rules to ask: all of them (the hint button), or only those that explain one event of the game.
enum class HintTopic {
    Everything,
    // A building waits for a paid service: the service-call rules.
    ServiceCall,
    // The stars fell: a building that waited too long and closed, else the stars goal that is now missed, else why
    // they fell while the goal still holds.
    StarsFell,
};

class HintGenerator : public virtual vux::RefCounter {
public:
    static constexpr const wchar_t* kHeaderTextId = L"Hints/Header";

    // The sixteen rules, from service calls that wait down to a city that earns nothing.
    explicit HintGenerator(CityScreen* cityScreen);
    HintGenerator(const HintGenerator&) = delete;
    HintGenerator& operator=(const HintGenerator&) = delete;

    // True when a rule had a hint: the message then carries it under the
    // header "Hints/Header", and `handler` whatever the rule hands out. False
    // leaves the message as it was.
    bool Generate(vux::RefCounterPtr<TutorBalloonCloseHandler>& handler, vux::MessageDescription& message,
                  HintTopic topic = HintTopic::Everything);

    const std::vector<vux::RefCounterPtr<HintBuilder>>& GetBuilders() const { return m_builders; }

private:
    vux::RefCounterPtr<CityScreen> m_cityScreen;
    std::vector<vux::RefCounterPtr<HintBuilder>> m_builders;
    // Asked last, and only when the stars fell: the hint button has no event to explain.
    vux::RefCounterPtr<HintBuilder> m_starsFell;
};

} // namespace Tidewell
