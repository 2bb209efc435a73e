// The finished landmark's animation and its blinking.
#include "game/cityview/landmarks/DecadeBuildingAnimationDrawer.h"

#include <utility>

#include "core/Log.h"
#include "core/Random.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "display/render/Texture.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

// Fade speed per second for a fade time of 0 or less; it is large enough that one frame crosses
// the whole alpha range.
constexpr float kInstantFadeSpeed = 1.0e6f;

// A sprite without a texture counts 0 frames, so it neither starts hidden nor blinks.
int FrameCount(vux::TSpriteAni& sprite) {
    const vux::RefCounterPtr<vux::Texture>& texture = sprite.GetSprite()->GetTexture();
    return texture ? texture->GetFrameCount() : 0;
}

// Swaps a reversed range so that RandomBetween gets low before high; for example, min 8 and max 3
// becomes 3..8.
void Order(float& low, float& high) {
    if (low > high) std::swap(low, high);
}

} // namespace

DecadeBuildingAnimationDrawer::DecadeBuildingAnimationDrawer(CityCore::DecadeBuilding* decadeBuilding,
                                                             CityCore::MapDrawingContext* context)
    : MapItemDrawer(context), m_decadeBuilding(decadeBuilding) {
    vux::RefCounterPtr<vux::SettingsNode> layout;
    // Without the layout no sprite is found, so Update and Draw do nothing.
    if (!vux::TryLoadSettingsNode(kLayoutPath, layout)) {
        vux::Log(vux::LogWarning) << L"City: no layout \"" << kLayoutPath << L"\"; landmarks are not animated.";
        return;
    }
    m_objects = vux::TObjectList::LoadFromResourceStrict(kLayoutPath, context->GetScreen(), vux::LoadProgress());
    // If no object matches the landmark's internal name, the constructor stops here and the blink
    // settings keep their defaults.
    if (!vux::FindTObject(*m_objects, decadeBuilding->GetInternalName(), m_sprite)) return;
    const vux::SettingsNode& node = *m_sprite->GetLayoutNode();
    const float fadeTime = vux::ReadSettingValue<float>(node, L"Parameters/FadeTime", 2.0f);
    // A fade time of 0 or less shows and hides at once (no division by zero).
    m_fadeSpeed = fadeTime > 0.0f ? 1.0f / fadeTime : kInstantFadeSpeed;
    m_minOnTime = vux::ReadSettingValue<float>(node, L"Parameters/MinOnTime", 5.0f);
    // Missing values default in a chain: MaxOnTime takes MinOnTime, MinOffTime takes the ordered
    // MinOnTime, and MaxOffTime takes MinOffTime. With none set, every on and off time is 5.
    m_maxOnTime = vux::ReadSettingValue<float>(node, L"Parameters/MaxOnTime", m_minOnTime);
    Order(m_minOnTime, m_maxOnTime);
    m_minOffTime = vux::ReadSettingValue<float>(node, L"Parameters/MinOffTime", m_minOnTime);
    m_maxOffTime = vux::ReadSettingValue<float>(node, L"Parameters/MaxOffTime", m_minOffTime);
    Order(m_minOffTime, m_maxOffTime);
    // Only a one-frame picture blinks; it starts fully transparent and resting off. A sprite with
    // more frames just plays.
    if (FrameCount(*m_sprite) == 1) m_sprite->GetSprite()->SetAlpha(0.0f);
    m_fadeState = FadeState::Resting;
    // For a one-frame picture, m_onLeft is drawn again when each fade-in ends, before it is first
    // counted down.
    m_offLeft = vux::RandomBetween(m_minOffTime, m_maxOffTime);
    m_onLeft = vux::RandomBetween(m_minOnTime, m_maxOnTime);
    PlaceOverlayGraphic(m_sprite->GetSprite()->GetPlacement(), decadeBuilding->GetMapPoint());
}

void DecadeBuildingAnimationDrawer::GetBounds(vux::RectI& bounds) {
    const vux::RefCounterPtr<CityCore::GroundTile>& site = m_decadeBuilding->GetSite();
    bounds = site ? vux::RectI(site->X, site->Y, site->X + site->element->Width, site->Y + site->element->Height)
                  : vux::RectI(0, 0, 0, 0);
}

bool DecadeBuildingAnimationDrawer::IsComplete() const {
    const vux::RefCounterPtr<CityCore::GroundTile>& site = m_decadeBuilding->GetSite();
    if (!site) return false;
    // Complete when part index plus progress reaches the tile's last frame; for example, part 3
    // with progress 1.0 meets a last frame of 4.
    return static_cast<float>(m_decadeBuilding->GetPartIndex()) + m_decadeBuilding->GetProgress() >=
           static_cast<float>(site->element->GetLastFrame());
}

void DecadeBuildingAnimationDrawer::Update(bool& /*finished*/) {
    if (!m_sprite || !IsComplete()) return;
    m_sprite->Update();
    // The blink runs on the sprite clock's delta and only while Update passes the completeness
    // test.
    if (FrameCount(*m_sprite) == 1) Blink(m_sprite->GetClock().Delta);
}

void DecadeBuildingAnimationDrawer::Blink(float dt) {
    vux::Sprite& sprite = *m_sprite->GetSprite();
    const float alpha = sprite.GetAlpha();
    // At rest, alpha 0 counts down the off time and alpha 1 counts down the on time.
    if (alpha <= 0.0f && m_fadeState == FadeState::Resting) {
        m_offLeft -= dt;
        if (m_offLeft <= 0.0f) m_fadeState = FadeState::FadingIn;
        return;
    }
    if (alpha >= 1.0f && m_fadeState == FadeState::Resting) {
        m_onLeft -= dt;
        if (m_onLeft <= 0.0f) m_fadeState = FadeState::FadingOut;
        return;
    }
    // The enum value gives the direction: +1 fades in, -1 fades out and 0 leaves alpha as it is.
    // With a fade time of 2 s (speed 0.5) and a 0.1 s frame, alpha moves by 0.05.
    sprite.SetAlpha(alpha + m_fadeSpeed * static_cast<float>(static_cast<int>(m_fadeState)) * dt);
    const float now = sprite.GetAlpha();
    // When a fade reaches its end, it comes to rest and draws a fresh off or on time.
    if (now <= 0.0f && m_fadeState == FadeState::FadingOut) {
        m_offLeft = vux::RandomBetween(m_minOffTime, m_maxOffTime);
        m_fadeState = FadeState::Resting;
    } else if (now >= 1.0f && m_fadeState == FadeState::FadingIn) {
        m_onLeft = vux::RandomBetween(m_minOnTime, m_maxOnTime);
        m_fadeState = FadeState::Resting;
    }
}

void DecadeBuildingAnimationDrawer::Draw(bool /*plain*/) {
    // Like Update, this draws only once the landmark is complete.
    if (m_sprite && IsComplete()) m_sprite->Draw();
}

} // namespace Tidewell
