// StandardScreens: the layouts and factories of the nine standard screens, building them and loading them all.
#include "screens/core/StandardScreens.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "core/SettingsLoader.h"

namespace vux {

namespace {

// The name is both the layout's last path part and the screen's name. `popup` picks the "Popups"
// folder over "Screens".
struct StandardScreenEntry {
    const wchar_t* name;
    bool popup;
};

// The position in this table is the standard screen's index. For example, "Message" is index 3.
constexpr StandardScreenEntry kEntries[StandardScreenCount] = {
    {L"Loading", false}, {L"Language", false}, {L"Menu", false},        {L"Message", true},  {L"HighScores", false},
    {L"Settings", true}, {L"NewPlayer", true}, {L"SelectPlayer", true}, {L"Credits", false},
};

// Every public lookup checks the index here first. Out-of-range indexes give false, an empty name
// or an exception.
bool IsIndex(int index) { return index >= 0 && index < StandardScreenCount; }

} // namespace

// There is one empty cached-screen slot for each standard screen.
StandardScreens::StandardScreens(ScreenManager& owner)
    : m_owner(&owner), m_slots(static_cast<std::size_t>(StandardScreenCount)) {}

StandardScreens::~StandardScreens() {
    for (auto& slot : m_slots) slot.Reset();
}

// The factories live in one function-local static, shared by every StandardScreens. Each index has
// one entry, empty until it is set.
std::vector<StandardScreens::Factory>& StandardScreens::Factories() {
    static std::vector<Factory> factories(static_cast<std::size_t>(StandardScreenCount));
    return factories;
}

// The replaced factory is returned so a caller can put it back. An out-of-range index throws
// instead.
StandardScreens::Factory StandardScreens::SetFactory(int index, Factory factory) {
    if (!IsIndex(index))
        throw Exception(L"StandardScreens::SetFactory: no standard screen of index " + std::to_wstring(index) + L".");
    Factory& slot = Factories()[static_cast<std::size_t>(index)];
    Factory previous = std::move(slot);
    slot = std::move(factory);
    return previous;
}

const wchar_t* StandardScreens::GetName(int index) {
    return IsIndex(index) ? kEntries[static_cast<std::size_t>(index)].name : L"";
}

bool StandardScreens::IsPopup(int index) { return IsIndex(index) && kEntries[static_cast<std::size_t>(index)].popup; }

// The path is composed even when no layout is found. For index 3 it ends in "/Popups/Message". A
// miss is only logged at info level.
bool StandardScreens::FindLayout(int index, std::wstring& path) const {
    path = m_section + L"/" + (IsPopup(index) ? L"Popups" : L"Screens") + L"/" + GetName(index);
    RefCounterPtr<SettingsNode> node;
    if (TryLoadSettingsNode(path, node)) return true;
    Log(LogInfo) << L"Standard screen is not found: " << path << L".";
    return false;
}

// A cached screen is returned without calling the factory. Otherwise an empty factory, a missing
// layout or a null screen each give false. The new screen is not cached here; callers store it.
bool StandardScreens::CreateScreen(int index, ScreenRefCounterPtr<Screen>& out, LoadProgress progress) {
    if (!IsIndex(index)) return false;
    const auto slot = static_cast<std::size_t>(index);
    if (m_slots[slot]) {
        out = m_slots[slot];
        return true;
    }
    const Factory& factory = Factories()[slot];
    if (!factory) return false;
    std::wstring path;
    if (!FindLayout(index, path)) return false;
    RefCounterPtr<Screen> screen = factory(*m_owner, path, progress);
    if (!screen) return false;
    ResetScreenRef(out, screen.Get());
    return true;
}

// A failure empties `out`. A success caches the screen, so later calls return the same one.
bool StandardScreens::GetScreen(int index, ScreenRefCounterPtr<Screen>& out) {
    if (!CreateScreen(index, out, LoadProgress())) {
        out.Reset();
        return false;
    }
    m_slots[static_cast<std::size_t>(index)] = out;
    return true;
}

// Each index loads within its own ninth of the progress range. For example, index 2 covers 2/9 to
// 3/9, about 0.22 to 0.33. Screens already cached are kept. Failures leave their slot empty, and
// progress still ends at 1.
void StandardScreens::LoadAll(LoadProgress progress) {
    for (int i = 0; i < StandardScreenCount; ++i) {
        LoadProgress child =
            progress.SubRange(static_cast<float>(i / 9.0), static_cast<float>((i + 1) / 9.0), std::string());
        ScreenRefCounterPtr<Screen> screen;
        if (CreateScreen(i, screen, child)) m_slots[static_cast<std::size_t>(i)] = screen;
    }
    progress.SetProgress(1.0f);
}

} // namespace vux
