#pragma once
// vux::impl::ConfirmVideoModeScreen: the popup that keeps a new video mode only when the player answers Yes in time.

#include <string>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "display/graphics/Sprite.h"
#include "screens/core/TModalScreen.h"

namespace vux {

class TButton;
class TText;

namespace impl {

// Counts down from "DisplayTime" seconds (10) while active and closes with
// code 0 when the time is up; "Yes" gives 2, everything else 0. The message
// ("{time}" stands for the seconds left), the buttons and the two frame
// images "SourceTop"/"SourceBottom" are arranged once, at construction.
class ConfirmVideoModeScreen : public TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"framework/Popups/ConfirmVideoMode";

    ConfirmVideoModeScreen(GameContext& context, LoadProgress progress);

    void Reload(LoadProgress progress) override;
    void Update() override;
    void Draw() override;
    void Click(TButton* button) override;
    // A committed change reloads the texts and takes the message template anew.
    void LanguageChanged(Locale& locale, bool temporary) override;

    float GetDisplayTime() const { return m_displayTime; }
    float GetRemaining() const { return m_remaining; }
    TText& GetMessage() const { return *m_message; }
    TButton& GetYes() const { return *m_yes; }
    TButton& GetNo() const { return *m_no; }
    Sprite& GetTopImage() const { return *m_top; }
    Sprite& GetBottomImage() const { return *m_bottom; }

protected:
    void OnShow(bool again) override;

private:
    void Arrange();

    std::wstring m_template;
    float m_displayTime = 10.0f;
    float m_remaining = 0.0f;
    RefCounterPtr<TText> m_message;
    RefCounterPtr<TButton> m_yes;
    RefCounterPtr<TButton> m_no;
    RefCounterPtr<Sprite> m_top;
    RefCounterPtr<Sprite> m_bottom;
};

} // namespace impl
} // namespace vux
