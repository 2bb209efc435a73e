// The senders: gathering the crash logs or the balance table into a form, and testing the server's confirmation.
#include "runtime/upload/UploadDataSender.h"

#include <cstdio>
#include <vector>

#include "core/BalanceTrackingStorage.h"
#include "core/Conversions.h"
#include "core/DebugLog.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/SettingsLoader.h"

namespace vux::impl {
namespace {

constexpr std::size_t kMaxReplyShown = 200;

std::wstring FrameworkSetting(const std::wstring& key) { return GetFrameworkSettings()->GetValue(key, std::wstring()); }

std::wstring EscapeCharacter(wchar_t c) {
    switch (c) {
    case L'\n':
        return L"\\n";
    case L'\r':
        return L"\\r";
    case L'\t':
        return L"\\t";
    default: {
        wchar_t text[16];
        // Characters up to 0xFF get exactly two hex digits, for example 0x1B gives "\x1B". Wider
        // characters use braces, for example U+2028 gives "\x{2028}".
        std::swprintf(text, 16, c <= 0xFF ? L"\\x%02X" : L"\\x{%X}", static_cast<unsigned>(c));
        return text;
    }
    }
}

// Covers the C0 range, DEL and the C1 range, plus the Unicode line and paragraph separators, which
// would otherwise break a logged line.
bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

bool StartsTag(const std::wstring& text, std::size_t at) {
    // `at` is always inside the text, and compare clamps the count at the text's end, so a "<"
    // near the end simply fails to match instead of throwing.
    return text.compare(at, 4, L"<br>") == 0 || text.compare(at, 5, L"</br>") == 0;
}

} // namespace

std::wstring MakeReplyPrintable(const std::wstring& reply) {
    // The cut is made before escaping, so the 200 counts characters of the reply, and the escaped
    // result can be longer. For example, a 250-character reply keeps 200 characters and then gets
    // "...".
    const bool cut = reply.size() > kMaxReplyShown;
    const std::wstring kept = cut ? reply.substr(0, kMaxReplyShown) : reply;
    std::wstring printable;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const wchar_t c = kept[i];
        // Only the "<" of a tag is escaped, so "<br>" becomes "\x3Cbr>" and a "<" that starts no
        // tag stays as it is.
        if (IsControl(c) || (c == L'<' && StartsTag(kept, i)))
            printable += EscapeCharacter(c);
        else
            printable += c;
    }
    if (cut) printable += L"...";
    return printable;
}

bool UploadDataSender::Poll() {
    std::wstring reply;
    // Failures of the upload itself (status, length, time-out) pass through unchanged.
    if (!m_upload.Poll(reply)) return false;
    if (reply != L"SUCCESS") throw Exception(L"Server error: " + MakeReplyPrintable(reply));
    return true;
}

void UploadDataSender::AddFile(const std::wstring& partName, const std::wstring& path, const wchar_t* loadedLine) {
    const std::int64_t size = m_upload.AddFile(partName, path);
    Log(LogInfo) << loadedLine << L" Size: " << size << L" Path: " << path;
}

std::vector<std::wstring> ListPreviousLogFiles() {
    FileSystem& fileSystem = FileSystem::Instance();
    RefCounterPtr<DirectoryEnumerator> entries;
    fileSystem.EnumerateDirectory(DebugLog::Instance().GetProgramLogFolder(1), entries);
    std::vector<std::wstring> files;
    RefCounterPtr<DirectoryEntry> entry;
    while (entries->Next(entry)) {
        // Folders are skipped, not descended into.
        if (!entry->isDirectory) files.push_back(entry->fullPath);
    }
    return files;
}

CrashDataSender::CrashDataSender() : UploadDataSender(FrameworkSetting(L"CrashHandling/AutoURL")) {
    int number = 0;
    // The pre-increment numbers the parts from 1. With no log files, the form has no parts at all.
    for (const std::wstring& path : ListPreviousLogFiles())
        AddFile(L"dataFile" + IntToString(++number), path, L"Crash log loaded and ready to send.");
}

BalanceTrackingDataSender::BalanceTrackingDataSender()
    : UploadDataSender(FrameworkSetting(L"BalanceTracking/AutoURL")) {
    AddFile(L"dataFile", GetBalancingDataPath(), L"Balancing data loaded and ready to send.");
}

} // namespace vux::impl
