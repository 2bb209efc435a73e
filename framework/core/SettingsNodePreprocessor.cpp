// The default settings preprocessor, which keeps every child and rewrites nothing
#include "core/SettingsNodePreprocessor.h"

namespace vux {

bool SettingsNodePreprocessor::Filter(XmlNode& /*child*/) { return true; }

void SettingsNodePreprocessor::Rewrite(XmlNode& /*firstLayer*/, XmlNode& /*valueElement*/, std::wstring& /*text*/) {}

} // namespace vux
