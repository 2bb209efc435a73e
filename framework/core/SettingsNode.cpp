#include "core/SettingsNode.h"

#include "core/Exception.h"

namespace vux {

SettingsNode::SettingsNode() = default;

SettingsNode::SettingsNode(SettingsNode* parent, Layers layers) : layers_(std::move(layers)), parent_(parent) {}

SettingsNode::SettingsNode(const std::vector<RefCounterPtr<SettingsNode>>& nodes) {
    for (const RefCounterPtr<SettingsNode>& node : nodes) {
        if (node) {
            layers_.insert(layers_.end(), node->layers_.begin(), node->layers_.end());
        }
    }
}

SettingsNode::SettingsNode(const SettingsNode& other)
    : VirtualRefCounter(),
      RefCounter(),
      layers_(other.layers_),
      parent_(other.parent_),
      preprocessor_(other.preprocessor_) {}

std::wstring SettingsNode::GetPath() const { return layers_.empty() ? std::wstring() : layers_.front()->GetPath(); }

std::wstring SettingsNode::GetName() const { return layers_.empty() ? std::wstring() : layers_.front()->GetName(); }

bool SettingsNode::GetFirstLayer(RefCounterPtr<XmlNode>& out) const {
    if (layers_.empty()) {
        return false;
    }
    out = layers_.front();
    return true;
}

bool SettingsNode::GetChild(const std::wstring& path, bool anyLayer, RefCounterPtr<SettingsNode>& out) const {
    Layers collected;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        RefCounterPtr<XmlNode> child;
        if (layers_[i]->GetChild(path, child)) {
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
    for (const RefCounterPtr<XmlNode>& layer : layers_) {
        RefCounterPtr<XmlNode> element;
        if (!layer->GetChild(key, element)) {
            continue;
        }
        std::wstring text = element->GetText();
        const XmlNode& firstLayer = *layers_.front();
        if (firstLayer.HasAttributes() || element->HasAttributes()) {
            if (SettingsNodePreprocessor* preprocessor = FindPreprocessor()) {
                preprocessor->Rewrite(*layers_.front(), *element, text);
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
    preprocessor_ = RefCounterPtr<SettingsNodePreprocessor>(preprocessor);
}

SettingsNodePreprocessor* SettingsNode::FindPreprocessor() const {
    for (const SettingsNode* node = this; node != nullptr; node = node->parent_.Get()) {
        if (node->preprocessor_) {
            return node->preprocessor_.Get();
        }
    }
    return nullptr;
}

SettingsNodeEnumerator::SettingsNodeEnumerator(const SettingsNode& node) : node_(const_cast<SettingsNode*>(&node)) {
    node.GetFirstLayer(firstLayer_);
}

bool SettingsNodeEnumerator::Next(RefCounterPtr<SettingsNode>& out) {
    if (!firstLayer_) {
        return false;
    }
    for (;;) {
        current_ = started_ ? (current_ ? current_->GetNextSibling() : RefCounterPtr<XmlNode>())
                            : firstLayer_->GetFirstChild();
        started_ = true;
        if (!current_) {
            return false;
        }
        if (current_->HasAttributes()) {
            SettingsNodePreprocessor* preprocessor = node_->FindPreprocessor();
            if (preprocessor != nullptr && !preprocessor->Filter(*current_)) {
                continue;
            }
        }
        out = RefCounterPtr<SettingsNode>(new SettingsNode(node_.Get(), {current_}));
        return true;
    }
}

int SettingsNodeEnumerator::GetCount() const {
    if (!firstLayer_) {
        return 0;
    }
    int count = 0;
    for (RefCounterPtr<XmlNode> child = firstLayer_->GetFirstChild(); child; child = child->GetNextSibling()) {
        ++count;
    }
    return count;
}

} // namespace vux
