// Tidewell::StatisticsScreen: the statistics panel: the city's money, guests and date.
#include "game/screens/hud/StatisticsScreen.h"

#include <string>

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "core/SettingsNode.h"
#include "core/TextTable.h"
#include "display/context/GameContext.h"
#include "display/graphics/BitmapFont.h"
#include "display/graphics/BitmapFontDrawer.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "display/render/Renderer.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/GroundScroller.h"
#include "game/screens/hints/HintAnnouncer.h"
#include "game/screens/hints/HintButtonAnimation.h"
#include "game/screens/hints/HintGenerator.h"
#include "game/screens/hud/statistics/StatisticsValues.h"
#include "model/base/CityTime.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/level/Level.h"
#include "model/level/LevelGoals.h"
#include "screens/core/MessageDescription.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TFlyingText.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TTavoSoundList.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// Enabled only outside tutor mode; see SetTutorMode.
constexpr const wchar_t* kScrollAreaBottomNoTutor = L"ScrollAreaBottomNoTutor";

// Looks through nested object lists as well, not just the top level.
template <class T>
vux::RefCounterPtr<T> Require(const vux::TObjectList& list, const wchar_t* name) {
    return vux::RequireTObjectRecursive<T>(list, name);
}

vux::RefCounterPtr<vux::BitmapFont> FontOf(vux::TText& text) { return text.GetText()->GetDrawer().GetFont(); }

// The font named by the text's own key, else the text's own font.
vux::RefCounterPtr<vux::BitmapFont> AlternativeFont(vux::TText& text, const wchar_t* key) {
    // An empty or missing key leaves the text's current font.
    const std::wstring name = vux::ReadSettingValue<std::wstring>(*text.GetLayoutNode(), key, std::wstring());
    return name.empty() ? FontOf(text) : vux::BitmapFont::Create(name);
}

// The text is written only when it differs from what is shown, so callers may call this every
// refresh.
void SetText(vux::TText& text, const std::wstring& value) {
    text.SetKeepText(true);
    if (text.GetText()->GetText() != value) text.GetText()->SetText(value);
}

// Crops the sprite from the left to a fraction of its frame width, at full height. A width of 200
// with fill 0.25 shows 50 pixels. The product is truncated toward zero and not clamped here.
void ShowPart(vux::TImage& bar, float fill) {
    vux::Sprite& sprite = *bar.GetSprite();
    sprite.SetVisibleRect(
        vux::RectI(0, 0, static_cast<int>(sprite.GetFrameWidth() * fill), static_cast<int>(sprite.GetFrameHeight())));
}

void SetEmitterActive(vux::TParticleEmitter& emitter, bool active) { emitter.SetEnabled(active); }

// Month and day are read from the clock's city time.
MonthDay Today(const CityCore::CityClock& clock) {
    MonthDay today;
    clock.GetCityTime().GetMonthDay(today.month, today.day);
    return today;
}

} // namespace

