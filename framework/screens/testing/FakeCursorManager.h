/*
 * Stands in for the cursor manager in tests. It registers itself with the context on construction
 * and clears that registration on destruction, but only while it is still the one registered.
 * SetCursor records every name it is asked for, accepts only "CursorStd" or the name in `known`,
 * and an accepted name becomes current and unhides the cursor. Hide calls are logged in order, and
 * visibility always reads true.
 */
#pragma once
// A cursor manager knowing "CursorStd" and one more name, noting what it is asked; the context's for its life.

#include <string>
#include <vector>

#include "display/context/GameContext.h"
#include "screens/core/CursorManagerImpl.h"

namespace vux::test {

class FakeCursorManager : public impl::CursorManagerImpl {
public:
    explicit FakeCursorManager(GameContext& context) : m_context(context) { m_context.SetCursorManager(this); }
    ~FakeCursorManager() override {
        // A manager installed after this one keeps its registration when this one goes.
        if (m_context.GetCursorManager() == this) m_context.SetCursorManager(nullptr);
    }
    FakeCursorManager(const FakeCursorManager&) = delete;
    FakeCursorManager& operator=(const FakeCursorManager&) = delete;

    bool SetCursor(const std::wstring& name) override {
        asked.push_back(name);
        // With known = L"Hand", SetCursor(L"Wait") returns false and is still appended to asked,
        // while current and hidden stay as they were.
        if (name != L"CursorStd" && name != known) return false;
        current = name;
        hidden = false;
        return true;
    }
    std::wstring GetCursor() override { return current; }
    void SetCursorHidden(bool value) override {
        hiddenCalls.push_back(value);
        hidden = value;
    }
    bool IsCursorHidden() override { return hidden; }
    void SetCursorVisible(bool) override {}
    bool IsCursorVisible() override { return true; }

    std::wstring known;
    std::wstring current;
    bool hidden = false;
    std::vector<std::wstring> asked;
    std::vector<bool> hiddenCalls;

private:
    GameContext& m_context;
};

} // namespace vux::test
