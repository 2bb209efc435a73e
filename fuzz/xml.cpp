// Fuzz target "xml": the XML layer (load, walk, save, load again), the settings reader and the text tables.
#include <cstdint>
#include <string>

#include "BytesInputStream.h"
#include "FuzzWorld.h"
#include "core/Exception.h"
#include "core/MemoryOutputStream.h"
#include "core/ResourceLoader.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "core/TextTable.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"

namespace {

void Walk(vux::XmlNode& node, int depth) {
    node.GetName();
    node.GetText();
    node.GetAttribute(L"name", L"");
    node.HasOnlyElementChildren();
    for (vux::RefCounterPtr<vux::XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        // The reader bounds the depth; a deeper tree here is a fault of its own.
        if (depth > 10000) bayvane::fuzz::Fail("the XML reader let through a tree deeper than 10000");
        Walk(*child, depth + 1);
    }
}

void WalkSettings(vux::SettingsNode& node, int depth) {
    vux::RefCounterPtr<vux::SettingsNodeEnumerator> children = node.GetEnumerator();
    children->GetCount();
    vux::RefCounterPtr<vux::SettingsNode> child;
    while (children->Next(child)) {
        child->GetValue(L"Text", L"");
        WalkSettings(*child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    const std::string_view text = AsText(data, size);

    // The document itself: what was read must save, and what was saved must read again.
    try {
        BytesInputStream stream(L"input.xml", text);
        vux::RefCounterPtr<vux::XmlNode> root;
        vux::XmlFactory::LoadFromStream(stream, root);
        Walk(*root, 0);
        vux::MemoryOutputStream printed(L"printed.xml");
        vux::XmlFactory::SaveToStream(printed, *root);
        const std::string again(printed.GetBytes().begin(), printed.GetBytes().end());
        BytesInputStream reread(L"printed.xml", again);
        vux::RefCounterPtr<vux::XmlNode> second;
        try {
            vux::XmlFactory::LoadFromStream(reread, second);
        } catch (const vux::Exception&) {
            Fail("a document that was read and saved cannot be read again");
        }
    } catch (const vux::Exception&) {
    }

    // The same bytes as the framework's settings file and as its text table.
    world.WriteDataFile("xml/framework.xml", text);
    world.WriteDataFile("xml/text_framework.xml", text);
    try {
        vux::ResourceLoader::Instance().ClearCache();
        vux::RefCounterPtr<vux::SettingsNode> settings = vux::GetFrameworkSettings();
        WalkSettings(*settings, 0);
        vux::ApplyTypeDefaults(*settings);
    } catch (const vux::Exception&) {
    }
    try {
        vux::GetText(L"ApplicationTitle");
        vux::GetText(L"Money");
    } catch (const vux::Exception&) {
    }
    world.RestoreDataFile("xml/framework.xml");
    world.RestoreDataFile("xml/text_framework.xml");
    // The framework stays; what it read of the two files goes with the caches.
    world.ReloadFiles();
    return 0;
}
