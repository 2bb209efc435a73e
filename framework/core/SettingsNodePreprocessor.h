#pragma once
// Lets a layout vary by state: hides children and rewrites values that carry attributes

#include <string>

#include "core/RefCounter.h"

namespace vux {

class XmlNode;

// Lets a layout vary by state: hides children that carry attributes and
// rewrites values whose elements carry attributes. Children of a node inherit
// their ancestors' preprocessor.
class SettingsNodePreprocessor : public RefCounter {
public:
    // True keeps the child (which carries attributes) in an enumeration.
    virtual bool Filter(XmlNode& child);
    // May change `text`, the value read from `valueElement` below `firstLayer`.
    virtual void Rewrite(XmlNode& firstLayer, XmlNode& valueElement, std::wstring& text);
};

} // namespace vux
