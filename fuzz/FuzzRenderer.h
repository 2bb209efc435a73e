// FuzzRenderer: one recording renderer over a windowless window, kept for the whole process of a display harness.
#pragma once

#include "core/RefCounter.h"
#include "display/testing/NullRenderWindow.h"
#include "display/testing/RecordingRenderer.h"

namespace bayvane::fuzz {

// Nothing is shown: textures and primitive renderers are recorded in memory,
// so every input reaches the parsers without a display.
class FuzzRenderer {
public:
    static vux::test::RecordingRenderer& Instance() {
        static FuzzRenderer holder;
        return *holder.m_renderer;
    }

private:
    FuzzRenderer()
        : m_window(new vux::test::NullRenderWindow), m_renderer(new vux::test::RecordingRenderer(m_window.Get())) {}

    vux::RefCounterPtr<vux::test::NullRenderWindow> m_window;
    vux::RefCounterPtr<vux::test::RecordingRenderer> m_renderer;
};

} // namespace bayvane::fuzz
