// Tests of the ground: element inheritance, reloading, map tiles and decades, decade views, load errors
#include <gtest/gtest.h>

#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/ResourceLoader.h"
#include "model/map/GroundDecadeView.h"
#include "model/map/GroundElementFactory.h"
#include "model/testing/ModelTest.h"

namespace CityCore {
namespace {

// Fixture for the ground tests: one helper looks up ground elements by name, the other turns a
// map's XML into the message it fails with.
class GroundTest : public test::ModelTest {
protected:
    // Asks the factory singleton for the element. An unknown name throws vux::Exception (see the
    // "lava" case) instead of returning an empty pointer, so callers can dereference the result
    // directly.
    vux::RefCounterPtr<GroundElement> Element(const wchar_t* name) {
        vux::RefCounterPtr<GroundElement> element;
        GroundElementFactory::Instance().GetElement(name, element);
        return element;
    }

    // Writes the XML as xml/maps/Bad.xml and loads the map "Bad". It returns the exception's
    // message, or "(no error)" when loading succeeds, so every table case compares one string. The
    // expected messages name the map by its root tag ("M"), not by the file name.
    std::wstring MapError(const std::string& xml) {
        WriteDataFile("xml/maps/Bad.xml", xml);
        vux::RefCounterPtr<GroundMap> map;
        try {
            LoadGroundMap(L"Bad", map);
        } catch (const vux::Exception& error) {
            return error.GetMessage();
        }
        return L"(no error)";
    }
};

// Keeps each event's tile in arrival order, one list per event kind, so tests can count events and
// check which tile they concern.
struct ViewRecorder : GroundDecadeViewEventSink {
    void TileEnteredView(GroundDecadeView*, GroundTile* tile) override { entered.push_back(tile); }
    void TileLeftView(GroundDecadeView*, GroundTile* tile) override { left.push_back(tile); }
    void VisibleTileChanged(GroundDecadeView*, GroundTile* tile) override { changed.push_back(tile); }
    std::vector<GroundTile*> entered, left, changed;
};

// Apply returns false once visited reaches stopAt. With stopAt 2, the first call makes visited 1
// and returns true, and the second makes it 2 and returns false, so the walk ends after two tiles.
struct CountingOperation : GroundTileOperation {
    explicit CountingOperation(int limit) : stopAt(limit) {}
    bool Apply(GroundTile*) override { return ++visited < stopAt; }
    int stopAt;
    int visited = 0;
};

TEST_F(GroundTest, ElementsInheritFromTheirType) {
    vux::RefCounterPtr<GroundElement> grass = Element(L"grass");
    EXPECT_EQ(L"Land", grass->GetTypeName());
    EXPECT_TRUE(grass->type->Insertable);
    EXPECT_EQ(1, grass->Width);
    EXPECT_EQ(1, grass->Frames);
    EXPECT_EQ(0.0f, grass->FrameRate);
    EXPECT_EQ(L"project/Ground/grass", grass->GetSource());

    vux::RefCounterPtr<GroundElement> streetH = Element(L"street_h");
    EXPECT_EQ(L"Street", streetH->GetTypeName());
    EXPECT_EQ(2, streetH->Width); // from the type element
    EXPECT_EQ(1, streetH->Height);
    EXPECT_EQ(L"project/Ground/street", streetH->Source);

    vux::RefCounterPtr<GroundElement> streetV = Element(L"street_v");
    EXPECT_EQ(1, streetV->Width); // its own value wins
    EXPECT_EQ(2, streetV->Height);

    vux::RefCounterPtr<GroundElement> sea = Element(L"sea");
    EXPECT_EQ(6, sea->Frames);
    EXPECT_EQ(4.5f, sea->FrameRate);
    // A type's flags reach its elements through the type pointer, here OneDecade of the pier's
    // type.
    EXPECT_TRUE(Element(L"pier")->type->OneDecade);

    // The lookup must throw, so reaching ADD_FAILURE means the unknown name was accepted.
    try {
        Element(L"lava");
        ADD_FAILURE();
    } catch (const vux::Exception& error) {
        EXPECT_EQ(L"Ground element is not found: ElementId=\"lava\".", error.GetMessage());
    }
    // kept starts as grass so the test can see that FindElement leaves its output untouched on a
    // miss. "Grass" differs from "grass" only in case, so lookups are case-sensitive.
    vux::RefCounterPtr<GroundElement> kept = grass;
    EXPECT_FALSE(GroundElementFactory::Instance().FindElement(L"Grass", kept));
    EXPECT_EQ(grass, kept);
}

TEST_F(GroundTest, FirstTypeWinsAndMissingSourceFails) {
    WriteDataFile("xml/ground_elements.xml",
                  "<ground_elements><Types><A><Elements><rock><Source>a</Source></rock></Elements></A>"
                  "<B><Elements><rock><Source>b</Source></rock></Elements></B></Types></ground_elements>");
    // "rock" is declared under both A and B. A comes first in the file, so its declaration is the
    // one kept.
    EXPECT_EQ(L"A", Element(L"rock")->GetTypeName());

    // Resetting makes the factory read the new file; otherwise the list already loaded would still
    // answer, as the language-change test shows.
    ResetWorld();
    WriteDataFile("xml/ground_elements.xml",
                  "<ground_elements><Types><A><Elements><rock><Source>a</Source></rock><bare/></Elements></A>"
                  "</Types></ground_elements>");
    // The second lookup must fail with the same message, so a failed load leaves no list that a
    // later lookup would quietly use.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Element(L"rock");
            ADD_FAILURE();
        } catch (const vux::Exception& error) {
            // The message gives the node path from the root down to the element that lacks its
            // Source.
            EXPECT_EQ(L"XML node error: ground_elements/Types/A/Elements/bare. Missing or invalid child: Source",
                      error.GetMessage());
        }
    }

