// Tidewell::TodoListSettings: reading the to-do list's settings and templates.
#include "game/screens/hud/todo/TodoListSettings.h"

#include "core/SettingValue.h"
#include "display/graphics/BitmapFont.h"
#include "display/graphics/BitmapFontDrawer.h"
#include "display/graphics/Text.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

// Missing keys take the defaults: a hide delay of 10 seconds, fade speed 1, four lines and flash
// frequency 1. BottomLimit is not read here, so it stays 0, no limit. Each sample is required and
// disabled so that only its clones are drawn.
TodoListSettings TodoListSettings::Read(const vux::SettingsNode& properties, const vux::TObjectList& objects) {
    TodoListSettings settings;
    settings.DoneHideDelay = vux::ReadSettingValue<float>(properties, L"DoneTodoHideDelay", 10.0f);
    settings.FadeSpeed = vux::ReadSettingValue<float>(properties, L"FadeSpeed", 1.0f);
    settings.DisplayListSize = vux::ReadSettingValue<int>(properties, L"DisplayListSize", 4);
    settings.FlashFrequency = vux::ReadSettingValue<float>(properties, L"ActiveTaskFlashFrequency", 1.0f);
    settings.EntrySample = vux::RequireTObject<vux::TText>(objects, L"EntrySample");
    settings.UndoneSample = vux::RequireTObject<vux::TImage>(objects, L"UndoneSample");
    settings.DoneSample = vux::RequireTObject<vux::TImage>(objects, L"DoneSample");
    settings.EntrySample->SetEnabled(false);
    settings.UndoneSample->SetEnabled(false);
    settings.DoneSample->SetEnabled(false);
    // The normal font is whatever the entry sample draws with.
    settings.NormalFont = settings.EntrySample->GetText()->GetDrawer().GetFont();
    // RecallFont defaults to the normal font's name, so without the key a font of the same name is
    // created; an empty name, given or from a missing normal font, falls back to the normal font
    // itself.
    const std::wstring recall = vux::ReadSettingValue<std::wstring>(
        properties, L"RecallFont", settings.NormalFont ? settings.NormalFont->GetName() : std::wstring());
    settings.RecallFont = recall.empty() ? settings.NormalFont : vux::BitmapFont::Create(recall);
    return settings;
}

// The phase is the entry sample's text alpha, so it is const here and shared by every line reading
// it.
float TodoListSettings::GetBlinkPhase() const { return EntrySample->GetText()->GetDrawer().GetAlpha(); }

void TodoListSettings::SetBlinkPhase(float phase) const { EntrySample->GetText()->GetDrawer().SetAlpha(phase); }

} // namespace Tidewell
