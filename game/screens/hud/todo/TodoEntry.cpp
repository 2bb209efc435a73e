// Tidewell::TodoEntry and Tidewell::DailyIncomeTodoEntry: one line of the to-do list.
#include "game/screens/hud/todo/TodoEntry.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/TextTable.h"
#include "display/graphics/BitmapFontDrawer.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "display/graphics/TextLayout.h"
#include "game/screens/hud/todo/TodoListSettings.h"
#include "model/level/Level.h"
#include "model/level/TodoTask.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

template <class T>
vux::RefCounterPtr<T> CloneOf(T& sample) {
    vux::RefCounterPtr<vux::TObject> clone(sample.Clone());
    vux::RefCounterPtr<T> typed(dynamic_cast<T*>(clone.Get()));
    // The clone is enabled whatever the sample's state.
    typed->SetEnabled(true);
    return typed;
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

} // namespace

TodoEntry::TodoEntry(CityCore::Level& level, const vux::RefCounterPtr<CityCore::TodoTask>& task, bool shown,
                     const TodoListSettings& settings)
    : m_level(&level), m_task(task), m_settings(&settings), m_shown(shown) {
    m_text = CloneOf(*settings.EntrySample);
    m_text->SetKeepText(true);
    m_picture = CloneOf(*settings.UndoneSample);
    // A shown entry starts fully faded in and heading in; a hidden one fully out and heading out.
    m_fade = shown ? 1.0f : 0.0f;
    m_direction = shown ? 1.0f : -1.0f;
    // The gap between the sample text and the sample picture, so PlaceAt keeps the picture at the
    // same distance from the text.
    m_pictureOffset = settings.EntrySample->GetText()->GetPlacement().Position.y -
                      settings.UndoneSample->GetSprite()->GetPlacement().Position.y;
    RefreshText();
}

TodoEntry::~TodoEntry() = default;

// An entry without a task has an empty text.
std::wstring TodoEntry::GetText() const { return m_task ? m_level->GetTodoText(m_task) : std::wstring(); }

void TodoEntry::RefreshText() { m_text->GetText()->SetText(GetText()); }

void TodoEntry::SetPictureSample(bool done) {
    // Only the old picture's y survives the swap; x comes from the new sample.
    const vux::GraphicPlacement placement = m_picture->GetSprite()->GetPlacement();
    m_picture = CloneOf(done ? *m_settings->DoneSample : *m_settings->UndoneSample);
    m_picture->GetSprite()->GetPlacement().Position.y = placement.Position.y;
}

void TodoEntry::SetDone(bool done, bool instant) {
    // Finishing always stops flashing, even when the state was already done.
    if (done) Flashing = false;
    if (done == m_done) return;
    m_done = done;
    SetPictureSample(done);
    // A hidden entry only swaps its picture; its fade is left alone.
    if (!m_shown) return;
    if (done && instant) {
        m_hideCountdown = 0.0f;
        m_fade = 0.0f;
        m_direction = -1.0f;
    } else if (done) {
        // A done entry stays visible for DoneHideDelay seconds before it fades out.
        m_hideCountdown = m_settings->DoneHideDelay;
        m_direction = -1.0f;
    } else {
        m_hideCountdown = 0.0f;
        m_direction = 1.0f;
    }
}

void TodoEntry::SetShown(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    if (shown) {
        // A done entry that is shown again keeps fading out instead of coming back.
        if (!m_done) {
            m_hideCountdown = 0.0f;
            m_direction = 1.0f;
        }
        // Flashing is taken again from FlashWanted and, when on, makes the entry fully visible at
        // once.
        Flashing = FlashWanted;
        if (Flashing) m_fade = 1.0f;
    } else {
        Flashing = false;
        m_hideCountdown = 0.0f;
        m_direction = -1.0f;
    }
}

void TodoEntry::UpdateFade(float elapsed) {
    // While flashing or highlighted, the text follows the shared blink phase and the picture is
    // opaque; fade and m_lastFade stay untouched.
    if (Flashing || m_highlighted) {
        m_text->GetText()->GetDrawer().SetAlpha(m_settings->GetBlinkPhase());
        m_picture->GetSprite()->SetAlpha(1.0f);
        return;
    }
    // The hide delay runs out before the fade moves.
    if (m_hideCountdown > 0.0f)
        m_hideCountdown -= elapsed;
    else if ((m_fade < 1.0f && m_direction > 0.0f) || (m_fade > 0.0f && m_direction < 0.0f))
        m_fade += m_settings->FadeSpeed * m_direction * elapsed;
    m_text->GetText()->GetDrawer().SetAlpha(Clamp01(m_fade));
    m_picture->GetSprite()->SetAlpha(Clamp01(m_fade));
    // Remembered so the end of a highlight can go back to it.
    m_lastFade = m_fade;
}

void TodoEntry::SetHighlighted(bool highlighted) {
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    if (highlighted) {
        m_fade = 1.0f;
        m_text->GetText()->SetFont(m_settings->RecallFont);
    } else {
        // Returns to the fade of the last ordinary update and to the normal font.
        m_fade = m_lastFade;
        m_text->GetText()->SetFont(m_settings->NormalFont);
    }
}

void TodoEntry::PlaceAt(float y) {
    m_text->GetText()->GetPlacement().Position.y = y;
    m_picture->GetSprite()->GetPlacement().Position.y = y - m_pictureOffset;
}

float TodoEntry::GetTextHeight() const { return m_text->GetText()->GetLayout().GetMeasuredSize().y; }

void TodoEntry::Draw() {
    // The picture is drawn first, so the text lies over it.
    m_picture->Draw();
    m_text->Draw();
}

DailyIncomeTodoEntry::DailyIncomeTodoEntry(CityCore::Level& level, bool shown, const TodoListSettings& settings)
    : TodoEntry(level, vux::RefCounterPtr<CityCore::TodoTask>(), shown, settings) {
    RefreshText();
}

std::wstring DailyIncomeTodoEntry::GetText() const {
    std::wstring text = vux::GetProjectText(kTextId);
    // Every "{money}" becomes the level's daily income goal as money.
    vux::ReplaceAllWide(text, L"{money}", vux::FormatMoney(GetLevel().GetDailyIncomeGoal(), false));
    return text;
}

} // namespace Tidewell
