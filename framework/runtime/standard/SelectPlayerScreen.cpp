// SelectPlayerScreen: the rows, selection and scrolling, confirming, deleting and making a new player.
#include "runtime/standard/SelectPlayerScreen.h"

#include <algorithm>
#include <cmath>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/PlayerManager.h"
#include "core/SettingValue.h"
#include "display/render/Renderer.h"
#include "display/window/KeyboardInput.h"
#include "runtime/standard/NewPlayerScreen.h"
#include "screens/core/MessageDescription.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/StandardScreens.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TCheckBox.h"
#include "screens/tobjects/TMessage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TSlider.h"
#include "screens/tobjects/TText.h"

namespace vux {

namespace {

constexpr int kKeyInsert = 66;
constexpr int kKeyDelete = 67;

// Optional buttons may be missing from the layout; the pressed look stands for disabled.
void SetDepressed(const RefCounterPtr<TButton>& button, bool depressed) {
    if (button) button->SetPressedLook(depressed);
}

} // namespace

SelectPlayerScreen::SelectPlayerScreen(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress progress)
    : TModalScreen(TScreenDescription(layoutPath, TScreenKindPopup), manager.GetContext(), std::move(progress)),
      m_manager(&manager) {
    const RefCounterPtr<SettingsNode> layout = GetDescription().LayoutNode;
    const SettingsNode& node = *layout;
    // The rest of the popup expects at least one row.
    m_rows = std::max(1, ReadSettingValue<int>(node, L"EntriesCount", 8));
    m_offset = ReadRequiredSettingValue<float>(node, L"OffsetEntries");
    const TObjectList& objects = GetTObjectList();
    // The "Entry" check box and text stay in the popup as the new-player entry, one offset before
    // the first row. The other controls are optional.
    m_templateCheck = RequireTObjectRecursive<TCheckBox>(objects, L"Entry");
    m_templateText = RequireTObjectRecursive<TText>(objects, L"Entry");
    FindTObjectRecursive(objects, L"ScrollUp", m_scrollUp);
    FindTObjectRecursive(objects, L"ScrollDown", m_scrollDown);
    FindTObjectRecursive(objects, L"OK", m_ok);
    FindTObjectRecursive(objects, L"Cancel", m_cancel);
    FindTObjectRecursive(objects, L"Delete", m_delete);
    FindTObjectRecursive(objects, L"Slider", m_slider);
    // Built while m_players is still empty, so every row starts disabled until OnShow fills the
    // list.
    BuildRows();
    Refresh();
}

SelectPlayerScreen::~SelectPlayerScreen() = default;

void SelectPlayerScreen::BuildRows() {
    const Vec2F checkAt = m_templateCheck->GetPlacement().Position;
    const Vec2F textAt = m_templateText->GetText()->GetPlacement().Position;
    TObjectList::Objects checks;
    TObjectList::Objects texts;
    for (int r = 0; r < m_rows; ++r) {
        // Row r sits (r + 1) offsets from the template: offset 30 puts row 0 at +30 and row 2 at
        // +90, which leaves the template's own place for the new-player entry.
        const float dy = static_cast<float>(r + 1) * m_offset;
        RefCounterPtr<TCheckBox> check(static_cast<TCheckBox*>(m_templateCheck->Clone()));
        check->SetParentLink(m_templateCheck->GetParentLink());
        check->GetPlacement().Position = Vec2F{checkAt.x, checkAt.y + dy};
        RefCounterPtr<TText> text(static_cast<TText*>(m_templateText->Clone()));
        text->SetParentLink(m_templateText->GetParentLink());
        text->GetText()->GetPlacement().Position = Vec2F{textAt.x, textAt.y + dy};
        m_rowChecks.push_back(check);
        m_rowTexts.push_back(text);
        checks.push_back(RefCounterPtr<TObject>(check.Get()));
        texts.push_back(RefCounterPtr<TObject>(text.Get()));
    }
    GetTObjectList().Append(checks);
    GetTObjectList().Append(texts);
}

void SelectPlayerScreen::Refresh() {
    // SetChecked below raises Changed, and m_updating makes Changed ignore it.
    m_updating = true;
    // The new-player entry is never left checked; it acts as a button.
    m_templateCheck->SetChecked(false);
    const int count = PlayerCount();
    for (int r = 0; r < m_rows; ++r) {
        const int p = m_firstRow + r;
        TCheckBox& check = *m_rowChecks[static_cast<std::size_t>(r)];
        TText& text = *m_rowTexts[static_cast<std::size_t>(r)];
        // Rows past the last player are disabled rather than emptied.
        if (p >= count) {
            check.SetEnabled(false);
            text.SetEnabled(false);
            continue;
        }
        check.SetEnabled(true);
        text.SetEnabled(true);
        const std::wstring& name = m_players[static_cast<std::size_t>(p)]->GetName();
        if (text.GetText()->GetText() != name) text.GetText()->SetText(name);
        check.SetChecked(m_selected >= 0 && p == m_selected);
    }
    // Up and Down are depressed at the ends of the list, Delete and OK with no selection, and
    // Cancel with no players. The last keeps Escape and outside clicks from leaving without a
    // player.
    SetDepressed(m_scrollUp, count == 0 || m_selected < 1);
    SetDepressed(m_scrollDown, !(count > 0 && m_selected < count - 1));
    SetDepressed(m_delete, m_selected < 0);
    SetDepressed(m_ok, m_selected < 0);
    SetDepressed(m_cancel, count == 0);
    // While the thumb is dragged, the slider stays where the user holds it. Otherwise it shows the
    // selection's place, so player 2 of 5 gives 0.5.
    if (m_slider && !m_dragging)
        m_slider->SetValue(count >= 2 ? static_cast<float>(m_selected) / static_cast<float>(count - 1) : 0.0f);
    m_updating = false;
}

void SelectPlayerScreen::OnShow(bool again) {
    TModalScreen::OnShow(again);
    m_players.clear();
    m_selected = -1;
    try {
        PlayerManager& manager = PlayerManager::Instance();
        m_players = manager.GetPlayers();
        // The active player is selected when it is in the list. An error leaves the list and
        // selection as far as they got, possibly empty.
        const auto found = std::find(m_players.begin(), m_players.end(), manager.GetActivePlayer());
        if (found != m_players.end()) m_selected = static_cast<int>(found - m_players.begin());
    } catch (const Exception& error) {
        ShowError(error.GetMessage());
    }
    // When the selection lies beyond the first page, the view scrolls so it is the last visible
    // row: selection 10 with 8 rows starts at row 3.
    m_firstRow = m_selected >= m_rows ? m_selected - m_rows + 1 : 0;
    Refresh();
}

void SelectPlayerScreen::SelectPrevious() {
    if (m_selected < 1) return;
    --m_selected;
    // The view moves only as far as needed to keep the selection visible.
    if (m_selected < m_firstRow) m_firstRow = m_selected;
    Refresh();
}

void SelectPlayerScreen::SelectNext() {
    if (m_selected >= PlayerCount() - 1) return;
    ++m_selected;
    if (m_selected - m_firstRow >= m_rows) m_firstRow = m_selected - m_rows + 1;
    Refresh();
}

void SelectPlayerScreen::Confirm() {
    if (m_selected < 0) return;
    try {
        PlayerManager::Instance().SetActivePlayer(m_players[static_cast<std::size_t>(m_selected)]);
    } catch (const Exception& error) {
        ShowError(error.GetMessage());
    }
    TModalScreen::Accept();
}

void SelectPlayerScreen::DeleteSelected() {
    if (m_selected < 0) return;
    const RefCounterPtr<Player> player = m_players[static_cast<std::size_t>(m_selected)];
    MessageDescription question;
    // The question is asked only when the layout has a "DeletePlayer" message; without it, the
    // player is removed at once. Any answer but Yes keeps the player.
    if (GetMessageDescription(GetTObjectList(), L"DeletePlayer", question)) {
        ReplaceAllWide(question.Message, L"{PlayerName}", player->GetName());
        if (m_manager->ShowMessage(question, 0.0) != MessageResultYes) return;
    }
    try {
        PlayerManager::Instance().RemovePlayer(player);
    } catch (const Exception& error) {
        ShowError(error.GetMessage());
        return;
    }
    // The selection keeps its index, which now holds the next player, or falls back to the last
    // one: deleting index 4 of 5 selects the new index 3. With no player left it becomes -1, and
    // the view returns to the top.
    m_players.erase(m_players.begin() + m_selected);
    m_selected = std::min(m_selected, PlayerCount() - 1);
    if (m_selected < m_firstRow) m_firstRow = std::max(m_selected, 0);
    Refresh();
    // An empty list goes straight to the new-player popup, which then cannot be cancelled.
    if (m_players.empty()) NewPlayer();
}

void SelectPlayerScreen::NewPlayer() {
    // Unchecks the entry that may have started this. Refresh clears m_updating, so the flag is set
    // again to keep Changed quiet while the name popup runs.
    m_updating = true;
    m_templateCheck->SetChecked(false);
    Refresh();
    m_updating = true;
    ScreenRefCounterPtr<NewPlayerScreen> popup;
    if (m_manager->GetStandardScreens().GetScreenAs(StandardScreenNewPlayer, popup)) {
        // Cancelling is allowed only while another player remains to fall back on.
        popup->SetCancelAllowed(!m_players.empty());
        popup->UpdateButtons();
        // The name is asked for alone: two popups of one look, each with its Cancel, would read as one.
        m_askingName = true;
        m_manager->RunModalScreen(popup.Get(), true, 0.0);
        m_askingName = false;
        ModalResult result;
        popup->GetResult(result);
        // A player made there closes this list as accepted too; a cancel returns to the list.
        if (result.Code == ModalAccepted) TModalScreen::Accept();
    }
    m_updating = false;
}

void SelectPlayerScreen::CancelIfAllowed() {
    // A missing Cancel button is never depressed, so a layout without one can always be left.
    if (!IsDepressed(m_cancel)) TModalScreen::Cancel();
}

void SelectPlayerScreen::OnOutsideClick(const MouseButtonEvent&) { CancelIfAllowed(); }

bool SelectPlayerScreen::IsDepressed(const RefCounterPtr<TButton>& button) const {
    return button && button->GetCore().Depressed;
}

void SelectPlayerScreen::KeyDown(KeyboardInput& input, int code) {
    TScreen::KeyDown(input, code);
    switch (code) {
    case KeyCodeEscape:
        CancelIfAllowed();
        break;
    case KeyCodeUp:
        SelectPrevious();
        break;
    case KeyCodeDown:
        SelectNext();
        break;
    case KeyCodeEnter:
        // Enter is ignored while OK is depressed, that is with no selection. A layout without OK
        // still confirms, since Confirm checks the selection itself.
        if (!IsDepressed(m_ok)) Confirm();
        break;
    case kKeyDelete:
        DeleteSelected();
        break;
    case kKeyInsert:
        NewPlayer();
        break;
    default:
        break;
    }
}

void SelectPlayerScreen::Click(TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"ScrollUp")
        SelectPrevious();
    else if (name == L"ScrollDown")
        SelectNext();
    else if (name == L"OK")
        Confirm();
    else if (name == L"Cancel")
        TModalScreen::Cancel();
    else if (name == L"Delete")
        DeleteSelected();
}

