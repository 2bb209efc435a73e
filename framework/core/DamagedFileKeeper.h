#pragma once
// Keeping files that cannot be read beside their place, earlier copies included

#include <string>

namespace vux {

// How many copies of one damaged file are kept; past it the oldest is dropped.
inline constexpr int kMaxDamagedFileCopies = 10;

// "<path>.bad" for copy 0 (the newest), "<path>.bad.<n>" for older ones.
std::wstring GetDamagedFileCopyPath(const std::wstring& path, int copy);

// Moves a file that cannot be read to "<path>.bad", so that it neither stops
// the program nor is lost. Copies of earlier damage move one number up first
// ("<path>.bad" becomes "<path>.bad.1", and so on); with kMaxDamagedFileCopies
// kept, the oldest is removed (and logged). Returns the path the file is kept
// at. Throws vux::Exception, naming the path, when the file cannot be moved;
// it then stays where it was and no copy is lost.
std::wstring SetDamagedFileAside(const std::wstring& path);

} // namespace vux