    ResetWorld();
    WriteDataFile("xml/ground_elements.xml",
                  "<ground_elements><Types><A><Source>x</Source></A></Types></ground_elements>");
    // A type with a Source but no Elements declares no "rock", so the lookup throws.
    EXPECT_THROW(Element(L"rock"), vux::Exception);
}

// Counts are checked when the file is read: a frame count of 0 or less would
// make a decade site complete before its first part (and the lowest int
// overflows the last frame), a huge one a landmark of billions of parts.
TEST_F(GroundTest, CountsOutsideTheirRangeNameTheFileElementAndKey) {
    // A null message means the element must load without any error.
    struct Case {
        const char* own;      // the element's keys
        const char* fromType; // the type element's keys
        const wchar_t* message;
    };
    // Frames, Width and Height must each lie from 1 to 1000. The lowest and highest int, 0,
    // negatives and 1001 are rejected. The fromType case shows that an inherited value is checked
    // too, and the message still names the element "site".
    const Case cases[] = {
        {"<Frames>-2147483648</Frames>", "",
         L"Ground elements \"xml/ground_elements.xml\": element \"site\" of type \"DecadeBuildings\": Frames "
         L"-2147483648 is not a count from 1 to 1000."},
        {"<Frames>0</Frames>", "", L"Frames 0 is not"},
        {"<Frames>-1</Frames>", "", L"Frames -1 is not"},
        {"<Frames>2147483647</Frames>", "", L"Frames 2147483647 is not"},
        {"<Frames>1001</Frames>", "", L"Frames 1001 is not"},
        {"", "<Frames>0</Frames>", L"element \"site\" of type \"DecadeBuildings\": Frames 0 is not"},
        {"<Width>0</Width>", "", L"Width 0 is not a count from 1 to 1000."},
        {"<Height>-5</Height>", "", L"Height -5 is not"},
        {"<Width>1001</Width>", "", L"Width 1001 is not"},
        // The largest counts load; a value that does not parse reads as absent.
        {"<Frames>1000</Frames><Width>1000</Width><Height>1000</Height>", "", nullptr},
        {"<Frames>many</Frames>", "", nullptr},
    };
    // Each case starts from a fresh world and its own file, so no list loaded by an earlier case
    // answers.
    for (const Case& c : cases) {
        ResetWorld();
        WriteDataFile("xml/ground_elements.xml", std::string("<ground_elements><Types><DecadeBuildings>") + c.fromType +
                                                     "<Elements><site><Source>s</Source>" + c.own +
                                                     "</site></Elements></DecadeBuildings></Types></ground_elements>");
        std::wstring message = L"(no error)";
        try {
            Element(L"site");
        } catch (const vux::Exception& error) {
            message = error.GetMessage();
        }
        // Messages are matched as substrings, so most cases give only the part that tells them
        // apart.
        if (c.message == nullptr)
            EXPECT_EQ(L"(no error)", message) << c.own;
        else
            EXPECT_NE(std::wstring::npos, message.find(c.message))
                << c.own << c.fromType << ": " << vux::WideToUtf8(message);
    }
}

