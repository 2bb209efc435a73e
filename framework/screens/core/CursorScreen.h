#pragma once
// vux::impl::CursorScreen: the cursor layer, drawing the current layout cursor and minding the system arrow.

#include <string>

#include "display/graphics/Text.h"
#include "screens/core/CursorManagerImpl.h"
#include "screens/core/RateCounter.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectList.h"

namespace vux::impl {

class CursorScreen : public Screen, public CursorManagerImpl {
public:
    // Loads "framework/TCursor" (a broken or missing layout leaves no
    // cursors: the system arrow shows), registers itself as the context's
    // cursor manager and stays active.
    explicit CursorScreen(GameContext& context);
    ~CursorScreen() override;

    bool SetCursor(const std::wstring& name) override;
    std::wstring GetCursor() override { return m_requestedName; }
    void SetCursorHidden(bool hidden) override;
    bool IsCursorHidden() override { return m_hidden; }
    void SetCursorVisible(bool visible) override;
    bool IsCursorVisible() override { return m_visible; }

    // A new cursor layer takes this one's place (and the context's manager slot).
    void Reload(LoadProgress progress) override;
    void Update() override;
    void PreDraw() override {}
    // The current cursor on top, while visible, not hidden and the mouse is inside.
    void Draw() override;

    // The duration of the root screen's update pass.
    void AddUpdateSample(double seconds) { m_updateRate.AddSample(seconds); }
    // Frame rate with one decimal, then the update rate when below 1000.
    std::wstring GetRatesText() const;
    static std::wstring FormatRates(float frameRate, float updateRate);

    TObject* GetCurrentCursor();
    TObjectList* GetCursorList() const { return m_list.Get(); }
    // Debug mode's counter at the top centre; null without the debug flag or its font.
    Text* GetFrameRateText() const { return m_frameRateText.Get(); }

private:
    TObject* FindCursor(const std::wstring& name) const;
    void ReleaseCurrent();
    void UpdateSystemCursor();

    RefCounterPtr<TObjectList> m_list;
    bool m_dirty = true;
    std::wstring m_requestedName;
    std::wstring m_currentName;
    RefCounterPtr<TObject> m_current;
    RefCounterPtr<Text> m_frameRateText;
    bool m_hidden = false;
    bool m_visible = true;
    RateCounter m_frameRate;
    RateCounter m_updateRate;
    float m_logCountdown = 0.0f;
};

} // namespace vux::impl
