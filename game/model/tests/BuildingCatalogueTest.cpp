// Tests of the one test catalogue and the content mutator's edits that vary it.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "model/testing/BuildingCatalogue.h"
#include "model/testing/ContentMutator.h"

namespace CityCore {
namespace {

using test::ContentMutator;

// The search restarts one character after each hit, so overlapping hits are counted too.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The building ids of a catalogue, in order.
std::vector<std::string> Ids(const std::string& xml) {
    std::vector<std::string> ids;
    const std::string open = "<Building>\n";
    // Only "<Building>" followed by a newline starts an entry, so a building written on one line
    // is not seen; the id is the first InternalName after that tag.
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        // 14 is the length of "<InternalName>", so begin points at the first character of the id.
        const std::size_t begin = xml.find("<InternalName>", at) + 14;
        ids.push_back(xml.substr(begin, xml.find("</InternalName>", begin) - begin));
    }
    return ids;
}

TEST(BuildingCatalogue, EveryIdHasOneMeaning) {
    const std::vector<std::string> ids = Ids(test::kBuildingsXml);
    // The ids are unique exactly when turning them into a set loses none of them.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(ids.size(), 15u);
}

TEST(BuildingCatalogue, VariationsKeepTheirTypesInOrder) {
    EXPECT_EQ(Ids(test::CityBuildingsXml()), (std::vector<std::string>{"hut", "lodge", "villa", "inn", "hotel", "park",
                                                                       "pool", "garden", "cafe", "bar", "cinema"}));
    EXPECT_EQ(Ids(test::WorkBuildingsXml()),
              (std::vector<std::string>{"hut", "cottage", "villa", "tower", "park", "kiosk", "fountain"}));
    EXPECT_EQ(Ids(test::FixtureBuildingsXml()), (std::vector<std::string>{"cottage", "villa", "kiosk"}));
    EXPECT_EQ(Count(test::FixtureBuildingsXml(), "<DecadeBuildings>"), 0u);
}

TEST(ContentMutator, EditsSetAddAndDropElementsOfOneBuilding) {
    // KeepBuildings returns inn before hut, the order of its list; EditBuilding then sets Capacity
    // in place, adds UpgradeCost to the hut and deletes AgingPossible, which nullopt asks for.
    const std::string xml = ContentMutator::EditBuilding(
        ContentMutator::KeepBuildings(test::kBuildingsXml, {"inn", "hut"}), "hut",
        ContentMutator::BuildingEdits{{"Capacity", "5"}, {"UpgradeCost", "40"}, {"AgingPossible", std::nullopt}});
    EXPECT_EQ(Ids(xml), (std::vector<std::string>{"inn", "hut"}));
    // Cutting from the hut's InternalName leaves the inn, listed first, outside the searched text.
    const std::string hut = xml.substr(xml.find("<InternalName>hut"));
    EXPECT_NE(hut.find("            <Capacity>5</Capacity>\n"), std::string::npos);
    // An added element goes last, just before the closing tag, at the same twelve-space indent as
    // the others.
    EXPECT_NE(hut.find("            <UpgradeCost>40</UpgradeCost>\n        </Building>"), std::string::npos);
    EXPECT_EQ(hut.find("AgingPossible"), std::string::npos);
    EXPECT_NE(xml.find("<Capacity>10</Capacity>"), std::string::npos); // the inn is untouched
}

TEST(ContentMutator, ReplacesAndRemovesSections) {
    const std::string replaced =
        ContentMutator::ReplaceSection(test::kBuildingsXml, "ActorPositions", "    <ActorPositions/>\n");
    // Replacing a section swaps the whole element, so no Demolish entry remains anywhere.
    EXPECT_EQ(Count(replaced, "<ActorPositions/>"), 1u);
    EXPECT_EQ(Count(replaced, "<Demolish>"), 0u);
    const std::string removed = ContentMutator::ReplaceSection(replaced, "DecadeBuildings", std::nullopt);
    EXPECT_EQ(Count(removed, "DecadeBuildings"), 0u);
    const std::string added = ContentMutator::ReplaceSection(removed, "DecadeBuildings", "    <DecadeBuildings/>\n");
    // Adding a section that is absent puts it last, right before the root's closing tag.
    EXPECT_NE(added.find("    <DecadeBuildings/>\n</buildings_info>"), std::string::npos);
}

TEST(ContentMutator, EditsOfWhatIsNotThereAreRefused) {
    // Each edit of something absent throws std::invalid_argument: an unknown building id, removing
    // PaintCost that the inn does not have, and removing a section the document lacks.
    EXPECT_THROW(ContentMutator::KeepBuildings(test::kBuildingsXml, {"castle"}), std::invalid_argument);
    EXPECT_THROW(ContentMutator::EditBuilding(test::kBuildingsXml, "castle", {{"Capacity", "1"}}),
                 std::invalid_argument);
    EXPECT_THROW(ContentMutator::EditBuilding(test::kBuildingsXml, "inn", {{"PaintCost", std::nullopt}}),
                 std::invalid_argument);
    EXPECT_THROW(ContentMutator::ReplaceSection("<project/>", "Paths", std::nullopt), std::invalid_argument);
}

} // namespace
} // namespace CityCore
