// Reading sound descriptions and sending their events.
#include "display/sound/TavoSoundXml.h"

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "display/sound/TavoSoundEngine.h"

namespace vux {

namespace {

// Appends the UTF-8 text of each direct child named Event, in document order, after events already
// in the list; other children are skipped, and a missing list adds nothing.
void ReadEventList(const SettingsNode& node, const std::wstring& listName, std::vector<std::string>& events) {
    RefCounterPtr<SettingsNode> list;
    if (!node.GetChild(listName, true, list)) return;
    RefCounterPtr<SettingsNodeEnumerator> children = list->GetEnumerator();
    RefCounterPtr<SettingsNode> child;
    while (children->Next(child)) {
        if (child->GetName() == L"Event") events.push_back(WideToUtf8(child->GetValue(std::wstring(), std::wstring())));
    }
}

} // namespace

// Single Start and Stop values come before their lists, so GetStartEvent returns the single start
// when one is given.
TavoSoundXml::TavoSoundXml(const SettingsNode& node, int kind) : Kind(kind) {
    PlayOnLoad = ReadSettingValue<bool>(node, L"PlayOnLoad", false);
    std::wstring start = node.GetValue(L"Start", std::wstring());
    // A click sound is written as the element's text alone.
    if (start.empty()) start = node.GetValue(std::wstring(), std::wstring());
    // Empty values add nothing, so a description may have no stop events, which TavoSoundPlayer
    // treats as an uncounted sound.
    if (!start.empty()) StartEvents.push_back(WideToUtf8(start));
    const std::wstring stop = node.GetValue(L"Stop", std::wstring());
    if (!stop.empty()) StopEvents.push_back(WideToUtf8(stop));
    ReadEventList(node, L"StartList", StartEvents);
    ReadEventList(node, L"StopList", StopEvents);
}

// The start event is stored even when empty, while an empty stop event leaves no stop events.
TavoSoundXml::TavoSoundXml(const std::string& startEvent, const std::string& stopEvent) : Kind(TavoSoundMusic) {
    StartEvents.push_back(startEvent);
    if (!stopEvent.empty()) StopEvents.push_back(stopEvent);
}

// An empty string when there are no start events.
std::string TavoSoundXml::GetStartEvent() const { return StartEvents.empty() ? std::string() : StartEvents.front(); }

void TavoSoundXml::Play(int action, TavoSoundEngine& engine) const {
    // Flags are the kind plus the action, e.g. a kind of 4 plus TavoEventStart gives 5, the start
    // PlayEvent drops at near-silent effect volume; other actions send nothing.
    if (action == TavoSoundActionStart)
        SendTavoEvents(engine, StartEvents, Kind + TavoEventStart);
    else if (action == TavoSoundActionStop)
        SendTavoEvents(engine, StopEvents, Kind + TavoEventStop);
}

// Events go out in stored order; the engine drops each while it is not initialized.
void TavoSoundXml::SendTavoEvents(TavoSoundEngine& engine, const std::vector<std::string>& events, int flags) {
    for (const std::string& name : events) engine.PlayEvent(name, flags);
}

} // namespace vux
