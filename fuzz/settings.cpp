// Fuzz target "settings": the project settings, read as the game reads them, and the layouts in them.
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "core/Color.h"
#include "core/Exception.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"

namespace {

// Every value below the node in every form the game reads settings in.
void ReadAll(vux::SettingsNode& node, int depth) {
    if (depth > 64) return;
    vux::RefCounterPtr<vux::SettingsNodeEnumerator> children = node.GetEnumerator();
    vux::RefCounterPtr<vux::SettingsNode> child;
    while (children->Next(child)) {
        const std::wstring name = child->GetName();
        vux::ReadSettingValue<float>(node, name, 0.0f);
        vux::ReadSettingValue<int>(node, name, 0);
        vux::ReadSettingValue<std::int64_t>(node, name, 0);
        vux::ReadSettingValue<bool>(node, name, false);
        vux::ReadSettingValue<vux::Color>(node, name, vux::Color());
        try {
            vux::ReadRequiredFloatPair(node, name);
        } catch (const vux::Exception&) {
        }
        ReadAll(*child, depth + 1);
    }
}

// Each layout below the group loaded with its type's defaults, as the screens load them.
void LoadLayouts(const std::wstring& group, const std::wstring& typeName) {
    vux::RefCounterPtr<vux::SettingsNode> node;
    if (!vux::TryLoadSettingsNode(L"project/" + group, node)) return;
    vux::RefCounterPtr<vux::SettingsNodeEnumerator> children = node->GetEnumerator();
    vux::RefCounterPtr<vux::SettingsNode> child;
    for (int n = 0; n < 64 && children->Next(child); ++n) {
        try {
            vux::RefCounterPtr<vux::SettingsNode> layout =
                vux::LoadLayoutNode(L"project/" + group + L"/" + child->GetName(), typeName);
            ReadAll(*layout, 0);
        } catch (const vux::Exception&) {
        }
    }
}

} // namespace

// The input is "xml/project.xml".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    world.WriteDataFile("xml/project.xml", AsText(data, size));
    world.ReloadFile("xml/project.xml");
    try {
        vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
        ReadAll(*project, 0);
        vux::ApplyTypeDefaults(*project);
        LoadLayouts(L"Screens", L"TScreen");
        LoadLayouts(L"Popups", L"TPopup");
    } catch (const vux::Exception&) {
    }
    return 0;
}
