// Settings nodes over ordered XML layers: values, children, required keys and enumeration
#include "core/SettingsNode.h"

#include "core/Exception.h"

namespace vux {

SettingsNode::SettingsNode() = default;

// The parent is held by a counted pointer, so a child keeps its parent alive; FindPreprocessor
// walks up through it.
SettingsNode::SettingsNode(SettingsNode* parent, Layers layers) : m_layers(std::move(layers)), m_parent(parent) {}

// Null entries are skipped, so an empty or all-null vector gives an empty node with no parent. The
// first node's layers come first, so its values win over those of later nodes.
SettingsNode::SettingsNode(const std::vector<RefCounterPtr<SettingsNode>>& nodes) {
    for (const RefCounterPtr<SettingsNode>& node : nodes) {
        if (node) {
            m_layers.insert(m_layers.end(), node->m_layers.begin(), node->m_layers.end());
        }
    }
}

// The counted bases are default-constructed, so the copy starts a count of its own instead of
// taking the original's.
SettingsNode::SettingsNode(const SettingsNode& other)
    : VirtualRefCounter(),
      RefCounter(),
      m_layers(other.m_layers),
      m_parent(other.m_parent),
      m_preprocessor(other.m_preprocessor) {}

// The path and the name come from the first layer only; an empty node gives empty strings.
std::wstring SettingsNode::GetPath() const { return m_layers.empty() ? std::wstring() : m_layers.front()->GetPath(); }

std::wstring SettingsNode::GetName() const { return m_layers.empty() ? std::wstring() : m_layers.front()->GetName(); }

bool SettingsNode::GetFirstLayer(RefCounterPtr<XmlNode>& out) const {
    if (m_layers.empty()) {
        return false;
    }
    out = m_layers.front();
    return true;
}

// Example: with layers A (own) and B (defaults), where only B has the child, the call returns
// false unless anyLayer is set; with anyLayer the child's only layer comes from B. The child's
// layers keep the order of this node's layers, and this node becomes its parent so the child
// inherits its preprocessor.
bool SettingsNode::GetChild(const std::wstring& path, bool anyLayer, RefCounterPtr<SettingsNode>& out) const {
    Layers collected;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        RefCounterPtr<XmlNode> child;
        if (m_layers[i]->GetChild(path, child)) {
            collected.push_back(child);
        } else if (i == 0 && !anyLayer) {
            return false;
        }
    }
    if (collected.empty()) {
        return false;
    }
    out = RefCounterPtr<SettingsNode>(new SettingsNode(const_cast<SettingsNode*>(this), std::move(collected)));
    return true;
}

std::wstring SettingsNode::GetValue(const std::wstring& key, const std::wstring& defaultValue,
                                    bool* usedDefault) const {
    // The first layer that has the key wins, even when its text is empty; later layers are only
    // reached when earlier ones lack the element.
    for (const RefCounterPtr<XmlNode>& layer : m_layers) {
        RefCounterPtr<XmlNode> element;
        if (!layer->GetChild(key, element)) {
            continue;
        }
        std::wstring text = element->GetText();
        const XmlNode& firstLayer = *m_layers.front();
        // The preprocessor is asked only when this node's first layer or the found element carries
        // attributes. It always gets this node's first layer, even when the element came from a
        // lower layer.
        if (firstLayer.HasAttributes() || element->HasAttributes()) {
            if (SettingsNodePreprocessor* preprocessor = FindPreprocessor()) {
                preprocessor->Rewrite(*m_layers.front(), *element, text);
            }
        }
        if (usedDefault != nullptr) {
            *usedDefault = false;
        }
        return text;
    }
    if (usedDefault != nullptr) {
        *usedDefault = true;
    }
    return defaultValue;
}

std::wstring SettingsNode::GetRequiredValue(const std::wstring& key) const {
    bool missing = false;
    // Missing is judged by the default flag rather than by an empty result, so a present but empty
    // value is returned without raising.
    std::wstring value = GetValue(key, std::wstring(), &missing);
    if (missing) {
        RaiseMissingChild(key);
    }
    return value;
}

void SettingsNode::RaiseMissingChild(const std::wstring& key) const {
    throw Exception(L"XML node error: " + GetPath() + L". Missing or invalid child: " + key);
}

RefCounterPtr<SettingsNodeEnumerator> SettingsNode::GetEnumerator() const {
    return RefCounterPtr<SettingsNodeEnumerator>(new SettingsNodeEnumerator(*this));
}

void SettingsNode::SetPreprocessor(SettingsNodePreprocessor* preprocessor) {
    m_preprocessor = RefCounterPtr<SettingsNodePreprocessor>(preprocessor);
}

SettingsNodePreprocessor* SettingsNode::FindPreprocessor() const {
    for (const SettingsNode* node = this; node != nullptr; node = node->m_parent.Get()) {
        if (node->m_preprocessor) {
            return node->m_preprocessor.Get();
        }
    }
    return nullptr;
}

// The counted m_node keeps the enumerated node alive. Only the first layer is captured, so lower
// layers' children are never enumerated.
SettingsNodeEnumerator::SettingsNodeEnumerator(const SettingsNode& node) : m_node(const_cast<SettingsNode*>(&node)) {
    node.GetFirstLayer(m_firstLayer);
}

bool SettingsNodeEnumerator::Next(RefCounterPtr<SettingsNode>& out) {
    if (!m_firstLayer) {
        return false;
    }
    for (;;) {
        // The first call starts at the first child and later calls move to the next sibling. Once
        // the end is reached m_current stays null, so every further call returns false.
        m_current = m_started ? (m_current ? m_current->GetNextSibling() : RefCounterPtr<XmlNode>())
                              : m_firstLayer->GetFirstChild();
        m_started = true;
        if (!m_current) {
            return false;
        }
        if (m_current->HasAttributes()) {
            SettingsNodePreprocessor* preprocessor = m_node->FindPreprocessor();
            // A child the filter rejects is skipped and the loop moves to its next sibling.
            if (preprocessor != nullptr && !preprocessor->Filter(*m_current)) {
                continue;
            }
        }
        // Each result has a single layer, so it gets no defaults from lower layers, but it has the
        // enumerated node as parent and inherits its preprocessor.
        out = RefCounterPtr<SettingsNode>(new SettingsNode(m_node.Get(), {m_current}));
        return true;
    }
}

int SettingsNodeEnumerator::GetCount() const {
    if (!m_firstLayer) {
        return 0;
    }
    int count = 0;
    // Filtered children are counted too, so the count can exceed the number of results Next gives.
    for (RefCounterPtr<XmlNode> child = m_firstLayer->GetFirstChild(); child; child = child->GetNextSibling()) {
        ++count;
    }
    return count;
}

} // namespace vux