TEST_F(GroundTest, LanguageChangeReloadsAndKeepsOldElements) {
    vux::RefCounterPtr<GroundElement> before = Element(L"sea");
    WriteDataFile("xml/ground_elements.xml",
                  "<ground_elements><Types><Water><Elements><sea><Source>new/sea</Source></sea>"
                  "</Elements></Water></Types></ground_elements>",
                  false);
    // Rewriting the file alone does not reload: the same object comes back.
    EXPECT_EQ(before, Element(L"sea")); // still the loaded list

    // A language change makes the next lookup read the file again and return a new element. The
    // old pointer keeps its old source and type.
    vux::ResourceLoader::Instance().SetLanguageId(L"DE");
    vux::RefCounterPtr<GroundElement> after = Element(L"sea");
    EXPECT_NE(before, after);
    EXPECT_EQ(L"new/sea", after->Source);
    EXPECT_EQ(L"project/Ground/sea", before->Source);
    EXPECT_EQ(L"Water", before->GetTypeName());
}

TEST_F(GroundTest, MapTilesAndTheirDecades) {
    vux::RefCounterPtr<GroundMap> map;
    LoadGroundMap(L"Test", map);
    EXPECT_EQ(L"TestMap", map->GetName());
    EXPECT_EQ(3, map->GetDecadeCount());
    EXPECT_EQ(2048, map->GetGrid().MapWidth);

    // Unknown and missing sources are left out silently.
    const auto& tiles = map->GetTiles();
    // Of the file's tiles only four remain, since unknown or missing sources are dropped. Positive
    // coordinates in the file are one-based and lose one (X 2 becomes 1, Y 10 becomes 9). Negative
    // ones are kept as written (Y -11 stays -11).
    ASSERT_EQ(4u, tiles.size());
    EXPECT_EQ(0, tiles[0]->X); // 1 in the file
    EXPECT_EQ(0, tiles[0]->Y);
    EXPECT_EQ(1, tiles[0]->FirstDecade);
    EXPECT_EQ(1, tiles[0]->LastDecade);
    EXPECT_EQ(-2, tiles[1]->X); // negative cells are written as they are
    EXPECT_EQ(4, tiles[1]->Y);
    EXPECT_EQ(L"pier", tiles[3]->element->name);
    // A freshly loaded tile starts at frame 0.
    EXPECT_EQ(0.0f, tiles[3]->frame);

    struct Case {
        int decade;
        std::vector<int> visible;
    };
    // visible lists indices into tiles in the order the view returns them. Decades 0 and -4 give
    // the same tiles as decade 1, so decades below 1 are raised to 1.
    for (const Case& c : {Case{1, {0, 2}}, Case{2, {1, 2, 3}}, Case{3, {1, 2}}, Case{0, {0, 2}}, Case{-4, {0, 2}}}) {
        std::vector<vux::RefCounterPtr<GroundTile>> seen;
        // The count returned must equal the number of tiles collected.
        EXPECT_EQ(static_cast<int>(c.visible.size()), map->GetDecadeView(c.decade)->CollectVisibleTiles(seen));
        ASSERT_EQ(c.visible.size(), seen.size()) << c.decade;
        for (std::size_t k = 0; k < seen.size(); ++k)
            EXPECT_EQ(tiles[static_cast<std::size_t>(c.visible[k])], seen[k]) << c.decade;
    }
    // Decade 0 is raised to 1, so it yields the very same view object.
    EXPECT_EQ(map->GetDecadeView(0), map->GetDecadeView(1));
    EXPECT_EQ(1, map->GetDecadeView(-4)->GetDecade());
}

