#pragma once
// vux::impl::ResolutionDropdown: the drop-down list of the available video modes under the settings popup.

#include <memory>
#include <string>
#include <vector>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "display/graphics/GraphicPlacement.h"
#include "display/graphics/Sprite.h"
#include "display/render/Texture.h"
#include "display/window/VideoMode.h"
#include "runtime/standard/DropdownFrame.h"
#include "screens/core/TModalScreen.h"

namespace vux {

class ScreenManager;
class TCheckBox;
class TPanel;
class TText;

namespace impl {

// One row per available mode (rebuilt at every showing): a background image,
// a check box, a size and a ratio text, cloned from the templates "Dropdown"
// (TCheckBox, TText) and "RatioDropdown" (TText) inside the TPanel
// "Resolution". The rows hang from the panel's top and stay inside its height (when the layout gives one) and
// inside the world; when not all of them fit, as many as fit are shown at a time in fixed slots and the list
// scrolls (keys, and a click on the scroll bar above or below its thumb). A frame encloses the rows on all four
// sides. Code 1 when a row was chosen, 0 when left without a choice.
class ResolutionDropdown : public TModalScreen, public PositionCensor {
public:
    ResolutionDropdown(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress progress);
    ~ResolutionDropdown() override;

    // The mode of the selected row, else the all-zero mode.
    VideoMode GetSelectedMode() const;
    int GetSelected() const { return m_selected; }
    int GetRowCount() const { return static_cast<int>(m_modes.size()); }
    const std::vector<VideoMode>& GetModes() const { return m_modes; }
    const std::vector<RefCounterPtr<Sprite>>& GetRowBackgrounds() const { return m_backgrounds; }
    const std::vector<RefCounterPtr<TCheckBox>>& GetRowChecks() const { return m_checks; }
    const std::vector<RefCounterPtr<TText>>& GetRowSizes() const { return m_sizes; }
    // The slots shown at a time (one background each) and the row in the first slot.
    int GetVisibleRowCount() const { return static_cast<int>(m_backgrounds.size()); }
    int GetFirstVisibleRow() const { return m_first; }
    const DropdownFrame& GetFrame() const { return *m_frame; }
    // Which image each row's background is, for checks of the pattern.
    Texture* GetLightImage() const { return m_light.Get(); }
    Texture* GetDarkImage() const { return m_dark.Get(); }
    Texture* GetBottomImage() const { return m_bottomImage.Get(); }

    void KeyDown(KeyboardInput& input, int code) override;
    void Reload(LoadProgress progress) override;
    void Draw() override;
    void ButtonUp(MouseInput& input, const MouseButtonEvent& event) override;
    // The whole framed list is claimed, so that nothing under it counts as under the mouse.
    void MouseOverQuery(MouseInput& input, MouseOverInfo& info) override;
    void Changed(TCheckBox* checkBox) override;
    void AdjustPosition(std::int32_t horizontalAnchor, std::int32_t verticalAnchor, Vec2F& point) override;

protected:
    // The rows of the modes available now, the preferred one selected; the result is left alone.
    void OnShow(bool again) override;

private:
    void LoadRowImages();
    void BuildRows();
    void RefreshRows();
    Texture* SlotImage(std::size_t slot, std::size_t slots) const;
    float ImageHeight(Texture* image) const;
    // How many slots fit between the rows' top and the lower of the panel's and the world's bottoms.
    std::size_t FitSlots(std::size_t rows);
    // Puts the rows first .. first + slots into the slots; the others are disabled (neither drawn nor clicked).
    void PlaceRows();
    void ScrollTo(int first);
    void ScrollToShow(int row);
    Vec2F PointerInWorld(const MouseInput& input);

    ScreenManager* m_manager;
    bool m_suppressEvents = false;
    RefCounterPtr<TPanel> m_panel;
    RefCounterPtr<TText> m_sizeTemplate;
    RefCounterPtr<TText> m_ratioTemplate;
    RefCounterPtr<TCheckBox> m_checkTemplate;
    RefCounterPtr<Texture> m_light;
    RefCounterPtr<Texture> m_dark;
    RefCounterPtr<Texture> m_bottomImage;
    GraphicPlacement m_rowPlacement;
    std::unique_ptr<DropdownFrame> m_frame;
    Vec2F m_sizeAt;
    Vec2F m_ratioAt;
    Vec2F m_checkAt;
    std::vector<float> m_slotTops;
    int m_first = 0;
    std::vector<RefCounterPtr<TCheckBox>> m_checks;
    std::vector<RefCounterPtr<TText>> m_sizes;
    std::vector<RefCounterPtr<TText>> m_ratios;
    std::vector<RefCounterPtr<Sprite>> m_backgrounds;
    std::vector<VideoMode> m_modes;
    int m_selected = -1;
};

} // namespace impl
} // namespace vux
