// Layout sounds and music through the fake audio runtime: PlayOnLoad, shared players, the music stack, the
// player cache across a language change and the sound list of a T-object list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ResourceLoader.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TTavoSound.h"
#include "screens/tobjects/TTavoSoundList.h"
#include "screens/tobjects/TavoPlayerCache.h"

namespace vux {
namespace {

// Loads one screen with three sounds and one music entry, then drains the event list so each test
// sees only the events it causes.
class TTavoSoundTest : public test::LayoutFixture {
protected:
    TTavoSoundTest() {
        // Ambience and Click play on load, Click with a start event only; Horn plays only when
        // asked; Tune is music.
        WriteXml("project.xml",
                 "<project><Screens><Harbour>"
                 "<TTavoSound>"
                 " <Ambience><PlayOnLoad>true</PlayOnLoad><Start>amb_start</Start><Stop>amb_stop</Stop></Ambience>"
                 " <Click><PlayOnLoad>true</PlayOnLoad><Start>click</Start></Click>"
                 " <Horn><Start>horn_start</Start><Stop>horn_stop</Stop></Horn>"
                 "</TTavoSound>"
                 "<TTavoMusic><Tune><Start>tune_start</Start><Stop>tune_stop</Stop></Tune></TTavoMusic>"
                 "</Harbour></Screens></project>");
        Load(L"project/Screens/Harbour");
        Events();
    }

    // The runtime events sent since the last call.
    std::vector<std::string> Events() { return test::FakeTavoApi::TakeEvents(); }
    using Events_ = std::vector<std::string>;

