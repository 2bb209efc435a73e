#pragma once
// What a container (panel or button) offers the T-objects inside it.

#include "core/Rect.h"

namespace vux {

class TParentObjectLink {
public:
    virtual ~TParentObjectLink() = default;
    virtual bool IsContainerEnabled() = 0;
    virtual bool IsContainerInteractive() = 0;
    // The rectangle the children's anchors are measured on.
    virtual void GetContainerRect(RectF& rect) = 0;
};

} // namespace vux
