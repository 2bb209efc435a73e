#pragma once
// Finding the main-menu scene's pictures by name in the scene's object list, failing with the standard error.

#include <string>

#include "core/RefCounter.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

// The first T of the list named `name`; throws the T-object-not-found error when there is none.
template <class T>
vux::RefCounterPtr<T> RequireSceneObject(const vux::TObjectList& list, const std::wstring& name) {
    vux::RefCounterPtr<T> found;
    if (!vux::FindTObject(list, name, found)) vux::RaiseTObjectNotFound<T>(name);
    return found;
}

} // namespace Tidewell
