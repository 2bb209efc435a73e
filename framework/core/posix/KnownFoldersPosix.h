#pragma once
// The user's home and XDG data, config and pictures folders, empty without a home folder

#include <string>

namespace vux::impl {

// Per-user folders after the XDG base-directory rules; empty when the user
// has no home folder (HOME set but not absolute, or unset and no account
// entry). XDG values that are not absolute are ignored. A folder whose path is
// not UTF-8 throws vux::Exception naming it: every later save would go elsewhere.
std::wstring GetHomeFolder();
std::wstring GetXdgDataHome();   // $XDG_DATA_HOME, else ~/.local/share
std::wstring GetXdgConfigHome(); // $XDG_CONFIG_HOME, else ~/.config
// $XDG_PICTURES_DIR (absolute), else XDG_PICTURES_DIR from user-dirs.dirs, else ~/Pictures.
std::wstring GetXdgPicturesFolder();

} // namespace vux::impl