// Every object below is required by name, the star templates included. m_starOffset must be read
// before BuildStars uses it. The clock must be set before ResetExpertNote. The destructor removes
// exactly the four event subscriptions made here.
StatisticsScreen::StatisticsScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress)
    : CityUISubScreen(manager, LayoutPath, progress),
      m_cityScreen(&cityScreen),
      m_hintGenerator(new HintGenerator(&cityScreen)) {
    const vux::TObjectList& list = GetTObjectList();
    m_month = Require<vux::TText>(list, L"CurrentMonth");
    m_day = Require<vux::TText>(list, L"CurrentDay");
    m_year = Require<vux::TText>(list, L"CurrentYear");
    m_nextIncome = Require<vux::TText>(list, L"NextIncome");
    m_guestsNow = Require<vux::TText>(list, L"GuestsNow");
    m_guestsGoal = Require<vux::TText>(list, L"GuestsGoal");
    m_bankNow = Require<vux::TText>(list, L"BankNow");
    m_bankGoal = Require<vux::TText>(list, L"BankGoal");
    m_licenseText = Require<vux::TText>(list, L"BuildLicense");
    m_bankReduction = Require<vux::TFlyingText>(list, L"BankReduction");
    m_bankIncrease = Require<vux::TFlyingText>(list, L"BankIncrease");
    m_licenseReduction = Require<vux::TFlyingText>(list, L"LicenseReduction");
    m_licenseIncrease = Require<vux::TFlyingText>(list, L"LicenseIncrease");
    m_expertDate = Require<vux::TImage>(list, L"ExpertDate");
    m_expertDateAni = Require<vux::TImage>(list, L"ExpertDateAni");
    m_occupancy = Require<vux::TImage>(list, L"OccupancyProgress");
    m_income = Require<vux::TImage>(list, L"IncomeProgress");
    const auto nowStar = Require<vux::TImage>(list, L"AttractivityNowStar");
    const auto goalStar = Require<vux::TImage>(list, L"AttractivityGoalStar");
    m_dailyIncome = Require<vux::TParticleEmitter>(list, L"DailyIncome");
    m_yellowGreen1 = Require<vux::TParticleEmitter>(list, L"YellowGreen1");
    m_yellowGreen2 = Require<vux::TParticleEmitter>(list, L"YellowGreen2");
    m_skipTutor = Require<vux::TButton>(list, L"SkipTutor");
    m_backgroundTop = Require<vux::TImage>(list, L"BackgroundTop");
    const auto hint = Require<vux::TButton>(list, L"Hint");
    const auto hintWait = Require<vux::TImage>(list, L"HintD");
    const auto hintFill = Require<vux::TImage>(list, L"HintE");
    // Animates the hint button with its waiting and filling images. Update drives it with the
    // tutor mode's activity.
    m_hintAnimation = new HintButtonAnimation(hint.Get(), hintWait.Get(), hintFill.Get());
    m_hintAnnouncer = std::make_unique<HintAnnouncer>(cityScreen, *m_hintGenerator);

    // The templates of the flying changes only give their look to the clones.
    for (vux::TFlyingText* sample :
         {m_bankReduction.Get(), m_bankIncrease.Get(), m_licenseReduction.Get(), m_licenseIncrease.Get()})
        sample->SetEnabled(false);

    const vux::RefCounterPtr<vux::SettingsNode> properties = GetProperties();
    // Defaults to the star's frame width, so the stars touch. With width 24, clone k sits 24·k to
    // the right of the first.
    m_starOffset = vux::ReadSettingValue<int>(*nowStar->GetLayoutNode(), L"StarOffset",
                                              static_cast<int>(nowStar->GetSprite()->GetFrameWidth()));
    m_noTutorShift = vux::ReadSettingValue<float>(*m_backgroundTop->GetLayoutNode(), L"NoTutorShift", 0.0f);
    m_bankLowFlashCount = vux::ReadSettingValue<int>(*properties, L"BankLowFlashCount", 10);
    m_bankFlashFrequency =
        vux::ReadSettingValue<float>(*properties, L"BankLowFlashFrequency", kDefaultBankLowFlashFrequency);
    // The license flash count and frequency default to the bank values just read, so this order is
    // needed.
    m_zeroLicenseFlashCount =
        vux::ReadSettingValue<int>(*properties, L"ZeroBuildLicenseFlashCount", m_bankLowFlashCount);
    m_zeroLicenseFlashFrequency =
        vux::ReadSettingValue<float>(*properties, L"ZeroBuildLicenseFlashFrequency", m_bankFlashFrequency);
    ExpertNoteSettings note;
    note.FlutterTime = vux::ReadSettingValue<int>(*properties, L"ExpertNoteFlutterTime", 1);
    note.FlutterPeriod = vux::ReadSettingValue<float>(*properties, L"ExpertNoteFlutterPeriod", 0.5f);
    note.DisappearTime = vux::ReadSettingValue<float>(*properties, L"ExpertNoteDisappearTime", 2.0f);
    note.RotationSpeed = vux::ReadSettingValue<float>(*properties, L"ExpertNoteRotationSpeed", 10.0f);
    m_expertNote = std::make_unique<ExpertNote>(*m_expertDate, *m_expertDateAni, note);

    // Both font pairs are built once, so a flash or a zero count only swaps pointers.
    m_bankFont = FontOf(*m_bankNow);
    m_bankFlashFont = AlternativeFont(*m_bankNow, L"SourceNotEnoughMoney");
    m_licenseFont = FontOf(*m_licenseText);
    m_licenseZeroFont = AlternativeFont(*m_licenseText, L"SourceZero");

    // All three emitters start off. SetTutorMode below then turns on exactly one of the
    // yellow-green pair.
    for (vux::TParticleEmitter* emitter : {m_dailyIncome.Get(), m_yellowGreen1.Get(), m_yellowGreen2.Get()})
        SetEmitterActive(*emitter, false);
    BuildStars(*nowStar, m_nowStars);
    BuildStars(*goalStar, m_goalStars);

    CityCore::PlayCity& game = GetGame();
    m_bankAccount = game.GetBankAccount();
    m_clock = game.GetClock();
    m_license = game.GetBuildLicense();
    game.AddEventSink(this);
    m_bankAccount->AddEventSink(this);
    m_clock->AddEventSink(this);
    m_license->AddEventSink(this);
    ResetExpertNote();
    // Tutor mode means any lesson other than kTutorOverMarker.
    SetTutorMode(game.GetTutorMode()->GetLessonId() != CityCore::TutorMode::kTutorOverMarker);
}

