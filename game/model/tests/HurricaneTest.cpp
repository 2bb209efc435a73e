// Tests of a hurricane's movement along its path, its speed from the settings, and saving
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "model/level/Hurricane.h"
#include "model/testing/ModelTest.h"

namespace CityCore {
namespace {

class HurricaneTest : public test::ModelTest {};

TEST_F(HurricaneTest, MovesAlongItsPathAndPassesSeveralPointsInOneFrame) {
    Hurricane hurricane({{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 4.0f}});
    EXPECT_EQ((FloatPair{0.0f, 0.0f}), hurricane.GetPosition());
    EXPECT_EQ(10.0f, hurricane.GetSpeed());

    // Speed 10 and half a second: 5 cells, over the start and two corners.
    std::vector<FloatPair> passed;
    EXPECT_TRUE(hurricane.Move(0.5f, &passed));
    EXPECT_EQ((FloatPair{5.0f, 0.0f}), hurricane.GetPosition());
    EXPECT_EQ((std::vector<FloatPair>{{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}}), passed);
    EXPECT_EQ(2u, hurricane.GetPath().size());

    // Reaching the end still counts as under way; the next move ends it.
    passed.clear();
    EXPECT_TRUE(hurricane.Move(10.0f, &passed));
    EXPECT_EQ((FloatPair{10.0f, 4.0f}), hurricane.GetPosition());
    EXPECT_EQ(2u, passed.size());
    EXPECT_FALSE(hurricane.Move(0.1f));
    EXPECT_FALSE(Hurricane().Move(0.1f));
}

TEST_F(HurricaneTest, SpeedComesFromTheSettings) {
    WriteDataFile(
        "xml/project.xml",
        "<project><Screens><City><Disaster><HurricaneSpeed>4</HurricaneSpeed></Disaster></City></Screens></project>");
    Hurricane hurricane({{0.0f, 0.0f}, {0.0f, 10.0f}});
    hurricane.Move(0.5f);
    EXPECT_EQ((FloatPair{0.0f, 2.0f}), hurricane.GetPosition());
}

TEST_F(HurricaneTest, SaveAndLoad) {
    Hurricane hurricane({{0.0f, 0.0f}, {3.5f, 1.25f}, {7.0f, 2.0f}});
    hurricane.Move(0.1f);
    vux::RefCounterPtr<vux::XmlNode> root = NewDocument("Hurricane");
    hurricane.Save(*root);
    EXPECT_EQ(L"3.5, 1.25", root->GetChildText(L"Path/Node0", L""));
    EXPECT_EQ(L"7, 2", root->GetChildText(L"Path/Node1", L""));

    Hurricane loaded;
    loaded.Load(*root);
    EXPECT_EQ(hurricane.GetPosition(), loaded.GetPosition());
    EXPECT_EQ(hurricane.GetPath(), loaded.GetPath());

    // Reading stops at the first missing or unreadable point; the path and
    // position are required.
    loaded.Load(
        *ParseXml("<Hurricane><Path><Node0>1, 1</Node0><Node1>x</Node1><Node2>3, 3</Node2></Path>"
                  "<Position>0, 0</Position></Hurricane>"));
    EXPECT_EQ(1u, loaded.GetPath().size());
    EXPECT_THROW(loaded.Load(*ParseXml("<Hurricane><Position>0, 0</Position></Hurricane>")), vux::Exception);
    EXPECT_THROW(loaded.Load(*ParseXml("<Hurricane><Path/></Hurricane>")), vux::Exception);
}

} // namespace
} // namespace CityCore
