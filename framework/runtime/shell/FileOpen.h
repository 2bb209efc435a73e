#pragma once
// FileOpen: opening a document, a folder or an address with the program the desktop chooses for it.

#include <string>

namespace vux {

class Window;

// Hands a document, a folder or an address to the desktop. Every failure
// throws vux::Exception with a fixed text the caller can show. The owner
// window is the one the desktop's program should come up over; it may be
// null.
class FileOpen {
public:
    virtual ~FileOpen() = default;

    // The singleton of the platform's implementation.
    static FileOpen& Instance();

    // Opens the document (or address) with its program.
    virtual void OpenFile(const std::wstring& path, Window* owner) = 0;
    // Shows the folder holding `path`: everything before its last "/" or "\".
    virtual void OpenFolder(const std::wstring& path, Window* owner) = 0;
    // Opens the web address, or the document when it is a path.
    virtual void OpenUrl(const std::wstring& pathOrUrl, Window* owner) = 0;

protected:
    FileOpen() = default;
    FileOpen(const FileOpen&) = default;
    FileOpen& operator=(const FileOpen&) = default;
};

} // namespace vux
