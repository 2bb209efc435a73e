// City snapshot files: folder, names, numbering and saving, and the placeholders of the snapshot's texts.
#include "game/screens/hud/snapshot/SnapshotFiles.h"

#include <algorithm>

#include "core/Exception.h"
#include "core/FileSystem.h"
#include "display/media/ImageSaver.h"

namespace Tidewell {

namespace {

// The search resumes just after the inserted text, so a replacement that itself contains `from` is
// not scanned again.
void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to) {
    for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The number at least `digits` wide, padded with zeros.
std::wstring Padded(int value, std::size_t digits) {
    // For example, Padded(7, 2) gives "07", while Padded(123456, 5) stays "123456" because the
    // number is never cut.
    std::wstring text = std::to_wstring(value);
    if (text.size() < digits) text.insert(0, digits - text.size(), L'0');
    return text;
}

std::wstring DateText(const std::tm& date) {
    // tm_year counts from 1900 and tm_mon from 0, hence the added 1900 and 1; tm_mon 0 with
    // tm_mday 5 ends in "-01-05".
    return std::to_wstring(date.tm_year + 1900) + L"-" + Padded(date.tm_mon + 1, 2) + L"-" + Padded(date.tm_mday, 2);
}

// The leading decimal digits of `text` as a number; false when it does not start with one.
bool ReadLeadingNumber(const std::wstring& text, int& number) {
    // Counts the run of digits first; a name starting with a non-digit stops here with false.
    std::size_t end = 0;
    while (end < text.size() && text[end] >= L'0' && text[end] <= L'9') ++end;
    if (end == 0) return false;
    // Sums in long long and checks the cap after every digit, so the value cannot overflow before
    // the cast below. Leading zeros are fine: "00012.jpg" reads as 12.
    long long value = 0;
    for (std::size_t i = 0; i < end; ++i) {
        value = value * 10 + (text[i] - L'0');
        // Beyond any count of pictures: such a name cannot have come from here.
        if (value > 1000000000LL) return false;
    }
    // The cap of 1000000000 is below the int maximum, so this cast keeps the value.
    number = static_cast<int>(value);
    return true;
}

std::wstring FolderOf(const std::wstring& path) {
    // Accepts both slash kinds; a bare file name gives an empty folder, which SaveSnapshot takes
    // as nothing to create.
    const std::size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

} // namespace

std::wstring GetSnapshotFolder() {
    vux::FileSystem& files = vux::FileSystem::Instance();
    return files.GetPicturesFolder() + L"/" + files.GetApplicationName();
}

std::wstring MakeSnapshotPrefix(const std::wstring& appName, const std::tm& date) {
    return appName + L"_" + DateText(date) + L"_";
}

// Only the listing is guarded: a folder that cannot be listed, or an empty listing, starts the
// numbering at 1.
int NextSnapshotNumber(const std::wstring& folder, const std::wstring& prefix) {
    vux::RefCounterPtr<vux::DirectoryEnumerator> listing;
    try {
        vux::FileSystem::Instance().EnumerateDirectory(folder, listing);
    } catch (const vux::Exception&) {
        return 1;
    }
    if (!listing) return 1;
    int largest = 0;
    vux::RefCounterPtr<vux::DirectoryEntry> entry;
    while (listing->Next(entry)) {
        // compare(0, n, prefix) checks only the first n characters, so a name shorter than the
        // prefix or with other leading text is skipped, as are folders.
        if (entry->isDirectory || entry->name.compare(0, prefix.size(), prefix) != 0) continue;
        int number = 0;
        // With "A_day_00003.jpg" and "A_day_00012.jpg" in the folder the largest is 12 and 13 is
        // returned; "A_day_copy.jpg" has no leading digits and is ignored.
        if (ReadLeadingNumber(entry->name.substr(prefix.size()), number)) largest = std::max(largest, number);
    }
    return largest + 1;
}

std::wstring MakeSnapshotFileName(const std::wstring& folder, const std::wstring& prefix, int number) {
    // Number 13 gives ".../prefix00013.jpg"; numbers of six digits or more keep all their digits.
    return folder + L"/" + prefix + Padded(number, 5) + L".jpg";
}

std::wstring SaveSnapshot(const std::wstring& folder, const vux::Image& image, const std::tm& date) {
    vux::FileSystem& files = vux::FileSystem::Instance();
    const std::wstring prefix = MakeSnapshotPrefix(files.GetApplicationName(), date);
    // The listing only gives a first guess; each name that already exists pushes the number up by
    // one before anything is written.
    int number = NextSnapshotNumber(folder, prefix);
    std::wstring path = MakeSnapshotFileName(folder, prefix, number);
    while (files.Exists(path)) path = MakeSnapshotFileName(folder, prefix, ++number);
    const std::wstring parent = FolderOf(path);
    // Folder and parents are made only when the path has a separator; failures from here or from
    // Save are not caught.
    if (!parent.empty()) files.CreateDirectories(parent);
    vux::ImageSaver::Instance().Save(path, image);
    return path;
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    // Zero-initialised so the fields are defined even before localtime_r fills them.
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::wstring ReplaceAppName(const std::wstring& text) {
    std::wstring result = text;
    ReplaceAll(result, L"{AppName}", vux::FileSystem::Instance().GetApplicationName());
    return result;
}

std::wstring ReplaceDate(const std::wstring& text, const std::tm& date) {
    std::wstring result = text;
    ReplaceAll(result, L"{Date}", DateText(date));
    return result;
}

// For example, 42 gives "42%".
std::wstring FormatPercent(int value) { return std::to_wstring(value) + L"%"; }

} // namespace Tidewell
