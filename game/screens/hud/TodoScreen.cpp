// Tidewell::TodoScreen: the level's to-do list.
#include "game/screens/hud/TodoScreen.h"

#include "game/cityview/PlayCityContext.h"

namespace Tidewell {

TodoScreen::TodoScreen(PlayCityContext& context, vux::ScreenManager& manager, vux::LoadProgress progress)
    : CityUISubScreen(manager, LayoutPath, progress), m_context(&context) {}

// The list shows no rows yet: nothing is visible, flashing or highlighted.
void TodoScreen::GetVisibleTasks(CityCore::Level::TaskList& tasks) { tasks.clear(); }
void TodoScreen::FlashTasks(const CityCore::Level::TaskList& /*tasks*/, bool /*on*/) {}
void TodoScreen::HighlightTasks(const CityCore::Level::TaskList& /*tasks*/) {}

} // namespace Tidewell
