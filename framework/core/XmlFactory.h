#pragma once
// Creates, loads (UTF-8) and saves whole XML documents through streams

#include <string>

#include "core/RefCounter.h"

namespace vux {

class InputStream;
class OutputStream;
class XmlNode;

// Creates, loads (UTF-8) and saves whole XML documents through streams.
class XmlFactory {
public:
    // A document with the declaration (version "1.0", encoding "utf-8") and
    // one root element; `out` becomes its owning root handle.
    static void CreateDocument(const std::wstring& rootName, RefCounterPtr<XmlNode>& out);
    static void LoadFromStream(InputStream& stream, RefCounterPtr<XmlNode>& out);
    static void LoadFromFile(const std::wstring& path, RefCounterPtr<XmlNode>& out);
    // Prints with four blanks of indent per level and "\n" line ends.
    static void SaveToStream(OutputStream& stream, const XmlNode& root);
    // Replaces the file only once the new text is completely written.
    static void SaveToFile(const std::wstring& path, const XmlNode& root);
};

} // namespace vux