StatisticsScreen::~StatisticsScreen() {
    GetGame().RemoveEventSink(this);
    m_bankAccount->RemoveEventSink(this);
    m_clock->RemoveEventSink(this);
    m_license->RemoveEventSink(this);
    // Drops every flying change still fading.
    vux::ClearFadingEffects(m_flying);
}

CityCore::PlayCity& StatisticsScreen::GetGame() const { return m_cityScreen->GetPlayCity(); }

// The first star and its clones all start disabled, and Refresh enables as many as the star count.
// Each clone copies the first star's placement but keeps its own ParentCensor. It is then shifted
// k·m_starOffset to the right and shares the first star's parent link. The clones join the
// screen's list in one Append.
void StatisticsScreen::BuildStars(vux::TImage& first, std::array<vux::RefCounterPtr<vux::TImage>, kStarCount>& row) {
    first.SetEnabled(false);
    row[0] = &first;
    vux::TObjectList::Objects clones;
    for (int k = 1; k < kStarCount; ++k) {
        vux::RefCounterPtr<vux::TObject> clone(first.Clone());
        auto* star = dynamic_cast<vux::TImage*>(clone.Get());
        star->SetEnabled(false);
        vux::GraphicPlacement& own = star->GetSprite()->GetPlacement();
        vux::PositionCensor* censor = own.ParentCensor;
        own = first.GetSprite()->GetPlacement();
        own.ParentCensor = censor;
        own.Position.x += static_cast<float>(k * m_starOffset);
        star->SetParentLink(first.GetParentLink());
        row[static_cast<std::size_t>(k)] = star;
        clones.push_back(clone);
    }
    GetTObjectList().Append(clones);
}

// Tutor mode shows the skip button, keeps the top background unshifted and lights the second
// emitter. Outside it, the background moves by NoTutorShift, the first emitter lights and the
// bottom scroll area is enabled.
void StatisticsScreen::SetTutorMode(bool tutor) {
    m_skipTutor->SetEnabled(tutor);
    vux::GraphicPlacement& background = m_backgroundTop->GetSprite()->GetPlacement();
    background.Translation.x = tutor ? 0.0f : m_noTutorShift;
    SetEmitterActive(*m_yellowGreen1, !tutor);
    SetEmitterActive(*m_yellowGreen2, tutor);
    m_cityScreen->GetScroller().EnableScrollArea(kScrollAreaBottomNoTutor, !tutor);
}

