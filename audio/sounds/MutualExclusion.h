#pragma once
// The mutual exclusion node: a plain node, since exclusive playback belongs to mixers

#include "graph/GraphSound.h"

namespace Kest {

// A plain node with the base behaviour: exclusive playback is a property of
// mixers ("MutualExclusionEnabled").
class cMutualExclusion : public cSound {};

} // namespace Kest
