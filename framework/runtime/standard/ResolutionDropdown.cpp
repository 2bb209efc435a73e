// ResolutionDropdown: the row images, building and ticking the rows, keys, clicks and drawing.
#include "runtime/standard/ResolutionDropdown.h"

#include <algorithm>
#include <limits>

#include "core/SettingsNode.h"
#include "display/context/GameContext.h"
#include "display/graphics/GraphicCache.h"
#include "display/graphics/Text.h"
#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "display/window/WindowModeController.h"
#include "runtime/standard/VideoModeText.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TCheckBox.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace vux::impl {

namespace {

constexpr int kKeyHome = 70;
constexpr int kKeyEnd = 71;
constexpr std::int32_t kTextureFlag = 1;

// Clones a control into its template's parent and moves the clone's own placement; the caller puts
// it into an object list.
template <class T>
RefCounterPtr<T> CloneAt(const RefCounterPtr<T>& source, const Vec2F& position) {
    RefCounterPtr<T> clone(static_cast<T*>(source->Clone()));
    clone->SetParentLink(source->GetParentLink());
    clone->GetPlacement().Position = position;
    return clone;
}

// A TText is placed through its inner text graphic, so that graphic's position is the one moved.
RefCounterPtr<TText> CloneTextAt(const RefCounterPtr<TText>& source, const Vec2F& position) {
    RefCounterPtr<TText> clone(static_cast<TText*>(source->Clone()));
    clone->SetParentLink(source->GetParentLink());
    clone->GetText()->GetPlacement().Position = position;
    return clone;
}

} // namespace

ResolutionDropdown::ResolutionDropdown(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress progress)
    : TModalScreen(TScreenDescription(layoutPath, TScreenKindPopup), manager.GetContext(), std::move(progress)),
      m_manager(&manager) {
    // The panel and all three templates are required. The size text and the check box share the
    // name "Dropdown" and are told apart by type.
    m_panel = RequireTObject<TPanel>(GetTObjectList(), L"Resolution");
    m_sizeTemplate = RequireTObject<TText>(m_panel->GetChildList(), L"Dropdown");
    m_ratioTemplate = RequireTObject<TText>(m_panel->GetChildList(), L"RatioDropdown");
    m_checkTemplate = RequireTObject<TCheckBox>(m_panel->GetChildList(), L"Dropdown");
    LoadRowImages();
}

ResolutionDropdown::~ResolutionDropdown() = default;

void ResolutionDropdown::LoadRowImages() {
    const SettingsNode& panelNode = *m_panel->GetLayoutNode();
    RefCounterPtr<SettingsNode> node;
    // Row images come from the panel's own layout node. Its "Dropdown" child must exist and give a
    // non-empty Source, and the light, dark and bottom textures are named by suffix: Source "row"
    // gives "row_light", "row_dark" and "row_bottom".
    if (!panelNode.GetChild(L"Dropdown", true, node)) panelNode.RaiseMissingChild(L"Dropdown");
    const std::wstring source = node->GetValue(L"Source", std::wstring());
    if (source.empty()) node->RaiseMissingChild(L"Source");
    // The same node gives the first background's placement and, below, the frame.
    TObject::LoadPlacement(*node, m_rowPlacement);
    GraphicCache& cache = GetContext().GetGraphicCache();
    m_light = cache.GetTexture(source + L"_light", kTextureFlag, 1);
    m_dark = cache.GetTexture(source + L"_dark", kTextureFlag, 1);
    m_bottomImage = cache.GetTexture(source + L"_bottom", kTextureFlag, 1);
    m_frame = std::make_unique<DropdownFrame>(GetContext().GetRenderer().Get(), *node);
}

Texture* ResolutionDropdown::SlotImage(std::size_t slot, std::size_t slots) const {
    // The slot just above the last is always dark.
    if (slot + 1 == slots) return m_bottomImage.Get();
    // Counting up from the bottom image, the slots alternate dark, light, dark. With 4 slots, slot
    // 3 is the bottom image, slot 2 dark, slot 1 light and slot 0 dark, so the top slot's image
    // depends on the count.
    return (slots - 1 - slot) % 2 == 1 ? m_dark.Get() : m_light.Get();
}

float ResolutionDropdown::ImageHeight(Texture* image) const {
    // A temporary sprite over the texture gives its frame height, the same measure BuildRows
    // stacks backgrounds by.
    const RefCounterPtr<Sprite> probe(new Sprite(RefCounterPtr<Texture>(image), GetContext().GetRenderer().Get()));
    return probe->GetFrameHeight();
}

