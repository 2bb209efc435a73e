#pragma once
// The hint rules of open upgrade and paint to-dos: point at a building the task can use.

#include "game/screens/hints/HintBuilder.h"

namespace Tidewell {

// The first open task of the action whose verifier lists buildings: the
// first of them is highlighted.
class ChangeTodoHintBuilder : public TodoHintBuilder {
public:
    ChangeTodoHintBuilder(CityScreen* cityScreen, std::wstring key, int action)
        : TodoHintBuilder(cityScreen, std::move(key)), m_action(action) {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;

private:
    int m_action;
};

class HintBuilderOpenedUpgrade : public ChangeTodoHintBuilder {
public:
    explicit HintBuilderOpenedUpgrade(CityScreen* cityScreen)
        : ChangeTodoHintBuilder(cityScreen, L"OpenedUpgradeTodo", CityCore::TodoTask::kActionUpgrade) {}
};

class HintBuilderOpenedPaint : public ChangeTodoHintBuilder {
public:
    explicit HintBuilderOpenedPaint(CityScreen* cityScreen)
        : ChangeTodoHintBuilder(cityScreen, L"OpenedPaintTodo", CityCore::TodoTask::kActionPaint) {}
};

} // namespace Tidewell
