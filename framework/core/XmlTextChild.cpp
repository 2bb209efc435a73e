// Setting the text of a child element, creating the element when missing
#include "core/XmlTextChild.h"

#include "core/XmlNode.h"

namespace vux {

void SetChildElementText(XmlNode& node, const std::wstring& path, const std::wstring& text) {
    TiXmlElement* element = XmlNode::FindElement(path, node.GetElement());
    if (!element) element = XmlNode::MakeElement(path, node.GetElement(), true);
    XmlNode::SetElementText(element, text);
}

} // namespace vux
