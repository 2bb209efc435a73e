#pragma once
// Tidewell::StatisticsScreen: the statistics panel of the head-up display: the date, the next income, guests, bank and
// permits against the goals, the occupancy and profit-day bars, the attractivity stars, flying changes of money and
// permits, the flashing of short money and spent permits, the goal marks, the expert's date note, and the "Menu",
// "Hint" and "SkipTutor" buttons.

#include <array>
#include <memory>

#include "core/RefCounter.h"
#include "game/screens/hud/CityUISubScreen.h"
#include "game/screens/hud/statistics/ExpertNote.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/level/BuildLicense.h"
#include "model/play/PlayCity.h"
#include "screens/tobjects/FadingEffect.h"

namespace vux {
class BitmapFont;
class TButton;
class TFlyingText;
class TImage;
class TParticleEmitter;
class TText;
} // namespace vux

namespace Tidewell {

class CityScreen;
class HintAnnouncer;
class HintButtonAnimation;
class HintGenerator;

class StatisticsScreen : public CityUISubScreen,
                         public CityCore::PlayCityEventSink,
                         public CityCore::BankAccountEventSink,
                         public CityCore::CityClockEventSink,
                         public CityCore::BuildLicenseEvenSink {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Interface/Screens/Statistics";
    static constexpr int kStarCount = 5;
    // The balance flashes this many times a second; the layout may set "BankLowFlashFrequency".
    static constexpr float kDefaultBankLowFlashFrequency = 1.0f;

    // Raises the not-found error when a required object of the panel is missing.
    StatisticsScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress);
    ~StatisticsScreen() override;

    CityScreen& GetCityScreen() const { return *m_cityScreen; }
    HintGenerator& GetHintGenerator() const { return *m_hintGenerator; }
    HintButtonAnimation* GetHintAnimation() const { return m_hintAnimation.Get(); }
    HintAnnouncer& GetHintAnnouncer() const { return *m_hintAnnouncer; }

    // While the tutorial runs: "SkipTutor" shown, the top background unshifted, the tutorial's decoration and no
    // bottom scroll area.
    void SetTutorMode(bool tutor);

    void Update() override;
    // The layout, the hint button's reload, then the flying changes.
    void Draw() override;
    // A committed language change writes the month name anew.
    void LanguageChanged(vux::Locale& locale, bool temporary) override;

    // "Menu" asks the game for the pause menu, as Escape does; "Hint" shows what the player should do next in the
    // hint panel.
    void Click(vux::TButton* button) override;

    using vux::TButtonEventSink::StateChanged;
    void StateChanged(CityCore::PlayCity* city, int flags) override;
    void ValuesChanged(CityCore::PlayCity* city) override;
    void NotEnoughMoney(CityCore::PlayCity* city) override;
    void BalanceChanged(CityCore::BankAccount* account, CityCore::BalanceChange change) override;
    void ProfitDayPassed(CityCore::CityClock* clock) override;
    void LicenseSpent(CityCore::BuildLicense* license) override;
    void LicenseReturned(CityCore::BuildLicense* license) override;

    const std::array<vux::RefCounterPtr<vux::TImage>, kStarCount>& GetNowStars() const { return m_nowStars; }
    const std::array<vux::RefCounterPtr<vux::TImage>, kStarCount>& GetGoalStars() const { return m_goalStars; }
    const vux::FadingEffectList& GetFlyingEffects() const { return m_flying; }
    const ExpertNote& GetExpertNote() const { return *m_expertNote; }
    int GetBankFlashCount() const { return m_bankFlashCount; }
    int GetLicenseFlashCount() const { return m_licenseFlashCount; }
    bool IsDirty() const { return m_dirty; }

private:
    void BuildStars(vux::TImage& first, std::array<vux::RefCounterPtr<vux::TImage>, kStarCount>& row);
    void ShowDate();
    void Refresh();
    void RefreshGoalMark(const std::wstring& name, bool reached, bool levelChanged);
    void Fly(vux::TFlyingText& sample, const std::wstring& text);
    void ResetExpertNote();
    // Alpha falls by `frequency` a second and wraps to 1; each wrap counts one flash off.
    static void StepFlash(vux::TText& text, float frequency, float dt, int& count);
    CityCore::PlayCity& GetGame() const;

    vux::RefCounterPtr<CityScreen> m_cityScreen;
    vux::RefCounterPtr<CityCore::BankAccount> m_bankAccount;
    vux::RefCounterPtr<CityCore::CityClock> m_clock;
    vux::RefCounterPtr<CityCore::BuildLicense> m_license;
    vux::RefCounterPtr<HintGenerator> m_hintGenerator;
    vux::RefCounterPtr<HintButtonAnimation> m_hintAnimation;
    // After the generator it uses, so that it goes first.
    std::unique_ptr<HintAnnouncer> m_hintAnnouncer;

    vux::RefCounterPtr<vux::TText> m_month, m_day, m_year, m_nextIncome, m_guestsNow, m_guestsGoal, m_bankNow,
        m_bankGoal, m_licenseText;
    vux::RefCounterPtr<vux::TFlyingText> m_bankReduction, m_bankIncrease, m_licenseReduction, m_licenseIncrease;
    vux::RefCounterPtr<vux::TImage> m_expertDate, m_expertDateAni, m_occupancy, m_income, m_backgroundTop;
    vux::RefCounterPtr<vux::TParticleEmitter> m_dailyIncome, m_yellowGreen1, m_yellowGreen2;
    vux::RefCounterPtr<vux::TButton> m_skipTutor;
    std::array<vux::RefCounterPtr<vux::TImage>, kStarCount> m_nowStars;
    std::array<vux::RefCounterPtr<vux::TImage>, kStarCount> m_goalStars;
    vux::RefCounterPtr<vux::BitmapFont> m_bankFont, m_bankFlashFont, m_licenseFont, m_licenseZeroFont;
    bool m_bankFlashFontShown = false;
    bool m_licenseZeroFontShown = false;

    int m_starOffset = 0;
    float m_noTutorShift = 0.0f;
    int m_bankLowFlashCount = 10;
    float m_bankFlashFrequency = kDefaultBankLowFlashFrequency;
    int m_zeroLicenseFlashCount = 10;
    float m_zeroLicenseFlashFrequency = kDefaultBankLowFlashFrequency;
    std::unique_ptr<ExpertNote> m_expertNote;

    vux::FadingEffectList m_flying;
    bool m_dirty = true;
    int m_levelShown = 0;
    bool m_refreshed = false;
    int m_monthShown = 0;
    int m_dayShown = 0;
    int m_bankFlashCount = 0;
    int m_licenseFlashCount = 0;
};

} // namespace Tidewell
