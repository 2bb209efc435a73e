#pragma once

#include <cstdint>

#include "base/HashString.h"

namespace Kest {

// Patch keys the node base reads.
inline constexpr uint32_t kKeyTagList = HashString("TagList");
inline constexpr uint32_t kKeyName = HashString("Name");
inline constexpr uint32_t kKeyPlayerType = HashString("PlayerType");
inline constexpr uint32_t kKeyChildName = HashString("ChildName");
inline constexpr uint32_t kKeySoundList = HashString("SoundList");
inline constexpr uint32_t kKeyEnabled = HashString("Enabled");
inline constexpr uint32_t kKeyExemplar = HashString("Exemplar");
inline constexpr uint32_t kKeyParameterList = HashString("ParameterList");
inline constexpr uint32_t kKeyAutomation = HashString("Automation");
inline constexpr uint32_t kKeyInsertEffects = HashString("InsertEffects");
inline constexpr uint32_t kKeyInsertBus = HashString("InsertBus");
inline constexpr uint32_t kKeyOutputBusMixerChannel = HashString("OutputBusMixerChannel");
inline constexpr uint32_t kKeyIndex = HashString("Index");
inline constexpr uint32_t kKeyAutomationTarget = HashString("AutomationTarget");
inline constexpr uint32_t kKeyAutomationController = HashString("AutomationController");
inline constexpr uint32_t kPlayerTypeMixerChannel = HashString("MixerChannel");

// The float parameters that travel down the graph: "Volume", "Pitch", "Pan",
// "Mute" and "SendLevel0" to "SendLevel9"; every other key is configuration.
bool IsMixParameter(uint32_t key);

} // namespace Kest
