#pragma once
// vux::TScrollPanel: a panel whose content rolls vertically through its clipped rectangle and starts over.

#include "display/image/WorldProjection.h"
#include "screens/core/ScreenEventSink.h"
#include "screens/tobjects/TPanel.h"

namespace vux {

class TScrollPanel : public TPanel, public ScreenEventSink {
public:
    // "Width" and "Height" must be non-zero; "ScrollSpeed" 0 makes an ordinary panel.
    TScrollPanel(Screen* owner, SettingsNode* layoutNode);
    ~TScrollPanel() override;

    TObject* Clone() override;
    void Update() override;
    void Draw() override;
    // The panel's rectangle moved down by the current offset.
    void GetRect(RectF& rect, bool resolved) override;

    void Activated(Screen* screen) override;
    void Deactivated(Screen* screen) override;

    float GetRange() const { return m_range; }
    float GetStartOffset() const { return m_startOffset; }
    float GetOffset() const { return m_offset; }
    float GetScrollSpeed() const { return m_scrollSpeed; }
    WorldProjection* GetClipProjection() const { return m_clipProjection.Get(); }

private:
    void MeasureContent();

    float m_range = 0.0f;
    float m_startOffset = 0.0f;
    float m_offset = 0.0f;
    float m_scrollSpeed = 0.0f;
    RefCounterPtr<WorldProjection> m_clipProjection;
};

namespace impl {

class TScrollPanelFactory : public TObjectFactoryT<TScrollPanel> {
public:
    TScrollPanelFactory() : TObjectFactoryT<TScrollPanel>(L"TScrollPanel") {}
};

} // namespace impl

} // namespace vux
