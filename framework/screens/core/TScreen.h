#pragma once
// vux::TScreen: a screen built from a layout, with its T-objects, rectangle and background.

#include <memory>

#include "core/Color.h"
#include "core/LocaleEventSink.h"
#include "screens/core/Screen.h"
#include "screens/core/TScreenDescription.h"
#include "screens/tobjects/TControlEventSinks.h"
#include "screens/tobjects/TObjectList.h"

namespace vux {

class TScreen : public Screen, public LocaleEventSink, public TControlListEventSink {
public:
    // Anchors the screen's own placement on the base screen rectangle.
    class ScreenPositionCensor : public PositionCensor {
    public:
        explicit ScreenPositionCensor(TScreen* screen) : m_screen(screen) {}
        void AdjustPosition(std::int32_t horizontalAnchor, std::int32_t verticalAnchor, Vec2F& point) override;

    private:
        TScreen* m_screen;
    };

    TScreen(const TScreenDescription& description, GameContext& context, LoadProgress progress);
    ~TScreen() override;

    std::int32_t GetTexturePriority() override { return m_texturePriority; }
    // Rebuilt as a plain TScreen; derived screens rebuild as their own class.
    void Reload(LoadProgress progress) override;
    void Update() override;
    // Clears with the background colour unless it is all zero, then draws the objects.
    void Draw() override;
    // The layout rectangle: Width/Height (negative: the world's) at the placement.
    void GetRect(RectF& rect) override;

    // Only a committed change reloads the objects' texts.
    void LanguageChanged(Locale& locale, bool temporary) override;

    TScreenDescription GetDescription() const;
    // "Properties" from every layer, or an empty node.
    RefCounterPtr<SettingsNode> GetProperties() const;
    TObjectList& GetTObjectList() const { return *m_objects; }
    const std::wstring& GetLayoutPath() const { return m_layoutPath; }
    const Color& GetBackgroundColor() const { return m_backgroundColor; }
    // All zero leaves the frame uncleared.
    void SetBackgroundColor(const Color& color) { m_backgroundColor = color; }
    // The offset added to the screen's placement; objects anchored on the screen move with it.
    const Vec2F& GetTranslation() const { return m_placement.Translation; }
    void SetTranslation(const Vec2F& translation) { m_placement.Translation = translation; }

protected:
    void OnOpened() override;
    void OnClosed() override;
    void OnActivated() override;
    void OnDeactivated() override;

    // The base screen rectangle, without the layout's own size and placement.
    void GetBaseRect(RectF& rect) { Screen::GetRect(rect); }
    // The layout size, for screens that fit themselves to their content.
    void SetSize(float width, float height) {
        m_width = width;
        m_height = height;
    }
    // Draws with the screen's projection current: the clear and the objects.
    void DrawContent(bool clear, bool objects);

private:
    TScreenDescription m_description;
    std::wstring m_layoutPath;
    std::int32_t m_texturePriority = 0;
    Color m_backgroundColor{0, 0, 0, 0};
    RefCounterPtr<TObjectList> m_objects;
    GraphicPlacement m_placement;
    float m_width = -1.0f;
    float m_height = -1.0f;
    std::unique_ptr<ScreenPositionCensor> m_censor;
};

} // namespace vux
