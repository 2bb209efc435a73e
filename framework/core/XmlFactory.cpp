// Creating, parsing and printing whole TinyXML documents through streams and files
#include "core/XmlFactory.h"

#include <tinyxml.h>

#include <memory>
#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileStreamStdIO.h"
#include "core/FileSystem.h"
#include "core/Stream.h"
#include "core/StreamUtil.h"
#include "core/XmlNode.h"

namespace vux {

void XmlFactory::CreateDocument(const std::wstring& rootName, RefCounterPtr<XmlNode>& out) {
    auto document = std::make_unique<TiXmlDocument>();
    document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlElement* root = document->LinkEndChild(new TiXmlElement(WideToUtf8(rootName)))->ToElement();
    out = RefCounterPtr<XmlNode>(new XmlNode(root, nullptr));
    document.release(); // owned by the root handle from here on
}

void XmlFactory::LoadFromStream(InputStream& stream, RefCounterPtr<XmlNode>& out) {
    std::string text;
    ReadStreamString(stream, stream.GetSize(), text);
    const std::wstring name = stream.GetName();
    auto document = std::make_unique<TiXmlDocument>(WideToUtf8(name));
    document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document->Error()) {
        std::wostringstream message;
        message << L"Error parsing XML." << L" Stream \"" << name << L"\"" << L" at Line " << document->ErrorRow()
                << L", Column " << document->ErrorCol() << L". "
                << Utf8ToWide(document->ErrorDesc() != nullptr ? document->ErrorDesc() : "");
        throw Exception(message.str());
    }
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
