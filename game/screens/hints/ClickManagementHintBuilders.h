#pragma once
// The hint rules of buildings waiting for the player's click: overdue ones first, then any.

#include "game/screens/hints/HintBuilder.h"

namespace Tidewell {

// The first pending, not yet started service call of the city, overdue only or
// any; the map glides to its building.
class ClickManagmentHintBuilder : public HintBuilder {
public:
    ClickManagmentHintBuilder(CityScreen* cityScreen, std::wstring key, bool overdueOnly)
        : HintBuilder(cityScreen, std::move(key)), m_overdueOnly(overdueOnly) {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;

private:
    bool m_overdueOnly;
};

class ClickManagmentOverdueHintBuilder : public ClickManagmentHintBuilder {
public:
    explicit ClickManagmentOverdueHintBuilder(CityScreen* cityScreen)
        : ClickManagmentHintBuilder(cityScreen, L"ClickManagmentOverdue", true) {}
};

class ClickManagmentActiveHintBuilder : public ClickManagmentHintBuilder {
public:
    explicit ClickManagmentActiveHintBuilder(CityScreen* cityScreen)
        : ClickManagmentHintBuilder(cityScreen, L"ClickManagmentActive", false) {}
};

} // namespace Tidewell
