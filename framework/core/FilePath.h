#pragma once
// Path helpers: folder and name, base and extension, the program's own path, system error texts

#include <string>

namespace vux {

// At the last "/" or "\": the folder before it and the name after it. With
// no separator the folder is empty and the name is the whole path.
void SplitPath(const std::wstring& path, std::wstring* folder, std::wstring* name);

// At the last "." (even one before a separator: "a.b/c" gives "a" and "b/c").
// With no "." the base is the whole path and the extension is empty.
void SplitExtension(const std::wstring& path, std::wstring* base, std::wstring* extension);

// True when the path is already a full, normalised path and names something that exists.
bool IsExistingAbsolutePath(const std::wstring& path);

// The program file's full path; empty on failure.
std::wstring GetModulePath();
// Lets tests pretend the program lives elsewhere; an empty path restores the real one.
void OverrideModulePath(const std::wstring& path);

// The system's text for an error code exactly as the system gives it, or
// " OS Error: 0x" and the code in hexadecimal when it has none.
std::wstring OsErrorText(int code);

} // namespace vux
