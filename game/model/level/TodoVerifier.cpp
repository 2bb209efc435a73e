// Creating the verifier that suits a to-do task: decade building or buildings
#include "model/level/TodoVerifier.h"

#include "model/level/BuildingTodoVerifier.h"
#include "model/level/DecadeBuildingTodoVerifier.h"

namespace CityCore {

void CreateTodoVerifier(const vux::RefCounterPtr<TodoTask>& task, int levelNumber, CityContext* city,
                        vux::RefCounterPtr<TodoVerifier>& out) {
    if (task->IsDecadeBuildingTask())
        out = vux::RefCounterPtr<TodoVerifier>(new DecadeBuildingTodoVerifier(task, city, levelNumber));
    else
        out = vux::RefCounterPtr<TodoVerifier>(new BuildingTodoVerifier(task, city, levelNumber));
}

} // namespace CityCore
