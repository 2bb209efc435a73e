#pragma once
// Tidewell::PlannedButtonState: the look of a planned-task button, replaced whole when the look must change; it passes
// on the clicks of the controls it owns.

#include <string>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "display/image/Vec2.h"
#include "display/window/MouseOverInfo.h"
#include "screens/tobjects/TControlEventSinks.h"

namespace vux {
class TObject;
class TObjectList;
} // namespace vux

namespace Tidewell {

class PlannedButtonState : public virtual vux::RefCounter, public vux::EventSourceT<vux::TButtonEventSink> {
public:
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual void SetSlotOffset(vux::Vec2F offset) = 0;
    virtual void SetSlideProgress(float progress) = 0;
    virtual void SetShift(vux::Vec2F shift) = 0;
    virtual void ShowCaption(bool /*visible*/) {}
    virtual void SetCaption(const std::wstring& /*text*/) {}
    // A window point in client pixels.
    virtual bool HitTest(const vux::MousePoint& point) = 0;
};

// A fresh, enabled clone of the sample named `name`; the not-found error when the samples lack it.
template <class T>
vux::RefCounterPtr<T> ClonePlannedSample(const vux::TObjectList& samples, const std::wstring& name);

// The placement every T-object kind keeps its position in.
vux::Vec2F GetObjectPosition(vux::TObject& object);
void SetObjectPosition(vux::TObject& object, vux::Vec2F position);
void SetObjectTranslation(vux::TObject& object, vux::Vec2F translation);

} // namespace Tidewell
