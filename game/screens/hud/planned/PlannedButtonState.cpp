// Tidewell::PlannedButtonState: the shared helpers of the planned-task button's looks.
#include "game/screens/hud/planned/PlannedButtonState.h"

#include "display/graphics/Graphic.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TParticleEmitter.h"

namespace Tidewell {

// The sample itself is never handed out: each call returns a new clone, enabled whatever the
// sample's own state. If the clone is not a T, the same not-found error is raised as for a missing
// name.
template <class T>
vux::RefCounterPtr<T> ClonePlannedSample(const vux::TObjectList& samples, const std::wstring& name) {
    const vux::RefCounterPtr<T> sample = vux::RequireTObject<T>(samples, name);
    vux::RefCounterPtr<vux::TObject> clone(sample->Clone());
    vux::RefCounterPtr<T> typed(dynamic_cast<T*>(clone.Get()));
    if (!typed) vux::RaiseTObjectNotFound<T>(name);
    typed->SetEnabled(true);
    return typed;
}

// The template body lives here, so these three kinds are the ones other files can clone.
template vux::RefCounterPtr<vux::TButton> ClonePlannedSample(const vux::TObjectList&, const std::wstring&);
template vux::RefCounterPtr<vux::TImage> ClonePlannedSample(const vux::TObjectList&, const std::wstring&);
template vux::RefCounterPtr<vux::TParticleEmitter> ClonePlannedSample(const vux::TObjectList&, const std::wstring&);

// An object without a placement reads as a default vector, and the two setters then do nothing.
vux::Vec2F GetObjectPosition(vux::TObject& object) {
    const vux::GraphicPlacement* placement = vux::GraphicPlacementOf(object);
    return placement ? placement->Position : vux::Vec2F();
}

void SetObjectPosition(vux::TObject& object, vux::Vec2F position) {
    if (vux::GraphicPlacement* placement = vux::GraphicPlacementOf(object)) placement->Position = position;
}

void SetObjectTranslation(vux::TObject& object, vux::Vec2F translation) {
    if (vux::GraphicPlacement* placement = vux::GraphicPlacementOf(object)) placement->Translation = translation;
}

} // namespace Tidewell