    // Both factories are members, set up before the constructor body runs, so Load can build the
    // TTavoSound and TTavoMusic objects.
    test::ScopedTObjectFactory m_sounds{std::make_unique<impl::TTavoSoundFactory>()};
    test::ScopedTObjectFactory m_music{std::make_unique<impl::TTavoMusicFactory>()};
};

TEST_F(TTavoSoundTest, PlayOnLoadSoundsFollowTheScreensActivation) {
    m_screen->SetActive(true);
    EXPECT_EQ(Events(), (Events_{"amb_start", "click"})) << "Horn waits to be asked; music ignores activation";
    EXPECT_TRUE(Get<TTavoSound>(L"Ambience").IsPlaying());
    EXPECT_FALSE(Get<TTavoSound>(L"Click").IsPlaying()) << "fire and forget";
    // Only Ambience has a stop event, so deactivation sends just that one.
    m_screen->SetActive(false);
    EXPECT_EQ(Events(), (Events_{"amb_stop"}));
    m_screen->SetActive(true);
    EXPECT_EQ(Events(), (Events_{"amb_start", "click"}));
    RefCounterPtr<Graphic> graphic;
    Get<TTavoSound>(L"Ambience").GetGraphic(graphic);
    // A sound has no graphic.
    EXPECT_EQ(graphic.Get(), nullptr);
}

TEST_F(TTavoSoundTest, ClonesShareOnePlayerAndItsCount) {
    TTavoSound& ambience = Get<TTavoSound>(L"Ambience");
    // The clone takes the same player from TavoPlayerCache, whose use count for the layout path
    // goes to 2.
    RefCounterPtr<TObject> clone(ambience.Clone());
    auto& copy = dynamic_cast<TTavoSound&>(*clone);
    EXPECT_EQ(copy.GetPlayer().Get(), ambience.GetPlayer().Get());
    EXPECT_EQ(TavoPlayerCache::Instance().GetUses(ambience.GetLayoutNode()->GetPath()), 2);
    m_screen->SetActive(true);
    EXPECT_EQ(Events(), (Events_{"amb_start", "click"})) << "started once for both";
    // The player counts one start per object, so both must stop before the stop event is sent.
    EXPECT_EQ(ambience.GetPlayer()->GetStartCount(), 2);
    copy.Stop();
    EXPECT_EQ(Events(), Events_{}) << "still wanted by the original";
    ambience.Stop();
    EXPECT_EQ(Events(), (Events_{"amb_stop"}));
    // Releasing the clone drops its use of the cache entry.
    clone = nullptr;
    EXPECT_EQ(TavoPlayerCache::Instance().GetUses(ambience.GetLayoutNode()->GetPath()), 1);
}

TEST_F(TTavoSoundTest, MusicIsPushedWhenTheScreenOpensAndPoppedWhenItCloses) {
    // Fires the screen's Opened event directly, with no transition, to push the music.
    m_screen->GetEventSource().FireEvent(&ScreenEventSink::Opened, m_screen.Get());
    EXPECT_EQ(Events(), (Events_{"tune_start"}));
    // The music object reports not playing, though its start was sent.
    EXPECT_FALSE(Get<TTavoMusic>(L"Tune").IsPlaying());
    m_screen->GetEventSource().FireEvent(&ScreenEventSink::Closing, m_screen.Get());
    EXPECT_EQ(Events(), (Events_{"tune_stop"}));
}

TEST_F(TTavoSoundTest, AnOldObjectsReleaseAfterALanguageChangeLeavesTheNewEntryAlone) {
    TTavoSound& horn = Get<TTavoSound>(L"Horn");
    const std::wstring path = horn.GetLayoutNode()->GetPath();
    RefCounterPtr<TObject> old(horn.Clone());
    // Clearing the resource cache also empties the player cache.
    ResourceLoader::Instance().ClearCache();
    EXPECT_EQ(TavoPlayerCache::Instance().GetEntryCount(), 0u);

    // A clone made after the clear gets a new player and a new entry with one use.
    RefCounterPtr<TObject> fresh(horn.Clone());
    auto& freshSound = dynamic_cast<TTavoSound&>(*fresh);
    EXPECT_NE(freshSound.GetPlayer().Get(), horn.GetPlayer().Get()) << "a new player after the change";
    EXPECT_EQ(TavoPlayerCache::Instance().GetUses(path), 1);
    old = nullptr;
    EXPECT_EQ(TavoPlayerCache::Instance().GetUses(path), 1) << "the old object never used this entry";

    // A third clone shares the new entry and player.
    RefCounterPtr<TObject> third(horn.Clone());
    auto& thirdSound = dynamic_cast<TTavoSound&>(*third);
    EXPECT_EQ(thirdSound.GetPlayer().Get(), freshSound.GetPlayer().Get());
    m_screen->SetActive(true);
    Events();
    // Two starts on the shared player send one event, and the stop is sent only once both have
    // stopped.
    freshSound.Start();
    thirdSound.Start();
    EXPECT_EQ(Events(), (Events_{"horn_start"}));
    freshSound.Stop();
    EXPECT_EQ(Events(), Events_{}) << "the shared count still holds the third object's start";
    thirdSound.Stop();
    EXPECT_EQ(Events(), (Events_{"horn_stop"}));
}

TEST_F(TTavoSoundTest, SoundListPlaysByNameOnlyWhileTheScreenIsActive) {
    // Built over the screen's object list; with the screen inactive nothing is playing, so there
    // are no records.
    TTavoSoundList sounds(*m_list);
    EXPECT_TRUE(sounds.GetRecords().empty());
    // While the screen is inactive Play records the request but sends nothing; Stop then removes
    // the record.
    sounds.Play(L"Horn");
    EXPECT_EQ(Events(), Events_{}) << "inactive screen";
    EXPECT_EQ(sounds.GetRecords().size(), 1u);
    sounds.Stop(L"Horn");
    EXPECT_EQ(Events(), Events_{});
    EXPECT_TRUE(sounds.GetRecords().empty());

    m_screen->SetActive(true);
    Events();
    // Playing the same name twice sends and records once; an unknown name is ignored by both Play
    // and Stop.
    sounds.Play(L"Horn");
    sounds.Play(L"Horn");
    sounds.Play(L"Nothing");
    EXPECT_EQ(Events(), (Events_{"horn_start"}));
    EXPECT_EQ(sounds.GetRecords().size(), 1u) << "a playing sound is not recorded again";
    sounds.Stop(L"Nothing");
    sounds.Stop(L"Horn");
    EXPECT_EQ(Events(), (Events_{"horn_stop"}));

    // A list built while the ambience plays starts with a record for it.
    TTavoSoundList later(*m_list);
    EXPECT_EQ(later.GetRecords().size(), 1u) << "the playing ambience";
    // The held reference keeps the ambience object alive after Remove drops the list's own;
    // removing it stops the sound and drops its record.
    RefCounterPtr<TObject> ambience(&Get<TTavoSound>(L"Ambience"));
    m_list->Remove(ambience.Get());
    EXPECT_EQ(Events(), (Events_{"amb_stop"}));
    EXPECT_TRUE(later.GetRecords().empty());
}

TEST_F(TTavoSoundTest, TheListsOwnSoundListIsMadeOnceAndFollowsTheList) {
    m_screen->SetActive(true);
    Events();
    // The list makes its sound list on the first call and returns the same one afterwards.
    TTavoSoundList& sounds = m_list->GetSoundList();
    EXPECT_EQ(&m_list->GetSoundList(), &sounds);
    EXPECT_EQ(sounds.GetRecords().size(), 1u) << "the ambience already playing";
    sounds.Play(L"Horn");
    EXPECT_EQ(Events(), (Events_{"horn_start"}));
    EXPECT_EQ(sounds.GetRecords().size(), 2u);

    RefCounterPtr<TObject> horn(&Get<TTavoSound>(L"Horn"));
    // Removing a playing sound from the object list stops it and removes its record from the sound
    // list.
    m_list->Remove(horn.Get());
    EXPECT_EQ(Events(), (Events_{"horn_stop"}));
    EXPECT_EQ(sounds.GetRecords().size(), 1u);
    RefCounterPtr<TObject> ambience(&Get<TTavoSound>(L"Ambience"));
    m_list = nullptr; // the sound list goes with it
    EXPECT_EQ(ambience->GetRefCount(), 1) << "released by the list and by its sound list's record";
}

} // namespace
} // namespace vux
