// Tests of reading players' names from damaged text: whole entries only, references, ids and UTF-8
#include "core/Conversions.h"
#include "core/PlayerNameScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vux {
namespace {

const char kScanId[] = "0A1B2C3D-0000-4000-8000-000000000001";
const char kScanOtherId[] = "0A1B2C3D-0000-4000-8000-000000000002";

// Builds one complete, well-formed player entry with the id before the name; the cases below
// damage it, surround it or join several.
std::string ListEntry(const std::string& id, const std::string& name) {
    return "<Player><Id>" + id + "</Id><Name>" + name + "</Name></Player>";
}

// "id name" for each entry found.
std::vector<std::string> FoundNames(const std::string& text) {
    // Each entry becomes its id turned back into text plus its name in UTF-8, so expectations are
    // plain narrow strings; comparing vectors also checks the order in which entries were found.
    std::vector<std::string> found;
    for (const ScannedPlayerName& player : ScanPlayerNames(text))
        found.push_back(WideToUtf8(GuidToString(player.id)) + " " + WideToUtf8(player.name));
    return found;
}

// Each case pairs damaged text with the exact names expected, in order, and an empty list means
// the scan must yield nothing rather than a partial or wrong name. Taken together, the cases
// require a name's closing tag before it counts, drop the whole entry on an unknown or
// out-of-range reference, broken UTF-8 or markup inside the name, and reject an id that does not
// parse or is all zeros. Zero bytes inside an entry void it, while zeros between entries do not,
// and a repeated id keeps its first name.
TEST(PlayerNameScanTest, OnlyWholeEntriesGiveNames) {
    // The expected result for the entry built from kScanId and the name Anna, reused by several
    // cases.
    const std::string anna = std::string(kScanId) + " Anna";
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> found;
    } cases[] = {
        {"a list cut after an entry", "<PlayerManager><Players>" + ListEntry(kScanId, "Anna") + "<Player><Id>", {anna}},
        {"a name file without its end",
         "<?xml version=\"1.0\" ?>\n<Player><Id>" + std::string(kScanId) + "</Id><Name>Anna</Name>",
         {anna}},
        {"blanks around the tags",
         "<Player>\n  <Name>Anna</Name>\n  <Id> " + std::string(kScanId) + "\n</Id>\n</Player>",
         {anna}},
        {"a name cut short", "<Player><Id>" + std::string(kScanId) + "</Id><Name>An", {}},
        {"the next entry's name is not hers",
         "<Player><Id>" + std::string(kScanId) + "</Id><Name>An</Player>" + ListEntry(kScanOtherId, "Ben"),
         {std::string(kScanOtherId) + " Ben"}},
        {"an entry whose closing tag is lost ends where the next opens",
         "<Player><Id>" + std::string(kScanId) + "</Id><Player>" + ListEntry(kScanOtherId, "Ben"),
         {std::string(kScanOtherId) + " Ben"}},
        {"references",
         ListEntry(kScanId, "&lt;A&amp;B&gt; &quot;C&apos; &#74;&#xF6;rg"),
         {std::string(kScanId) + " <A&B> \"C' J\xC3\xB6rg"}},
        {"an unknown reference", ListEntry(kScanId, "A&nbsp;B"), {}},
        {"a reference to a surrogate", ListEntry(kScanId, "A&#xD800;"), {}},
        {"a reference past the last character", ListEntry(kScanId, "A&#x110000;"), {}},
        {"a reference to nothing", ListEntry(kScanId, "A&#0;"), {}},
        {"broken UTF-8", ListEntry(kScanId, "A\xC3"), {}},
        {"markup in the name", ListEntry(kScanId, "A<b>B"), {}},
        {"an id that does not parse", ListEntry("0A1B2C3D-XXXX", "Anna"), {}},
        {"the default player's id", ListEntry("00000000-0000-0000-0000-000000000000", "Zero"), {}},
        {"an id met again keeps its first name", ListEntry(kScanId, "Anna") + ListEntry(kScanId, "Other"), {anna}},
        {"garbage", std::string("\0\xff\xfe<Player", 10), {}},
        // A block of zeros over the end of one entry and the start of the next joins them: the first player's id
        // then stands with the second player's name.
        {"zeros joining two entries",
         "<Player><Id>" + std::string(kScanId) + "</Id><Na" + std::string(24, '\0') + "0</Id><Name>Ben</Name></Player>",
         {}},
        {"zeros inside an entry",
         "<Player><Id>" + std::string(kScanId) + "</Id>" + std::string(4, '\0') + "<Name>Anna</Name></Player>",
         {}},
        {"zeros in the blanks between entries",
         ListEntry(kScanId, "Anna") + std::string(8, '\0') + ListEntry(kScanOtherId, "Ben"),
         {anna, std::string(kScanOtherId) + " Ben"}},
        {"another element beside the name",
         "<Player><Id>" + std::string(kScanId) + "</Id><Note/><Name>Anna</Name>" + "<Seen>2</Seen></Player>",
         {anna}},
        {"a name file cut inside its closing tag",
         "<Player><Id>" + std::string(kScanId) + "</Id><Name>Anna</Name></Pla",
         {anna}},
    };
    // All cases run in one test, so SCOPED_TRACE puts the case's description into any failure
    // message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FoundNames(c.text), c.found);
    }
}

} // namespace
} // namespace vux
