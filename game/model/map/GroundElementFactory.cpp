// Reading the ground element types and elements of "ground_elements" on first lookup
#include "model/map/GroundElementFactory.h"

#include <sstream>

#include "core/Exception.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"

namespace CityCore {

namespace {

using SettingsPtr = vux::RefCounterPtr<vux::SettingsNode>;
using TypeList = std::vector<vux::RefCounterPtr<GroundElementType>>;

// A count of the descriptions outside its range stops the loading with a
// message naming the file, the element and the key.
int ReadCount(const vux::SettingsNode& node, const GroundElement& element, const wchar_t* key, int most) {
    const int value = vux::ReadSettingValue<int>(node, key, 1);
    if (value >= 1 && value <= most) return value;
    std::wostringstream message;
    message << L"Ground elements \"xml/" << GroundElementFactory::kSettingsName << L".xml\": element \"" << element.name
            << L"\" of type \"" << element.GetTypeName() << L"\": " << key << L" " << value
            << L" is not a count from 1 to " << most << L".";
    vux::ThrowException(message);
}

vux::RefCounterPtr<GroundElement> ReadElement(const vux::SettingsNode& node,
                                              const vux::RefCounterPtr<GroundElementType>& type) {
    // The type and name are set before any count is read, so a failing ReadCount can name both the
    // element and its type in its message.
    vux::RefCounterPtr<GroundElement> element(new GroundElement());
    element->type = type;
    element->name = node.GetName();
    // Width, Height and Frames default to 1 when the key is absent, which passes the range check;
    // 0 or a value above the limit stops the loading.
    element->Width = ReadCount(node, *element, L"Width", GroundElement::kMaxCells);
    element->Height = ReadCount(node, *element, L"Height", GroundElement::kMaxCells);
    // Source is the one key read without a default value.
    element->Source = node.GetRequiredValue(L"Source");
    element->TexturePriority = vux::ReadSettingValue<int>(node, L"TexturePriority", 0);
    element->UseCompression = vux::ReadSettingValue<bool>(node, L"UseCompression", false);
    element->AnchorX = vux::ReadSettingValue<int>(node, L"AnchorX", 0);
    element->AnchorY = vux::ReadSettingValue<int>(node, L"AnchorY", 0);
    // Frames are limited by kMaxFrames, not by the cell limit used for Width and Height.
    element->Frames = ReadCount(node, *element, L"Frames", GroundElement::kMaxFrames);
    element->FrameRate = vux::ReadSettingValue<float>(node, L"FrameRate", 0.0f);
    return element;
}

// Types and elements refer to each other; emptying the element lists first
// lets the counts reach zero.
void BreakCycles(TypeList& types) {
    for (auto& type : types) type->elements.clear();
    types.clear();
}

} // namespace

// The constructor adds the instance to the resource loader's listeners, so cache clears reach
// OnCacheCleared.
GroundElementFactory& GroundElementFactory::Instance() {
    return vux::SingletonHolderT<GroundElementFactory>::Instance();
}

GroundElementFactory::GroundElementFactory() { vux::ResourceLoader::Instance().AddEventSink(this); }

GroundElementFactory::~GroundElementFactory() {
    // The loader may already be gone at shutdown; TryGet lets the destructor unregister only from
    // a loader that still exists.
    if (vux::ResourceLoader* loader = vux::SingletonHolderT<vux::ResourceLoader>::TryGet())
        loader->RemoveEventSink(this);
    DropTypes();
}

void GroundElementFactory::DropTypes() {
    // A null list means the file is not read or was dropped; an empty list means it was read, so
    // GetTypes does not read it again.
    if (!m_types) return;
    BreakCycles(*m_types);
    m_types.reset();
}

// After a cache clear the next GetTypes, FindElement or GetElement reads the file again.
void GroundElementFactory::OnCacheCleared(vux::ResourceLoader& /*loader*/) { DropTypes(); }

void GroundElementFactory::LoadTypes() {
    SettingsPtr root = vux::LoadSettingsNode(kSettingsName);
    TypeList types;
    SettingsPtr typesNode;
    // A file without Types only logs a warning, and the empty list is kept, so the file is not
    // read again until the caches are cleared.
    if (!root->GetChild(L"Types", true, typesNode)) {
        vux::Log(vux::LogWarning) << L"Ground elements: \"" << kSettingsName << L"\" has no Types element.";
        m_types = std::make_unique<TypeList>();
        return;
    }
    try {
        vux::RefCounterPtr<vux::SettingsNodeEnumerator> typeWalk = typesNode->GetEnumerator();
        SettingsPtr typeNode;
        while (typeWalk->Next(typeNode)) {
            vux::RefCounterPtr<GroundElementType> type(new GroundElementType());
            type->name = typeNode->GetName();
            type->Insertable = vux::ReadSettingValue<bool>(*typeNode, L"Insertable", false);
            type->OneDecade = vux::ReadSettingValue<bool>(*typeNode, L"OneDecade", false);
            // The type joins the list before its elements are read, so if an element throws, the
            // catch below still reaches this type's partly filled list.
            types.push_back(type);

            SettingsPtr elementsNode;
            // Each type must have an Elements child, which goes through RaiseMissingChild, whereas
            // a missing Types only warns.
            if (!typeNode->GetChild(L"Elements", false, elementsNode)) typeNode->RaiseMissingChild(L"Elements");
            vux::RefCounterPtr<vux::SettingsNodeEnumerator> elementWalk = elementsNode->GetEnumerator();
            SettingsPtr elementNode;
            while (elementWalk->Next(elementNode)) {
                // A key missing on the element comes from its type element.
                const vux::SettingsNode layered(std::vector<SettingsPtr>{elementNode, typeNode});
                type->elements.push_back(ReadElement(layered, type));
            }
        }
    } catch (...) {
        // The partly built types are cut loose before the exception goes on; m_types stays null,
        // so the next lookup tries the file again.
        BreakCycles(types);
        throw;
    }
    // The list is only published once every type and element has been read.
    m_types = std::make_unique<TypeList>(std::move(types));
}

const std::vector<vux::RefCounterPtr<GroundElementType>>& GroundElementFactory::GetTypes() {
    if (!m_types) LoadTypes();
    return *m_types;
}

bool GroundElementFactory::FindElement(const std::wstring& name, vux::RefCounterPtr<GroundElement>& out) {
    // A linear search over the types in file order, then over their elements; when two elements
    // share a name, the first one found wins.
    for (const auto& type : GetTypes()) {
        for (const auto& element : type->elements) {
            if (element->name == name) {
                out = element;
                return true;
            }
        }
    }
    // On a miss, out keeps whatever it held before.
    return false;
}

void GroundElementFactory::GetElement(const std::wstring& name, vux::RefCounterPtr<GroundElement>& out) {
    // Unlike FindElement, an unknown name is an error, and its message carries the name asked for.
    if (!FindElement(name, out)) {
        std::wostringstream message;
        message << L"Ground element is not found: ElementId=\"" << name << L"\".";
        vux::ThrowException(message);
    }
}

} // namespace CityCore
