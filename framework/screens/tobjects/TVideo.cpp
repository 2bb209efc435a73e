// vux::TVideo: layout keys, display size fitting, language reloads and the per-frame forwarding to the video.

#include "screens/tobjects/TVideo.h"

#include <memory>

#include "core/ResourceLocator.h"
#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {

TVideo::TVideo(Screen* owner, SettingsNode* layoutNode) : TObject(owner, layoutNode) {
    const SettingsNode& node = *layoutNode;
    const bool luminance = ReadSettingValue<bool>(node, L"Luminance", false);
    // The video runs on the owner screen's clock; "Luminance" is passed straight to the video.
    m_video = new Video(owner->GetContext().GetRenderer(), RefCounterPtr<RendererClock>(&owner->GetClock()), luminance);
    const std::wstring source = ReadSettingValue<std::wstring>(node, L"Source", std::wstring());
    if (source.empty()) node.RaiseMissingChild(L"Source");
    m_keepAspect = ReadSettingValue<bool>(node, L"KeepAspectRatio", false);
    m_fitToScreen = ReadSettingValue<bool>(node, L"FitToScreen", false);
    // Loading comes before the size and placement, because the sprite they act on comes from the
    // video.
    m_video->Load(source);
    const int height = ReadSettingValue<int>(node, L"Height", -1);
    const int width = ReadSettingValue<int>(node, L"Width", -1);
    // -1 for a missing "Width" or "Height" is passed on as it is.
    m_video->SetDisplaySize(width, height);
    if (const RefCounterPtr<Sprite>& sprite = m_video->GetSprite()) {
        LoadPlacement(node, sprite->GetPlacement());
        sprite->GetPlacement().ParentCensor = this;
        // Fitting runs after the placement is loaded, because it reads the sprite's scaled rect.
        FitDisplaySize();
    }
    const float volume = ReadSettingValue<float>(node, L"AudioVolume", -1.0f);
    // -1 means no fixed volume; the volume is also skipped when the video has no audio renderer.
    if (volume != -1.0f && m_video->GetAudioRenderer()) m_video->GetAudioRenderer()->SetFixedVolume(volume);
    m_video->SetLoop(ReadSettingValue<bool>(node, L"Loop", false));
    // Playback starts here unless the load already left the video playing.
    if (!m_video->IsPlaying()) m_video->Play();
}

TVideo::~TVideo() {
    if (m_video && m_video->GetSprite()) m_video->GetSprite()->GetPlacement().ParentCensor = nullptr;
    m_video = nullptr;
}

// Aspect fitting runs first; fitting to the screen then starts from the size that step set.
void TVideo::FitDisplaySize() {
    const RefCounterPtr<Sprite>& sprite = m_video->GetSprite();
    if (!sprite) return;
    if (m_keepAspect) {
        RectF box;
        sprite->GetScaledRect(box, false);
        int frameWidth = 0;
        int frameHeight = 0;
        sprite->GetTexture()->GetFrameSize(frameWidth, frameHeight, 0);
        // A zero or unknown frame size leaves the display size unchanged.
        if (frameWidth > 0 && frameHeight > 0) {
            const RectF fitted = FitAspectRect(box, frameWidth, frameHeight);
            m_video->SetDisplaySize(static_cast<int>(fitted.Width()), static_cast<int>(fitted.Height()));
        }
    }
    if (m_fitToScreen) {
        RectF screen;
        GetOwner()->GetRect(screen);
        RectF current;
        sprite->GetScaledRect(current, false);
        // An empty current rect would give no ratio to fit, so it is skipped.
        if (current.Width() > 0.0f && current.Height() > 0.0f) {
            const RectF fitted = FitAspectRect(screen, current.Width(), current.Height());
            m_video->SetDisplaySize(static_cast<int>(fitted.Width()), static_cast<int>(fitted.Height()));
        }
    }
}

void TVideo::Reload() {
    const std::wstring source = ReadSettingValue<std::wstring>(*GetLayoutNode(), L"Source", std::wstring());
    if (source.empty()) return;
    const ResourceLocator locator(source);
    // Same rule as the other layout pictures: only relative sources that name the language are
    // loaded again.
    if (locator.IsAbsolute() || !locator.HasLanguagePlaceholder()) return;
    // A new load keeps the playing state, and starts the new sound renderer when playing.
    m_video->Load(source);
}

TObject* TVideo::Clone() { return new TVideo(GetOwner(), GetLayoutNode()); }

// Per-frame work is left to the video; Draw forwards the same way.
void TVideo::Update() { m_video->Update(); }

void TVideo::Draw() { m_video->Draw(); }

void TVideo::GetGraphic(RefCounterPtr<Graphic>& out) { out = m_video; }

// Installs the "TVideo" factory in the registry.
void TVideo::RegisterType() { TObjectRegistry::Instance().SetFactory(std::make_unique<impl::TVideoFactory>()); }

} // namespace vux
