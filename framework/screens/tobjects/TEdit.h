#pragma once
// vux::TEdit: the one-line text entry, with a caret, a width limit and a sound per accepted character.

#include <cstdint>
#include <string>

#include "core/EventSource.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "screens/tobjects/TControl.h"
#include "screens/tobjects/TControlEventSinks.h"

namespace vux {

class TEdit : public TControl, public EventSourceT<TEditEventSink> {
public:
    // Keys: "Source" (the font, required), "Width", "Height", "Capitalize",
    // "SoundActive", "SoundSource", the placement keys, and the child "Cursor"
    // ("Source" required, "TexturePriority") for the caret image.
    TEdit(Screen* owner, SettingsNode* layoutNode);
    ~TEdit() override;

    // Installs the factory of "TEdit" in the registry; start-up calls it
    // with the other framework T-object types.
    static void Register();

    void Reload() override;
    TObject* Clone() override { return new TEdit(GetOwner(), GetLayoutNode()); }
    void Update() override;
    void Draw() override;
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out = m_text; }
    void ConnectControlListSink(TControlListEventSink* sink, bool connect) override;

    void KeyDown(KeyboardInput& input, int code) override;
    void Char(KeyboardInput& input, wchar_t character) override;
    void ButtonUp(MouseInput& input, const MouseButtonEvent& event) override;

    // The text as typed (also with "Capitalize").
    std::wstring GetText() const { return m_value; }
    // As much of `text` from its start as fits "Width", the caret after it; fires TextChanged.
    void SetText(const std::wstring& text);
    std::uint32_t GetCaretIndex() const { return m_caretIndex; }
    bool HasFocus();
    Text& GetTextObject() const { return *m_text; }
    Sprite* GetCaret() const { return m_caret.Get(); }

private:
    RefCounterPtr<BitmapFont> ReadFont() const;
    void ChangeText(const std::wstring& text);
    // Lays `candidate` out and tells whether it stays within the width; the text object keeps it.
    bool Fits(const std::wstring& candidate);
    // Width of the laid-out text object's first `count` characters; 0 when it cannot be measured.
    RectF MeasureRange(std::uint32_t count);

    RefCounterPtr<Text> m_text;
    RefCounterPtr<Sprite> m_caret;
    float m_caretPhase = 0.0f;
    bool m_soundActive = false;
    std::string m_soundEvent;
    bool m_soundPending = false;
    float m_width = 0.0f;
    float m_height = 0.0f;
    std::uint32_t m_caretIndex = 0;
    std::wstring m_value;
};

} // namespace vux
