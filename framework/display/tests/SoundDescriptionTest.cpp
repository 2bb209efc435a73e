// Sound descriptions from XML, sound players and the music stack, heard through the recording runtime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/DataFixture.h"
#include "core/testing/LogRecorder.h"
#include "display/sound/SoundContext.h"
#include "display/sound/TavoSoundPlayer.h"
#include "display/testing/SoundTesting.h"
#include "display/testing/tavo/FakeTavoApi.h"

namespace vux {
namespace {

using test::FakeTavoApi;
using Names = std::vector<std::string>;

// Builds a settings node from XML layers, the first taking precedence. The tests show later layers
// acting as defaults for keys and lists the first lacks.
RefCounterPtr<SettingsNode> Node(const std::vector<std::string>& layers) {
    SettingsNode::Layers parsed;
    for (const std::string& text : layers) parsed.push_back(test::ParseXml(text));
    return RefCounterPtr<SettingsNode>(new SettingsNode(nullptr, parsed));
}

RefCounterPtr<TavoSoundXml> Music(const std::string& start, const std::string& stop) {
    return RefCounterPtr<TavoSoundXml>(new TavoSoundXml(start, stop));
}

// The events the runtime received since the last call, without the "TavoEvent " prefix.
Names Heard() {
    Names names;
    // Keeps everything after the first space; if there is none, find returns npos and npos + 1
    // wraps to 0, keeping the whole call. Clearing afterwards makes each call return only new
    // events.
    for (const std::string& call : FakeTavoApi::Calls()) names.push_back(call.substr(call.find(' ') + 1));
    FakeTavoApi::Clear();
    return names;
}

class SoundDescriptionTest : public ::testing::Test {
protected:
    // The engine sends through the scoped sound service. Calls made while it is built are cleared
    // so tests hear only their own events.
    SoundDescriptionTest() : sound(true), engine(new TavoSoundEngine(nullptr, L"/data", sound.Get())) {
        FakeTavoApi::Clear();
    }
    ~SoundDescriptionTest() override {
        // The engine is reset explicitly so calls made while it shuts down are recorded before the
        // final Clear, leaving nothing for the next test.
        engine.Reset();
        FakeTavoApi::Clear();
    }

