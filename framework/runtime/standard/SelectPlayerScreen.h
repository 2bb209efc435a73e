#pragma once
// vux::SelectPlayerScreen: the popup listing the players in scrolling rows, to pick, delete or add one.

#include <string>
#include <vector>

#include "core/LoadProgress.h"
#include "core/Player.h"
#include "core/RefCounter.h"
#include "screens/core/TModalScreen.h"

namespace vux {

class ScreenManager;
class TButton;
class TCheckBox;
class TSlider;
class TText;

// Closes with code 1 once a listed player was made active (or a new one was
// made through the new-player popup) and with code 0 when cancelled. The rows
// are clones of the "Entry" check box and text, one "OffsetEntries" apart
// below the templates; the template row itself opens the new-player popup.
class SelectPlayerScreen : public TModalScreen {
public:
    // Layout root "TPopup". Required: the TCheckBox and the TText "Entry" and
    // the number "OffsetEntries"; optional: the buttons "ScrollUp",
    // "ScrollDown", "OK", "Cancel", "Delete", the TSlider "Slider" and the
    // number of rows "EntriesCount" (8; fewer than 1 gives one row).
    SelectPlayerScreen(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress progress);
    ~SelectPlayerScreen() override;

    void Refresh();
    void SelectPrevious();
    void SelectNext();
    // Makes the selected player active and closes with 1; nothing without a selection.
    void Confirm();
    // Asks with the layout's "DeletePlayer" message when there is one; with no
    // player left, the new-player popup follows.
    void DeleteSelected();
    // Runs the new-player popup; a player made there closes this popup with 1.
    void NewPlayer();

    int GetSelected() const { return m_selected; }
    int GetFirstRow() const { return m_firstRow; }
    int GetRowCount() const { return m_rows; }
    const std::vector<RefCounterPtr<Player>>& GetPlayers() const { return m_players; }
    const std::vector<RefCounterPtr<TCheckBox>>& GetRowChecks() const { return m_rowChecks; }
    const std::vector<RefCounterPtr<TText>>& GetRowTexts() const { return m_rowTexts; }

    void KeyDown(KeyboardInput& input, int code) override;
    void Reload(LoadProgress progress) override;
    // Nothing while the new-player popup it opened runs.
    void Draw() override;
    void Click(TButton* button) override;
    void Changed(TCheckBox* checkBox) override;
    void ValueChanged(TSlider* slider) override;
    void ThumbReleased(TSlider* slider) override;
    // Escape and the cancel request close only while "Cancel" is not depressed.
    void CancelIfAllowed();
    void OnOutsideClick(const MouseButtonEvent& event) override;

protected:
    // A fresh copy of the player list, the active player selected and in view.
    void OnShow(bool again) override;

private:
    void BuildRows();
    void FollowSlider(TSlider* slider, bool dragging);
    void ShowError(const std::wstring& text);
    bool IsDepressed(const RefCounterPtr<TButton>& button) const;
    int PlayerCount() const { return static_cast<int>(m_players.size()); }

    // Not counted: the manager owns the registry that holds this popup.
    ScreenManager* m_manager;
    std::vector<RefCounterPtr<Player>> m_players;
    int m_selected = -1;
    int m_firstRow = 0;
    int m_rows = 8;
    bool m_updating = false;
    // While the new-player popup runs over the list, the list is not drawn.
    bool m_askingName = false;
    bool m_dragging = false;
    float m_offset = 0.0f;
    RefCounterPtr<TButton> m_scrollUp;
    RefCounterPtr<TButton> m_scrollDown;
    RefCounterPtr<TButton> m_ok;
    RefCounterPtr<TButton> m_cancel;
    RefCounterPtr<TButton> m_delete;
    RefCounterPtr<TCheckBox> m_templateCheck;
    RefCounterPtr<TText> m_templateText;
    std::vector<RefCounterPtr<TCheckBox>> m_rowChecks;
    std::vector<RefCounterPtr<TText>> m_rowTexts;
    RefCounterPtr<TSlider> m_slider;
};

} // namespace vux
