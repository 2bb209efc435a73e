#pragma once
// A player's monitor, full-screen choice, video mode and volumes in the player data "framework".

#include <memory>
#include <optional>

#include "core/Player.h"
#include "core/PlayerDataFile.h"
#include "core/RefCounter.h"
#include "core/XmlNode.h"
#include "display/window/Desktop.h"
#include "display/window/Monitor.h"
#include "display/window/VideoMode.h"

namespace vux {

class GameContext;

// Opened now, closed (without saving) with the object.
std::unique_ptr<PlayerDataFile> GetActivePlayerFrameworkData();
std::unique_ptr<PlayerDataFile> GetPlayerFrameworkData(const Player& player);

// The stored monitor, or the primary one when none is stored or it is gone.
RefCounterPtr<Monitor> LoadMonitorSetting(const XmlNode& data, Desktop& desktop);
bool LoadFullscreenSetting(const XmlNode& data, bool defaultValue);
// "<int><char><int><char><int>" with all three numbers non-zero.
bool LoadVideoModeSetting(const XmlNode& data, VideoMode& mode);
// "SoundVolume/Effects", "Background" or "Music"; 1.0 when missing.
float LoadSoundVolumeSetting(const XmlNode& data, unsigned channel);
// Parses the text form of a stored video mode; exposed for the tests.
bool ParseStoredVideoMode(const std::wstring& text, VideoMode& mode);

// Whether a choice stored in the data is there but cannot be used as it stands (a mode that does not parse, a volume
// that does not read or lies outside 0 to 1): the next save would write over it.
bool HoldsRefusedDisplaySetting(const XmlNode& data);

// Full-screen state and mode to the window, volumes to the sound service. A given
// `fullScreen` (the command line's choice) stands over the stored state.
void ApplyPlayerDisplaySettings(GameContext& context, const XmlNode& data, std::optional<bool> fullScreen = {});
// Writes the window's monitor and state, the chosen mode and the volumes, then saves.
void SavePlayerDisplaySettings(PlayerDataFile& data, GameContext& context);

} // namespace vux
