#pragma once

#include "graph/Sound.h"

namespace Kest {

// Track players and arrangements are mixers.
using cMusicMixerBase = cSound;

}  // namespace Kest