// Puts the expert note back at the level's expert date against today.
void StatisticsScreen::ResetExpertNote() {
    const CityCore::Level& level = *GetGame().GetLevel();
    m_expertNote->Reset(MonthDay{level.GetExpertMonth(), level.GetExpertDay()}, Today(*m_clock));
}

void StatisticsScreen::ShowDate() {
    const MonthDay today = Today(*m_clock);
    // Nothing is rewritten while the date is unchanged. A changed month looks up its text by the
    // node's path tail followed by the month number; month 3 appends "3".
    if (today.month == m_monthShown && today.day == m_dayShown) return;
    if (today.month != m_monthShown) {
        std::wstring id = vux::GetPathTail(m_month->GetLayoutNode()->GetPath());
        id += std::to_wstring(today.month);
        SetText(*m_month, vux::GetProjectText(id));
    }
    m_monthShown = today.month;
    m_dayShown = today.day;
    SetText(*m_day, std::to_wstring(today.day));
    const CityCore::Level& level = *GetGame().GetLevel();
    // The expert note is re-placed on every day change.
    m_expertNote->PlaceDate(MonthDay{level.GetExpertMonth(), level.GetExpertDay()}, today);
}

// Alpha drops by frequency·dt each frame. When it reaches zero or below, it jumps back to 1 and
// one flash is counted off. With frequency 2 and dt 0.1 a flash takes five frames. The last
// decrement leaves the text fully opaque, and a count of zero leaves the alpha alone.
void StatisticsScreen::StepFlash(vux::TText& text, float frequency, float dt, int& count) {
    if (count == 0) return;
    vux::BitmapFontDrawer& drawer = text.GetText()->GetDrawer();
    float alpha = drawer.GetAlpha() - frequency * dt;
    if (alpha <= 0.0f) alpha = 1.0f;
    drawer.SetAlpha(alpha);
    if (alpha == 1.0f) --count;
}

void StatisticsScreen::Update() {
    vux::TScreen::Update();
    const float dt = GetClock().Delta;
    ShowDate();
    m_expertNote->Update(dt);
    m_hintAnimation->Update(dt, GetGame().GetTutorMode()->IsActive());
    m_hintAnnouncer->Update();
    ShowPart(*m_income, ProfitDayProgress(m_clock->GetYearTime(), m_clock->GetDayDuration()));

    StepFlash(*m_bankNow, m_bankFlashFrequency, dt, m_bankFlashCount);
    const bool flashFont = m_bankFlashCount != 0;
    // The font is swapped only when the flashing state changes. The bank shows its "not enough
    // money" font for as long as flashes remain.
    if (flashFont != m_bankFlashFontShown) {
        m_bankFlashFontShown = flashFont;
        m_bankNow->GetText()->SetFont(flashFont ? m_bankFlashFont : m_bankFont);
    }
    StepFlash(*m_licenseText, m_zeroLicenseFlashFrequency, dt, m_licenseFlashCount);

    vux::UpdateFadingEffects(m_flying);
    // Events only mark the panel dirty, so several changes in one frame cost a single Refresh.
    if (m_dirty) {
        m_dirty = false;
        Refresh();
    }
}

