#pragma once
// Tidewell::TodoScreen: the level's to-do list, a panel of the head-up display.

#include "game/cityview/TodoTaskPresenter.h"
#include "game/screens/hud/CityUISubScreen.h"

namespace Tidewell {

class PlayCityContext;

class TodoScreen : public CityUISubScreen, public TodoTaskPresenter {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Interface/Screens/Todo";

    TodoScreen(PlayCityContext& context, vux::ScreenManager& manager, vux::LoadProgress progress);

    void GetVisibleTasks(CityCore::Level::TaskList& tasks) override;
    void FlashTasks(const CityCore::Level::TaskList& tasks, bool on) override;
    void HighlightTasks(const CityCore::Level::TaskList& tasks) override;

private:
    vux::RefCounterPtr<PlayCityContext> m_context;
};

} // namespace Tidewell
