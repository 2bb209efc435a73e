#pragma once

#include "nodes/cMixer.h"

namespace Kest {

// Track players and arrangements are mixers.
using cMixer = cMixer;

}  // namespace Kest
