#pragma once
// Fixture of the model suites: a small data directory (settings, levels,
// buildings, ground elements, a map, texts), a temporary user folder, and
// fresh framework singletons for every test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/RefCounter.h"
#include "core/XmlNode.h"
#include "core/testing/ProgramSandbox.h"

namespace CityCore {
class PlayCity;
}

namespace CityCore::test {

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Drops every singleton and rewrites the default data, for tables whose
    // rows each need a first load.
    void ResetWorld();

    // Writes a file of the data directory. With clearCaches the resource
    // caches are dropped, as a language change would, so the next lookup
    // reads the new text.
    void WriteDataFile(const std::string& relative, const std::string& content, bool clearCaches = true);
    void RemoveDataFile(const std::string& relative);
    std::filesystem::path DataPath(const std::string& relative) const { return m_dataDir / relative; }
    // The folder of the active player's data.
    std::filesystem::path PlayerFolder() const;

    vux::RefCounterPtr<vux::XmlNode> ParseXml(const std::string& text);
    vux::RefCounterPtr<vux::XmlNode> NewDocument(const std::string& rootName);
    std::string PrintXml(vux::XmlNode& root);

    // A running game over the fixture data.
    vux::RefCounterPtr<PlayCity> MakeTestCity();

    static std::wstring Widen(const std::string& text);

private:
    void WriteDefaultData();
    void StartFramework();

    std::unique_ptr<vux::test::ProgramSandbox> m_sandbox;
    std::filesystem::path m_dataDir;
};

} // namespace CityCore::test
