// The model fixture: a small data directory, a temporary user folder and fresh singletons per test
#include "model/testing/ModelTest.h"

#include <fstream>

#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "core/FrameworkSingleton.h"
#include "core/MemoryOutputStream.h"
#include "core/ResourceLoader.h"
#include "core/XmlFactory.h"
#include "core/testing/DataFixture.h"
#include "model/play/PlayCity.h"
#include "model/testing/BuildingCatalogue.h"
#include "model/testing/ModelFixtureData.h"

namespace CityCore::test {

void ModelTest::SetUp() {
    // Singletons are destroyed first, so no instance from an earlier test survives into the new
    // sandbox.
    vux::DestroyAllSingletons();
    m_sandbox = std::make_unique<vux::test::ProgramSandbox>();
    // The program sits in bin/; its configuration names the data beside it.
    m_dataDir = std::filesystem::path(m_sandbox->dir.Str("data"));
    // Written before StartFramework, so the configuration is in place before the loader is first
    // used.
    m_sandbox->dir.Write("bin/Bayvane.ResourceLoader.xml",
                         "<ResourceLoader><DataDirectory>/../data</DataDirectory></ResourceLoader>");
    WriteDefaultData();
    StartFramework();
}

void ModelTest::TearDown() {
    // Singletons go before the sandbox folder is removed, matching the reverse of SetUp's order.
    vux::DestroyAllSingletons();
    m_sandbox.reset();
}

void ModelTest::StartFramework() {
    vux::ResourceLoader::Instance().SetLanguageId(L"EN");
    vux::ApplicationDataStorage::Instance().SetLocation(L"Bayvane", L"ModelTest");
}

void ModelTest::ResetWorld() {
    vux::DestroyAllSingletons();
    std::error_code ignored;
    // Errors are ignored so a missing directory cannot fail the reset; every file a test wrote is
    // lost and the defaults are rewritten.
    std::filesystem::remove_all(m_dataDir, ignored);
    WriteDefaultData();
    StartFramework();
}

void ModelTest::WriteDefaultData() {
    // No cache clearing is needed, because both callers have just destroyed all singletons.
    WriteDataFile("xml/project.xml", kProjectXml, false);
    WriteDataFile("xml/levels.xml", kLevelsXml, false);
    WriteDataFile("xml/text_levels.xml", kTextLevelsXml, false);
    WriteDataFile("xml/text_project.xml", kTextProjectXml, false);
    WriteDataFile("xml/text_framework.xml", kTextFrameworkXml, false);
    WriteDataFile("xml/buildings_info.xml", FixtureBuildingsXml(), false);
    WriteDataFile("xml/ground_elements.xml", kGroundElementsXml, false);
    WriteDataFile("xml/maps/Test.xml", kTestMapXml, false);
}

void ModelTest::WriteDataFile(const std::string& relative, const std::string& content, bool clearCaches) {
    const std::filesystem::path file = m_dataDir / relative;
    // Creates folders such as xml/maps on first write.
    std::filesystem::create_directories(file.parent_path());
    {
        // Scoped so the file is closed and flushed before any cache is cleared.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
    }
    if (clearCaches) {
        // TryGet keeps a write made before the loader exists from creating it.
        if (vux::ResourceLoader* loader = vux::SingletonHolderT<vux::ResourceLoader>::TryGet()) loader->ClearCache();
    }
}

void ModelTest::RemoveDataFile(const std::string& relative) {
    std::error_code ignored;
    std::filesystem::remove(m_dataDir / relative, ignored);
    // Unlike WriteDataFile, the cache is always cleared here when a loader exists.
    if (vux::ResourceLoader* loader = vux::SingletonHolderT<vux::ResourceLoader>::TryGet()) loader->ClearCache();
}

std::filesystem::path ModelTest::PlayerFolder() const {
    // The default player's folder: the all-zero GUID below "UserData".
    return std::filesystem::path(vux::WideToUtf8(vux::ApplicationDataStorage::Instance().GetPath(L"UserData"))) /
           "00000000-0000-0000-0000-000000000000";
}

vux::RefCounterPtr<vux::XmlNode> ModelTest::ParseXml(const std::string& text) { return vux::test::ParseXml(text); }

vux::RefCounterPtr<vux::XmlNode> ModelTest::NewDocument(const std::string& rootName) {
    vux::RefCounterPtr<vux::XmlNode> root;
    vux::XmlFactory::CreateDocument(Widen(rootName), root);
    return root;
}

std::string ModelTest::PrintXml(vux::XmlNode& root) {
    vux::RefCounterPtr<vux::MemoryOutputStream> stream(new vux::MemoryOutputStream(L"printed"));
    vux::XmlFactory::SaveToStream(*stream, root);
    // The stream's bytes are copied into the string as they are, without any text conversion.
    return std::string(stream->GetBytes().begin(), stream->GetBytes().end());
}

// A city with demolish mode off, as GameTest::NewCity gives by default.
vux::RefCounterPtr<PlayCity> ModelTest::MakeTestCity() { return vux::RefCounterPtr<PlayCity>(new PlayCity(false)); }

std::wstring ModelTest::Widen(const std::string& text) { return vux::Utf8ToWide(text); }

} // namespace CityCore::test
