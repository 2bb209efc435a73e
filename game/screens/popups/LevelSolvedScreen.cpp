// Tidewell::LevelSolvedScreen: the popup of a solved level.
#include "game/screens/popups/LevelSolvedScreen.h"

#include <algorithm>

#include "core/SettingValue.h"
#include "core/TextTable.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "display/window/KeyboardInput.h"
#include "model/city/BankAccount.h"
#include "model/city/CityModel.h"
#include "model/level/Level.h"
#include "model/level/LevelGoals.h"
#include "model/play/PlayCity.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// Shorthand for setting a TText's displayed string.
void SetText(vux::TText& text, const std::wstring& value) { text.GetText()->SetText(value); }

} // namespace

// Each of the eight objects below is required by name; only "Next" may be missing from the layout.
LevelSolvedScreen::LevelSolvedScreen(vux::ScreenManager& manager, CityCore::PlayCity& game, vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindPopup), manager.GetContext(), progress),
      m_manager(&manager),
      m_game(&game) {
    const vux::TObjectList& list = GetTObjectList();
    m_guests = vux::RequireTObject<vux::TText>(list, L"GuestsValue");
    m_dailyIncome = vux::RequireTObject<vux::TText>(list, L"DailyIncomeValue");
    m_bankAccount = vux::RequireTObject<vux::TText>(list, L"BankAccountValue");
    m_bonus = vux::RequireTObject<vux::TText>(list, L"BonusValue");
    m_tax = vux::RequireTObject<vux::TText>(list, L"TaxValue");
    m_accountTotal = vux::RequireTObject<vux::TText>(list, L"AccountTotalValue");
    m_starSample = vux::RequireTObject<vux::TImage>(list, L"AttractivityStarSample");
    m_expertStamp = vux::RequireTObject<vux::TImage>(list, L"ExpertStamp");
    const vux::Sprite* sample = m_starSample->GetSprite();
    // The star spacing defaults to the sample's frame width, or 0 if it has no sprite; the
    // layout's "StarOffset" setting overrides it.
    const int frameWidth = sample != nullptr ? static_cast<int>(sample->GetFrameWidth()) : 0;
    m_starOffset = vux::ReadSettingValue<int>(*m_starSample->GetLayoutNode(), L"StarOffset", frameWidth);
    // Highlighted so the player sees which button Enter triggers.
    if (vux::FindTObject(list, L"Next", m_next)) m_next->SetHighlighted(true);
    // BuildStars must run before Fill, since Fill ends in ShowStars, which walks m_stars.
    BuildStars();
    Fill();
}

void LevelSolvedScreen::Reload(vux::LoadProgress progress) {
    // Rebuilt over the same manager and game, so the new screen can fill itself at once.
    vux::RefCounterPtr<LevelSolvedScreen> replacement(new LevelSolvedScreen(*m_manager, *m_game, progress));
    Replace(replacement.Get());
}

void LevelSolvedScreen::KeyDown(vux::KeyboardInput& input, int code) {
    // Enter goes straight to Accept; every other key, Escape included, goes to the base screen.
    if (code == vux::KeyCodeEnter)
        Accept();
    else
        vux::TModalScreen::KeyDown(input, code);
}

void LevelSolvedScreen::BuildStars() {
    m_starSample->SetEnabled(false);
    // The sample itself is star 0; the clones follow in order.
    m_stars.assign(1, m_starSample);
    vux::TObjectList::Objects clones;
    for (int i = 1; i < kStarCount; ++i) {
        vux::RefCounterPtr<vux::TObject> clone(m_starSample->Clone());
        auto* star = dynamic_cast<vux::TImage*>(clone.Get());
        // A clone that is not a TImage or has no sprite is skipped, so m_stars can hold fewer than
        // kStarCount entries.
        if (star == nullptr || star->GetSprite() == nullptr) continue;
        star->SetEnabled(false);
        vux::GraphicPlacement placement = m_starSample->GetSprite()->GetPlacement();
        // Each clone moves left by i offsets: with an offset of 40, clones 1 to 4 sit at 40, 80,
        // 120 and 160 left of the sample.
        placement.Position.x -= static_cast<float>(m_starOffset * i);
        vux::GraphicPlacement& own = star->GetSprite()->GetPlacement();
        // Assigning the whole placement would overwrite the clone's own ParentCensor, so it is
        // saved here and restored after the copy.
        vux::PositionCensor* censor = own.ParentCensor;
        own = placement;
        own.ParentCensor = censor;
        clones.push_back(clone);
        m_stars.emplace_back(star);
    }
    // The clones draw after the layout's objects, above the paper the sample lies on.
    GetTObjectList().Append(clones);
}

void LevelSolvedScreen::Fill() {
    // Placed first, so the popup's position follows the current bottom limit on every showing.
    Place();
    // The last hiding put the button to rest: its highlight comes back before each showing.
    if (m_next) m_next->GetCore().UpdateState();

    const CityCore::Level& level = *m_game->GetLevel();
    const CityCore::CityInfo& info = m_game->GetCityModel()->GetCityInfo();
    const std::int64_t bonus = level.Bonus;
    const std::int64_t tax = level.Tax;
    const std::int64_t balance = m_game->GetBankAccount()->GetBalance();
    SetText(*m_guests, std::to_wstring(info.GuestCount));
    // A loss is shown as 0 rather than as a negative income.
    SetText(*m_dailyIncome, vux::FormatMoney(info.Profit > 0 ? info.Profit : 0, false));
    // The bank before the year's settlement: balance 5,000, tax 700 and bonus 1,200 show 4,500,
    // then +1,200 and −700, and a total of 5,000.
    SetText(*m_bankAccount, vux::FormatMoney(balance + tax - bonus, false));
    SetText(*m_bonus, vux::FormatMoney(bonus, true));
    // Tax is negated, so it is shown as a deduction from the account.
    SetText(*m_tax, vux::FormatMoney(-tax, false));
    SetText(*m_accountTotal, vux::FormatMoney(balance, false));
    m_expertStamp->SetEnabled(level.ExpertPoint);
    ShowStars(CityCore::AttractivityToStars(info.Attractivity));
}

void LevelSolvedScreen::Place() {
    // Reset first, so the rectangle is measured from the centred position and earlier lifts never
    // add up.
    SetTranslation(vux::Vec2F(0.0f, 0.0f));
    if (!m_bottomLimit) return;
    vux::RectF rect;
    GetRect(rect);
    vux::RectF world;
    GetBaseRect(world);
    // The lift is the overshoot below the limit, capped by the room above: bottom 700, limit 600
    // and top 150 over a world top of 0 give min(100, 150) = 100.
    const float lift = std::min(rect.bottom - *m_bottomLimit, rect.top - world.top);
    // When the bottom already lies at or above the limit, the lift is not positive and the popup
    // stays centred.
    if (lift > 0.0f) SetTranslation(vux::Vec2F(0.0f, -lift));
}

void LevelSolvedScreen::ShowStars(int count) {
    // A count above the number of stars shows them all; zero or a negative count hides them all.
    for (std::size_t i = 0; i < m_stars.size(); ++i) m_stars[i]->SetEnabled(static_cast<int>(i) < count);
}

} // namespace Tidewell
