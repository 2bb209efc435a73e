// The packer warns about events that take values the game never sends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "files/TavPack.h"
#include "testing/system_ProjectText.h"

namespace {

using Kest::test::StringList;

// Builds a three-patch project in which an automation clip and the named arrangement both list the
// parameter "Value". It packs the project and reports whether any warning contains the "takes
// event values" phrase.
bool Warns(const std::string& eventName) {
    const std::string project = Kest::test::ProjectText({
        {"Value", "Parameter", "<Index>0</Index>"},
        {"Automation", "AutomationClip", StringList("ParameterList", {"Value"})},
        {eventName, "Arrangement", StringList("ParameterList", {"Value"})},
    });
    std::string archive;
    TavPack::Report report;
    TavPack::PackArchive("Sounds.TAV", project, {}, archive, report);
    return std::any_of(report.warnings.begin(), report.warnings.end(),
                       [](const std::string& w) { return w.find("takes event values") != std::string::npos; });
}

// Only the arrangement's name changes between calls, so the verdict rests on the event name alone:
// the three volume names pass and "Door Bell" warns.
TEST(PackerEventValues, OnlyTheGamesVolumeEventsMayTakeValues) {
    EXPECT_FALSE(Warns("Sfx Volume"));
    EXPECT_FALSE(Warns("Environments Volume"));
    EXPECT_FALSE(Warns("Music Volume"));
    EXPECT_TRUE(Warns("Door Bell"));
}

} // namespace
