#pragma once
// A T-object for the suites: records its calls in a shared journal and installs its factory for one scope.

#include <memory>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/SettingValue.h"
#include "screens/tobjects/TObject.h"
#include "screens/tobjects/TObjectContainer.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux::test {

// "Update Play", "Draw Play", ... in call order.
inline std::vector<std::wstring>& ProbeJournal() {
    static std::vector<std::wstring> journal;
    return journal;
}

class ProbeTObject : public TObject {
public:
    ProbeTObject(Screen* owner, SettingsNode* node) : TObject(owner, node) {
        Value = ReadSettingValue<std::wstring>(*node, L"Value", std::wstring());
        LoadPlacement(*node, Placement);
        Placement.ParentCensor = this;
        if (ReadSettingValue<bool>(*node, L"Throw", false)) throw Exception(L"Probe construction failed.");
    }

    void Reload() override { Note(L"Reload"); }
    TObject* Clone() override { return new ProbeTObject(GetOwner(), GetLayoutNode()); }
    void Update() override { Note(L"Update"); }
    void Draw() override { Note(L"Draw"); }
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out.Reset(); }

    std::wstring Value;
    GraphicPlacement Placement;

private:
    void Note(const wchar_t* what) { ProbeJournal().push_back(std::wstring(what) + L" " + GetName()); }
};

// A probe of another class, for lookups by class.
class ProbeButton : public ProbeTObject {
public:
    using ProbeTObject::ProbeTObject;
};

// A probe holding groups of its own, like a panel.
class ProbePanel : public ProbeTObject, public TObjectContainer {
public:
    ProbePanel(Screen* owner, SettingsNode* node)
        : ProbeTObject(owner, node), m_children(TObjectList::CreateFromNode(owner, node, LoadProgress())) {}
    TObjectList& GetChildList() override { return *m_children; }

private:
    RefCounterPtr<TObjectList> m_children;
};

// Puts a factory in the registry under a layout type name for one scope and
// restores whatever stood there before.
class ScopedTObjectFactory {
public:
    explicit ScopedTObjectFactory(std::unique_ptr<TObjectFactory> factory) {
        m_name = factory->GetTypeName();
        m_previous = TObjectRegistry::Instance().SetFactory(std::move(factory));
    }
    ~ScopedTObjectFactory() {
        if (m_previous)
            TObjectRegistry::Instance().SetFactory(std::move(m_previous));
        else
            TObjectRegistry::Instance().RemoveFactory(m_name);
    }
    ScopedTObjectFactory(const ScopedTObjectFactory&) = delete;
    ScopedTObjectFactory& operator=(const ScopedTObjectFactory&) = delete;

private:
    std::wstring m_name;
    std::unique_ptr<TObjectFactory> m_previous;
};

template <class T = ProbeTObject>
std::unique_ptr<ScopedTObjectFactory> InstallProbe(const std::wstring& typeName) {
    return std::make_unique<ScopedTObjectFactory>(std::make_unique<TObjectFactoryT<T>>(typeName));
}

} // namespace vux::test
