#pragma once
// Where city snapshots go and what they are called: the pictures folder, the day's prefix and the running number.

#include <ctime>
#include <string>

namespace vux {
class Image;
} // namespace vux

namespace Tidewell {

// The user's pictures folder, "/", the application name.
std::wstring GetSnapshotFolder();

// The application name, "_", the date as YYYY-MM-DD, "_".
std::wstring MakeSnapshotPrefix(const std::wstring& appName, const std::tm& date);

// One more than the largest number behind the prefix among the folder's
// files; 1 when there is none or the folder cannot be listed. Names that do
// not go on with digits after the prefix, and folders, do not count.
int NextSnapshotNumber(const std::wstring& folder, const std::wstring& prefix);

// folder + "/" + prefix + the number with at least five digits + ".jpg".
std::wstring MakeSnapshotFileName(const std::wstring& folder, const std::wstring& prefix, int number);

// Saves the image as JPEG under the next name of the day in the folder
// (made with its parents when missing) and returns the path. A name that is
// taken already (a file the listing could not read, say) is passed over, so
// an earlier picture is never written over. Errors leave as vux::Exception.
std::wstring SaveSnapshot(const std::wstring& folder, const vux::Image& image, const std::tm& date);

// The local date and time now.
std::tm LocalNow();

// Every "{AppName}" replaced by the application name.
std::wstring ReplaceAppName(const std::wstring& text);
// Every "{Date}" replaced by the date as YYYY-MM-DD.
std::wstring ReplaceDate(const std::wstring& text, const std::tm& date);
// The decimal integer followed by "%".
std::wstring FormatPercent(int value);

} // namespace Tidewell
