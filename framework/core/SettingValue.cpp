// Reading a required pair of floats from a settings node
#include "core/SettingValue.h"

#include "core/Conversions.h"

namespace vux {

std::pair<float, float> ReadRequiredFloatPair(const SettingsNode& node, const std::wstring& key) {
    std::pair<float, float> value{0.0F, 0.0F};
    if (!ParseFloatPair(node.GetRequiredValue(key), value.first, value.second)) {
        node.RaiseMissingChild(key);
    }
    return value;
}

} // namespace vux
