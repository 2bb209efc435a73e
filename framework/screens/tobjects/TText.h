#pragma once
// vux::TText: a text of a layout, by literal or by localised id, in a box with alignment, colours and background.

#include <cstdint>
#include <string>

#include "display/graphics/Text.h"
#include "screens/tobjects/FillRect.h"
#include "screens/tobjects/TObject.h"
#include "screens/tobjects/TObjectFactory.h"

namespace vux {

class TText : public TObject {
public:
    // "Source" is required; see the layout keys of texts.
    TText(Screen* owner, SettingsNode* layoutNode);
    ~TText() override;

    // A permanent language change: font and text again, unless the text was set by code.
    void Reload() override;
    // The clone keeps its text through language changes.
    TObject* Clone() override;
    void Update() override;
    void Draw() override;
    void GetGraphic(RefCounterPtr<Graphic>& out) override;

    const RefCounterPtr<Text>& GetText() const { return m_text; }
    const RefCounterPtr<FillRect>& GetBackground() const { return m_background; }
    bool GetKeepText() const { return m_keepText; }
    // Set by code that puts a text of its own into the object.
    void SetKeepText(bool keep) { m_keepText = keep; }

    // The flags the alignment and switch keys make.
    static std::int32_t ReadLayoutFlags(const SettingsNode& node);
    // "Text" when present (even empty), else the text of "TextId" or of the node's own path.
    static std::wstring ReadText(const SettingsNode& node);

    static void RegisterType();

private:
    RefCounterPtr<BitmapFont> ReadFont() const;

    RefCounterPtr<Text> m_text;
    RefCounterPtr<FillRect> m_background;
    bool m_keepText = false;
};

namespace impl {

class TTextFactory : public TObjectFactoryT<TText> {
public:
    TTextFactory() : TObjectFactoryT<TText>(L"TText") {}
};

} // namespace impl

} // namespace vux
