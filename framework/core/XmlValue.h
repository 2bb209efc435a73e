#pragma once
// Typed values of child elements and attributes, in the text forms of
// ValueText.h.

#include <cstdint>
#include <string>

#include "core/ValueText.h"
#include "core/XmlNode.h"

namespace vux {

// The value of the child at `path`; the default when the child is missing or
// its text does not parse.
template <class T>
T ReadXmlValue(const XmlNode& node, const std::wstring& path, T defaultValue, bool* usedDefault = nullptr) {
    bool missing = false;
    const std::wstring text = node.GetChildText(path, std::wstring(), &missing);
    T value{};
    const bool ok = !missing && ParseValueText(text, value);
    if (usedDefault != nullptr) {
        *usedDefault = !ok;
    }
    return ok ? value : defaultValue;
}

// A missing child or a text that does not parse raises the missing-child error.
template <class T>
T ReadRequiredXmlValue(const XmlNode& node, const std::wstring& path) {
    T value{};
    if (!ParseValueText(node.GetRequiredChildText(path), value)) {
        node.RaiseMissingChild(path);
    }
    return value;
}

// Sets the text of the element at `path`, creating it (and reusing existing
// parents) when missing.
template <class T>
void WriteXmlValue(XmlNode& node, const std::wstring& path, const T& value) {
    TiXmlElement* element = XmlNode::FindElement(path, node.GetElement());
    if (element == nullptr) {
        element = XmlNode::MakeElement(path, node.GetElement(), true);
    }
    XmlNode::SetElementText(element, ValueToText(value));
}

template <class T>
T GetAttributeValue(const XmlNode& node, const std::wstring& name, T defaultValue) {
    bool missing = false;
    const std::wstring text = node.GetAttribute(name, std::wstring(), &missing);
    T value{};
    return !missing && ParseValueText(text, value) ? value : defaultValue;
}

} // namespace vux
