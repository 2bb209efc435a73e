#pragma once
// vux::SlideShowScreen: slides shown one after another with transitions (the intro, the instructions, the credits).

#include <memory>
#include <string>
#include <vector>

#include "core/ScreenRefCounterPtr.h"
#include "runtime/standard/SlideScreenLoader.h"
#include "screens/core/ScreenTransitionInfo.h"
#include "screens/core/TModalScreen.h"
#include "screens/core/TransitionSequence.h"

namespace vux {

// The slides are the children of the layout's "SlideScreens" (whole layouts,
// or image series with a "SlideSource"), read afresh at every showing. A
// slide stays "Speed" seconds after its transitions (0: until the player
// moves on). Code 1 after the last slide, 0 on Escape, 4 with a button's name.
class SlideShowScreen : public TModalScreen {
public:
    enum AdvanceBits : int { AdvanceOnMouse = 1, AdvanceOnKey = 2 };

    SlideShowScreen(const std::wstring& layoutPath, GameContext& context, LoadProgress progress = LoadProgress());
    ~SlideShowScreen() override;

    // Reads the slides again and shows the first.
    void Restart();
    // The slide `direction` places on; past the last one the show closes with 1.
    void Step(int direction);
    // False (and nothing changes) when there is no slide there.
    bool GoToSlide(int direction);

    int GetCurrentIndex() const { return m_current; }
    int GetSlideCount() const;
    Screen* GetCurrentSlide() const { return m_currentSlide.Get(); }

    // Settings the game may change between construction and show: AdvanceBits,
    // and the seconds a slide stays after its transitions (0: no automatic advance).
    void SetAdvanceMode(int mode) { m_advanceMode = mode; }
    int GetAdvanceMode() const { return m_advanceMode; }
    void SetSpeed(float speed) { m_speed = speed; }
    float GetSpeed() const { return m_speed; }

    void KeyDown(KeyboardInput& input, int code) override;
    void SetActive(bool active) override;
    void Reload(LoadProgress progress) override;
    void Update() override;
    void Draw() override;
    void Replace(Screen* replacement) override;
    void ButtonDown(MouseInput& input, const MouseButtonEvent& event) override;

protected:
    void OnShow(bool again) override;
    // A new show of the same class on the same layout.
    virtual SlideShowScreen* CreateSame(LoadProgress progress);
    virtual void TakeSettingsFrom(const SlideShowScreen& other);

private:
    void LoadSlides();
    impl::SlideScreenLoader* FindSlide(int index, int& local) const;

    int m_advanceMode = AdvanceOnMouse | AdvanceOnKey;
    float m_speed = 1.0f;
    std::vector<std::unique_ptr<impl::SlideScreenLoader>> m_loaders;
    ScreenRefCounterPtr<impl::TransitionSequence> m_sequence;
    ScreenTransitionInfo m_openTransition;
    ScreenTransitionInfo m_closeTransition;
    int m_current = -1;
    ScreenRefCounterPtr<Screen> m_currentSlide;
    impl::SlideScreenLoader* m_currentLoader = nullptr;
    float m_timer = 0.0f;
    int m_prefetched = -1;
    ScreenRefCounterPtr<Screen> m_prefetchedSlide;
    RefCounterPtr<TObject> m_background;
};

// The instructions, with the buttons "Menu", "Back", "Forward" and "Play".
class InstructionsScreen : public SlideShowScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"framework/Screens/Instructions";
    // 1 "Menu" for "Back" on the first slide, 2 "Play" for "Forward" on the
    // last, 4 "Back" depressed on the first, 8 "Forward" depressed on the last.
    enum ButtonBits : int { MenuOnFirst = 1, PlayOnLast = 2, BackDepressedOnFirst = 4, ForwardDepressedOnLast = 8 };

    explicit InstructionsScreen(GameContext& context, LoadProgress progress = LoadProgress());
    ~InstructionsScreen() override;

    void SetButtonMode(int mode) { m_buttonMode = mode; }
    int GetButtonMode() const { return m_buttonMode; }

    void Update() override;
    void Click(TButton* button) override;

protected:
    SlideShowScreen* CreateSame(LoadProgress progress) override;
    void TakeSettingsFrom(const SlideShowScreen& other) override;

private:
    int m_buttonMode = 0;
    RefCounterPtr<TButton> m_menu;
    RefCounterPtr<TButton> m_back;
    RefCounterPtr<TButton> m_forward;
    RefCounterPtr<TButton> m_play;
};

// The credits: they stay on their first slide until a button or Escape.
class CreditsScreen : public SlideShowScreen {
public:
    CreditsScreen(const std::wstring& layoutPath, GameContext& context, LoadProgress progress = LoadProgress());

protected:
    SlideShowScreen* CreateSame(LoadProgress progress) override;
};

} // namespace vux
