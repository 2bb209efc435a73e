/*
 * Builds a context over an 800 × 600 world before each test. It clears the probe screens' shared
 * journal both at the start and at the end, so one test's lines never reach the next. m_context
 * points at the context m_fixture built.
 */
#pragma once
// An application context for screen tests: the fake desktop, a recording renderer, a 800 × 600 world.

#include <gtest/gtest.h>

#include "display/testing/ContextFixture.h"
#include "screens/testing/ProbeScreen.h"

namespace vux::test {

class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture() {
        m_context = &m_fixture.Build(
            "<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld>"
            "</framework>");
        ProbeScreen::SharedJournal().clear();
    }
    ~ScreenFixture() override { ProbeScreen::SharedJournal().clear(); }

    GameContext& Context() { return *m_context; }
    RecordingRenderer& Renderer() { return m_fixture.GetRenderer(); }
    Window& GetWindow() { return m_context->GetWindow(); }
    std::vector<std::wstring>& Journal() { return ProbeScreen::SharedJournal(); }

    ContextFixture m_fixture;
    GameContext* m_context = nullptr;
};

} // namespace vux::test
