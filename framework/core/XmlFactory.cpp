// Creating, parsing and printing whole TinyXML documents through streams and files
#include "core/XmlFactory.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string_view>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileStreamStdIO.h"
#include "core/FileSystem.h"
#include "core/Stream.h"
#include "core/StreamUtil.h"
#include "core/XmlNode.h"

namespace vux {

namespace {

// TinyXML parses nested elements by recursion and trusts its input: the text is
// checked first, so that a damaged file is an ordinary parse error and never a
// stack overflow or a read past the buffer.
constexpr std::uint32_t kMaxXmlBytes = 64u << 20;
constexpr int kMaxXmlDepth = 256;

[[noreturn]] void RaiseXmlError(const std::wstring& name, std::string_view text, std::size_t at,
                                const std::wstring& what) {
    const std::size_t line =
        1 + static_cast<std::size_t>(
                std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(at, text.size())), '\n'));
    std::wostringstream message;
    message << L"Error parsing XML. Stream \"" << name << L"\" at Line " << line << L". " << what;
    throw Exception(message.str());
}

// The offset where elements first nest deeper than kMaxXmlDepth, or npos. It
// counts as an element every "<" that TinyXML could take for one: a "<" inside
// a tag, a declaration or a DOCTYPE is refused outright (well-formed XML has
// none), so the count never falls below the parser's depth.
std::size_t FindTooDeepNesting(std::string_view text, bool& strayBracket) {
    strayBracket = false;
    int depth = 0;
    std::size_t i = 0;
    // The end marker is looked for after the whole start marker, as the parser does ("<!-->" opens a comment).
    auto skipPast = [&](std::size_t startLength, std::string_view end) {
        const std::size_t found = text.find(end, i + startLength);
        i = found == std::string_view::npos ? text.size() : found + end.size();
    };
    // Moves past the ">" that ends a tag; false on a "<" before it.
    auto skipTag = [&](bool& selfClosed) {
        selfClosed = false;
        char quote = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '<') return false;
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                selfClosed = i > 0 && text[i - 1] == '/';
                ++i;
                return true;
            }
        }
        return true;
    };
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        bool selfClosed = false;
        if (rest.starts_with("<!--")) {
            skipPast(4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            skipPast(9, "]]>");
        } else if (rest.starts_with("</")) {
            ++i;
            if (!skipTag(selfClosed)) break;
            depth = depth > 0 ? depth - 1 : 0;
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            ++i;
            if (!skipTag(selfClosed)) break;
        } else {
            const std::size_t start = i;
            ++i;
            if (!skipTag(selfClosed)) break;
            if (!selfClosed && ++depth > kMaxXmlDepth) return start;
        }
    }
    if (i != std::string_view::npos && i < text.size()) {
        strayBracket = true;
        return i;
    }
    return std::string_view::npos;
}

void CheckXmlText(const std::wstring& name, std::string_view text) {
    const std::size_t badByte = FindInvalidUtf8(text);
    if (badByte != std::string_view::npos) {
        RaiseXmlError(name, text, badByte, L"The text is not UTF-8 (byte " + std::to_wstring(badByte) + L").");
    }
    bool strayBracket = false;
    const std::size_t deep = FindTooDeepNesting(text, strayBracket);
    if (deep == std::string_view::npos) return;
    if (strayBracket) RaiseXmlError(name, text, deep, L"A \"<\" inside a tag.");
    RaiseXmlError(name, text, deep, L"Elements nested deeper than " + std::to_wstring(kMaxXmlDepth) + L" levels.");
}

// The offset of the first character reference ("&#...;") that names no Unicode
// character (a surrogate or past U+10FFFF), or npos.
std::size_t FindBadCharacterReference(std::string_view text) {
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t i = at + 2;
        const bool hex = i < text.size() && text[i] == 'x';
        if (hex) ++i;
        std::uint64_t value = 0;
        bool digits = false;
        for (; i < text.size() && text[i] != ';'; ++i) {
            const char c = text[i];
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) break;
            digits = true;
            value = std::min<std::uint64_t>(value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit), 0x110000);
        }
        if (digits && (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) return at;
    }
    return std::string_view::npos;
}

