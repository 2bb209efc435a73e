// vux::ScreenTransition: the instant opening or closing of a screen; the base of fades and slides.
#include "screens/core/ScreenTransition.h"

namespace vux {

ScreenTransition::ScreenTransition(Screen* screen, bool opening) : m_screen(screen), m_opening(opening) {
    m_screen->GetContext().GetRenderer()->CreateClock(m_clock);
}

ScreenTransition::~ScreenTransition() {
    if (m_screen) m_screen->GetContext().GetRenderer()->RemoveClock(m_clock.Get());
}

bool ScreenTransition::Begin() {
    m_screen->BeginTransition(this);
    return true;
}

bool ScreenTransition::End() {
    if (!IsFinished()) return false;
    m_screen->EndTransition(this);
    return true;
}

void ScreenTransition::Update() {
    if (!m_began) m_began = Begin();
    if (m_began && !m_ended) m_ended = End();
    m_screen->Update();
}

void ScreenTransition::Draw() { m_screen->Draw(); }

} // namespace vux
