// The tutorial at the year's end: whatever lesson runs when the year ends, its popup takes its buttons at once, with
// the year's closing lesson in the tutor's balloon and its arrow on the popup; a lost year gets no congratulation.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Conversions.h"
#include "display/context/GameContext.h"
#include "game/cityview/TutorBalloonScreen.h"
#include "game/cityview/TutorScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "game/screens/testing/TutorialLayouts.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "game/screens/tutorial/runners/TutorLessonRunner.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/TutorMode.h"
#include "model/level/Level.h"

// A namespace of its own: the test sources are compiled in batches.
namespace Tidewell::tutorial_year_end {
namespace {

// A lesson that lets time run while its text is up (as the building lessons do while they wait), the year's lesson
// after a long pause, the lesson that sees the year out with its arrow on the popup's Continue, and the last one.
constexpr const char* kScript = R"(
    <Tutorial>
        <Properties><AllowedControls>TutorNext, SkipTutor, Menu, RestartLevel</AllowedControls></Properties>
        <LessonDelay><Delay>30</Delay></LessonDelay>
        <Script>
            <L><Id>build</Id><StopTime>false</StopTime></L>
            <L><Id>goals1</Id><StartDelay>true</StartDelay></L>
            <L><Id>solved1</Id><AllowedControls>Next</AllowedControls>
                <Arrow1><Position>100, 200</Position><Direction>west</Direction><Type>click</Type></Arrow1></L>
            <L><Id>hint</Id></L>
        </Script>
    </Tutorial>)";

constexpr const wchar_t* kSolvedPopup = L"project/Popups/LevelSolved";
constexpr const wchar_t* kLostPopup = L"project/Popups/LevelLost";
constexpr const wchar_t* kFirework = L"project/Popups/LevelSolved/Firework";
constexpr const wchar_t* kYearLostText = L"Tutorial/YearLost";

// What the player finds while the year's popup is up.
struct AtThePopup {
    bool seen = false;
    std::wstring lesson;
    std::wstring text;
    std::size_t arrows = 0;
    bool continueWorks = false;
    // A text the tutor's balloon showed while the firework ran with no arrow drawn, if any.
    std::wstring textWithoutArrow;
};

class TutorialYearEndTest : public test::GameScreensTest {
protected:
    TutorialYearEndTest() {
        WritePicture("gfx/arrow", 64, 64);
        WritePicture("gfx/mouse", 24, 32);
        WritePicture("gfx/denied", 64, 32);
        WriteTutorLayout(TutorScreensXml(test::TutorGuardXml() + test::TutorArrowsXml()));
        InsertIntoProject("<project>", kScript);
    }
    ~TutorialYearEndTest() override { m_guard = nullptr; }

    TutorialGuardScreen& Guard() {
        if (!m_guard) m_guard = new TutorialGuardScreen(GameManager(), Game(), vux::LoadProgress());
        return *m_guard;
    }
    std::wstring Lesson() {
        return Guard().GetRunner() ? Guard().GetRunner()->GetLesson().GetId() : std::wstring(L"(none)");
    }
    // A new first year with the game screen up and the lesson `id` running.
    void BeginYearAt(const wchar_t* id) {
        City().ProceedToLevel(1);
        City().GetTutorMode()->SetLessonId(id);
        Guard();
        if (!Game().IsShown()) ShowGame();
        Guard().StartCurrentLesson();
        Frame();
    }
    // Frames until the year's popup has been up for a few frames (then answered with `answer`), at most ten seconds;
    // a firework is watched for a second before it is clicked away.
    AtThePopup PlayToThePopup(const wchar_t* popupPath, const wchar_t* answer) {
        AtThePopup found;
        int activeFrames = 0;
        int fireworkFrames = 0;
        OnFrame = [&] {
            if (vux::TModalScreen* firework = ActivePopup(kFirework)) {
                const TutorBalloonScreen* balloon = Guard().GetTutorScreen().GetBalloon();
                if (balloon != nullptr && Guard().GetArrowsScreen().GetControlArrows().empty() &&
                    found.textWithoutArrow.empty())
                    found.textWithoutArrow = balloon->GetMessage().Message;
                if (++fireworkFrames >= 60) firework->Close(vux::ModalResult(1, L""));
            }
            vux::TModalScreen* popup = ActivePopup(popupPath);
            if (popup == nullptr || ++activeFrames < 5) return;
            found.seen = true;
            found.lesson = Lesson();
            const TutorBalloonScreen* balloon = Guard().GetTutorScreen().GetBalloon();
            found.text = balloon != nullptr ? balloon->GetMessage().Message : L"(none)";
            found.arrows = Guard().GetArrowsScreen().GetControlArrows().size();
            const vux::AllowedControlsFilter& allowed = m_context->GetAllowedControls();
            found.continueWorks = !allowed.Enabled ||
                                  std::find(allowed.Names.begin(), allowed.Names.end(), L"Next") != allowed.Names.end();
            popup->Close(vux::ModalResult(answer));
        };
        for (int frame = 0; frame < 600 && !found.seen; ++frame) Frame();
        OnFrame = nullptr;
        return found;
    }
    static std::wstring Said(const wchar_t* textId) { return MakeTutorMessage(textId).Message; }

