#pragma once
// vux::TObjectFactory: creates the T-objects of one layout type name; TObjectFactoryT for a class.

#include <string>
#include <utility>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "screens/tobjects/TObject.h"

namespace vux {

// Stateless: one per type name, owned by the registry.
class TObjectFactory {
public:
    virtual ~TObjectFactory() = default;
    // The layout element name that selects this factory.
    virtual std::wstring GetTypeName() = 0;
    // Releases what `out` held, then stores the new object.
    virtual void Create(Screen* owner, SettingsNode* node, RefCounterPtr<TObject>& out) = 0;
};

// The factory of a T-object class constructed from (owner, layout node).
template <class T>
class TObjectFactoryT : public TObjectFactory {
public:
    explicit TObjectFactoryT(std::wstring typeName) : m_typeName(std::move(typeName)) {}
    std::wstring GetTypeName() override { return m_typeName; }
    void Create(Screen* owner, SettingsNode* node, RefCounterPtr<TObject>& out) override {
        out.Reset();
        out = RefCounterPtr<TObject>(new T(owner, node));
    }

private:
    std::wstring m_typeName;
};

} // namespace vux
