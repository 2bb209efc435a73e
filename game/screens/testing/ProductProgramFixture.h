#pragma once
// The whole program run headless on the product's own data from its first start, with the game under test at hand.

#include <memory>
#include <string>

#include "game/screens/TidewellGame.h"
#include "game/screens/testing/GameExitScript.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "runtime/testing/ProgramFixture.h"

namespace Tidewell::test {

class ProductProgramTest : public vux::test::ProgramFixture {
public:
    // Every start plays the intro (closed at once here), the first start asks for the language, and a run without
    // sound hardware warns at the first menu; runs on platforms of their own pass all three by too.
    static void AnswerTheFirstStart(vux::test::HeadlessPlatform& platform);

protected:
    // The language of the first start is passed by; `soundHardware` gives the run a sound card.
    explicit ProductProgramTest(bool soundHardware = false);

    // "Play" in the main menu, the name typed for the new player, then the story: the first level begins.
    void PlayAsANewPlayer(const std::wstring& name);
    // A click on the statistics panel's "SkipTutor" once the tutorial runs and no popup covers the panel.
    void SkipTheTutorial();

    vux::test::HeadlessPlatform headless;
    std::unique_ptr<TidewellGame> game;
    GameExitScript exits{headless, [this] { return game.get(); }};
};

} // namespace Tidewell::test
