/*
 * Declares the factory that builds the screens the game shows, one virtual method per screen. Each
 * method has a default body in GameScreenFactory.cpp, so a subclass can override any single one
 * and return its own screen while inheriting the rest. Every method returns a RefCounterPtr that
 * owns a newly made screen. Screens tied to play or menus take the ScreenManager, and some also
 * take the model they show. The short loading, instructions and intro screens take only the
 * GameContext.
 */
#pragma once
// Tidewell::GameScreenFactory: makes the screens that the game's state machine shows; tests put stand-ins in.

#include <memory>
#include <string>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"

namespace CityCore {
// Forward declarations are enough here because the header names these types only in declarations,
// never in code that needs their layout.
class PlayCity;
} // namespace CityCore

namespace vux {
class GameContext;
class ScreenManager;
class SlideShowScreen;
class InstructionsScreen;
} // namespace vux

namespace Tidewell {

// Demolisher is a model object passed by reference to CreateDemolishScreen. The others are the
// screen types returned below.
class DemolishScreen;
class Demolisher;
class GameScreen;
class MainMenuScreen;
class NewspaperScreen;
class SelectGameScreen;
class ShortLoadingScreen;
class StoryScreen;
class TutorialGuardScreen;

// Each operation builds a new screen from its layout.
class GameScreenFactory {
public:
    // The destructor is virtual so that deleting a subclass through a GameScreenFactory pointer
    // also runs the subclass's destructor.
    virtual ~GameScreenFactory() = default;

    virtual vux::RefCounterPtr<ShortLoadingScreen> CreateShortLoading(vux::GameContext& context);
    virtual vux::RefCounterPtr<MainMenuScreen> CreateMainMenu(vux::ScreenManager& manager, vux::LoadProgress progress);
    virtual vux::RefCounterPtr<NewspaperScreen> CreateNewspaper(CityCore::PlayCity& game, vux::ScreenManager& manager,
                                                                vux::LoadProgress progress);
    // The GameScreen made here is what CreateTutorialGuard takes later, so a caller builds the
    // game screen first.
    virtual vux::RefCounterPtr<GameScreen> CreateGameScreen(vux::ScreenManager& manager, CityCore::PlayCity& game,
                                                            vux::LoadProgress progress);
    virtual vux::RefCounterPtr<DemolishScreen> CreateDemolishScreen(vux::ScreenManager& manager, Demolisher& demolisher,
                                                                    vux::LoadProgress progress);
    virtual vux::RefCounterPtr<SelectGameScreen> CreateSelectGame(vux::ScreenManager& manager,
                                                                  vux::LoadProgress progress);
    virtual vux::RefCounterPtr<TutorialGuardScreen> CreateTutorialGuard(vux::ScreenManager& manager,
                                                                        GameScreen& gameScreen,
                                                                        vux::LoadProgress progress);
    // InstructionsScreen and SlideShowScreen are vux types, built from the GameContext alone.
    virtual vux::RefCounterPtr<vux::InstructionsScreen> CreateInstructions(vux::GameContext& context);
    // "framework/Screens/Intro".
    virtual vux::RefCounterPtr<vux::SlideShowScreen> CreateIntro(vux::GameContext& context);
    // The caller supplies the layout path, so this one method serves any story layout.
    virtual vux::RefCounterPtr<StoryScreen> CreateStory(const std::wstring& layoutPath, vux::ScreenManager& manager);
};

} // namespace Tidewell
