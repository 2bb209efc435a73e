#pragma once
// vux::ScreenTransition: the instant opening or closing of a screen; the base of fades and slides.

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "display/render/RendererClock.h"
#include "screens/core/Screen.h"

namespace vux {

class ScreenTransition : public virtual RefCounter {
public:
    ScreenTransition(Screen* screen, bool opening);
    ~ScreenTransition() override;
    ScreenTransition(const ScreenTransition&) = delete;
    ScreenTransition& operator=(const ScreenTransition&) = delete;

    // Must wait for the previous transition to finish before starting.
    virtual bool IsSequential() { return false; }
    virtual bool IsFinished() { return true; }
    // May run together with the previous screen's transition.
    virtual bool IsConcurrent() { return false; }
    // The screen's BeginTransition; true.
    virtual bool Begin();
    // The screen's EndTransition once finished; false before.
    virtual bool End();
    // Begins once, ends once finished, then updates the screen.
    virtual void Update();
    virtual void Draw();

    bool IsOpening() const { return m_opening; }
    bool HasBegun() const { return m_began; }
    bool HasEnded() const { return m_ended; }
    Screen* GetScreen() const { return m_screen.Get(); }
    // Its own clock: a screen's paused clock does not stall its transition.
    RendererClock& GetClock() const { return *m_clock; }

private:
    ScreenRefCounterPtr<Screen> m_screen;
    bool m_opening;
    RefCounterPtr<RendererClock> m_clock;
    bool m_began = false;
    bool m_ended = false;
};

} // namespace vux
