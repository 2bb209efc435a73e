// The placement of a T-object's graphic.
#include "screens/tobjects/TObjectLookup.h"

#include "display/graphics/Graphic.h"

namespace vux {

GraphicPlacement* GraphicPlacementOf(TObject& object) {
    RefCounterPtr<Graphic> graphic;
    object.GetGraphic(graphic);
    return graphic ? &graphic->GetPlacement() : nullptr;
}

} // namespace vux
