#pragma once
// vux::MessageDescription: the content of a message box and how layouts and settings describe it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "display/graphics/Sprite.h"

namespace vux {

class Screen;

// Button codes of a message box; the layout words and object names follow them.
// How a message box was closed: the result code of its modal run.
enum MessageResult : std::int32_t {
    MessageResultCancel = 0,
    MessageResultOK = 1,
    MessageResultYes = 2,
    MessageResultNo = 3,
};

enum MessageButton : std::int32_t {
    MessageButtonOK = 1,
    MessageButtonYes = 2,
    MessageButtonNo = 4,
    MessageButtonCancel = 8,
};

struct MessageDescription {
    MessageDescription() = default;
    MessageDescription(std::wstring header, std::wstring message, std::vector<std::int32_t> buttons, std::string sound);

    static std::vector<std::int32_t> DefaultButtons() { return {MessageButtonOK}; }
    // The object name of a button code; empty for codes that name no button.
    static std::wstring GetButtonName(std::int32_t code);
    // The code of a layout word, letter case ignored; 0 when it names no button.
    static std::int32_t ParseButtonWord(const std::wstring& word);

    // Whether the node has a "Header" child, or, when the message came from
    // its default id, whether that text was found. Without a screen no
    // picture is read.
    bool ReadFromNode(const SettingsNode& node, Screen* screen);
    // Header and message only (steps shared with a reload of the texts).
    bool ReadTextsFromNode(const SettingsNode& node);
    // The node at `path` when it exists, else the texts of the path alone.
    static bool Load(const std::wstring& path, MessageDescription& out, Screen* screen);

    std::wstring Header;
    std::wstring Message;
    std::vector<std::int32_t> Buttons;
    RefCounterPtr<Sprite> Image;
    std::string Sound;
};

} // namespace vux
