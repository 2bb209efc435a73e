// The map drawer: layer and depth order, updates that drop finished drawers, hit tests, searches and removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/testing/DataFixture.h"
#include "game/cityview/MapDrawer.h"
#include "model/map/GroundMap.h"

namespace CityCore {
namespace {

// 12 × 12 cells on the grid A = B = (32, 16); a cell corner lies at
// x = 32 (column + row), y = 383 + 16 (column − row).
constexpr const char* kMapXml = R"(<Grid>
    <Traits>
        <MapWidth>768</MapWidth><MapHeight>384</MapHeight>
        <GridPointAX>32</GridPointAX><GridPointAY>16</GridPointAY>
        <GridPointBX>32</GridPointBX><GridPointBY>16</GridPointBY>
    </Traits>
    <Tiles/>
</Grid>)";

// Writes its label into the journal when drawn, with "*" in the plain pass.
class FakeDrawer : public MapItemDrawer {
public:
    // The fields are public so that tests can change place, name and finishing directly. Only
    // MoveTo() also tells the map drawer.
    FakeDrawer(MapDrawingContext* context, std::vector<std::string>* journal, std::string label, MapLayer layer,
               vux::RectI bounds, std::wstring name = L"")
        : MapItemDrawer(context),
          Label(std::move(label)),
          Layer(layer),
          Bounds(bounds),
          Name(std::move(name)),
          m_journal(journal) {}

    MapLayer GetLayer() override { return Layer; }
    void GetBounds(vux::RectI& bounds) override { bounds = Bounds; }
    void GetName(std::wstring& name) override { name = Name; }
    // Counts each update and reports finished whenever FinishNow is set. The map drawer then drops
    // the drawer during that update.
    void Update(bool& finished) override {
        ++Updates;
        finished = FinishNow;
    }
    // Records the order of drawing. The "*" tells a plain pass from a full one.
    void Draw(bool plain) override { m_journal->push_back(Label + (plain ? "*" : "")); }

    // Moves the drawer and tells the map drawer, as a moving item does.
    void MoveTo(MapLayer layer, vux::RectI bounds) {
        Layer = layer;
        Bounds = bounds;
        // The place is changed before the event, so a map drawer that re-sorts on the event reads
        // the new layer and bounds.
        FireEvent(&MapItemDrawerEventSink::ItemDrawerChanged, this);
    }

    std::string Label;
    MapLayer Layer;
    vux::RectI Bounds;
    std::wstring Name;
    bool FinishNow = false;
    int Updates = 0;

private:
    std::vector<std::string>* m_journal;
};

class LabelPredicate : public MapItemDrawerPredicate {
public:
    explicit LabelPredicate(std::string prefix) : m_prefix(std::move(prefix)) {}
    bool Matches(MapItemDrawer& drawer) const override {
        // rfind starting at 0 can only match at position 0, so this is a starts-with test. The
        // static_cast holds because every drawer added in these tests is a FakeDrawer.
        return static_cast<FakeDrawer&>(drawer).Label.rfind(m_prefix, 0) == 0;
    }

private:
    std::string m_prefix;
};

class MapDrawerTest : public ::testing::Test {
protected:
    // No screen is given; the drawers here need only the 12 × 12 grid.
    MapDrawerTest()
        : m_map(new GroundMap(*vux::test::ParseXml(kMapXml))),
          m_context(new MapDrawingContext(nullptr, &m_map->GetGrid())),
          m_drawer(new MapDrawer(m_context.Get())) {}

    // The local reference ends on return, so the map drawer's reference is what keeps the drawer
    // alive. Tests that use a drawer after the map drawer lets go of it hold their own reference.
    FakeDrawer& Add(std::string label, MapLayer layer, vux::RectI bounds, std::wstring name = L"") {
        vux::RefCounterPtr<FakeDrawer> drawer(
            new FakeDrawer(m_context.Get(), &m_journal, std::move(label), layer, bounds, std::move(name)));
        m_drawer->AddItemDrawer(drawer.Get());
        return *drawer;
    }

    std::vector<std::string> Drawn(MapDrawMode mode = MapDrawMode::Full) {
        m_journal.clear();
        m_drawer->Draw(mode);
        return m_journal;
    }

