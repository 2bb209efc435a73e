// The XML element handle: paths to children, texts, attributes, creation and serialised children
#include "core/XmlNode.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/Conversions.h"
#include "core/Exception.h"

namespace vux {

namespace {

// The first component of a "/"-path and the rest after its "/".
void SplitFirst(std::wstring_view path, std::wstring_view& head, std::wstring_view& tail) {
    // A path without "/" is all head with an empty tail; "a/b/c" gives head "a" and tail "b/c",
    // and a leading "/" gives an empty head.
    const std::size_t slash = path.find(L'/');
    head = path.substr(0, slash);
    tail = slash == std::wstring_view::npos ? std::wstring_view() : path.substr(slash + 1);
}

// An element name compared with a UTF-8 name as WideToUtf8 would convert it,
// without converting ASCII names.
class NameMatcher {
public:
    // Names holding a character at or above 0x80, or a NUL, are converted once; every other name
    // is compared character by character as a single byte.
    explicit NameMatcher(std::wstring_view name) : m_name(name) {
        for (wchar_t c : name) {
            if (static_cast<std::uint32_t>(c) >= 0x80 || c == 0) {
                m_utf8 = WideToUtf8(name);
                m_converted = true;
                break;
            }
        }
    }
    bool Matches(const char* value) const {
        if (m_converted) return std::strcmp(m_utf8.c_str(), value) == 0;
        // A name character never equals the terminating NUL on this path, so a shorter value fails
        // inside the loop; "ab" against "abc" passes the loop and fails on 'c'.
        std::size_t i = 0;
        for (; i < m_name.size(); ++i)
            if (value[i] != static_cast<char>(m_name[i])) return false;
        return value[i] == '\0';
    }

private:
    // A view: the string given to the constructor must outlive the matcher, as the path does in
    // FindElementAt.
    std::wstring_view m_name;
    std::string m_utf8;
    bool m_converted = false;
};

// Backtracks over same-named siblings: for "a/b", a first "a" without a "b" child is passed over
// for the next "a". Recursion is only as deep as the path has components.
TiXmlElement* FindElementAt(std::wstring_view path, TiXmlElement* element) {
    if (element == nullptr) {
        return nullptr;
    }
    std::wstring_view head;
    std::wstring_view tail;
    SplitFirst(path, head, tail);
    // An empty head ends the walk, and the element reached is the result.
    if (head.empty()) {
        return element;
    }
    const NameMatcher name(head);
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        if (!name.Matches(child->Value())) continue;
        if (TiXmlElement* found = FindElementAt(tail, child)) {
            return found;
        }
    }
    return nullptr;
}

std::wstring ElementName(const TiXmlElement* element) { return Utf8ToWide(element->ValueStr()); }

// The text of an element that holds one text node, or none, needs no joining.
bool SimpleText(const TiXmlElement* element, std::wstring& out) {
    const TiXmlNode* child = element->FirstChild();
    if (child == nullptr) {
        out.clear();
        return true;
    }
    const TiXmlText* text = child->ToText();
    if (text == nullptr || child->NextSibling() != nullptr) return false;
    out = Utf8ToWide(text->ValueStr());
    return true;
}

// Recurses into child elements and skips every other node kind; no attributes and no escaping, so
// <a>x<b>y</b>z</a> gives "x<b>y</b>z".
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

XmlNode::XmlNode(TiXmlElement* element, XmlNode* owner) : m_owner(owner), m_element(element) {}

// Only the root handle frees anything: it climbs from its element to the topmost node and deletes
// that, taking every element with it. Other handles hold m_owner, so this runs only after they are
// all released.
XmlNode::~XmlNode() {
    if (m_owner || m_element == nullptr) {
        return;
    }
    TiXmlNode* top = m_element;
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    delete top;
}

TiXmlElement* XmlNode::FindElement(const std::wstring& path, TiXmlElement* element) {
    return FindElementAt(path, element);
}

// An empty path returns `element` itself. Reuse takes the first child of each name without
// backtracking, unlike FindElement.
TiXmlElement* XmlNode::MakeElement(const std::wstring& path, TiXmlElement* element, bool reuse) {
    std::wstring_view rest = path;
    while (!rest.empty()) {
        std::wstring_view head;
        std::wstring_view tail;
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

// Clear drops every child node, so the text becomes the only content; an empty text still adds an
// empty text node.
void XmlNode::SetElementText(TiXmlElement* element, const std::wstring& text) {
    element->Clear();
    element->LinkEndChild(new TiXmlText(WideToUtf8(text)));
}

// Every handle points straight at the root handle, never at the handle it came from, so ownership
// stays one level deep.
RefCounterPtr<XmlNode> XmlNode::MakeHandle(TiXmlElement* element) const {
    XmlNode* root = m_owner ? m_owner.Get() : const_cast<XmlNode*>(this);
    return RefCounterPtr<XmlNode>(new XmlNode(element, root));
}

std::wstring XmlNode::GetName() const { return ElementName(m_element); }

// Built once and cached; the climb stops at the first parent that is not an element, so root a
// with b and c below gives "a/b/c".
const std::wstring& XmlNode::GetPath() const {
    if (m_path.empty()) {
        std::wstring path = ElementName(m_element);
        for (const TiXmlNode* parent = m_element->Parent(); parent != nullptr && parent->ToElement();
             parent = parent->Parent()) {
            path = ElementName(parent->ToElement()) + L"/" + path;
        }
        m_path = path;
    }
    return m_path;
}

std::wstring XmlNode::GetText() const {
    std::wstring text;
    AppendText(m_element, text);
    return text;
}

// A missing child gives the default, while an element without children gives an empty text, not
// the default.
std::wstring XmlNode::GetChildText(const std::wstring& path, const std::wstring& defaultText, bool* usedDefault) const {
    const TiXmlElement* element = FindElement(path, m_element);
    if (usedDefault != nullptr) {
        *usedDefault = element == nullptr;
    }
    if (element == nullptr) {
        return defaultText;
    }
    std::wstring text;
    if (!SimpleText(element, text)) AppendText(element, text);
    return text;
}

// Only a missing element is an error; an empty one yields an empty text.
std::wstring XmlNode::GetRequiredChildText(const std::wstring& path) const {
    bool missing = false;
    std::wstring text = GetChildText(path, std::wstring(), &missing);
    if (missing) {
        RaiseMissingChild(path);
    }
    return text;
}

bool XmlNode::GetChild(const std::wstring& path, RefCounterPtr<XmlNode>& out) const {
    TiXmlElement* element = FindElement(path, m_element);
    if (element == nullptr) {
        return false;
    }
    out = MakeHandle(element);
    return true;
}

// Without reuse even existing parents are duplicated: "a/b" always appends a new "a" holding a new
// "b".
void XmlNode::AddChild(const std::wstring& path, RefCounterPtr<XmlNode>& out) {
    out = MakeHandle(MakeElement(path, m_element, false));
}

// With GetNextSibling this walks child elements only, ending on a null handle.
RefCounterPtr<XmlNode> XmlNode::GetFirstChild() const {
    TiXmlElement* child = m_element->FirstChildElement();
    return child != nullptr ? MakeHandle(child) : RefCounterPtr<XmlNode>();
}

RefCounterPtr<XmlNode> XmlNode::GetNextSibling() const {
    TiXmlElement* sibling = m_element->NextSiblingElement();
    return sibling != nullptr ? MakeHandle(sibling) : RefCounterPtr<XmlNode>();
}

// False on the root element, whose parent is the document and not an element.
bool XmlNode::GetParent(RefCounterPtr<XmlNode>& out) const {
    TiXmlNode* parent = m_element->Parent();
    if (parent == nullptr || parent->ToElement() == nullptr) {
        return false;
    }
    out = MakeHandle(parent->ToElement());
    return true;
}

std::wstring XmlNode::GetAttribute(const std::wstring& name, const std::wstring& defaultText, bool* usedDefault) const {
    const std::string* value = m_element->Attribute(WideToUtf8(name));
    if (usedDefault != nullptr) {
        *usedDefault = value == nullptr;
    }
    return value != nullptr ? Utf8ToWide(*value) : defaultText;
}

bool XmlNode::HasAttributes() const { return m_element->FirstAttribute() != nullptr; }

// An element with no children is false; comments are not text, so an element holding only comments
// is true.
bool XmlNode::HasOnlyElementChildren() const {
    if (m_element->FirstChild() == nullptr) {
        return false;
    }
    for (const TiXmlNode* child = m_element->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child->ToText() != nullptr) {
            return false;
        }
    }
    return true;
}

void XmlNode::RaiseMissingChild(const std::wstring& name) const {
    throw Exception(L"XML node error: " + GetPath() + L". Missing or invalid child: " + name);
}

// Only the first element FindElement finds is deleted, along with any handles taken on it. An
// empty path removes nothing and lets `object` write into this element itself.
void XmlNode::SaveChild(const std::wstring& path, XmlSerializable& object) {
    if (!path.empty()) {
        if (TiXmlElement* old = FindElement(path, m_element)) {
            old->Parent()->RemoveChild(old);
        }
    }
    // Parents along the path are reused so that repeated saves do not leave
    // empty duplicates of them behind.
    const std::size_t slash = path.find_last_of(L'/');
    TiXmlElement* parent = m_element;
    std::wstring leaf = path;
    if (slash != std::wstring::npos) {
        parent = MakeElement(path.substr(0, slash), m_element, true);
        leaf = path.substr(slash + 1);
    }
    // The leaf is always made anew, so "a/b/c" reuses or makes "a/b" and appends a fresh "c" as
    // its last child.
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