TEST_F(GroundTest, ViewsAreCreatedOnRequestOnly) {
    vux::RefCounterPtr<GroundMap> map;
    LoadGroundMap(L"Test", map);
    vux::RefCounterPtr<GroundDecadeView> fifth = map->GetDecadeView(5);
    EXPECT_EQ(5, fifth->GetDecade());
    // Asking for decade 5 makes only that view: decades 1 to 4 stay uncreated. A decade past the
    // map's three is accepted and shows no tiles.
    for (int d = 1; d <= 4; ++d) EXPECT_EQ(nullptr, map->FindDecadeView(d)) << d;
    EXPECT_EQ(fifth.Get(), map->FindDecadeView(5));
    std::vector<vux::RefCounterPtr<GroundTile>> seen;
    EXPECT_EQ(0, fifth->CollectVisibleTiles(seen));
    // Even the highest int is accepted as a decade, unchanged.
    EXPECT_EQ(2147483647, map->GetDecadeView(2147483647)->GetDecade());

    // A view that outlives its map stays harmless.
    map.Reset();
    EXPECT_EQ(nullptr, fifth->GetMap());
    EXPECT_EQ(0, fifth->CollectVisibleTiles(seen));
}

TEST_F(GroundTest, WalkStopsWhenTheOperationSaysSo) {
    vux::RefCounterPtr<GroundMap> map;
    LoadGroundMap(L"Test", map);
    CountingOperation stopSecond(2);
    // Decade 2 shows three tiles, and the operation ends the walk at the second.
    map->GetDecadeView(2)->ForEachVisibleTile(stopSecond);
    EXPECT_EQ(2, stopSecond.visited);
    CountingOperation all(100);
    map->GetDecadeView(2)->ForEachVisibleTile(all);
    EXPECT_EQ(3, all.visited);
}

TEST_F(GroundTest, ViewsRelayTileChanges) {
    vux::RefCounterPtr<GroundMap> map;
    LoadGroundMap(L"Test", map);
    // The views keep the recorders by pointer, so the sinks are removed at the end, before the
    // recorders go out of scope.
    ViewRecorder first, second;
    map->GetDecadeView(1)->AddEventSink(&first);
    map->GetDecadeView(2)->AddEventSink(&second);
    GroundTile* grass = map->GetTiles()[0].Get();

    // The tile already showed in decade 1, so widening its range to 1-2 fires "entered" only in
    // view 2.
    grass->SetDecadeRange(1, 2); // 1-1 to 1-2
    EXPECT_TRUE(first.entered.empty());
    EXPECT_TRUE(first.left.empty());
    ASSERT_EQ(1u, second.entered.size());
    EXPECT_EQ(grass, second.entered[0]);

    // Narrowing to 2-2 makes it leave view 1. View 2 already had it, so it gets no second
    // "entered".
    grass->SetDecadeRange(2, 2);
    ASSERT_EQ(1u, first.left.size());
    EXPECT_EQ(1u, second.entered.size());

    // A change is relayed only to views where the tile is visible: now view 2 alone.
    grass->frame = 3.0f;
    grass->NotifyChanged();
    EXPECT_TRUE(first.changed.empty());
    EXPECT_EQ(1u, second.changed.size());

    // Adding the tile fires "entered" in view 1, and removing it fires "left" there. The map is
    // then back to its four tiles.
    vux::RefCounterPtr<GroundTile> added(new GroundTile(Element(L"grass"), 1, 1, 7, 7));
    map->AddTile(added);
    EXPECT_EQ(1u, first.entered.size());
    map->RemoveTile(added.Get());
    EXPECT_EQ(2u, first.left.size());
    EXPECT_EQ(4u, map->GetTiles().size());

    // Detach both recorders before they are destroyed.
    map->GetDecadeView(1)->RemoveEventSink(&first);
    map->GetDecadeView(2)->RemoveEventSink(&second);
}

