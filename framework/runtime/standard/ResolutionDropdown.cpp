// ResolutionDropdown: the row images, building and ticking the rows, keys, clicks and drawing.
#include "runtime/standard/ResolutionDropdown.h"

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

template <class T>
RefCounterPtr<T> CloneAt(const RefCounterPtr<T>& source, const Vec2F& position) {
    RefCounterPtr<T> clone(static_cast<T*>(source->Clone()));
    clone->SetParentLink(source->GetParentLink());
    clone->GetPlacement().Position = position;
    return clone;
}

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
    if (!panelNode.GetChild(L"Dropdown", true, node)) panelNode.RaiseMissingChild(L"Dropdown");
    const std::wstring source = node->GetValue(L"Source", std::wstring());
    if (source.empty()) node->RaiseMissingChild(L"Source");
    TObject::LoadPlacement(*node, m_rowPlacement);
    GraphicCache& cache = GetContext().GetGraphicCache();
    m_light = cache.GetTexture(source + L"_light", kTextureFlag, 1);
    m_dark = cache.GetTexture(source + L"_dark", kTextureFlag, 1);
    m_bottomImage = cache.GetTexture(source + L"_bottom", kTextureFlag, 1);
}

VideoMode ResolutionDropdown::GetSelectedMode() const {
    return m_selected >= 0 && m_selected < GetRowCount() ? m_modes[static_cast<std::size_t>(m_selected)] : VideoMode{};
}

void ResolutionDropdown::OnShow(bool again) {
    TScreen::OnShow(again);
    WindowModeController& controller = *GetContext().GetWindowModeController();
    m_modes = controller.GetAvailableModes();
    BuildRows();
    const VideoMode preferred = controller.GetPreferredMode();
    m_selected = GetRowCount();
    for (int i = 0; i < GetRowCount(); ++i) {
        if (m_modes[static_cast<std::size_t>(i)] == preferred) {
            m_selected = i;
            break;
        }
    }
    RefreshRows();
}

void ResolutionDropdown::BuildRows() {
    TObjectList& list = m_panel->GetChildList();
    for (const auto& text : m_sizes) list.Remove(text.Get());
    for (const auto& text : m_ratios) list.Remove(text.Get());
    for (const auto& check : m_checks) list.Remove(check.Get());
    m_sizes.clear();
    m_ratios.clear();
    m_checks.clear();
    m_backgrounds.clear();

    Vec2F sizeAt = m_sizeTemplate->GetText()->GetPlacement().Position;
    Vec2F ratioAt = m_ratioTemplate->GetText()->GetPlacement().Position;
    Vec2F checkAt = m_checkTemplate->GetPlacement().Position;
    Vec2F backgroundAt = m_rowPlacement.Position;
    const std::size_t rows = m_modes.size();
    Renderer* renderer = GetContext().GetRenderer().Get();
    for (std::size_t i = 0; i < rows; ++i) {
        // The row just above the last is always dark.
        Texture* image = i + 1 == rows ? m_bottomImage.Get() : ((rows - 1 - i) % 2 == 1 ? m_dark.Get() : m_light.Get());
        RefCounterPtr<Sprite> background(new Sprite(RefCounterPtr<Texture>(image), renderer));
        background->GetPlacement() = m_rowPlacement;
        background->GetPlacement().Position = backgroundAt;
        background->GetPlacement().ParentCensor = this;
        m_backgrounds.push_back(background);
        const float h = background->GetFrameHeight();
        m_sizes.push_back(CloneTextAt(m_sizeTemplate, sizeAt));
        m_ratios.push_back(CloneTextAt(m_ratioTemplate, ratioAt));
        m_checks.push_back(CloneAt(m_checkTemplate, checkAt));
        sizeAt.y += h;
        ratioAt.y += h;
        checkAt.y += h;
        backgroundAt.y += h;
    }

    list.Remove(m_sizeTemplate.Get());
    list.Remove(m_ratioTemplate.Get());
    list.Remove(m_checkTemplate.Get());
    TObjectList::Objects added;
    for (const auto& check : m_checks) added.push_back(RefCounterPtr<TObject>(check.Get()));
    for (const auto& text : m_sizes) added.push_back(RefCounterPtr<TObject>(text.Get()));
    for (const auto& text : m_ratios) added.push_back(RefCounterPtr<TObject>(text.Get()));
    list.Insert(added, nullptr);
}

void ResolutionDropdown::RefreshRows() {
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
        if (m_selected >= rows) m_selected = 0;
        if (m_selected > 0) --m_selected;
        break;
    case KeyCodeDown:
        m_selected = m_selected < rows - 1 ? m_selected + 1 : rows - 1;
        break;
    case KeyCodeEnter:
        Close(ModalResult(m_selected >= 0 && m_selected < rows ? ModalAccepted : ModalCancelled, std::wstring()));
        return;
    default:
        return;
    }
    RefreshRows();
}

void ResolutionDropdown::Changed(TCheckBox* checkBox) {
    if (m_suppressEvents || m_checks.empty()) return;
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        if (m_checks[i].Get() != checkBox) continue;
        m_selected = static_cast<int>(i);
        Close(ModalResult(ModalAccepted, std::wstring()));
        return;
    }
}

void ResolutionDropdown::ButtonUp(MouseInput& input, const MouseButtonEvent&) {
    WorldProjection* projection = GetWorldProjection();
    if (projection == nullptr || !IsShown()) return;
    const Vec2F point = WorldProjection::ScreenToWorld(
        input.Position.X, input.Position.Y, WorldProjection::GetMapping(GetContext().GetWindow(), *projection));
    for (const auto& check : m_checks) {
        RectF rect;
        check->GetRect(rect, true);
        if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) return;
    }
    Close(ModalResult(ModalCancelled, std::wstring()));
}

void ResolutionDropdown::AdjustPosition(std::int32_t horizontalAnchor, std::int32_t verticalAnchor, Vec2F& point) {
    if (horizontalAnchor == 0 && verticalAnchor == 0) return;
    RectF rect;
    m_panel->GetRect(rect, true);
    point.x += GetRectAnchor(rect, horizontalAnchor);
    point.y += GetRectAnchor(rect, verticalAnchor);
}

void ResolutionDropdown::Draw() {
    Renderer& renderer = *GetContext().GetRenderer();
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    for (const auto& background : m_backgrounds) background->Draw();
    TScreen::Draw();
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        if (m_checks[i]->GetCore().GetState() != 1) continue;
        m_checks[i]->Draw();
        m_sizes[i]->Draw();
        m_ratios[i]->Draw();
        break;
    }
    renderer.SetWorldProjection(previous.Get());
}

void ResolutionDropdown::Reload(LoadProgress progress) {
    Replace(RefCounterPtr<ResolutionDropdown>(new ResolutionDropdown(*m_manager, GetLayoutPath(), std::move(progress)))
                .Get());
}

} // namespace vux::impl
