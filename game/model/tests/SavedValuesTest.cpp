// Tests of saved value forms: round trips, lenient and strict readers, clamped positions, state ids
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/Exception.h"
#include "core/Guid.h"
#include "model/base/CityTime.h"
#include "model/base/EnumNames.h"
#include "model/base/SavedValues.h"
#include "model/play/GameState.h"
#include "model/play/PlayCity.h"
#include "model/testing/ModelTest.h"

namespace CityCore {
namespace {

// Adds one helper to the model test base, for checking how readers fail.
class SavedValuesTest : public test::ModelTest {
protected:
    // Parses the text, runs the reader on its root and returns the vux::Exception message it
    // throws, or "(no error)" when it returns normally, so a reader that wrongly accepts bad input
    // fails the message checks below instead of passing; exceptions of other types are not caught
    // here.
    std::wstring ReadError(const std::string& xml, const std::function<void(vux::XmlNode&)>& read) {
        vux::RefCounterPtr<vux::XmlNode> root = ParseXml(xml);
        try {
            read(*root);
        } catch (const vux::Exception& error) {
            return error.GetMessage();
        }
        return L"(no error)";
    }
};

TEST_F(SavedValuesTest, ValuesRoundTrip) {
    vux::RefCounterPtr<vux::XmlNode> root = NewDocument("game");
    vux::Guid guid;
    // Bytes run 1, 18, 35 and onward in steps of 17; the sixteenth, 256, wraps to 0 in an unsigned
    // char. All sixteen differ, so a writer or reader that reordered bytes would not give back an
    // equal id.
    for (int k = 0; k < 16; ++k) reinterpret_cast<unsigned char*>(&guid)[k] = static_cast<unsigned char>(k * 17 + 1);
    CityTime time(1934, 0.123456789f, 420.0f);
    CityTime never = CityTime::Empty();

    WriteIntPair(*root, L"Position", IntPair{-3, 7});
    WriteFloatPair(*root, L"Girl/Position", FloatPair{0.9999997f, -12.345678f});
    WriteCellArea(*root, L"OccupiedArea", CellArea{2, 3, 5, 7});
    WriteSavedFloat(*root, L"PaintProgress", 0.9999997f);
    WriteSavedBool(*root, L"IsUpgrade", true);
    WriteGuid(*root, L"Id", guid);
    WriteGuid(*root, L"None", vux::Guid());
    WriteCityTime(*root, L"BuildTime", time);
    WriteCityTime(*root, L"LastManagementTime", never);
    // Child names use value + 1 because the loop starts at -1: C0 holds -1, which prints as
    // "none", and C5 holds 4. The kind loop below names its children the same way, K0 to K3.
    for (int color = -1; color <= 4; ++color)
        WriteColor(*root, L"Colors/C" + std::to_wstring(color + 1), static_cast<BuildingColor>(color));
    for (int kind = -1; kind <= 2; ++kind)
        WriteServiceKind(*root, L"Kinds/K" + std::to_wstring(kind + 1), static_cast<ClickManagementKind>(kind));
    for (int state = 0; state <= 10; ++state)
        WriteActorState(*root, L"States/S" + std::to_wstring(state), static_cast<ActorState>(state));

    // The text forms themselves are part of the format.
    EXPECT_EQ(L"-3, 7", root->GetChildText(L"Position", L""));
    // The area's text is not in field order: CellArea{2, 3, 5, 7} prints as "2, 5, 3, 7", that is
    // the first, third, second and fourth fields, and the reader undoes the swap.
    EXPECT_EQ(L"2, 5, 3, 7", root->GetChildText(L"OccupiedArea", L""));
    // Floats in the shortest text that reads back the same; earlier versions
    // wrote nine digits ("0.999999702"), which read the same (below).
    EXPECT_EQ(L"0.9999997", root->GetChildText(L"PaintProgress", L""));
    // Each component of a float pair takes the same shortest form as a single saved float.
    EXPECT_EQ(L"0.9999997, -12.345678", root->GetChildText(L"Girl/Position", L""));
    EXPECT_EQ(L"true", root->GetChildText(L"IsUpgrade", L""));
    EXPECT_EQ(L"00000000-0000-0000-0000-000000000000", root->GetChildText(L"None", L""));
    EXPECT_EQ(L"Deliver", root->GetChildText(L"States/S10", L""));
    EXPECT_EQ(L"none", root->GetChildText(L"Colors/C0", L""));

    // Read back from the printed document, as a load would.
    vux::RefCounterPtr<vux::XmlNode> loaded = ParseXml(PrintXml(*root));
    vux::XmlNode& node = *loaded;
    EXPECT_EQ((IntPair{-3, 7}), ReadRequiredIntPair(node, L"Position"));
    EXPECT_EQ((FloatPair{0.9999997f, -12.345678f}), ReadRequiredFloatPair(node, L"Girl/Position"));
    EXPECT_EQ((CellArea{2, 3, 5, 7}), ReadRequiredCellArea(node, L"OccupiedArea"));
    EXPECT_EQ(0.9999997f, ReadRequiredFiniteFloat(node, L"PaintProgress"));
    // 0.9999997f lies below 1, so a form that rounded it to "1" would break this check.
    EXPECT_LT(ReadRequiredFiniteFloat(node, L"PaintProgress"), 1.0f); // six digits would say 1
    // Nine-digit text, as older saves hold it, parses to the same floats as the shortest form.
    vux::RefCounterPtr<vux::XmlNode> older = ParseXml("<r><P>0.999999702</P><G>0.999999702, -12.3456783</G></r>");
    EXPECT_EQ(0.9999997f, ReadRequiredFiniteFloat(*older, L"P"));
    EXPECT_EQ((FloatPair{0.9999997f, -12.345678f}), ReadRequiredFloatPair(*older, L"G"));
    EXPECT_TRUE(ReadRequiredBool(node, L"IsUpgrade"));
    EXPECT_EQ(guid, ReadRequiredGuid(node, L"Id"));
    EXPECT_TRUE(ReadRequiredGuid(node, L"None").IsZero());
    // readNever starts non-empty with a YearDuration of 1, so the checks below show that reading
    // an empty time marks it empty yet leaves that duration as it was.
    CityTime readTime, readNever(1, 1.0f, 1.0f);
    ReadRequiredCityTime(node, L"BuildTime", readTime);
    ReadRequiredCityTime(node, L"LastManagementTime", readNever);
    EXPECT_EQ(time, readTime);
    EXPECT_EQ(420.0f, readTime.YearDuration);
    EXPECT_TRUE(readNever.IsEmpty());
    EXPECT_EQ(1.0f, readNever.YearDuration);
    // Enumerations read back equal the ints they were written from, -1 included.
    for (int color = -1; color <= 4; ++color)
        EXPECT_EQ(color, ReadRequiredColor(node, L"Colors/C" + std::to_wstring(color + 1)));
    for (int kind = -1; kind <= 2; ++kind)
        EXPECT_EQ(kind, ReadRequiredServiceKind(node, L"Kinds/K" + std::to_wstring(kind + 1)));
    for (int state = 0; state <= 10; ++state)
        EXPECT_EQ(state, ReadRequiredActorState(node, L"States/S" + std::to_wstring(state)));
}

TEST_F(SavedValuesTest, LenientAndStrictReaders) {
    vux::RefCounterPtr<vux::XmlNode> root =
        ParseXml("<s><a>True</a><b>1</b><c>yes</c><d></d><e>12abc, 4</e><f>1, 2, 3, 4x</f><g>3.5, 7</g></s>");
    // The bool reader takes "True" and "1" as true; "yes" and empty text read as false without
    // throwing.
    EXPECT_TRUE(ReadRequiredBool(*root, L"a"));
    EXPECT_TRUE(ReadRequiredBool(*root, L"b"));
    EXPECT_FALSE(ReadRequiredBool(*root, L"c"));
    EXPECT_FALSE(ReadRequiredBool(*root, L"d"));
    EXPECT_FALSE(ReadOptionalBool(*root, L"missing", false));
    EXPECT_TRUE(ReadOptionalBool(*root, L"missing", true));
    // An int field keeps its leading digits: "12abc" reads as 12 and "4x" as 4.
    EXPECT_EQ((IntPair{12, 4}), ReadRequiredIntPair(*root, L"e"));
    // Reading swaps the fields back, as writing does: the text "1, 2, 3, 4x" gives CellArea{1, 3,
    // 2, 4}.
    EXPECT_EQ((CellArea{1, 3, 2, 4}), ReadRequiredCellArea(*root, L"f"));

    // The -1 sentinel shows whether a failed optional read touched its output.
    FloatPair pair{-1.0f, -1.0f};
    EXPECT_FALSE(ReadOptionalFloatPair(*root, L"missing", pair));
    // Four fields are not a pair, so the optional reader returns false and, as with a missing
    // child, the pair keeps its sentinel.
    EXPECT_FALSE(ReadOptionalFloatPair(*root, L"f", pair));
    EXPECT_EQ((FloatPair{-1.0f, -1.0f}), pair);
    EXPECT_TRUE(ReadOptionalFloatPair(*root, L"g", pair));
    EXPECT_EQ((FloatPair{3.5f, 7.0f}), pair);
}

TEST_F(SavedValuesTest, RequiredReadersNameThePlace) {
    // One failing read: the document, the reader to run on its root and the child name the error
    // must mention.
    struct Case {
        std::string xml;
        std::function<void(vux::XmlNode&)> read;
        const wchar_t* child;
    };
    // Cases cover a missing child, wrong field counts (3 or 5 for an area, 1 for a float pair, 3
    // for an int pair), a field without digits, unknown enum names, a malformed guid and
    // non-finite floats; 1e300 exceeds the float range, so the finite reader rejects it. The order
    // matters, since cases[14] is checked in full at the end.
    const Case cases[] = {
        {"<Ruin/>", [](vux::XmlNode& n) { ReadRequiredBool(n, L"DestroyStarted"); }, L"DestroyStarted"},
        {"<Ruin><OccupiedArea>1, 2, 3</OccupiedArea></Ruin>",
         [](vux::XmlNode& n) { ReadRequiredCellArea(n, L"OccupiedArea"); }, L"OccupiedArea"},
        {"<Ruin><OccupiedArea>1, 2, 3, 4, 5</OccupiedArea></Ruin>",
         [](vux::XmlNode& n) { ReadRequiredCellArea(n, L"OccupiedArea"); }, L"OccupiedArea"},
        {"<Ruin><OccupiedArea>1, x, 3, 4</OccupiedArea></Ruin>",
         [](vux::XmlNode& n) { ReadRequiredCellArea(n, L"OccupiedArea"); }, L"OccupiedArea"},
        {"<Ruin><BuildingId/></Ruin>", [](vux::XmlNode& n) { ReadRequiredText(n, L"Missing"); }, L"Missing"},
        {"<Ruin><DestroyedBuilding>{0}</DestroyedBuilding></Ruin>",
         [](vux::XmlNode& n) { ReadRequiredGuid(n, L"DestroyedBuilding"); }, L"DestroyedBuilding"},
        {"<Task><Color>Red</Color></Task>", [](vux::XmlNode& n) { ReadRequiredColor(n, L"Color"); }, L"Color"},
        {"<Task><Managment>cleaning</Managment></Task>",
         [](vux::XmlNode& n) { ReadRequiredServiceKind(n, L"Managment"); }, L"Managment"},
        {"<Girl><State>Dance</State></Girl>", [](vux::XmlNode& n) { ReadRequiredActorState(n, L"State"); }, L"State"},
        {"<Girl><Position>inf, 2</Position></Girl>", [](vux::XmlNode& n) { ReadRequiredFloatPair(n, L"Position"); },
         L"Position"},
        {"<Girl><Position>1</Position></Girl>", [](vux::XmlNode& n) { ReadRequiredFloatPair(n, L"Position"); },
         L"Position"},
        {"<Girl><Position>1, 2, 3</Position></Girl>", [](vux::XmlNode& n) { ReadRequiredIntPair(n, L"Position"); },
         L"Position"},
        {"<Girl><GoingSpeed>nan</GoingSpeed></Girl>",
         [](vux::XmlNode& n) { ReadRequiredFiniteFloat(n, L"GoingSpeed"); }, L"GoingSpeed"},
        {"<Girl><GoingSpeed>1e300</GoingSpeed></Girl>",
         [](vux::XmlNode& n) { ReadRequiredFiniteFloat(n, L"GoingSpeed"); }, L"GoingSpeed"},
        {"<Building><BuildTime><Year>1920</Year><YearProgress>0.5</YearProgress></BuildTime></Building>",
         [](vux::XmlNode& n) {
             // BuildTime is present but lacks YearDuration, so the error names that inner child.
             CityTime t;
             ReadRequiredCityTime(n, L"BuildTime", t);
         },
         L"YearDuration"},
        {"<Building/>",
         [](vux::XmlNode& n) {
             // With BuildTime itself absent, the error names BuildTime.
             CityTime t;
             ReadRequiredCityTime(n, L"BuildTime", t);
         },
         L"BuildTime"},
    };
    // For every case only two fragments are matched: the error prefix, and the missing-child
    // phrase followed by the child's name.
    for (const Case& c : cases) {
        const std::wstring message = ReadError(c.xml, c.read);
        EXPECT_NE(std::wstring::npos, message.find(L"XML node error: ")) << c.xml;
        EXPECT_NE(std::wstring::npos, message.find(std::wstring(L". Missing or invalid child: ") + c.child)) << c.xml;
    }
    // The full text of the nested case: the path is "Building/BuildTime", the element that holds
    // the missing child, not the root alone.
    EXPECT_EQ(L"XML node error: Building/BuildTime. Missing or invalid child: YearDuration",
              ReadError(cases[14].xml, cases[14].read));
}

TEST_F(SavedValuesTest, PositionsAreClampedToTheMap) {
    // As the expectations show, the first component is clamped into [-16, 17] and the second into
    // [0, 32].
    const vux::RectT<int> cells(-16, 0, 17, 32);
    vux::RefCounterPtr<vux::XmlNode> root =
        ParseXml("<Girl><A>1e30, -1e30</A><B>3.5, 4.25</B><C>-20, 40</C><D>inf, 1</D></Girl>");
    // 1e30 is still finite as a float, so it is clamped rather than rejected: (1e30, -1e30)
    // becomes (17, 0), and below (-20, 40) becomes (-16, 32), while a point inside passes
    // unchanged.
    EXPECT_EQ((FloatPair{17.0f, 0.0f}), ReadRequiredMapPosition(*root, L"A", cells));
    EXPECT_EQ((FloatPair{3.5f, 4.25f}), ReadRequiredMapPosition(*root, L"B", cells));
    EXPECT_EQ((FloatPair{-16.0f, 32.0f}), ReadRequiredMapPosition(*root, L"C", cells));
    // A non-finite component throws instead of being clamped.
    EXPECT_THROW(ReadRequiredMapPosition(*root, L"D", cells), vux::Exception);
}

TEST_F(SavedValuesTest, StateIdsAndOrder) {
    EXPECT_EQ(L"decade_3", GameStateId::Decade(3));
    int decade = 0;
    // ParseDecade accepts only "decade_" followed by a positive whole number and nothing after it:
    // 12 passes, while 0, "2x" and another id fail.
    EXPECT_TRUE(GameStateId::ParseDecade(L"decade_12", decade));
    EXPECT_EQ(12, decade);
    EXPECT_FALSE(GameStateId::ParseDecade(L"decade_0", decade));
    EXPECT_FALSE(GameStateId::ParseDecade(L"decade_2x", decade));
    EXPECT_FALSE(GameStateId::ParseDecade(L"level", decade));
    // Components are loaded in this fixed order.
    const std::vector<std::wstring> order = GetGameStateLoadOrder();
    const std::vector<std::wstring> expected = {L"ViewCenterCell", L"CityModel",    L"CityClock",   L"BuildingOffice",
                                                L"Statistics",     L"BankAccount",  L"Level",       L"PlayActor",
                                                L"Disaster",       L"BuildLicense", L"ExpertBonus", L"TutorMode"};
    EXPECT_EQ(expected, order);
}

TEST_F(SavedValuesTest, CitySaveLoadSaveIsStable) {
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    // Unusual values for several components make a dropped or defaulted field show up as a
    // difference.
    city->GetClock()->SetYearTime(77.7777f);
    city->GetBankAccount()->SetBalance(-250, nullptr);
    city->GetBuildLicense()->Return();
    city->SetViewCenterCell(FloatPair{12.25f, 3.0f});

    vux::RefCounterPtr<vux::XmlNode> first = NewDocument("game");
    city->Save(*first);
    const std::string firstText = PrintXml(*first);

    vux::RefCounterPtr<PlayCity> other = MakeTestCity();
    vux::RefCounterPtr<vux::XmlNode> parsed = ParseXml(firstText);
    // The second city starts as a fresh test city, so everything checked after the load came from
    // the text.
    other->Load(*parsed);
    EXPECT_EQ(-250, other->GetBankAccount()->GetBalance());
    // The license returned before saving shows up in the loaded city as 4 available.
    EXPECT_EQ(4, other->GetBuildLicense()->GetAvailable());
    EXPECT_EQ(77.7777f, other->GetClock()->GetYearTime());
    EXPECT_EQ((FloatPair{12.25f, 3.0f}), other->GetViewCenterCell());

    vux::RefCounterPtr<vux::XmlNode> second = NewDocument("game");
    other->Save(*second);
    // Save, load and save again must reproduce the first text byte for byte.
    EXPECT_EQ(firstText, PrintXml(*second));

    // Saving into the same document again keeps one element per component,
    // and the view centre keeps its place.
    other->Save(*second);
    vux::RefCounterPtr<vux::XmlNode> child = second->GetFirstChild();
    // Stops here if the save left the document without children.
    ASSERT_TRUE(child);
    std::vector<std::wstring> names;
    for (; child; child = child->GetNextSibling()) names.push_back(child->GetName());
    // The saved order of the elements, with ViewCenterCell first; it differs from the load order
    // checked in StateIdsAndOrder.
    const std::vector<std::wstring> expected = {L"ViewCenterCell", L"Disaster",     L"PlayActor",      L"Level",
                                                L"BankAccount",    L"Statistics",   L"BuildingOffice", L"CityClock",
                                                L"CityModel",      L"BuildLicense", L"ExpertBonus",    L"TutorMode"};
    EXPECT_EQ(expected, names);
}

TEST_F(SavedValuesTest, MissingViewCentreLoadsAsNone) {
    // Everything a saved city holds between its clock and its bonus counters,
    // empty and at rest; both states below share it.
    const std::string quietCity =
        "<CityModel><Buildings/><CityInfo><GuestCount>0</GuestCount><Capacity>0</Capacity>"
        "<RelaxCapacity>0</RelaxCapacity><Attractivity>0</Attractivity><Profit>0</Profit></CityInfo></CityModel>"
        "<Level><LevelIndex>2</LevelIndex><TryCounter>1</TryCounter><StartGuestsCount>0</StartGuestsCount>"
        "<StartBankAccount>3</StartBankAccount><StartDailyProfit>0</StartDailyProfit>"
        "<StartAttractivity>0</StartAttractivity></Level>"
        "<Disaster><HurricaneStarted>0</HurricaneStarted></Disaster>"
        "<Statistics><Buildings><BuildCount>0</BuildCount><UpgradeCount>0</UpgradeCount>"
        "<DemlishCount>0</DemlishCount></Buildings><ClickManagment><HappenedCount>0</HappenedCount>"
        "<AcceptedCount>0</AcceptedCount><OverdueCount>0</OverdueCount>"
        "<TotalReactionTime>0</TotalReactionTime></ClickManagment><DetailBuildings/></Statistics>"
        "<TutorMode/>"
        "<PlayActor><Girl><State>Idle</State><Position>0, 0</Position><GoingSpeed>1</GoingSpeed></Girl>"
        "<Tasks/></PlayActor>"
        "<BuildingOffice><LastClickManagment><Year>1920</Year><YearProgress>0</YearProgress>"
        "<YearDuration>300</YearDuration></LastClickManagment></BuildingOffice>";
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    // The view centre starts at (5, 5), so a load that skipped it would be visible.
    city->SetViewCenterCell(FloatPair{5.0f, 5.0f});
    // The view centre "1, nan" is invalid; it loads as none, (-1, -1), instead of failing the
    // load, while the balance and clock are taken as given.
    vux::RefCounterPtr<vux::XmlNode> state = ParseXml(
        "<game><ViewCenterCell>1, nan</ViewCenterCell><BankAccount><Balance>3</Balance></BankAccount>"
        "<CityClock><Year>1921</Year><YearTime>1</YearTime></CityClock>" +
        quietCity +
        "<ExpertBonus><ExpertBonusPoints>0</ExpertBonusPoints></ExpertBonus>"
        "<BuildLicense><BuildLicenseSpent>0</BuildLicenseSpent></BuildLicense></game>");
    city->Load(*state);
    EXPECT_EQ((FloatPair{-1.0f, -1.0f}), city->GetViewCenterCell());
    EXPECT_EQ(3, city->GetBankAccount()->GetBalance());
    EXPECT_EQ(360.0f, city->GetClock()->GetYearLength());

    // A state that fails half way leaves the city as it was.
    vux::RefCounterPtr<vux::XmlNode> broken = ParseXml(
        "<game><ViewCenterCell>8, 9</ViewCenterCell><BankAccount><Balance>99</Balance></BankAccount>"
        "<CityClock><Year>1922</Year><YearTime>5</YearTime></CityClock>" +
        quietCity + "</game>");
    try {
        city->Load(*broken);
        // Reached only if the load did not throw.
        ADD_FAILURE();
    } catch (const vux::Exception& error) {
        EXPECT_EQ(L"XML node error: game. Missing or invalid child: BuildLicense", error.GetMessage());
    }
    // The balance of 99, the year 1922 and the view centre (8, 9) from the broken state were not
    // kept; the city still holds 3, 1921 and none.
    EXPECT_EQ(3, city->GetBankAccount()->GetBalance());
    EXPECT_EQ(1921, city->GetClock()->GetYear());
    EXPECT_EQ((FloatPair{-1.0f, -1.0f}), city->GetViewCenterCell());
}

} // namespace
} // namespace CityCore
