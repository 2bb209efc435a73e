// vux::ScreenList: child screens under process-wide keys, relaying their events.
#include "screens/core/ScreenList.h"

namespace vux {

namespace {

// Shared by every list, so a key names one child across all lists. 0 is never handed out, and Find
// treats -1 as no key.
std::int32_t g_lastScreenKey = 0;

} // namespace

ScreenList::~ScreenList() { Clear(); }

// The list subscribes to the child's events so it can relay them, and the entry holds a reference
// to the child until it is removed.
std::int32_t ScreenList::Add(Screen* screen) {
    Entry entry;
    entry.Key = ++g_lastScreenKey;
    entry.Child = screen;
    screen->GetEventSource().AddEventSink(this);
    m_entries.push_back(std::move(entry));
    return m_entries.back().Key;
}

// Linear search; an unknown or already removed key gives null.
Screen* ScreenList::Find(std::int32_t key) const {
    if (key == -1) return nullptr;
    for (const Entry& entry : m_entries)
        if (entry.Key == key) return entry.Child.Get();
    return nullptr;
}

Screen* ScreenList::FindIf(const Predicate& predicate) const {
    for (const Entry& entry : m_entries)
        if (predicate(entry.Child.Get())) return entry.Child.Get();
    return nullptr;
}

// Partitions first and unsubscribes afterwards. The removed children are released only when the
// function returns, after m_entries no longer holds them.
void ScreenList::RemoveIf(const Predicate& predicate) {
    std::vector<Entry> kept;
    std::vector<Entry> removed;
    for (Entry& entry : m_entries) (predicate(entry.Child.Get()) ? removed : kept).push_back(std::move(entry));
    m_entries = std::move(kept);
    for (Entry& entry : removed) entry.Child->GetEventSource().RemoveEventSink(this);
}

void ScreenList::Clear() {
    std::vector<Entry> removed = std::move(m_entries);
    // A moved-from vector is valid but unspecified; clearing it makes the list surely empty.
    m_entries.clear();
    for (Entry& entry : removed) entry.Child->GetEventSource().RemoveEventSink(this);
}

void ScreenList::GetScreens(std::vector<ScreenRefCounterPtr<Screen>>& screens) const {
    for (const Entry& entry : m_entries) screens.push_back(entry.Child);
}

// Walks the live list by index, holding a reference to each child so the child stays alive during
// its own call.
void ScreenList::SetActiveAll(bool active) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        ScreenRefCounterPtr<Screen> child = m_entries[i].Child;
        child->SetActive(active);
    }
}

// The snapshot keeps every child alive and the iteration stable even if an update adds or removes
// entries.
void ScreenList::UpdateAll() {
    std::vector<ScreenRefCounterPtr<Screen>> snapshot;
    GetScreens(snapshot);
    for (const auto& child : snapshot)
        if (child->IsEnabled()) child->Update();
}

void ScreenList::PreDrawAll() {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        ScreenRefCounterPtr<Screen> child = m_entries[i].Child;
        if (child->IsEnabled()) child->PreDraw();
    }
}

void ScreenList::DrawAll() {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        ScreenRefCounterPtr<Screen> child = m_entries[i].Child;
        if (child->IsEnabled()) child->Draw();
    }
}

// For three children the sub-ranges are 0 to 1/3, 1/3 to 2/3 and 2/3 to 1. With no children the
// loop never runs, so the division by zero is never evaluated.
void ScreenList::ReloadAll(LoadProgress progress) {
    std::vector<ScreenRefCounterPtr<Screen>> children;
    GetScreens(children);
    const float n = static_cast<float>(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const float from = static_cast<float>(i) / n;
        const float to = static_cast<float>(i + 1) / n;
        children[i]->Reload(progress.SubRange(from, to));
    }
}

} // namespace vux