void SelectPlayerScreen::Changed(TCheckBox* checkBox) {
    if (m_updating) return;
    // The template's check box is the new-player entry.
    if (checkBox == m_templateCheck.Get()) {
        NewPlayer();
        return;
    }
    for (int r = 0; r < m_rows; ++r) {
        if (m_rowChecks[static_cast<std::size_t>(r)].Get() != checkBox) continue;
        const int p = m_firstRow + r;
        // A second click on the selected row confirms it; a click on another row only selects it.
        if (p == m_selected) {
            Confirm();
        } else {
            m_selected = p;
            Refresh();
        }
        return;
    }
}

void SelectPlayerScreen::FollowSlider(TSlider* slider, bool dragging) {
    // With no player there is nothing to select; the selection stays -1.
    if (m_updating || slider != m_slider.Get() || m_players.empty()) return;
    // Rounds to the nearest player. With 5 players, a value of 0.6 gives 2.9, truncated to 2, and
    // 0.7 gives 3.3, so 3. The view then scrolls just enough to show that player.
    m_selected = static_cast<int>(std::trunc(static_cast<float>(PlayerCount() - 1) * slider->Value + 0.5f));
    if (m_selected < m_firstRow) m_firstRow = m_selected;
    if (m_selected - m_firstRow >= m_rows) m_firstRow = m_selected - m_rows + 1;
    // While dragging, Refresh leaves the slider alone; on release, the slider snaps to the chosen
    // player's exact value.
    m_dragging = dragging;
    Refresh();
}