    test::ScopedSoundService sound;
    RefCounterPtr<TavoSoundEngine> engine;
};

// Element text alone is a start event, but a Start child wins over it. StartList events follow
// Start, and children other than Event are skipped. Each list comes from the first layer that has
// one, and PlayOnLoad and Stop can come from a defaults layer.
TEST(TavoSoundXmlTest, ReadsEventsFromTheElement) {
    const struct {
        const char* name;
        std::vector<std::string> layers;
        bool playOnLoad;
        Names start;
        Names stop;
    } cases[] = {
        {"text only", {"<Click>ui click</Click>"}, false, {"ui click"}, {}},
        {"start wins over text", {"<A>text<Start>begin</Start><Stop>end</Stop></A>"}, false, {"begin"}, {"end"}},
        {"nothing", {"<A/>"}, false, {}, {}},
        {"start then list in order",
         {"<A><PlayOnLoad>true</PlayOnLoad><Start>s0</Start><StartList><Event>s1</Event><Other>x</Other>"
          "<Event>s2</Event></StartList><StopList><Event>t1</Event></StopList></A>"},
         true,
         {"s0", "s1", "s2"},
         {"t1"}},
        {"lists from the first layer that has them",
         {"<A><Start>s0</Start></A>", "<A><StartList><Event>d1</Event></StartList></A>",
          "<A><StartList><Event>d2</Event></StartList><StopList><Event>d3</Event></StopList></A>"},
         false,
         {"s0", "d1"},
         {"d3"}},
        {"keys from the defaults", {"<A/>", "<A><PlayOnLoad>true</PlayOnLoad><Stop>off</Stop></A>"}, true, {}, {"off"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TavoSoundXml description(*Node(c.layers), TavoSoundLayout);
        EXPECT_EQ(description.Kind, TavoSoundLayout);
        EXPECT_EQ(description.PlayOnLoad, c.playOnLoad);
        EXPECT_EQ(description.StartEvents, c.start);
        EXPECT_EQ(description.StopEvents, c.stop);
        // GetStartEvent gives the first start event, or an empty string when there is none.
        EXPECT_EQ(description.GetStartEvent(), c.start.empty() ? std::string() : c.start.front());
    }
}

// Built from names, a description is music with PlayOnLoad false.
TEST(TavoSoundXmlTest, BuiltFromNamesIsMusic) {
    TavoSoundXml withStop("decade 1", "decade stop");
    EXPECT_EQ(withStop.Kind, TavoSoundMusic);
    EXPECT_FALSE(withStop.PlayOnLoad);
    EXPECT_EQ(withStop.StartEvents, Names({"decade 1"}));
    EXPECT_EQ(withStop.StopEvents, Names({"decade stop"}));
    TavoSoundXml empty("", "");
    EXPECT_EQ(empty.StartEvents, Names({""}));
    EXPECT_TRUE(empty.StopEvents.empty());
}

TEST_F(SoundDescriptionTest, PlaySendsWithKindFlags) {
    // At zero effect volume only a layout sound's start (flags 5) is held back.
    sound->SetVolume(SoundChannelSfx, 0.0f);
    FakeTavoApi::Clear();
    TavoSoundXml layout(*Node({"<A><Start>on</Start><Stop>off</Stop></A>"}), TavoSoundLayout);
    TavoSoundXml music(*Node({"<A><Start>on</Start><Stop>off</Stop></A>"}), TavoSoundMusic);
    layout.Play(TavoSoundActionStart, *engine);
    layout.Play(TavoSoundActionStop, *engine);
    // Only two events are heard. The layout start is held back, the layout stop sends "off", and
    // action 3 sends nothing. The music start sends "on" despite zero effect volume.
    layout.Play(3, *engine);
    music.Play(TavoSoundActionStart, *engine);
    EXPECT_EQ(Heard(), Names({"off", "on"}));
}

// Every Start raises the count, but only the first sends the start events. Only the Stop that
// brings the count back to 0 sends the stop events.
TEST_F(SoundDescriptionTest, PlayerStartsForTheFirstUserAndStopsForTheLast) {
    RefCounterPtr<TavoSoundXml> ambience(new TavoSoundXml(*Node({"<A><Start>on</Start><Stop>off</Stop></A>"}), 4));
    {
        RefCounterPtr<TavoSoundPlayer> player(new TavoSoundPlayer(ambience.Get(), engine.Get()));
        player->Start();
        player->Start();
        player->Start();
        EXPECT_EQ(Heard(), Names({"on"}));
        EXPECT_EQ(player->GetStartCount(), 3);
        player->Stop();
        player->Stop();
        EXPECT_TRUE(Heard().empty());
        player->Stop();
        EXPECT_EQ(Heard(), Names({"off"}));
    }
    // The player's end sends the stop events once more.
    EXPECT_EQ(Heard(), Names({"off"}));
}

// Stops at count 0 do not go below it and send nothing, so the next Start is still the first one
// and is heard.
TEST_F(SoundDescriptionTest, AStopWithoutAStartLeavesTheNextStartAudible) {
    RefCounterPtr<TavoSoundXml> ambience(new TavoSoundXml(*Node({"<A><Start>on</Start><Stop>off</Stop></A>"}), 4));
    RefCounterPtr<TavoSoundPlayer> player(new TavoSoundPlayer(ambience.Get(), engine.Get()));
    player->Stop();
    player->Stop();
    EXPECT_EQ(player->GetStartCount(), 0);
    EXPECT_TRUE(Heard().empty());
    player->Start();
    EXPECT_EQ(Heard(), Names({"on"}));
    player->Stop();
    EXPECT_EQ(Heard(), Names({"off"}));
}

// With no stop events, every Start sends the start event and the count stays 0. Neither Stop nor
// the player's end sends anything.
TEST_F(SoundDescriptionTest, PlayerOfASoundWithoutStopEventsStartsEveryTime) {
    RefCounterPtr<TavoSoundXml> click(new TavoSoundXml(*Node({"<A>click</A>"}), 4));
    {
        RefCounterPtr<TavoSoundPlayer> player(new TavoSoundPlayer(click.Get(), engine.Get()));
        player->Start();
        player->Start();
        player->Stop();
        EXPECT_EQ(player->GetStartCount(), 0);
    }
    EXPECT_EQ(Heard(), Names({"click", "click"}));
}

// The stack is [main], then [main, level], then [main, level, level]. A pop gives [main, level],
// and pushing mainAgain gives [main, level, mainAgain]. Popping again and pushing level leaves
// [main, level, level], size 3. Music counts as the same when its start event matches, as the
// "main" entries show.
TEST_F(SoundDescriptionTest, MusicStackPlaysItsTop) {
    RefCounterPtr<TavoSoundXml> main = Music("main", "main stop");
    RefCounterPtr<TavoSoundXml> level = Music("level", "level stop");
    RefCounterPtr<TavoSoundXml> mainAgain = Music("main", "other stop");
    {
        SoundContext context(engine.Get(), main.Get());
        context.PushMusic(nullptr);
        EXPECT_EQ(Heard(), Names({"main"})) << "push on an empty stack starts";
        context.PushMusic(level.Get());
        EXPECT_EQ(Heard(), Names({"main stop", "level"})) << "push of other music stops the old first";
        context.PushMusic(level.Get());
        EXPECT_TRUE(Heard().empty()) << "push of the same music goes on playing";
        context.PopMusic();
        EXPECT_TRUE(Heard().empty()) << "pop to the same music goes on playing";
        context.PushMusic(mainAgain.Get());
        EXPECT_EQ(Heard(), Names({"level stop", "main"}));
        context.PopMusic();
        EXPECT_EQ(Heard(), Names({"other stop", "level"})) << "pop to other music stops the removed one first";
        context.PushMusic(level.Get());
        Heard();
        EXPECT_EQ(context.GetMusicStack().size(), 3u);
    }
    // The end of the context stops everything stacked, bottom first.
    EXPECT_EQ(Heard(), Names({"main stop", "level stop", "level stop"}));
}

// With no main music, pushing nullptr adds nothing and popping an empty stack does nothing. Of the
// two pops after pushing level, only the first stops it.
TEST_F(SoundDescriptionTest, PopOfTheLastMusicOnlyStopsIt) {
    SoundContext context(engine.Get(), nullptr);
    context.PushMusic(nullptr);
    context.PopMusic();
    EXPECT_TRUE(Heard().empty()) << "no main music: nothing to push";
    RefCounterPtr<TavoSoundXml> level = Music("level", "level stop");
    context.PushMusic(level.Get());
    context.PopMusic();
    context.PopMusic();
    EXPECT_EQ(Heard(), Names({"level", "level stop"}));
    EXPECT_TRUE(context.GetMusicStack().empty());
}

TEST_F(SoundDescriptionTest, GuardUndoesThePushOrPopWhenLeftEarly) {
    RefCounterPtr<TavoSoundXml> main = Music("main", "main stop");
    // Over an empty stack, the first guard's scope ends with main started. The second guard's
    // scope ends with it stopped. A dismissed guard sends nothing.
    SoundContext context(engine.Get(), main.Get());
    { MusicStackGuard guard(&context, false); }
    EXPECT_EQ(Heard(), Names({"main"}));
    { MusicStackGuard guard(&context, true); }
    EXPECT_EQ(Heard(), Names({"main stop"}));
    {
        MusicStackGuard guard(&context, true);
        guard.Dismiss();
    }
    EXPECT_TRUE(Heard().empty());
}

// The resource loader file points the data directory at /data, so framework.xml is read from
// data/xml under the program folder.
class MainMusicTest : public test::ProgramFolderTest {
protected:
    MainMusicTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        FakeTavoApi::Clear();
    }
    ~MainMusicTest() override { FakeTavoApi::Clear(); }

    test::ScopedSoundService sound{true};
};

// The one-argument context reads its main music from framework/TTavoMusic/MainMusic as music.
// Pushing nullptr starts it, and the context's end stops it.
TEST_F(MainMusicTest, ReadFromTheFrameworkSettings) {
    m_program.Write("data/xml/framework.xml",
                    "<framework><TTavoMusic><MainMusic><Start>main theme</Start>"
                    "<Stop>main stop</Stop></MainMusic></TTavoMusic></framework>");
    RefCounterPtr<TavoSoundEngine> engine(new TavoSoundEngine(nullptr, L"/data", sound.Get()));
    {
        SoundContext context(engine.Get());
        ASSERT_TRUE(context.GetMainMusic());
        EXPECT_EQ(context.GetMainMusic()->Kind, TavoSoundMusic);
        FakeTavoApi::Clear();
        context.PushMusic(nullptr);
        EXPECT_EQ(Heard(), Names({"main theme"}));
    }
    EXPECT_EQ(Heard(), Names({"main stop"}));
}

// With the MainMusic node absent, there is no main music. A log line naming the path goes out on
// the sound-debug channel. Pushing nullptr then sends nothing and leaves the stack empty.
TEST_F(MainMusicTest, MissingNodeMeansNoMainMusic) {
    m_program.Write("data/xml/framework.xml", "<framework><TTavoMusic/></framework>");
    RefCounterPtr<TavoSoundEngine> engine(new TavoSoundEngine(nullptr, L"/data", sound.Get()));
    test::LogRecorder log;
    SoundContext context(engine.Get());
    EXPECT_FALSE(context.GetMainMusic());
    EXPECT_TRUE(log.Contains("framework/TTavoMusic/MainMusic"));
    ASSERT_FALSE(log.ChannelNames().empty());
    EXPECT_EQ(log.ChannelNames().back(), "sound-debug");
    FakeTavoApi::Clear();
    context.PushMusic(nullptr);
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(context.GetMusicStack().empty());
}

} // namespace
} // namespace vux
