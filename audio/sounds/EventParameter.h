#pragma once
// Names one argument of an event call by its "Index", for automation clips to read

#include <cstdint>

#include "graph/PatchHolder.h"

namespace Kest {

// Names one argument of an event call by its "Index"; automation clips read
// the argument through it. Changes of its properties mean nothing to it.
class cEventParameter : public cPatchHolder {
public:
    int HandleParameterChange(uint32_t, const tVariant&, bool) override { return 0; }
    // The argument position from the patch ("Index", 0 when missing).
    int32_t GetIndex() const;
};

} // namespace Kest
