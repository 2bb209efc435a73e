#pragma once
// A counted handle of one element of a TinyXML document, its children, texts and typed values

#include <string>

#include "core/RefCounter.h"
#include "core/XmlSerializable.h"

class TiXmlElement;

namespace vux {

// A counted handle of one XML element. A root handle (no owner) owns the
// whole document; every other handle keeps the root alive. Handles are raw
// views into the document: an element removed by SaveChild invalidates the
// handles taken on it.
class XmlNode : public RefCounter {
public:
    // `owner` is the root handle of the document, or null to make this
    // handle the root that owns the element's document.
    XmlNode(TiXmlElement* element, XmlNode* owner);
    ~XmlNode() override;

    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    // Same-named siblings are tried in turn until one holds the rest of the
    // path; an empty path is the element itself.
    static TiXmlElement* FindElement(const std::wstring& path, TiXmlElement* element);
    // With `reuse`, existing elements along the path are taken; otherwise
    // (or when missing) new ones are appended as last children.
    static TiXmlElement* MakeElement(const std::wstring& path, TiXmlElement* element, bool reuse);
    static void SetElementText(TiXmlElement* element, const std::wstring& text);

    std::wstring GetName() const;
    // Names from the document's root element down to this one, joined by "/".
    const std::wstring& GetPath() const;
    // Text children, with element children as "<name>text</name>".
    std::wstring GetText() const;
    std::wstring GetChildText(const std::wstring& path, const std::wstring& defaultText,
                              bool* usedDefault = nullptr) const;
    std::wstring GetRequiredChildText(const std::wstring& path) const;

    bool GetChild(const std::wstring& path, RefCounterPtr<XmlNode>& out) const;
    // Creates every element along the path anew.
    void AddChild(const std::wstring& path, RefCounterPtr<XmlNode>& out);
    RefCounterPtr<XmlNode> GetFirstChild() const;
    RefCounterPtr<XmlNode> GetNextSibling() const;
    bool GetParent(RefCounterPtr<XmlNode>& out) const;

    std::wstring GetAttribute(const std::wstring& name, const std::wstring& defaultText,
                              bool* usedDefault = nullptr) const;
    bool HasAttributes() const;
    bool HasOnlyElementChildren() const;

    [[noreturn]] void RaiseMissingChild(const std::wstring& name) const;

    // Replaces the first element at the path with a new one written by
    // `object` (appended last, below reused parent elements).
    void SaveChild(const std::wstring& path, XmlSerializable& object);
    void LoadChild(const std::wstring& path, XmlSerializable& object);

    bool IsRoot() const { return !m_owner; }
    TiXmlElement* GetElement() const { return m_element; }

private:
    RefCounterPtr<XmlNode> MakeHandle(TiXmlElement* element) const;

    RefCounterPtr<XmlNode> m_owner;
    TiXmlElement* m_element;
    mutable std::wstring m_path;
};

} // namespace vux

#include "core/XmlValue.h"
