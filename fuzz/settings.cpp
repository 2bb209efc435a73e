// Fuzz target "settings": the project settings, read as the game reads them, and the layouts in them.
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "core/Color.h"
#include "core/Exception.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "core/ValueText.h"

namespace {

// A group holds only elements: the game reads its children, never its own text.
bool IsGroup(const vux::SettingsNode& node) {
    vux::RefCounterPtr<vux::XmlNode> first;
    return node.GetFirstLayer(first) && first->HasOnlyElementChildren();
}

// The value of one key in every form the game reads settings in. The text is
// read through the node once per input form the game uses (a typed read, the
// required pair), and parsed in the other forms from that text.
void ReadValue(const vux::SettingsNode& node, const std::wstring& name) {
    vux::ReadSettingValue<float>(node, name, 0.0f);
    const std::wstring text = node.GetValue(name, std::wstring());
    int whole = 0;
    std::int64_t wide = 0;
    bool flag = false;
    vux::Color color;
    vux::ParseValueText(text, whole);
    vux::ParseValueText(text, wide);
    vux::ParseValueText(text, flag);
    vux::ParseValueText(text, color);
    // Only a text with a comma can be a pair; any other raises the same missing-child error.
    if (text.find(L',') == std::wstring::npos) return;
    try {
        vux::ReadRequiredFloatPair(node, name);
    } catch (const vux::Exception&) {
    }
}

bool IsObjectGroup(const std::wstring& name) {
    return name.size() >= 2 && name[0] == L'T' && name[1] >= L'A' && name[1] <= L'Z';
}

// What ReadAll leaves to the layout readers, which read it with its defaults.
enum class LeftOut { Nothing, ObjectGroups, LayoutGroups };

bool IsLeftOut(LeftOut leftOut, const std::wstring& name) {
    switch (leftOut) {
    case LeftOut::ObjectGroups:
        return IsObjectGroup(name);
    case LeftOut::LayoutGroups:
        return name == L"Screens" || name == L"Popups";
    case LeftOut::Nothing:
        break;
    }
    return false;
}

// Every value below the node. A group's own text (its whole subtree written out
// again) is read once, at the top: reading it in every form at every depth made
// the work grow with the document's size times its depth, for nothing the game
// does.
void ReadAll(vux::SettingsNode& node, int depth, LeftOut leftOut) {
    if (depth > 64) return;
    vux::RefCounterPtr<vux::SettingsNodeEnumerator> children = node.GetEnumerator();
    vux::RefCounterPtr<vux::SettingsNode> child;
    while (children->Next(child)) {
        const std::wstring name = child->GetName();
        const bool group = IsGroup(*child);
        if (group && depth == 0) node.GetValue(name, std::wstring());
        if (IsLeftOut(leftOut, name)) continue;
        if (!group) ReadValue(node, name);
        ReadAll(*child, depth + 1, LeftOut::Nothing);
    }
}

// Each T-object of a layout ("TButton/Play") with its type's defaults, as a list of objects loads them.
void ReadObjects(const vux::SettingsNode& layout) {
    vux::RefCounterPtr<vux::SettingsNodeEnumerator> groups = layout.GetEnumerator();
    vux::RefCounterPtr<vux::SettingsNode> group;
    while (groups->Next(group)) {
        if (!IsObjectGroup(group->GetName())) continue;
        vux::RefCounterPtr<vux::SettingsNodeEnumerator> objects = group->GetEnumerator();
        vux::RefCounterPtr<vux::SettingsNode> object;
        while (objects->Next(object)) {
            vux::ApplyTypeDefaults(*object);
            ReadAll(*object, 1, LeftOut::Nothing);
        }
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
            ReadAll(*layout, 1, LeftOut::ObjectGroups);
            ReadObjects(*layout);
        } catch (const vux::Exception&) {
        }
    }
}

} // namespace

// The input is "xml/project.xml"; every other file stays parsed for the whole run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    world.WriteDataFile("xml/project.xml", AsText(data, size));
    world.ReloadFile("xml/project.xml");
    try {
        vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
        ReadAll(*project, 0, LeftOut::LayoutGroups);
        LoadLayouts(L"Screens", L"TScreen");
        LoadLayouts(L"Popups", L"TPopup");
    } catch (const vux::Exception&) {
    }
    // The parsed input goes now, not in the next input: libFuzzer runs an input
    // again (and looks for leaks) when it allocated more than it freed.
    world.ReloadFile("xml/project.xml");
    return 0;
}