void StatisticsScreen::Refresh() {
    CityCore::PlayCity& game = GetGame();
    const int levelIndex = game.GetLevelIndex();
    // True on the first refresh after construction or StateChanged, and on a level change. It
    // keeps RefreshGoalMark silent for that refresh.
    const bool levelChanged = !m_refreshed || levelIndex != m_levelShown;
    m_refreshed = true;
    m_levelShown = levelIndex;

    const CityCore::Level& level = *game.GetLevel();
    const CityCore::CityInfo& info = game.GetCityModel()->GetCityInfo();
    const std::int64_t balance = m_bankAccount->GetBalance();
    const int permits = m_license->GetAvailable();
    SetText(*m_year, std::to_wstring(game.GetBuildingOffice()->GetCurrentYear()));
    SetText(*m_nextIncome, vux::FormatMoney(info.GetNonNegativeProfit(), false));
    SetText(*m_guestsNow, std::to_wstring(info.GuestCount));
    SetText(*m_guestsGoal, std::to_wstring(level.GetGuestsGoal()));
    SetText(*m_bankNow, vux::FormatMoney(balance, false));
    SetText(*m_bankGoal, vux::FormatMoney(level.GetBankAccountGoal(), false));
    SetText(*m_licenseText, std::to_wstring(permits));
    // Zero or negative permits switch to the zero font, again only when the state changes.
    const bool zeroFont = permits <= 0;
    if (zeroFont != m_licenseZeroFontShown) {
        m_licenseZeroFontShown = zeroFont;
        m_licenseText->GetText()->SetFont(zeroFont ? m_licenseZeroFont : m_licenseFont);
    }
    ShowPart(*m_occupancy, OccupancyFill(info.GuestCount, info.Capacity));

    // Now and goal stars come from the same conversion, and the goal mark compares the star counts
    // rather than the raw attractivity.
    const int starsNow = CityCore::AttractivityToStars(info.Attractivity);
    const int starsGoal = CityCore::AttractivityToStars(level.GetAttractivityGoal());
    for (int k = 0; k < kStarCount; ++k) {
        m_nowStars[static_cast<std::size_t>(k)]->SetEnabled(k < starsNow);
        m_goalStars[static_cast<std::size_t>(k)]->SetEnabled(k < starsGoal);
    }
    RefreshGoalMark(L"GuestsGoal", info.GuestCount >= level.GetGuestsGoal(), levelChanged);
    RefreshGoalMark(L"BankGoal", balance >= level.GetBankAccountGoal(), levelChanged);
    RefreshGoalMark(L"AttractivityGoal", starsNow >= starsGoal, levelChanged);
}

// Both marks are optional: "GuestsGoal" looks for "GuestsGoalUndone" and "GuestsGoalDone". A sound
// plays only when the Done mark's state actually flips and the level has not just changed.
void StatisticsScreen::RefreshGoalMark(const std::wstring& name, bool reached, bool levelChanged) {
    const vux::TObjectList& list = GetTObjectList();
    vux::RefCounterPtr<vux::TImage> undone;
    if (vux::FindTObjectRecursive(list, name + L"Undone", undone)) undone->SetEnabled(!reached);
    vux::RefCounterPtr<vux::TImage> done;
    if (!vux::FindTObjectRecursive(list, name + L"Done", done)) return;
    const bool wasShown = done->IsEnabled();
    done->SetEnabled(reached);
    if (levelChanged) return;
    if (wasShown && !done->IsEnabled())
        GetTObjectList().GetSoundList().Play(L"MainGoalIncomplete");
    else if (!wasShown && done->IsEnabled())
        GetTObjectList().GetSoundList().Play(L"MainGoalComplete");
}

// Clones the disabled template, enables the clone with the given text and hands it to m_flying.
// Update, Draw and ClearFadingEffects then handle it there.
void StatisticsScreen::Fly(vux::TFlyingText& sample, const std::wstring& text) {
    vux::RefCounterPtr<vux::TObject> clone(sample.Clone());
    auto* flying = dynamic_cast<vux::TFlyingText*>(clone.Get());
    flying->SetEnabled(true);
    flying->GetText()->SetKeepText(true);
    if (flying->GetText()->GetText()->GetText() != text) flying->GetText()->GetText()->SetText(text);
    vux::AddFlyingTextFadingEffect(m_flying, flying);
}

