// Where a layout screen comes from: its layered layout node and whether it is a screen or a popup.
#include "screens/core/TScreenDescription.h"

#include "core/SettingsLoader.h"

namespace vux {

TScreenDescription::TScreenDescription(const std::wstring& path, std::int32_t kind,
                                       SettingsNodePreprocessor* preprocessor)
    : LayoutNode(LoadLayoutNode(path, kind == TScreenKindPopup ? L"TPopup" : L"TScreen")), Kind(kind) {
    if (preprocessor) LayoutNode->SetPreprocessor(preprocessor);
}

TScreenDescription TScreenDescription::FromNode(const SettingsNode& node, std::int32_t kind) {
    return TScreenDescription(node.GetPath(), kind, node.FindPreprocessor());
}

} // namespace vux
