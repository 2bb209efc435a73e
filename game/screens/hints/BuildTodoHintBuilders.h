#pragma once
// The hint rules of open build to-dos: many at once, one without conditions, and one that must stand near or away
// from other buildings.

#include "game/screens/hints/HintBuilder.h"

namespace Tidewell {

// Two or more open build tasks; told with the first.
class HintBuilderManyOpenedBuild : public TodoHintBuilder {
public:
    explicit HintBuilderManyOpenedBuild(CityScreen* cityScreen)
        : TodoHintBuilder(cityScreen, L"ManyOpenedBuildTodos") {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;
};

// Exactly one open build task, without location conditions.
class HintBuilderOneOpenedBuildWOConditions : public TodoHintBuilder {
public:
    explicit HintBuilderOneOpenedBuildWOConditions(CityScreen* cityScreen)
        : TodoHintBuilder(cityScreen, L"OneOpenedBuildTodoWithoutConditions") {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;
};

// Exactly one open build task that must stand near buildings of a type
// (and, in the subclass, also away from others): points at a building of
// that type, best one with room beside it.
class HintBuilderOneOpenedBuildWithNearby : public TodoHintBuilder {
public:
    explicit HintBuilderOneOpenedBuildWithNearby(CityScreen* cityScreen)
        : HintBuilderOneOpenedBuildWithNearby(cityScreen, L"OneOpenedBuildTodoWithNearby", false) {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;

protected:
    HintBuilderOneOpenedBuildWithNearby(CityScreen* cityScreen, std::wstring key, bool withFaraway)
        : TodoHintBuilder(cityScreen, std::move(key)), m_withFaraway(withFaraway) {}

private:
    bool m_withFaraway;
};

// Exactly one open build task that must stand away from a type no building of the city has yet.
class HintBuilderOneOpenedBuildWithFaraway : public TodoHintBuilder {
public:
    explicit HintBuilderOneOpenedBuildWithFaraway(CityScreen* cityScreen)
        : TodoHintBuilder(cityScreen, L"OneOpenedBuildTodoWithFaraway") {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;
};

class HintBuilderOneOpenedBuildWithNearbyFaraway : public HintBuilderOneOpenedBuildWithNearby {
public:
    explicit HintBuilderOneOpenedBuildWithNearbyFaraway(CityScreen* cityScreen)
        : HintBuilderOneOpenedBuildWithNearby(cityScreen, L"OneOpenedBuildTodoWithNearbyFaraway", true) {}
};

} // namespace Tidewell
