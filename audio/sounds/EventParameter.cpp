#include "sounds/EventParameter.h"

#include "graph/GraphKeys.h"

namespace Kest {

int32_t cEventParameter::GetIndex() const { return mPatch ? mPatch->GetInt(kKeyIndex, 0) : 0; }

} // namespace Kest