    vux::RefCounterPtr<GroundMap> m_map;
    vux::RefCounterPtr<MapDrawingContext> m_context;
    vux::RefCounterPtr<MapDrawer> m_drawer;
    std::vector<std::string> m_journal;
};

using Labels = std::vector<std::string>;

// Street drawers sort by name, so "avenue" comes before "road", and drawers with the same name
// keep the order they were added in. Unnamed tutorial arrows simply keep their insertion order.
TEST_F(MapDrawerTest, NameLayersSortByNameAndKeepInsertionOrderForEqualNames) {
    const vux::RectI cell(0, 0, 1, 1);
    Add("road 1", MapLayer::Streets, cell, L"road");
    Add("avenue 1", MapLayer::Streets, cell, L"avenue");
    Add("road 2", MapLayer::Streets, cell, L"road");
    Add("avenue 2", MapLayer::Streets, cell, L"avenue");
    Add("arrow", MapLayer::TutorialArrows, cell);
    // Added last, drawn first: layers go from 0 up.
    Add("grass", MapLayer::Ground, cell, L"grass");
    Add("arrow 2", MapLayer::TutorialArrows, cell);

    EXPECT_EQ(Drawn(), (Labels{"grass", "avenue 1", "avenue 2", "road 1", "road 2", "arrow", "arrow 2"}));
    EXPECT_EQ(Drawn(MapDrawMode::Plain),
              (Labels{"grass*", "avenue 1*", "avenue 2*", "road 1*", "road 2*", "arrow*", "arrow 2*"}));
}

TEST_F(MapDrawerTest, BuildingsAreOrderedByWorldYThenXOfTheirCentreWhateverTheInsertionOrder) {
    struct Building {
        std::string label;
        vux::RectI bounds;
    };
    // Centres in the world: "back" y 319; "left" y 383, x 64; "right" y 383, x 192; "front" y 463.
    const std::array<Building, 4> buildings = {{
        {"right", vux::RectI(2, 2, 4, 4)},
        {"front", vux::RectI(5, 0, 6, 1)},
        {"back", vux::RectI(0, 4, 2, 6)},
        {"left", vux::RectI(0, 0, 2, 2)},
    }};
    // Starting sorted, next_permutation walks all 24 insertion orders before it returns false.
    std::array<int, 4> order = {0, 1, 2, 3};
    do {
        // A fresh map drawer for each order. Assigning it releases the previous one together with
        // its drawers.
        m_drawer = new MapDrawer(m_context.Get());
        std::string inserted;
        for (int index : order) {
            const Building& building = buildings[static_cast<std::size_t>(index)];
            Add(building.label, MapLayer::Objects, building.bounds);
            inserted += building.label + " ";
        }
        EXPECT_EQ(Drawn(), (Labels{"back", "left", "right", "front"})) << "inserted: " << inserted;
    } while (std::next_permutation(order.begin(), order.end()));
}

// Objects is layer 3. House and shed cover the street at (2, 2) and (3, 3), while clouds and
// arrows are never hit even where they cover a cell.
TEST_F(MapDrawerTest, HitTestPrefersLayerThreeAndTheTopmostDrawerAndIgnoresHigherLayers) {
    FakeDrawer& ground = Add("ground", MapLayer::Ground, vux::RectI(0, 0, 12, 2), L"grass");
    Add("street", MapLayer::Streets, vux::RectI(2, 2, 3, 3), L"road");
    FakeDrawer& house = Add("house", MapLayer::Objects, vux::RectI(2, 2, 4, 4));
    // Same depth as the house, so drawn after it: the topmost at their shared cell.
    FakeDrawer& shed = Add("shed", MapLayer::Objects, vux::RectI(3, 3, 4, 4));
    Add("cloud", MapLayer::Clouds, vux::RectI(8, 8, 10, 10));
    Add("arrow", MapLayer::TutorialArrows, vux::RectI(2, 2, 4, 4));

    const struct {
        CellPos cell;
        const MapItemDrawer* expected;
    } cases[] = {
        {{2, 2}, &house},  {{3, 2}, &house},   {{3, 3}, &shed},   {{4, 3}, nullptr},
        {{1, 1}, &ground}, {{11, 1}, &ground}, {{8, 8}, nullptr}, {{9, 9}, nullptr},
    };
    // Starting `found` at the sentinel shows that a miss leaves the caller's pointer as it was.
    vux::RefCounterPtr<FakeDrawer> sentinel(
        new FakeDrawer(m_context.Get(), &m_journal, "sentinel", MapLayer::Ground, vux::RectI()));
    for (const auto& c : cases) {
        vux::RefCounterPtr<MapItemDrawer> found(sentinel.Get());
        EXPECT_EQ(m_drawer->HitTest(c.cell, found), c.expected != nullptr) << c.cell.i << ", " << c.cell.j;
        EXPECT_EQ(found.Get(), c.expected ? c.expected : sentinel.Get()) << c.cell.i << ", " << c.cell.j;
    }
}

TEST_F(MapDrawerTest, ADrawerThatReportsFinishedIsGoneTheNextFrameAndNoLongerHeard) {
    FakeDrawer& first = Add("first", MapLayer::Objects, vux::RectI(0, 0, 1, 1));
    FakeDrawer& done = Add("done", MapLayer::Objects, vux::RectI(1, 0, 2, 1));
    FakeDrawer& last = Add("last", MapLayer::Objects, vux::RectI(2, 0, 3, 1));
    // The test's own reference keeps "done" alive once the map drawer has let it go, so MoveTo()
    // below acts on a live object.
    vux::RefCounterPtr<FakeDrawer> keep(&done);
    done.FinishNow = true;

    m_drawer->Update();
    EXPECT_EQ(Drawn(), (Labels{"first", "last"}));
    // The drawer that moved into the finished one's place was updated too.
    EXPECT_EQ(first.Updates, 1);
    // Removing the finished drawer during the update does not skip the one after it.
    EXPECT_EQ(last.Updates, 1);
    EXPECT_FALSE(done.HasEventSink(m_drawer.Get()));

    // A drawer that is no longer held can still announce changes, but they do not put it back on
    // the map.
    done.MoveTo(MapLayer::Objects, vux::RectI(4, 4, 5, 5));
    EXPECT_EQ(Drawn(), (Labels{"first", "last"}));
}

TEST_F(MapDrawerTest, AnnouncedChangesReplaceTheDrawerInItsNewPlaceOnce) {
    Add("a", MapLayer::Objects, vux::RectI(0, 4, 1, 5));
    FakeDrawer& mover = Add("mover", MapLayer::Objects, vux::RectI(0, 0, 1, 1));
    Add("b", MapLayer::Objects, vux::RectI(6, 0, 7, 1));
    EXPECT_EQ(Drawn(), (Labels{"a", "mover", "b"}));

    // The mover's centre moves from (0.5, 0.5), y 383, to (11.5, 0.5), y 559. That is past b at
    // (6.5, 0.5), y 479, so the mover now draws last.
    mover.MoveTo(MapLayer::Objects, vux::RectI(11, 0, 12, 1));
    EXPECT_EQ(Drawn(), (Labels{"a", "b", "mover"}));

    // A layer change is announced after the fact; the drawer must not stay behind in its old layer.
    mover.MoveTo(MapLayer::BuildingEffects, vux::RectI(0, 0, 1, 1));
    EXPECT_EQ(Drawn(), (Labels{"a", "b", "mover"}));
    EXPECT_EQ(m_drawer->GetLayer(MapLayer::Objects).size(), 2u);
    EXPECT_EQ(m_drawer->GetLayer(MapLayer::BuildingEffects).size(), 1u);
}

// FindItemDrawer searches layer by layer from 0 and stops at the first match. On a miss it leaves
// `found` holding the earlier result.
TEST_F(MapDrawerTest, RemovalsAndSearchesTouchOnlyWhatTheySay) {
    const vux::RectI cell(0, 0, 1, 1);
    Add("tree 1", MapLayer::Objects, vux::RectI(0, 0, 1, 1));
    Add("tree 2", MapLayer::Objects, vux::RectI(1, 0, 2, 1));
    Add("tree 3", MapLayer::Ground, cell, L"tree");
    FakeDrawer& arrow = Add("arrow", MapLayer::TutorialArrows, cell);
    Add("arrow 2", MapLayer::TutorialArrows, cell);
    vux::RefCounterPtr<FakeDrawer> keepArrow(&arrow);

    vux::RefCounterPtr<MapItemDrawer> found;
    m_drawer->FindItemDrawer(LabelPredicate("tree"), found);
    ASSERT_TRUE(found);
    EXPECT_EQ(static_cast<FakeDrawer&>(*found).Label, "tree 3"); // layer 0 is searched first
    m_drawer->FindItemDrawer(LabelPredicate("nothing"), found);
    EXPECT_EQ(static_cast<FakeDrawer&>(*found).Label, "tree 3");

    // One per layer: the first of layer 0 and the first of layer 3.
    m_drawer->RemoveFirstMatching(LabelPredicate("tree"));
    EXPECT_EQ(Drawn(), (Labels{"tree 2", "arrow", "arrow 2"}));

    // Only the tutorial arrow layer is emptied, and the map drawer stops listening to the drawers
    // it removes.
    m_drawer->ClearOverlayLayer();
    EXPECT_EQ(Drawn(), (Labels{"tree 2"}));
    EXPECT_FALSE(arrow.HasEventSink(m_drawer.Get()));

    // Removing what is not held changes nothing.
    m_drawer->RemoveItemDrawer(&arrow);
    EXPECT_EQ(Drawn(), (Labels{"tree 2"}));
}

TEST_F(MapDrawerTest, ADrawerAddedTwiceIsDrawnTwiceAndRemovedOnceAtATime) {
    FakeDrawer& twice = Add("twice", MapLayer::Streets, vux::RectI(0, 0, 1, 1), L"road");
    // Adding the same drawer again gives it a second entry, not a no-op, and RemoveItemDrawer
    // takes away one entry per call.
    m_drawer->AddItemDrawer(&twice);
    EXPECT_EQ(Drawn(), (Labels{"twice", "twice"}));
    m_drawer->RemoveItemDrawer(&twice);
    EXPECT_EQ(Drawn(), (Labels{"twice"}));
}

} // namespace
} // namespace CityCore
