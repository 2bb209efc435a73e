#pragma once
// Re-creates saved play tasks by their "TaskId".

#include "core/RefCounter.h"
#include "core/XmlNode.h"
#include "model/level/LevelContext.h"
#include "model/work/PlayTask.h"

namespace CityCore {

// Loading charges nothing, takes no permit and asks for no service. An
// unknown "TaskId" fails on "TaskId". A building reference naming no building
// of the city takes the stand-in when one is given (PlayTask::SetGoneBuildingStandIn).
vux::RefCounterPtr<PlayTask> CreateTaskFromNode(LevelContext* city, vux::XmlNode& node,
                                                const vux::RefCounterPtr<Building>& goneStandIn = {});

} // namespace CityCore
