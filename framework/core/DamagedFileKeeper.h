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

// A file that reads as a document but whose contents the program refused, as a
// whole or in part (a value it cannot use, an entry it drops): the next write
// over it would lose what was refused. The file's bytes as they stand are noted
// with what they are, for the log ("The high-score table").
void NoteRefusedFile(const std::wstring& path, const std::wstring& what);
// Run by every writer just before its new file takes the place of `path`
// (SafeFileWriter::Commit): when the file there still holds the bytes noted as
// refused, it is set aside as a damaged file is, the copy logged, and its path
// returned; otherwise nothing happens and the result is empty. Throws as
// SetDamagedFileAside does, so that nothing replaces a file that could not be kept.
std::wstring KeepRefusedFileBeforeReplace(const std::wstring& path);
// Where the file at `path` was last set aside this run, by either of the calls
// above, and forgets it; empty when it was not.
std::wstring TakeKeptCopyPath(const std::wstring& path);

} // namespace vux
