#pragma once
// Gives the element at a path, found or made, the text as its only content

#include <string>

namespace vux {

class XmlNode;

// Gives the element at the path (found, else made reusing existing parents)
// the text as its only content.
void SetChildElementText(XmlNode& node, const std::wstring& path, const std::wstring& text);

} // namespace vux
