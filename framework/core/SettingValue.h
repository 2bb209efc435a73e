#pragma once
// Typed readers of settings values, in the text forms of ValueText.h.

#include <string>
#include <utility>

#include "core/SettingsNode.h"
#include "core/ValueText.h"

namespace vux {

// The parsed value of the key from the first layer that has it; the default
// (with the flag set) when no layer has it or the text does not parse.
template <class T>
T ReadSettingValue(const SettingsNode& node, const std::wstring& key, T defaultValue, bool* usedDefault = nullptr) {
    bool missing = false;
    const std::wstring text = node.GetValue(key, std::wstring(), &missing);
    T value{};
    const bool ok = !missing && ParseValueText(text, value);
    if (usedDefault != nullptr) {
        *usedDefault = !ok;
    }
    return ok ? value : defaultValue;
}

// A missing key or a text that does not parse raises the missing-child error.
template <class T>
T ReadRequiredSettingValue(const SettingsNode& node, const std::wstring& key) {
    T value{};
    if (!ParseValueText(node.GetRequiredValue(key), value)) {
        node.RaiseMissingChild(key);
    }
    return value;
}

// Exactly two comma-separated floats; anything else raises the missing-child
// error.
std::pair<float, float> ReadRequiredFloatPair(const SettingsNode& node, const std::wstring& key);

} // namespace vux