std::size_t ResolutionDropdown::FitSlots(std::size_t rows) {
    if (rows == 0) return 0;
    GraphicPlacement placement = m_rowPlacement;
    placement.ParentCensor = this;
    // This is the first row's top, with this screen as the placement's parent, as for the
    // backgrounds BuildRows makes.
    const float top = placement.GetTopLeft(0.0f, 0.0f, true).y;
    float bottom = std::numeric_limits<float>::infinity();
    RectF panel;
    m_panel->GetRect(panel, true);
    // A panel without height sets no limit, and neither does a missing world projection. With
    // neither, the room is unbounded and every row gets a slot.
    if (panel.Height() > 0.0f) bottom = panel.bottom;
    if (WorldProjection* projection = GetWorldProjection())
        bottom = std::min(bottom, projection->GetView().GetVisibleRect().bottom);
    const float room = bottom - m_frame->GetBorderWidth() - top;
    const float light = ImageHeight(m_light.Get());
    const float dark = ImageHeight(m_dark.Get());
    const float last = ImageHeight(m_bottomImage.Get());
    // Tries the largest count first and counts the dark images as the odd slots above the bottom
    // one, as SlotImage lays them; 5 slots hold the bottom image, 2 dark and 2 light. One slot is
    // returned even when it does not fit, so a non-empty list shows a row.
    for (std::size_t slots = rows; slots > 1; --slots) {
        // Above the bottom image the slots alternate, ending with a dark one.
        const std::size_t above = slots - 1;
        const float height = last + static_cast<float>((above + 1) / 2) * dark + static_cast<float>(above / 2) * light;
        if (height <= room) return slots;
    }
    return 1;
}

VideoMode ResolutionDropdown::GetSelectedMode() const {
    // m_selected is -1 before any showing and equals the row count when the preferred mode is not
    // offered. Both give a default-constructed VideoMode.
    return m_selected >= 0 && m_selected < GetRowCount() ? m_modes[static_cast<std::size_t>(m_selected)] : VideoMode{};
}

void ResolutionDropdown::OnShow(bool again) {
    TScreen::OnShow(again);
    WindowModeController& controller = *GetContext().GetWindowModeController();
    // The modes are fetched anew at each showing, so the rows and slots follow the window
    // controller's current list.
    m_modes = controller.GetAvailableModes();
    BuildRows();
    const VideoMode preferred = controller.GetPreferredMode();
    // One past the last row stands for no selection, which stays when the preferred mode is
    // missing.
    m_selected = GetRowCount();
    for (int i = 0; i < GetRowCount(); ++i) {
        if (m_modes[static_cast<std::size_t>(i)] == preferred) {
            m_selected = i;
            break;
        }
    }
    // The chosen mode shows in the middle of the list when the list scrolls.
    if (m_selected < GetRowCount()) ScrollTo(m_selected - (GetVisibleRowCount() - 1) / 2);
    RefreshRows();
}

void ResolutionDropdown::BuildRows() {
    TObjectList& list = m_panel->GetChildList();
    // Clones from an earlier showing leave the panel before new ones are made, and scrolling
    // restarts at the top.
    for (const auto& text : m_sizes) list.Remove(text.Get());
    for (const auto& text : m_ratios) list.Remove(text.Get());
    for (const auto& check : m_checks) list.Remove(check.Get());
    m_sizes.clear();
    m_ratios.clear();
    m_checks.clear();
    m_backgrounds.clear();
    m_slotTops.clear();
    m_first = 0;

    // Template positions are read each time. The templates stay out of the list after the first
    // build, but they keep their placements, which give slot 0's positions.
    m_sizeAt = m_sizeTemplate->GetText()->GetPlacement().Position;
    m_ratioAt = m_ratioTemplate->GetText()->GetPlacement().Position;
    m_checkAt = m_checkTemplate->GetPlacement().Position;
    const std::size_t rows = m_modes.size();
    const std::size_t slots = FitSlots(rows);
    Renderer* renderer = GetContext().GetRenderer().Get();
    float offset = 0.0f;
    // Backgrounds stack downward from the row placement, so each slot's top is the sum of the
    // frame heights above it. m_slotTops keeps those offsets for PlaceRows.
    for (std::size_t slot = 0; slot < slots; ++slot) {
        RefCounterPtr<Sprite> background(new Sprite(RefCounterPtr<Texture>(SlotImage(slot, slots)), renderer));
        background->GetPlacement() = m_rowPlacement;
        background->GetPlacement().Position.y += offset;
        background->GetPlacement().ParentCensor = this;
        m_backgrounds.push_back(background);
        m_slotTops.push_back(offset);
        offset += background->GetFrameHeight();
    }
    // Every row gets its controls, not only the visible ones; PlaceRows moves the visible ones
    // into slots and disables the rest.
    for (std::size_t i = 0; i < rows; ++i) {
        m_sizes.push_back(CloneTextAt(m_sizeTemplate, m_sizeAt));
        m_ratios.push_back(CloneTextAt(m_ratioTemplate, m_ratioAt));
        m_checks.push_back(CloneAt(m_checkTemplate, m_checkAt));
    }

    // The templates leave the list so they are neither drawn nor clicked. The clones go in
    // instead: check boxes, then sizes, then ratios.
    list.Remove(m_sizeTemplate.Get());
    list.Remove(m_ratioTemplate.Get());
    list.Remove(m_checkTemplate.Get());
    TObjectList::Objects added;
    for (const auto& check : m_checks) added.push_back(RefCounterPtr<TObject>(check.Get()));
    for (const auto& text : m_sizes) added.push_back(RefCounterPtr<TObject>(text.Get()));
    for (const auto& text : m_ratios) added.push_back(RefCounterPtr<TObject>(text.Get()));
    list.Insert(added, nullptr);
    PlaceRows();
}

