/*
 * Compile-time hashes of the control names, one key each for mute, volume, pan and pitch and one
 * per send level indexed by send number, so a control lookup compares integers instead of strings.
 */
#pragma once

#include <cstdint>

#include "base/HashString.h"

namespace KestMix {

// Keys of the control inputs every bus mixer has.
inline constexpr uint32_t kKeyMute = Kest::HashString("Mute");
inline constexpr uint32_t kKeyVolume = Kest::HashString("Volume");
inline constexpr uint32_t kKeyPan = Kest::HashString("Pan");
inline constexpr uint32_t kKeyPitch = Kest::HashString("Pitch");
inline constexpr uint32_t kKeySendLevel[4] = {Kest::HashString("SendLevel0"), Kest::HashString("SendLevel1"),
                                              Kest::HashString("SendLevel2"), Kest::HashString("SendLevel3")};
inline constexpr int kSendCount = 4;

} // namespace KestMix