void StatisticsScreen::Draw() {
    vux::TScreen::Draw();
    vux::Renderer& renderer = *GetContext().GetRenderer();
    // The hint animation and flying texts are drawn in the screen's projection, and the previous
    // projection is restored after.
    const vux::RefCounterPtr<vux::WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    m_hintAnimation->Draw();
    vux::DrawFadingEffects(m_flying);
    renderer.SetWorldProjection(previous.Get());
}

void StatisticsScreen::LanguageChanged(vux::Locale& locale, bool temporary) {
    vux::TScreen::LanguageChanged(locale, temporary);
    // Temporary language changes are ignored. Zeroing the shown date makes the next ShowDate
    // rewrite the month text, and m_dirty rewrites the formatted values.
    if (temporary) return;
    m_monthShown = 0;
    m_dayShown = 0;
    m_dirty = true;
}

// "Hint" shows text only when the generator produced one. "Menu" asks the game for its menu, and
// other names do nothing.
void StatisticsScreen::Click(vux::TButton* button) {
    CityCore::PlayCity& game = GetGame();
    if (button->GetName() == L"Hint") {
        vux::RefCounterPtr<TutorBalloonCloseHandler> handler;
        vux::MessageDescription message;
        if (m_hintGenerator->Generate(handler, message))
            m_cityScreen->GetCityContext().GetCityObjects().ShowHintText(message, true, handler.Get());
        return;
    }
    if (button->GetName() == L"Menu") game.FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &game);
}

void StatisticsScreen::StateChanged(CityCore::PlayCity* /*city*/, int /*flags*/) {
    m_dirty = true;
    // A new or restarted level, or a loaded game: its first refresh plays no goal sound.
    m_refreshed = false;
    m_hintAnnouncer->NewLevel();
    // Restarting and then disabling leaves the daily income effect reset and silent until the next
    // profit day.
    m_dailyIncome->Restart();
    SetEmitterActive(*m_dailyIncome, false);
    vux::ClearFadingEffects(m_flying);
    ResetExpertNote();
}

void StatisticsScreen::ValuesChanged(CityCore::PlayCity* /*city*/) { m_dirty = true; }

void StatisticsScreen::NotEnoughMoney(CityCore::PlayCity* /*city*/) {
    // Update counts these flashes down and swaps the bank font back when they end.
    m_bankFlashCount = m_bankLowFlashCount;
    GetTObjectList().GetSoundList().Play(L"LowBankAccount");
}

// The flying text carries the amount with its sign, from the template that matches the direction.
void StatisticsScreen::BalanceChanged(CityCore::BankAccount* /*account*/, CityCore::BalanceChange change) {
    // No change at all counts as earned.
    const bool spent = change.amount < 0;
    GetTObjectList().GetSoundList().Play(spent ? L"MoneySpent" : L"MoneyEarned");
    Fly(spent ? *m_bankReduction : *m_bankIncrease, vux::FormatMoney(change.amount, true));
}

void StatisticsScreen::ProfitDayPassed(CityCore::CityClock* /*clock*/) {
    // Shows the daily income effect only on days with a profit above zero.
    if (GetGame().GetCityModel()->GetCityInfo().GetNonNegativeProfit() == 0) return;
    m_dailyIncome->Restart();
    SetEmitterActive(*m_dailyIncome, true);
}

void StatisticsScreen::LicenseSpent(CityCore::BuildLicense* license) {
    Fly(*m_licenseReduction, L"-1");
    // The flash starts only when this spend leaves no permits.
    if (license->GetAvailable() <= 0) {
        m_licenseFlashCount = m_zeroLicenseFlashCount;
        GetTObjectList().GetSoundList().Play(L"ZeroBuildLicense");
    }
    m_dirty = true;
}

void StatisticsScreen::LicenseReturned(CityCore::BuildLicense* /*license*/) {
    // Each returned permit flies "+1" and marks the panel for refresh.
    Fly(*m_licenseIncrease, L"+1");
    m_dirty = true;
}

} // namespace Tidewell
