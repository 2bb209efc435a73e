#pragma once
// The objects of a layout a player can see: those enabled, in enabled panels, in layout order.

#include <functional>
#include <vector>

#include "core/RefCounter.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObject.h"
#include "screens/tobjects/TObjectContainer.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell::test {

// Every enabled `Object` of the list and of its enabled panels, depth first in layout order, that `keep` accepts
// (all of them without it). A panel is looked into, never taken.
template <class Object>
void CollectShown(const vux::TObjectList& list, std::vector<vux::RefCounterPtr<Object>>& out,
                  const std::function<bool(Object&)>& keep = {}) {
    for (const vux::RefCounterPtr<vux::TObject>& object : list.GetObjects()) {
        if (!object->IsEnabled()) continue;
        if (auto* found = dynamic_cast<Object*>(object.Get())) {
            if (!keep || keep(*found)) out.emplace_back(found);
        } else if (auto* panel = dynamic_cast<vux::TObjectContainer*>(object.Get())) {
            CollectShown(panel->GetChildList(), out, keep);
        }
    }
}

// The buttons of the list a click can press: shown and not greyed.
inline void CollectShownButtons(const vux::TObjectList& list, std::vector<vux::RefCounterPtr<vux::TButton>>& out) {
    CollectShown<vux::TButton>(list, out, [](vux::TButton& button) { return !button.IsGrayed(); });
}

} // namespace Tidewell::test
