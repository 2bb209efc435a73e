// The whole-run balance counters, the "global" record, and the counters common to every record
#include "model/base/GlobalBalanceTracker.h"

#include <ctime>

#include "core/BalanceTrackingStorage.h"
#include "core/Conversions.h"
#include "core/PlayerManager.h"
#include "model/base/EnumNames.h"

namespace CityCore {

// Delegates to the framework's singleton holder, which may call the private constructor because it
// is a friend.
GlobalBalanceTracker& GlobalBalanceTracker::Get() { return vux::SingletonHolderT<GlobalBalanceTracker>::Instance(); }

GlobalBalanceTracker::GlobalBalanceTracker()
    : gameTime(new vux::TimeIntervalTrackingCounter(L"GameTime", 0.0)),
      plays(new vux::IntTrackingCounter(L"Sessions", 0)),
      demolishMode(new vux::IntTrackingCounter(L"DemolishMode", 0)),
      snapshots(new vux::IntTrackingCounter(L"Snapshot", 0)) {
    // Counter i is named from ColorToName(i), so each slot's index is the BuildingColor value that
    // CountPainting uses to pick it; kColorCount has to match the five colours from ColorPurple to
    // ColorBlue.
    for (int i = 0; i < kColorCount; ++i)
        colors[static_cast<std::size_t>(i)] =
            vux::RefCounterPtr<vux::IntTrackingCounter>(new vux::IntTrackingCounter(L"Color_" + ColorToName(i), 0));
}

GlobalBalanceTracker::~GlobalBalanceTracker() = default;

void GlobalBalanceTracker::CountPainting(BuildingColor color) {
    if (color >= 0 && color < kColorCount) ++colors[static_cast<std::size_t>(color)]->Value;
}

void GlobalBalanceTracker::WriteGlobalRecord() {
    vux::BalanceTrackingStorage& storage = vux::BalanceTrackingStorage::Instance();
    if (!storage.IsEnabled()) return;
    // Each call builds a new record named "global" from the current shared counters, with the
    // common counters added first so the record starts with Time, UserId and PlayerName.
    vux::BalanceTrackingRecord record(L"global");
    AddCommonBalanceCounters(record);
    record.AddCounter(gameTime);
    record.AddCounter(plays);
    record.AddCounter(demolishMode);
    record.AddCounter(snapshots);
    for (const auto& color : colors) record.AddCounter(color);
    storage.AddRecord(record);
}

void AddCommonBalanceCounters(vux::BalanceTrackingRecord& record) {
    const std::wstring playerName = vux::PlayerManager::Instance().GetActivePlayerData().GetName();
    // Time is wall-clock seconds from std::time, not game time.
    record.AddCounter(vux::RefCounterPtr<vux::BalanceTrackingCounter>(
        new vux::DateTimeTrackingCounter(L"Time", static_cast<std::int64_t>(std::time(nullptr)))));
    record.AddCounter(vux::RefCounterPtr<vux::BalanceTrackingCounter>(
        new vux::GuidTrackingCounter(L"UserId", vux::BalanceTrackingStorage::Instance().GetUserId())));
    record.AddCounter(vux::RefCounterPtr<vux::BalanceTrackingCounter>(
        new vux::StringTrackingCounter(L"PlayerName", SanitizeTrackingText(playerName))));
}

std::wstring SanitizeTrackingText(const std::wstring& text) {
    std::wstring cleaned;
    cleaned.reserve(text.size());
    // Semicolons and line breaks become blanks first, so "a;b\n" becomes "a b ".
    for (wchar_t c : text) cleaned += (c == L';' || c == L'\r' || c == L'\n') ? L' ' : c;
    bool wide = false;
    for (wchar_t c : cleaned) wide = wide || static_cast<unsigned long>(c) > 0x7F;
    // Any character above 0x7F, Latin-1 ones included, sends the whole text through UTF-8; text
    // that is all ASCII is returned as it is.
    if (!wide) return cleaned;
    std::wstring bytes;
    // Each UTF-8 byte becomes one wide character in 0..255, so U+00E9 turns into the two
    // characters 0xC3 and 0xA9.
    for (char b : vux::WideToUtf8(cleaned)) bytes += static_cast<wchar_t>(static_cast<unsigned char>(b));
    return bytes;
}

} // namespace CityCore
