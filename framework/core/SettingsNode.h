#pragma once
// A node of the settings tree seen through ordered XML layers, lower layers supplying defaults

#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "core/SettingsNodePreprocessor.h"
#include "core/XmlNode.h"

namespace vux {

class SettingsNodeEnumerator;

// A node of the settings tree seen through ordered XML layers: a value comes
// from the first layer that has it, so lower layers supply defaults.
class SettingsNode : public RefCounter {
public:
    using Layers = std::vector<RefCounterPtr<XmlNode>>;

    // An empty node: every value missing, no children.
    SettingsNode();
    SettingsNode(SettingsNode* parent, Layers layers);
    // One node over the layers of all given nodes, in order.
    explicit SettingsNode(const std::vector<RefCounterPtr<SettingsNode>>& nodes);
    // Shares the layers, the parent and the preprocessor; layers appended to
    // the copy later do not show in the original.
    SettingsNode(const SettingsNode& other);
    SettingsNode& operator=(const SettingsNode&) = delete;

    std::wstring GetPath() const;
    std::wstring GetName() const;
    bool GetFirstLayer(RefCounterPtr<XmlNode>& out) const;
    const Layers& GetLayers() const { return m_layers; }
    void AppendLayer(const RefCounterPtr<XmlNode>& layer) { m_layers.push_back(layer); }
    SettingsNode* GetParent() const { return m_parent.Get(); }

    // Without `anyLayer` the first layer must have the child.
    bool GetChild(const std::wstring& path, bool anyLayer, RefCounterPtr<SettingsNode>& out) const;
    // An empty key is the node's own text.
    std::wstring GetValue(const std::wstring& key, const std::wstring& defaultValue, bool* usedDefault = nullptr) const;
    std::wstring GetRequiredValue(const std::wstring& key) const;
    [[noreturn]] void RaiseMissingChild(const std::wstring& key) const;

    RefCounterPtr<SettingsNodeEnumerator> GetEnumerator() const;

    void SetPreprocessor(SettingsNodePreprocessor* preprocessor);
    // This node's own, else the nearest ancestor's, else null.
    SettingsNodePreprocessor* FindPreprocessor() const;

private:
    Layers m_layers;
    RefCounterPtr<SettingsNode> m_parent;
    RefCounterPtr<SettingsNodePreprocessor> m_preprocessor;
};

// Children of a node's first layer in document order; children carrying
// attributes pass the preprocessor's filter first.
class SettingsNodeEnumerator : public RefCounter {
public:
    explicit SettingsNodeEnumerator(const SettingsNode& node);

    bool Next(RefCounterPtr<SettingsNode>& out);
    // Every child element of the first layer, filter or not.
    int GetCount() const;

private:
    RefCounterPtr<SettingsNode> m_node;
    RefCounterPtr<XmlNode> m_firstLayer;
    RefCounterPtr<XmlNode> m_current;
    bool m_started = false;
};

} // namespace vux