void ResolutionDropdown::PlaceRows() {
    // Row i goes into slot i - m_first; with m_first 3 and 5 slots, rows 3 to 7 fill slots 0 to 4.
    const int slots = GetVisibleRowCount();
    for (int i = 0; i < GetRowCount(); ++i) {
        const auto row = static_cast<std::size_t>(i);
        const int slot = i - m_first;
        const bool shown = slot >= 0 && slot < slots;
        m_checks[row]->SetEnabled(shown);
        m_sizes[row]->SetEnabled(shown);
        m_ratios[row]->SetEnabled(shown);
        if (!shown) continue;
        const float offset = m_slotTops[static_cast<std::size_t>(slot)];
        m_checks[row]->GetPlacement().Position = Vec2F(m_checkAt.x, m_checkAt.y + offset);
        m_sizes[row]->GetText()->GetPlacement().Position = Vec2F(m_sizeAt.x, m_sizeAt.y + offset);
        m_ratios[row]->GetText()->GetPlacement().Position = Vec2F(m_ratioAt.x, m_ratioAt.y + offset);
    }
    // The frame is laid out around the union of the backgrounds' rects and is given the first row,
    // the slot count and the row count.
    RectF rows;
    for (std::size_t slot = 0; slot < m_backgrounds.size(); ++slot) {
        RectF rect;
        m_backgrounds[slot]->GetRect(rect, true);
        if (slot == 0) {
            rows = rect;
            continue;
        }
        rows.left = std::min(rows.left, rect.left);
        rows.top = std::min(rows.top, rect.top);
        rows.right = std::max(rows.right, rect.right);
        rows.bottom = std::max(rows.bottom, rect.bottom);
    }
    m_frame->Layout(rows, m_first, slots, GetRowCount());
}

void ResolutionDropdown::ScrollTo(int first) {
    // The first row ranges from 0 to rows - slots, so 20 rows in 5 slots allow 0 to 15. Nothing is
    // placed again when the clamped value is unchanged.
    const int last = std::max(0, GetRowCount() - GetVisibleRowCount());
    first = std::clamp(first, 0, last);
    if (first == m_first) return;
    m_first = first;
    PlaceRows();
}

void ResolutionDropdown::ScrollToShow(int row) {
    if (row < 0 || row >= GetRowCount()) return;
    // A row above the view becomes the top row and one below it the bottom row: row 12 with
    // m_first 5 and 5 slots scrolls to 8.
    if (row < m_first)
        ScrollTo(row);
    else if (row >= m_first + GetVisibleRowCount())
        ScrollTo(row - GetVisibleRowCount() + 1);
}

void ResolutionDropdown::RefreshRows() {
    // SetChecked below raises Changed, which would take the update for the user's choice and close
    // the list. The earlier flag is restored so that a caller's suppression lasts.
    const bool suppressed = m_suppressEvents;
    m_suppressEvents = true;
    for (int i = 0; i < GetRowCount(); ++i) {
        const auto row = static_cast<std::size_t>(i);
        std::wstring size;
        std::wstring ratio;
        FormatVideoMode(m_modes[row], size, ratio);
        m_sizes[row]->GetText()->SetText(size);
        m_ratios[row]->GetText()->SetText(ratio);
        m_checks[row]->SetChecked(i == m_selected);
    }
    m_suppressEvents = suppressed;
}

void ResolutionDropdown::KeyDown(KeyboardInput& input, int code) {
    TScreen::KeyDown(input, code);
    const int rows = GetRowCount();
    switch (code) {
    case KeyCodeEscape:
        Close(ModalResult(ModalCancelled, std::wstring()));
        return;
    case kKeyHome:
        m_selected = 0;
        break;
    case kKeyEnd:
        m_selected = rows - 1;
        break;
    case KeyCodeUp:
        // With no selection (m_selected equal to the row count), Up goes to row 0; from -1 it
        // stays at -1.
        if (m_selected >= rows) m_selected = 0;
        if (m_selected > 0) --m_selected;
        break;
    case KeyCodeDown:
        // Down moves from -1 to row 0, and from no selection to the last row.
        m_selected = m_selected < rows - 1 ? m_selected + 1 : rows - 1;
        break;
    case KeyCodeEnter:
        // Enter accepts only with a row in range; without one, the list closes as cancelled.
        Close(ModalResult(m_selected >= 0 && m_selected < rows ? ModalAccepted : ModalCancelled, std::wstring()));
        return;
    default:
        return;
    }
    ScrollToShow(m_selected);
    RefreshRows();
}

