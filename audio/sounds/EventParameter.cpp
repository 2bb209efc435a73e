// The argument position an event parameter names
#include "sounds/EventParameter.h"

#include "base/PropertyKeys.h"

namespace Kest {

int32_t cEventParameter::GetIndex() const { return mPatch ? mPatch->GetInt(Key::kIndex, 0) : 0; }

} // namespace Kest