void SelectPlayerScreen::ValueChanged(TSlider* slider) { FollowSlider(slider, true); }

void SelectPlayerScreen::ThumbReleased(TSlider* slider) { FollowSlider(slider, false); }

void SelectPlayerScreen::Draw() {
    // The list is not drawn while the name popup runs over it.
    if (m_askingName) return;
    TModalScreen::Draw();
    // The row under the mouse once more, so that its highlight lies above its neighbours.
    auto hovered = [](const RefCounterPtr<TCheckBox>& check) {
        return check->IsEnabled() && check->GetCore().GetState() == 1;
    };
    TCheckBox* check = nullptr;
    TText* text = nullptr;
    // The new-player entry is checked before the rows, and a disabled row's text is not drawn
    // again.
    if (hovered(m_templateCheck)) {
        check = m_templateCheck.Get();
        text = m_templateText.Get();
    } else {
        for (std::size_t r = 0; r < m_rowChecks.size(); ++r) {
            if (!hovered(m_rowChecks[r])) continue;
            check = m_rowChecks[r].Get();
            text = m_rowTexts[r].Get();
            break;
        }
    }
    if (check == nullptr) return;
    Renderer& renderer = *GetContext().GetRenderer();
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    check->Draw();
    if (text->IsEnabled()) text->Draw();
    renderer.SetWorldProjection(previous.Get());
}

void SelectPlayerScreen::ShowError(const std::wstring& text) {
    Log(LogWarning) << L"Player list: " << text;
    m_manager->ShowMessageBox(text);
}

void SelectPlayerScreen::Reload(LoadProgress progress) {
    RefCounterPtr<SelectPlayerScreen> replacement(
        new SelectPlayerScreen(*m_manager, GetLayoutPath(), std::move(progress)));
    // The replacement reads the players and the selection before it takes this popup's place, as a
    // fresh showing would.
    replacement->OnShow(false);
    Replace(replacement.Get());
}

} // namespace vux
