// vux::ScreenTransition: the instant opening or closing of a screen; the base of fades and slides.
#include "screens/core/ScreenTransition.h"

namespace vux {

ScreenTransition::ScreenTransition(Screen* screen, bool opening) : m_screen(screen), m_opening(opening) {
    m_screen->GetContext().GetRenderer()->CreateClock(m_clock);
}

ScreenTransition::~ScreenTransition() {
    if (m_screen) m_screen->GetContext().GetRenderer()->RemoveClock(m_clock.Get());
}

void ScreenTransition::Begin() {
    if (m_began) return;
    m_began = true;
    m_screen->BeginTransition(this);
}

void ScreenTransition::End() {
    if (m_ended) return;
    m_ended = true;
    m_screen->EndTransition(this);
}

void ScreenTransition::Update() {
    Begin();
    if (IsFinished()) End();
    m_screen->Update();
}

void ScreenTransition::Draw() { m_screen->Draw(); }

} // namespace vux
