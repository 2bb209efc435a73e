#pragma once
// Fixture of the suites that run on the product's own data directory: the
// model fixture with every file of data/xml copied over its small data.

#include <filesystem>
#include <string>

#include "model/testing/ModelTest.h"

namespace CityCore::test {

class DefaultContentFixture : public ModelTest {
protected:
    void SetUp() override;

    // Drops every singleton and installs the default content again.
    void ResetToDefaultContent();

    // The committed data directory of the product.
    static std::filesystem::path SourceDataDir();
    static std::string ReadSourceFile(const std::string& relative);

    void InstallDefaultContent();
};

} // namespace CityCore::test
