#pragma once
// vux::MessageScreen: the message box, a modal popup that shows a MessageDescription.

#include <string>
#include <vector>

#include "core/ScreenRefCounterPtr.h"
#include "screens/core/MessageDescription.h"
#include "screens/core/TModalScreen.h"

namespace vux {

class TText;

class MessageScreen : public TModalScreen {
public:
    // The layout's root is "TPopup".
    MessageScreen(GameContext& context, const std::wstring& path, SettingsNodePreprocessor* preprocessor,
                  LoadProgress progress);
    MessageScreen(GameContext& context, MessageScreen* prototype, const TScreenDescription& description,
                  LoadProgress progress);

    // A new box from the prototype's layout, remembering the prototype.
    static RefCounterPtr<MessageScreen> CloneWithMessage(MessageScreen* prototype,
                                                         const MessageDescription& description);

    void SetMessage(const MessageDescription& description, bool headerClickable);
    const MessageDescription& GetMessage() const { return m_description; }
    const std::vector<RefCounterPtr<TButton>>& GetShownButtons() const { return m_shownButtons; }

    // Escape when Cancel is offered (else No, for a question without Cancel), an Enter key when OK is.
    void KeyDown(KeyboardInput& input, int code) override;
    void Reload(LoadProgress progress) override;
    // The objects, then the pending sound once.
    void Update() override;
    // The frame under the objects, the picture over them.
    void Draw() override;
    void OnOutsideClick(const MouseButtonEvent& event) override { TModalScreen::OnOutsideClick(event); }
    virtual void OnHeaderClick(const MouseButtonEvent&) {}

    // Header clicks, while they are asked for; a click outside never closes the box.
    void ButtonUp(MouseInput& input, const MouseButtonEvent& event) override;
    void MouseOverQuery(MouseInput& input, MouseOverInfo& info) override;
    void Click(TButton* button) override;

private:
    void Bind();
    // Enabled (with its container) and not grayed.
    bool IsButtonOffered(const wchar_t* name) const;
    void PlaceButtons(float y);
    void Arrange();

    MessageDescription m_description;
    bool m_headerClickable = false;
    RefCounterPtr<Sprite> m_top;
    RefCounterPtr<Sprite> m_bottom;
    RefCounterPtr<Sprite> m_picture;
    RefCounterPtr<TText> m_header;
    RefCounterPtr<TText> m_message;
    std::vector<RefCounterPtr<TButton>> m_shownButtons;
    std::string m_pendingSound;
    float m_imageOffset = 10.0f;
    float m_buttonOffset = 10.0f;
    float m_buttonHeight = 0.0f;
    float m_buttonDistance = 10.0f;
    ScreenRefCounterPtr<MessageScreen> m_prototype;
};

} // namespace vux
