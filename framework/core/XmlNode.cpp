#include "core/XmlNode.h"

#include <tinyxml.h>

#include "core/Conversions.h"
#include "core/Exception.h"

namespace vux {

namespace {

void SplitFirst(const std::wstring& path, std::wstring& head, std::wstring& tail) {
    const std::size_t slash = path.find(L'/');
    if (slash == std::wstring::npos) {
        head = path;
        tail.clear();
    } else {
        head = path.substr(0, slash);
        tail = path.substr(slash + 1);
    }
}

std::wstring ElementName(const TiXmlElement* element) { return Utf8ToWide(element->ValueStr()); }

void AppendText(const TiXmlNode* parent, std::wstring& out) {
    for (const TiXmlNode* child = parent->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (const TiXmlText* text = child->ToText()) {
            out += Utf8ToWide(text->ValueStr());
        } else if (const TiXmlElement* element = child->ToElement()) {
            const std::wstring name = ElementName(element);
            out += L"<" + name + L">";
            AppendText(element, out);
            out += L"</" + name + L">";
        }
    }
}

} // namespace

XmlNode::XmlNode(TiXmlElement* element, XmlNode* owner) : owner_(owner), element_(element) {}

XmlNode::~XmlNode() {
    if (owner_ || element_ == nullptr) {
        return;
    }
    TiXmlNode* top = element_;
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    delete top;
}

TiXmlElement* XmlNode::FindElement(const std::wstring& path, TiXmlElement* element) {
    if (element == nullptr) {
        return nullptr;
    }
    std::wstring head;
    std::wstring tail;
    SplitFirst(path, head, tail);
    if (head.empty()) {
        return element;
    }
    const std::string name = WideToUtf8(head);
    for (TiXmlElement* child = element->FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement(name)) {
        if (TiXmlElement* found = FindElement(tail, child)) {
            return found;
        }
    }
    return nullptr;
}

TiXmlElement* XmlNode::MakeElement(const std::wstring& path, TiXmlElement* element, bool reuse) {
    std::wstring rest = path;
    while (!rest.empty()) {
        std::wstring head;
        std::wstring tail;
        SplitFirst(rest, head, tail);
        const std::string name = WideToUtf8(head);
        TiXmlElement* next = reuse ? element->FirstChildElement(name) : nullptr;
        if (next == nullptr) {
            next = element->LinkEndChild(new TiXmlElement(name))->ToElement();
        }
        element = next;
        rest = tail;
    }
    return element;
}

void XmlNode::SetElementText(TiXmlElement* element, const std::wstring& text) {
    element->Clear();
    element->LinkEndChild(new TiXmlText(WideToUtf8(text)));
}

RefCounterPtr<XmlNode> XmlNode::MakeHandle(TiXmlElement* element) const {
    XmlNode* root = owner_ ? owner_.Get() : const_cast<XmlNode*>(this);
    return RefCounterPtr<XmlNode>(new XmlNode(element, root));
}

std::wstring XmlNode::GetName() const { return ElementName(element_); }

const std::wstring& XmlNode::GetPath() const {
    if (path_.empty()) {
        std::wstring path = ElementName(element_);
        for (const TiXmlNode* parent = element_->Parent(); parent != nullptr && parent->ToElement();
             parent = parent->Parent()) {
            path = ElementName(parent->ToElement()) + L"/" + path;
        }
        path_ = path;
    }
    return path_;
}

std::wstring XmlNode::GetText() const {
    std::wstring text;
    AppendText(element_, text);
    return text;
}

std::wstring XmlNode::GetChildText(const std::wstring& path, const std::wstring& defaultText, bool* usedDefault) const {
    const TiXmlElement* element = FindElement(path, element_);
    if (usedDefault != nullptr) {
        *usedDefault = element == nullptr;
    }
    if (element == nullptr) {
        return defaultText;
    }
    std::wstring text;
    AppendText(element, text);
    return text;
}

std::wstring XmlNode::GetRequiredChildText(const std::wstring& path) const {
    bool missing = false;
    std::wstring text = GetChildText(path, std::wstring(), &missing);
    if (missing) {
        RaiseMissingChild(path);
    }
    return text;
}

bool XmlNode::GetChild(const std::wstring& path, RefCounterPtr<XmlNode>& out) const {
    TiXmlElement* element = FindElement(path, element_);
    if (element == nullptr) {
        return false;
    }
    out = MakeHandle(element);
    return true;
}

void XmlNode::AddChild(const std::wstring& path, RefCounterPtr<XmlNode>& out) {
    out = MakeHandle(MakeElement(path, element_, false));
}

RefCounterPtr<XmlNode> XmlNode::GetFirstChild() const {
    TiXmlElement* child = element_->FirstChildElement();
    return child != nullptr ? MakeHandle(child) : RefCounterPtr<XmlNode>();
}

RefCounterPtr<XmlNode> XmlNode::GetNextSibling() const {
    TiXmlElement* sibling = element_->NextSiblingElement();
    return sibling != nullptr ? MakeHandle(sibling) : RefCounterPtr<XmlNode>();
}

bool XmlNode::GetParent(RefCounterPtr<XmlNode>& out) const {
    TiXmlNode* parent = element_->Parent();
    if (parent == nullptr || parent->ToElement() == nullptr) {
        return false;
    }
    out = MakeHandle(parent->ToElement());
    return true;
}

std::wstring XmlNode::GetAttribute(const std::wstring& name, const std::wstring& defaultText, bool* usedDefault) const {
    const std::string* value = element_->Attribute(WideToUtf8(name));
    if (usedDefault != nullptr) {
        *usedDefault = value == nullptr;
    }
    return value != nullptr ? Utf8ToWide(*value) : defaultText;
}

bool XmlNode::HasAttributes() const { return element_->FirstAttribute() != nullptr; }

bool XmlNode::HasOnlyElementChildren() const {
    if (element_->FirstChild() == nullptr) {
        return false;
    }
    for (const TiXmlNode* child = element_->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child->ToText() != nullptr) {
            return false;
        }
    }
    return true;
}

void XmlNode::RaiseMissingChild(const std::wstring& name) const {
    throw Exception(L"XML node error: " + GetPath() + L". Missing or invalid child: " + name);
}

void XmlNode::SaveChild(const std::wstring& path, XmlSerializable& object) {
    if (!path.empty()) {
        if (TiXmlElement* old = FindElement(path, element_)) {
            old->Parent()->RemoveChild(old);
        }
    }
    // Parents along the path are reused so that repeated saves do not leave
    // empty duplicates of them behind.
    const std::size_t slash = path.find_last_of(L'/');
    TiXmlElement* parent = element_;
    std::wstring leaf = path;
    if (slash != std::wstring::npos) {
        parent = MakeElement(path.substr(0, slash), element_, true);
        leaf = path.substr(slash + 1);
    }
    RefCounterPtr<XmlNode> child = MakeHandle(MakeElement(leaf, parent, false));
    object.Save(*child);
}

void XmlNode::LoadChild(const std::wstring& path, XmlSerializable& object) {
    RefCounterPtr<XmlNode> child;
    if (!GetChild(path, child)) {
        RaiseMissingChild(path);
    }
    object.Load(*child);
}

} // namespace vux
