#pragma once
// vux::TObjectList: the T-objects of one layout node, created in document order, with their events.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventSource.h"
#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "screens/tobjects/TObject.h"
#include "screens/tobjects/TObjectListEventSink.h"
#include "screens/tobjects/TObjectPredicate.h"

namespace vux {

class Screen;
class TObjectFactory;
class TControlList;
class TTavoSoundList;

class TObjectList : public EventSourceT<TObjectListEventSink>, public virtual RefCounter {
public:
    using Objects = std::vector<RefCounterPtr<TObject>>;

    // Each returns a new list without a reference; the caller takes the first.
    // Tolerant: unknown groups are skipped (logged when they look like a type name).
    static TObjectList* LoadFromResource(const std::wstring& path, Screen* owner, LoadProgress progress);
    static TObjectList* CreateFromNode(Screen* owner, SettingsNode* node, LoadProgress progress);
    // Strict: the node is one type group; an unknown type throws.
    static TObjectList* LoadFromResourceStrict(const std::wstring& path, Screen* owner, LoadProgress progress);

    ~TObjectList() override;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;

    // Every object, enabled or not.
    void ReloadAll();
    // Enabled objects only. The walks tolerate changes of the list made by
    // an object's own operation: they read the end afresh at each step.
    void UpdateAll();
    void DrawAll();

    // The first object the predicate accepts; false, with `out` untouched, when there is none.
    bool Find(TObjectPredicate& predicate, RefCounterPtr<TObject>& out) const;
    bool Find(const std::function<bool(TObject*)>& predicate, RefCounterPtr<TObject>& out) const;
    void Remove(TObject* object);
    void Replace(TObject* oldObject, TObject* newObject);
    // Before `before`, or at the end when it is null or not in the list.
    void Insert(const Objects& objects, TObject* before);
    void Append(const Objects& objects) { Insert(objects, nullptr); }
    // Swaps the two when `second` stands before `first`; no event.
    void PlaceBefore(TObject* first, TObject* second);
    void DisableAll();
    // Created on the first request; relays the events of the list's controls.
    TControlList& GetControlList();
    // Created on the first request; plays the list's sounds by name.
    TTavoSoundList& GetSoundList();

    const Objects& GetObjects() const { return m_objects; }
    Screen* GetOwner() const { return m_owner; }
    const std::wstring& GetPath() const { return m_path; }

private:
    TObjectList(Screen* owner, SettingsNode& node, bool singleGroup, LoadProgress& progress);

    void LoadChildren(SettingsNode& node, LoadProgress& progress);
    void LoadGroup(SettingsNode& node, LoadProgress& progress);
    void CreateGroupObjects(TObjectFactory& factory, SettingsNode& group, LoadProgress& progress);
    std::size_t IndexOf(const TObject* object) const;

    Screen* m_owner;
    std::wstring m_path;
    bool m_singleGroup;
    Objects m_objects;
    std::unique_ptr<TControlList> m_controlList;
    std::unique_ptr<TTavoSoundList> m_soundList;
};

} // namespace vux