    vux::RefCounterPtr<TutorialGuardScreen> m_guard;
};

// The year is won while a lesson that lets time run is up, during the pause before the year's own lesson, or under
// the lesson that sees it out: the lessons left of the year give way to that one, at once; its text, which names the
// arrow on Continue, waits through the firework for the popup that carries the arrow.
TEST_F(TutorialYearEndTest, AYearWonUnderAnyLessonShowsItsPopupWithTheClosingLessonAndItsArrow) {
    enum class Under { TimeRunning, Pause, ClosingLesson };
    const struct {
        const char* what;
        Under under;
    } cases[] = {
        {"a lesson that lets time run", Under::TimeRunning},
        {"the pause before the year's lesson", Under::Pause},
        {"the lesson that sees the year out", Under::ClosingLesson},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wchar_t* first = c.under == Under::ClosingLesson ? L"solved1" : L"build";
        BeginYearAt(first);
        ASSERT_EQ(Lesson(), first);
        if (c.under == Under::Pause) {
            Guard().GetTutorScreen().HideText(false);
            Frame();
            ASSERT_EQ(Lesson(), L"delay_goals1");
        }
        // The goals are met.
        City().GetLevel()->LevelSolved = true;
        City().GetBankAccount()->SetBalance(City().GetBankAccount()->GetBalance() + 1, nullptr);

        const AtThePopup found = PlayToThePopup(kSolvedPopup, L"Next");
        EXPECT_TRUE(found.seen) << "\"Year solved!\" within ten seconds";
        EXPECT_EQ(found.textWithoutArrow, L"") << "no text during the firework, whose arrow is not drawn yet";
        if (!found.seen) continue;
        EXPECT_EQ(found.lesson, L"solved1");
        EXPECT_EQ(found.text, Said(L"Tutorial/solved1")) << "no stale text of an earlier lesson";
        EXPECT_EQ(found.arrows, 1u) << "the text's arrow points at Continue";
        EXPECT_TRUE(found.continueWorks);
        EXPECT_EQ(City().GetTutorMode()->GetLessonId(), L"solved1") << "the lesson the next year resumes after";
    }
}

// A lost year, ended under a lesson that lets time run or under the year's own lesson: the tutor says to try again,
// and points at nothing.
TEST_F(TutorialYearEndTest, ALostYearGetsNoCongratulation) {
    const struct {
        const char* what;
        const wchar_t* lesson;
    } cases[] = {
        {"a lesson that lets time run", L"build"},
        {"the year's lesson", L"goals1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BeginYearAt(c.lesson);
        ASSERT_EQ(Lesson(), c.lesson);
        // The text read, the year runs out.
        if (Lesson() == L"goals1") {
            Guard().GetTutorScreen().HideText(false);
            Frame();
        }
        CityCore::CityClock& clock = *City().GetClock();
        clock.SetYearTime(clock.GetYearLength() - 0.01f);

        const AtThePopup found = PlayToThePopup(kLostPopup, L"Menu");
        EXPECT_TRUE(found.seen) << "\"The year is over\" within ten seconds";
        if (!found.seen) continue;
        EXPECT_EQ(found.lesson, L"solved1");
        EXPECT_EQ(found.text, Said(kYearLostText)) << "the tutor says to try again";
        EXPECT_EQ(found.arrows, 0u);
    }
}

} // namespace
} // namespace Tidewell::tutorial_year_end
