// vux::TObjectList: the T-objects of one layout node, created in document order, with their events.
#include "screens/tobjects/TObjectList.h"

#include <utility>

#include "core/Exception.h"
#include "core/Log.h"
#include "core/SettingsLoader.h"
#include "core/System.h"
#include "screens/tobjects/TControlList.h"
#include "screens/tobjects/TObjectRegistry.h"
#include "screens/tobjects/TTavoSoundList.h"

namespace vux {

// The node is released on return; the list keeps only its path, and each created object holds its
// own node.
TObjectList* TObjectList::LoadFromResource(const std::wstring& path, Screen* owner, LoadProgress progress) {
    RefCounterPtr<SettingsNode> node = LoadSettingsNode(path);
    return new TObjectList(owner, *node, false, progress);
}

TObjectList* TObjectList::CreateFromNode(Screen* owner, SettingsNode* node, LoadProgress progress) {
    return new TObjectList(owner, *node, false, progress);
}

TObjectList* TObjectList::LoadFromResourceStrict(const std::wstring& path, Screen* owner, LoadProgress progress) {
    RefCounterPtr<SettingsNode> node = LoadSettingsNode(path);
    return new TObjectList(owner, *node, true, progress);
}

TObjectList::TObjectList(Screen* owner, SettingsNode& node, bool singleGroup, LoadProgress& progress)
    : m_owner(owner), m_path(node.GetPath()), m_singleGroup(singleGroup) {
    if (m_singleGroup)
        LoadGroup(node, progress);
    else
        LoadChildren(node, progress);
}

// The control and sound lists are built over this list, so they are destroyed before the objects
// they refer to.
TObjectList::~TObjectList() {
    m_soundList.reset();
    m_controlList.reset();
    // Released without Removed events: nobody may act on a list going away.
    m_objects.clear();
}

// Each child gets an equal slice of the progress, whether or not it has a factory. With 4
// children, index 1 reports within 0.25 to 0.5. With no children the loop does not run, so there
// is no division.
void TObjectList::LoadChildren(SettingsNode& node, LoadProgress& progress) {
    Log(LogInfo) << L"Loading: " << m_path;
    const double start = System::Instance().GetTime();
    RefCounterPtr<SettingsNodeEnumerator> children = node.GetEnumerator();
    const int count = children->GetCount();
    int index = 0;
    RefCounterPtr<SettingsNode> child;
    while (children->Next(child)) {
        const std::wstring name = child->GetName();
        if (TObjectFactory* factory = TObjectRegistry::Instance().FindFactory(name)) {
            LoadProgress group = progress.SubRange(static_cast<float>(index) / static_cast<float>(count),
                                                   static_cast<float>(index + 1) / static_cast<float>(count));
            CreateGroupObjects(*factory, *child, group);
        } else if (IsTObjectName(name)) {
            Log(LogInfo) << L"T-object type is not registered: " << name << L" (" << m_path << L").";
        }
        ++index;
    }
    progress.SetProgress(1.0f);
    Log(LogInfo) << L"End loading: " << m_path << L" " << (System::Instance().GetTime() - start) << L" seconds";
}

void TObjectList::LoadGroup(SettingsNode& node, LoadProgress& progress) {
    const std::wstring name = node.GetName();
    TObjectFactory* factory = TObjectRegistry::Instance().FindFactory(name);
    if (factory == nullptr) throw Exception(L"T-object type is not registered: " + name + L" (" + m_path + L").");
    CreateGroupObjects(*factory, node, progress);
}

// The count includes the defaults element. With defaults and 3 objects, progress reaches 0.75 and
// not 1, unless LoadChildren sets 1 at the end.
void TObjectList::CreateGroupObjects(TObjectFactory& factory, SettingsNode& group, LoadProgress& progress) {
    const std::wstring typeName = factory.GetTypeName();
    RefCounterPtr<SettingsNodeEnumerator> children = group.GetEnumerator();
    const int count = children->GetCount();
    int created = 0;
    RefCounterPtr<SettingsNode> child;
    while (children->Next(child)) {
        // The group's defaults element creates nothing.
        if (child->GetName() == typeName) continue;
        // Type defaults are applied to the node before the factory reads it.
        ApplyTypeDefaults(*child);
        RefCounterPtr<TObject> object;
        factory.Create(m_owner, child.Get(), object);
        m_objects.push_back(object);
        ++created;
        progress.SetProgress(static_cast<float>(created) / static_cast<float>(count));
    }
}

void TObjectList::ReloadAll() {
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        // The local reference keeps the object alive through its own call, even if it removes
        // itself from the list.
        RefCounterPtr<TObject> object = m_objects[i];
        object->Reload();
    }
}