void ResolutionDropdown::Changed(TCheckBox* checkBox) {
    // Only a change made by the user gets here, since RefreshRows suppresses its own. The changed
    // check's row becomes the selection, and the list closes as accepted.
    if (m_suppressEvents || m_checks.empty()) return;
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        if (m_checks[i].Get() != checkBox) continue;
        m_selected = static_cast<int>(i);
        Close(ModalResult(ModalAccepted, std::wstring()));
        return;
    }
}

Vec2F ResolutionDropdown::PointerInWorld(const MouseInput& input) {
    return WorldProjection::ScreenToWorld(input.Position.X, input.Position.Y,
                                          WorldProjection::GetMapping(GetContext().GetWindow(), *GetWorldProjection()));
}

void ResolutionDropdown::ButtonUp(MouseInput& input, const MouseButtonEvent&) {
    // Without a world projection the pointer cannot be mapped into the world, so the release is
    // ignored, as it is while the list is hidden.
    if (GetWorldProjection() == nullptr || !IsShown()) return;
    const Vec2F point = PointerInWorld(input);
    if (m_frame->HasScrollBar() && m_frame->GetBarRect().Contains(point.x, point.y)) {
        // Above or below the thumb: a page of rows that keeps one row of the last page in sight.
        const int page = std::max(1, GetVisibleRowCount() - 1);
        // 5 slots give a page of 4, and ScrollTo clamps at the ends. A release on the thumb itself
        // does nothing.
        if (point.y < m_frame->GetThumbRect().top)
            ScrollTo(m_first - page);
        else if (point.y >= m_frame->GetThumbRect().bottom)
            ScrollTo(m_first + page);
        return;
    }
    // A release on a shown row's check box leaves the list open, because the box's own Changed
    // makes the choice. Hidden rows are skipped since they sit in no slot.
    for (const auto& check : m_checks) {
        if (!check->GetOwnEnabled()) continue;
        RectF rect;
        check->GetRect(rect, true);
        if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) return;
    }
    Close(ModalResult(ModalCancelled, std::wstring()));
}

void ResolutionDropdown::MouseOverQuery(MouseInput&, MouseOverInfo& info) {
    WorldProjection* projection = GetWorldProjection();
    if (projection == nullptr || !IsShown()) return;
    const Vec2F point = WorldProjection::ScreenToWorld(
        info.X, info.Y, WorldProjection::GetMapping(GetContext().GetWindow(), *projection));
    if (m_frame->Contains(point)) info.Claim(m_frame->GetBackgroundStamp());
}

void ResolutionDropdown::AdjustPosition(std::int32_t horizontalAnchor, std::int32_t verticalAnchor, Vec2F& point) {
    // Zero anchors leave the point untouched; otherwise the point is shifted by the panel's rect
    // at the given anchors.
    if (horizontalAnchor == 0 && verticalAnchor == 0) return;
    RectF rect;
    m_panel->GetRect(rect, true);
    point.x += GetRectAnchor(rect, horizontalAnchor);
    point.y += GetRectAnchor(rect, verticalAnchor);
}

void ResolutionDropdown::Draw() {
    Renderer& renderer = *GetContext().GetRenderer();
    // The list draws under its own world projection, and the renderer's previous one is put back
    // at the end.
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    m_frame->DrawBackground();
    // The frame background goes first, then the slot backgrounds, then the controls, so the rows
    // lie on their backgrounds.
    for (const auto& background : m_backgrounds) background->Draw();
    TScreen::Draw();
    // The first shown row whose check box reports state 1 is drawn a second time, above its
    // neighbours. The border comes last, over every row.
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        if (!m_checks[i]->GetOwnEnabled() || m_checks[i]->GetCore().GetState() != 1) continue;
        m_checks[i]->Draw();
        m_sizes[i]->Draw();
        m_ratios[i]->Draw();
        break;
    }
    m_frame->DrawBorder();
    renderer.SetWorldProjection(previous.Get());
}

void ResolutionDropdown::Reload(LoadProgress progress) {
    // Nothing of this list's modes, rows or selection is carried over to the replacement.
    Replace(RefCounterPtr<ResolutionDropdown>(new ResolutionDropdown(*m_manager, GetLayoutPath(), std::move(progress)))
                .Get());
}

} // namespace vux::impl