TEST_F(GroundTest, MapLoadingErrors) {
    // The smallest complete traits: a 10 by 10 map whose axes A and B are the unit steps.
    const std::string traits =
        "<Traits><MapWidth>10</MapWidth><MapHeight>10</MapHeight><GridPointAX>1</GridPointAX>"
        "<GridPointAY>0</GridPointAY><GridPointBX>0</GridPointBX><GridPointBY>1</GridPointBY>"
        "</Traits>";
    // message is "(no error)" when the map must load.
    struct Case {
        std::string xml;
        const wchar_t* message;
    };
    // The bounds check takes the tile's far edge. A street_h of Width 2 at X 20 (21 in the file)
    // covers X 20 and 21 and fits within X -11 to 21. At X 21 (22 in the file) it reaches 22 and
    // is rejected. X -2147483648, being negative, is kept as written and lies outside.
    const Case cases[] = {
        {"<M><Tiles/></M>", L"XML node error: M. Missing or invalid child: Traits"},
        {"<M>" + traits + "</M>", L"XML node error: M. Missing or invalid child: Tiles"},
        {"<M>" + traits + "<DecadeCount>0</DecadeCount><Tiles/></M>",
         L"XML node error: M. Missing or invalid child: DecadeCount"},
        {"<M>" + traits + "<Tiles><Tile><Source>grass</Source><X>0</X><Y>1</Y></Tile></Tiles></M>",
         L"XML node error: M/Tiles/Tile. Missing or invalid child: X"},
        {"<M>" + traits + "<Tiles><Tile><Source>grass</Source><X>2</X></Tile></Tiles></M>",
         L"XML node error: M/Tiles/Tile. Missing or invalid child: Y"},
        {"<M><Traits><MapWidth>10</MapWidth></Traits><Tiles/></M>",
         L"XML node error: M/Traits. Missing or invalid child: MapHeight"},
        // Tiles lie on or near the map's cells (X 0..10, Y 0..9 here, give or take the
        // map's size), whatever their size: a tile far off would make every loop over
        // the map's plots as long as its coordinates.
        {"<M>" + traits + "<Tiles><Tile><Source>grass</Source><X>2</X><Y>-1</Y></Tile></Tiles></M>", L"(no error)"},
        {"<M>" + traits + "<Tiles><Tile><Source>grass</Source><X>2</X><Y>-11</Y></Tile></Tiles></M>",
         L"Ground map \"M\": tile 1 (X 1, Y -11, element \"grass\" of Width 1 and Height 1) lies outside the "
         L"map: X -11 to 21, Y -10 to 19."},
        {"<M>" + traits + "<Tiles><Tile><Source>grass</Source><X>-2147483648</X><Y>1</Y></Tile></Tiles></M>",
         L"Ground map \"M\": tile 1 (X -2147483648, Y 0, element \"grass\" of Width 1 and Height 1) lies outside "
         L"the map: X -11 to 21, Y -10 to 19."},
        {"<M>" + traits + "<Tiles><Tile><Source>street_h</Source><X>21</X><Y>10</Y></Tile></Tiles></M>", L"(no error)"},
        {"<M>" + traits + "<Tiles><Tile><Source>street_h</Source><X>22</X><Y>10</Y></Tile></Tiles></M>",
         L"Ground map \"M\": tile 1 (X 21, Y 9, element \"street_h\" of Width 2 and Height 1) lies outside the "
         L"map: X -11 to 21, Y -10 to 19."},
    };
    // Every case runs in a fresh world, so no map or element list carries over from the previous
    // case.
    for (const Case& c : cases) {
        ResetWorld();
        EXPECT_EQ(c.message, MapError(c.xml)) << c.xml;
    }
    ResetWorld();
    vux::RefCounterPtr<GroundMap> map;
    try {
        // A map whose file does not exist fails with the resource path it looked for.
        LoadGroundMap(L"Nowhere", map);
        ADD_FAILURE();
    } catch (const vux::Exception& error) {
        EXPECT_EQ(L"Resource is not found or invalid \"xml/maps/Nowhere.xml\".", error.GetMessage());
    }
}

} // namespace
} // namespace CityCore