void TObjectList::UpdateAll() {
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        RefCounterPtr<TObject> object = m_objects[i];
        if (object->IsEnabled()) object->Update();
    }
}

void TObjectList::DrawAll() {
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        RefCounterPtr<TObject> object = m_objects[i];
        if (object->IsEnabled()) object->Draw();
    }
}

// The predicate object is adapted to the function form, so both overloads share one search.
bool TObjectList::Find(TObjectPredicate& predicate, RefCounterPtr<TObject>& out) const {
    return Find([&predicate](TObject* object) { return predicate.Accept(object); }, out);
}

bool TObjectList::Find(const std::function<bool(TObject*)>& predicate, RefCounterPtr<TObject>& out) const {
    for (const RefCounterPtr<TObject>& object : m_objects) {
        if (predicate(object.Get())) {
            out = object;
            return true;
        }
    }
    return false;
}

// The list's size means not found; callers compare against it.
std::size_t TObjectList::IndexOf(const TObject* object) const {
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i].Get() == object) return i;
    return m_objects.size();
}

void TObjectList::Remove(TObject* object) {
    // A null object or one not in the list is ignored, and no event is fired.
    if (object == nullptr || IndexOf(object) == m_objects.size()) return;
    RefCounterPtr<TObject> keep(object);
    // The reference keeps the object alive even when a sink releases the list's reference.
    FireEvent(&TObjectListEventSink::Removed, this, Objects{keep});
    // A sink may have changed the list meanwhile: look the object up again.
    const std::size_t index = IndexOf(object);
    if (index < m_objects.size()) m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
}

void TObjectList::Replace(TObject* oldObject, TObject* newObject) {
    if (oldObject == nullptr || newObject == nullptr || IndexOf(oldObject) == m_objects.size()) return;
    RefCounterPtr<TObject> keep(oldObject);
    FireEvent(&TObjectListEventSink::Removed, this, Objects{keep});
    const std::size_t index = IndexOf(oldObject);
    // If a sink has already taken the old object out, the new one is not placed and no Added event
    // is fired.
    if (index == m_objects.size()) return;
    m_objects[index] = newObject;
    FireEvent(&TObjectListEventSink::Added, this, Objects{RefCounterPtr<TObject>(newObject)});
}

void TObjectList::Insert(const Objects& objects, TObject* before) {
    // The copy lets the insert and the Added event see the same contents, even if `objects` is
    // this list's own vector. A `before` not found gives the size, so the objects are appended.
    const Objects inserted = objects;
    const std::size_t index = before ? IndexOf(before) : m_objects.size();
    m_objects.insert(m_objects.begin() + static_cast<std::ptrdiff_t>(index), inserted.begin(), inserted.end());
    FireEvent(&TObjectListEventSink::Added, this, inserted);
}

void TObjectList::PlaceBefore(TObject* first, TObject* second) {
    const std::size_t a = IndexOf(first);
    const std::size_t b = IndexOf(second);
    // Only the two slots are swapped; objects between them stay where they are. [A, X, B] with
    // first B and second A becomes [B, X, A].
    if (a == m_objects.size() || b == m_objects.size() || b >= a) return;
    std::swap(m_objects[a], m_objects[b]);
}

TControlList& TObjectList::GetControlList() {
    // Created on the first request and kept until the list is destroyed.
    if (!m_controlList) m_controlList = std::make_unique<TControlList>(*this);
    return *m_controlList;
}

TTavoSoundList& TObjectList::GetSoundList() {
    if (!m_soundList) m_soundList = std::make_unique<TTavoSoundList>(*this);
    return *m_soundList;
}

void TObjectList::DisableAll() {
    // Only the objects' own flags change; no event is fired.
    for (const RefCounterPtr<TObject>& object : m_objects) object->SetEnabled(false);
}

} // namespace vux
