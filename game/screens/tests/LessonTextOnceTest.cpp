// A lesson's text is read once: a lesson started again after the pause menu does not repeat a text the player has
// closed, but does repeat one that was still up, and a game loaded anew reads its texts again.

#include <gtest/gtest.h>

#include <string>

#include "game/cityview/TutorScreen.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "game/screens/testing/TutorialLayouts.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "game/screens/tutorial/runners/TutorLessonRunner.h"
#include "model/city/CityClock.h"
#include "model/city/TutorMode.h"
#include "screens/tobjects/TButton.h"

namespace Tidewell {
namespace {

class LessonTextOnceTest : public test::GameScreensTest {
protected:
    // Writes three pictures and the tutor layout, then a tutorial where only TutorNext is allowed;
    // its first lesson, goals1, sets a time speed-up of 4, which is the speed checked after a text
    // is read.
    LessonTextOnceTest() {
        WritePicture("gfx/arrow", 64, 64);
        WritePicture("gfx/mouse", 24, 32);
        WritePicture("gfx/denied", 64, 32);
        WriteTutorLayout(TutorScreensXml(test::TutorGuardXml() + test::TutorArrowsXml()));
        InsertIntoProject("<project>",
                          R"(<Tutorial><Properties><AllowedControls>TutorNext</AllowedControls></Properties>
            <Script><L><Id>goals1</Id><TimeSpeedUp>4</TimeSpeedUp></L><L><Id>hint</Id></L></Script></Tutorial>)");
    }
    // Dropping the reference here, in the derived destructor's body, releases the guard screen
    // before the base fixture is torn down.
    ~LessonTextOnceTest() override { m_guard = nullptr; }

    TutorialGuardScreen& Guard() {
        // The guard is built on first use and then cached, so every later call, including Panel
        // and TextUp, reaches the same screen.
        if (!m_guard) m_guard = new TutorialGuardScreen(GameManager(), Game(), vux::LoadProgress());
        return *m_guard;
    }
    TutorScreen& Panel() { return Guard().GetTutorScreen(); }
    // The text counts as up exactly while the tutor panel holds a balloon.
    bool TextUp() { return Panel().GetBalloon() != nullptr; }
    // Escape opens the pause menu; the player closes it at once.
    void PauseAndGoOn() {
        // The hook runs during frames driven while the menu request is handled and closes the
        // pause popup as soon as it is active; it is cleared before the closing Frame so that
        // later frames leave popups alone.
        OnFrame = [&] {
            if (vux::TModalScreen* pause = ActivePopup(L"project/Popups/PauseMenu"))
                pause->Close(vux::ModalResult(L"Close"));
        };
        City().FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &City());
        OnFrame = nullptr;
        Frame();
    }

    vux::RefCounterPtr<TutorialGuardScreen> m_guard;
};

TEST_F(LessonTextOnceTest, ALessonStartedAgainRepeatsOnlyATextThePlayerHasNotRead) {
    enum class Reading { LeftUp, NextClicked, BalloonClicked, ReadThenLoaded };
    const struct {
        const char* what;
        Reading reading;
        bool textAgain;
    } cases[] = {
        {"paused while the text is up", Reading::LeftUp, true},
        {"closed with Next", Reading::NextClicked, false},
        {"closed by a click on it", Reading::BalloonClicked, false},
        {"read, then a saved game loaded", Reading::ReadThenLoaded, true},
    };
    // An empty lesson id lets the guard and game screen start with no lesson, so each case starts
    // goals1 itself.
    City().GetTutorMode()->SetLessonId(L"");
    Guard();
    ShowGame();
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets goals1 and replaces the city state as a loaded game does, so the runner
        // starts the lesson with its text showing.
        City().GetTutorMode()->SetLessonId(L"goals1");
        City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(),
                         CityCore::PlayCityEventSink::kStateReplaced);
        Frame();
        ASSERT_NE(Guard().GetRunner(), nullptr);
        ASSERT_EQ(Guard().GetRunner()->GetLesson().GetId(), L"goals1");
        ASSERT_TRUE(TextUp()) << "a loaded game shows the lesson's text";
        // Reading::LeftUp leaves the text open, and Reading::ReadThenLoaded closes it with Next
        // just as Reading::NextClicked does.
        switch (c.reading) {
        case Reading::LeftUp:
            break;
        case Reading::NextClicked:
        case Reading::ReadThenLoaded:
            Panel().Click(&Panel().GetNextButton());
            break;
        case Reading::BalloonClicked:
            Panel().BalloonClicked(Panel().GetBalloon());
            break;
        }
        Frame();
        // A second state replacement stands for loading a saved game, which must forget the
        // reading, so this case expects the text again.
        if (c.reading == Reading::ReadThenLoaded)
            City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(),
                             CityCore::PlayCityEventSink::kStateReplaced);
        // Pausing and going on restarts the current lesson, so the checks below see whether its
        // text is repeated.
        PauseAndGoOn();
        ASSERT_NE(Guard().GetRunner(), nullptr) << "the lesson runs again";
        EXPECT_EQ(Guard().GetRunner()->GetLesson().GetId(), L"goals1");
        EXPECT_EQ(TextUp(), c.textAgain);
        // A text read and not repeated leaves the year running as fast as after its reading.
        if (!c.textAgain) {
            EXPECT_FALSE(City().GetClock()->IsStopped());
            EXPECT_FLOAT_EQ(City().GetClock()->GetSpeed(), 4.0f);
        }
    }
}

} // namespace
} // namespace Tidewell
