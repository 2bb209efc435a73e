#pragma once
// Tidewell::TodoTaskPresenter: what the city screen asks of the to-do list shown beside it.

#include "model/level/Level.h"

namespace Tidewell {

// The to-do list screen answers it; the city screen holds it only while the game screen sets it.
class TodoTaskPresenter {
public:
    virtual ~TodoTaskPresenter() = default;
    // The to-do tasks the list shows now.
    virtual void GetVisibleTasks(CityCore::Level::TaskList& tasks) = 0;
    // Makes these tasks flash (or stops all flashing with `on` false).
    virtual void FlashTasks(const CityCore::Level::TaskList& tasks, bool on) = 0;
    // Highlights these tasks only; an empty list clears the highlight.
    virtual void HighlightTasks(const CityCore::Level::TaskList& tasks) = 0;
};

} // namespace Tidewell
