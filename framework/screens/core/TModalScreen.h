#pragma once
// vux::TModalScreen: a layout screen that closes itself with a result.

#include "screens/core/ModalResult.h"
#include "screens/core/TScreen.h"

namespace vux {

class TModalScreen : public TScreen {
public:
    TModalScreen(const TScreenDescription& description, GameContext& context, LoadProgress progress);

    virtual void GetResult(ModalResult& result) { result = m_result; }
    // Closes with the control's name; derived screens may react without closing.
    virtual void CloseByControl(TObject* control);
    // Closes cancelled; derived screens that stay open override it with nothing.
    virtual void OnOutsideClick(const MouseButtonEvent& event);

    // Stores the result before hiding, so that Hidden listeners can read it.
    void Close(const ModalResult& result);
    void Cancel() { Close(ModalResult(ModalCancelled, std::wstring())); }
    void Accept() { Close(ModalResult(ModalAccepted, std::wstring())); }

    // Escape cancels.
    void KeyDown(KeyboardInput& input, int code) override;
    // A release over nothing outside the screen's rectangle.
    void ButtonUp(MouseInput& input, const MouseButtonEvent& event) override;
    void Click(TButton* button) override;

protected:
    void OnShow(bool again) override;

private:
    ModalResult m_result;
};

} // namespace vux