// Brings a parsed document to what can be saved and read again:
// - TinyXML prints a declaration back as it read it, without escapes: values
//   that held an entity ("&lt;" read as "<") would be saved into a file that can
//   never be read again. The text was checked to be UTF-8, so every declaration
//   of the document is made to say just that.
// - TinyXML turns a character reference to a surrogate or past U+10FFFF into
//   bytes that are not UTF-8: such a document is refused like any other fault.
void SettleParsedDocument(TiXmlDocument& document, const std::wstring& name, std::string_view text) {
    auto refuse = [&] {
        const std::size_t at = FindBadCharacterReference(text);
        RaiseXmlError(name, text, at == std::string_view::npos ? 0 : at,
                      L"A character reference names no Unicode character.");
    };
    TiXmlNode* node = document.FirstChild();
    while (node != nullptr) {
        if (TiXmlDeclaration* declaration = node->ToDeclaration()) {
            const std::string standalone = declaration->Standalone();
            *declaration =
                TiXmlDeclaration("1.0", "utf-8", standalone == "yes" || standalone == "no" ? standalone : "");
        } else if (const TiXmlText* textNode = node->ToText()) {
            if (FindInvalidUtf8(textNode->ValueStr()) != std::string_view::npos) refuse();
        } else if (const TiXmlElement* element = node->ToElement()) {
            for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
                if (FindInvalidUtf8(a->ValueStr()) != std::string_view::npos) refuse();
            }
        }
        // Depth first, without recursion: down, else along, else up and along.
        if (node->FirstChild() != nullptr) {
            node = node->FirstChild();
            continue;
        }
        while (node != nullptr && node->NextSibling() == nullptr) {
            node = node->Parent() == &document ? nullptr : node->Parent();
        }
        if (node != nullptr) node = node->NextSibling();
    }
}

} // namespace

void XmlFactory::CreateDocument(const std::wstring& rootName, RefCounterPtr<XmlNode>& out) {
    auto document = std::make_unique<TiXmlDocument>();
    document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlElement* root = document->LinkEndChild(new TiXmlElement(WideToUtf8(rootName)))->ToElement();
    out = RefCounterPtr<XmlNode>(new XmlNode(root, nullptr));
    document.release(); // owned by the root handle from here on
}

void XmlFactory::LoadFromStream(InputStream& stream, RefCounterPtr<XmlNode>& out) {
    const std::wstring name = stream.GetName();
    const std::uint32_t size = stream.GetSize();
    if (size > kMaxXmlBytes) {
        throw Exception(L"Error parsing XML. Stream \"" + name + L"\" holds " + std::to_wstring(size) +
                        L" bytes, more than the " + std::to_wstring(kMaxXmlBytes) + L" an XML file may have.");
    }
    std::string text;
    ReadStreamString(stream, size, text);
    CheckXmlText(name, text);
    auto document = std::make_unique<TiXmlDocument>(WideToUtf8(name));
    // Without a tab size the parser keeps no row and column for every node,
    // which costs about a tenth of the parse; a failed parse is repeated with
    // them to say where the fault is.
    document->SetTabSize(0);
    document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document->Error()) {
        document = std::make_unique<TiXmlDocument>(WideToUtf8(name));
        document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    }
    if (document->Error()) {
        std::wostringstream message;
        message << L"Error parsing XML." << L" Stream \"" << name << L"\"" << L" at Line " << document->ErrorRow()
                << L", Column " << document->ErrorCol() << L". "
                << Utf8ToWide(document->ErrorDesc() != nullptr ? document->ErrorDesc() : "");
        throw Exception(message.str());
    }
    SettleParsedDocument(*document, name, text);
    TiXmlElement* root = document->FirstChildElement();
    if (root == nullptr) {
        throw Exception(L"No root in XML stream \"" + name + L"\".");
    }
    out = RefCounterPtr<XmlNode>(new XmlNode(root, nullptr));
    document.release(); // owned by the root handle from here on
}

void XmlFactory::LoadFromFile(const std::wstring& path, RefCounterPtr<XmlNode>& out) {
    RefCounterPtr<InputRandomAccessStream> file;
    FileSystem::Instance().OpenRead(path, file);
    LoadFromStream(*file, out);
}

void XmlFactory::SaveToStream(OutputStream& stream, const XmlNode& root) {
    if (!root.IsRoot()) {
        RaiseInvalidArgument(L"XmlFactory::SaveToStream(RootNode)");
    }
    TiXmlNode* top = root.GetElement();
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    top->Accept(&printer);
    if (printer.Size() > 0) {
        stream.Write(printer.CStr(), static_cast<std::uint32_t>(printer.Size()));
    }
}

void XmlFactory::SaveToFile(const std::wstring& path, const XmlNode& root) {
    // Written beside the target and renamed over it, so that a failure
    // (full disk, crash) leaves the previous file whole.
    FileSystem& fs = FileSystem::Instance();
    const std::wstring temporary = path + L".tmp";
    try {
        RefCounterPtr<OutputRandomAccessStream> file;
        fs.OpenWrite(temporary, true, file);
        SaveToStream(*file, root);
        if (auto* stdio = dynamic_cast<impl::FileStreamStdIO*>(file.Get())) {
            stdio->Flush(true);
        }
    } catch (const Exception&) {
        try {
            fs.RemoveFile(temporary);
        } catch (const Exception&) {
            // The first failure is the one worth reporting.
        }
        throw;
    }
    fs.ReplaceFile(temporary, path);
}

} // namespace vux
