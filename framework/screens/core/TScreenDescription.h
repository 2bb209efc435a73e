#pragma once
// Where a layout screen comes from: its layered layout node and whether it is a screen or a popup.

#include <string>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "core/SettingsNodePreprocessor.h"

namespace vux {

enum TScreenKind : std::int32_t {
    TScreenKindScreen = 0,
    TScreenKindPopup = 1,
};

struct TScreenDescription {
    TScreenDescription() = default;
    // Loads the layout at `path` over root/TScreen and framework/TScreen (or
    // TPopup for a popup); a preprocessor given here replaces the node's own.
    TScreenDescription(const std::wstring& path, std::int32_t kind, SettingsNodePreprocessor* preprocessor = nullptr);
    // Looks the node's layout up again, keeping its (inherited) preprocessor.
    static TScreenDescription FromNode(const SettingsNode& node, std::int32_t kind);

    RefCounterPtr<SettingsNode> LayoutNode;
    std::int32_t Kind = TScreenKindScreen;
};

} // namespace vux
