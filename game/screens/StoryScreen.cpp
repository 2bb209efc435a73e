// The story screen: fitting the video above its banner, the subtitles by video frame, Skip and Forward.
#include "game/screens/StoryScreen.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/Debug.h"
#include "core/Rect.h"
#include "core/SettingValue.h"
#include "core/TextTable.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "display/graphics/Video.h"
#include "display/media/OggReader.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"
#include "screens/tobjects/TVideo.h"

namespace Tidewell {

namespace {

// "project/Screens/StoryIntro" → area "project", id "Screens/StoryIntro".
void SplitLayoutPath(const std::wstring& path, std::wstring& area, std::wstring& id) {
    // A path with no slash becomes the whole area, with an empty id.
    const std::size_t slash = path.find(L'/');
    area = path.substr(0, slash);
    id = slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
}

} // namespace

StoryScreen::StoryScreen(const std::wstring& layoutPath, vux::ScreenManager& manager, vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(layoutPath, vux::TScreenKindScreen), manager.GetContext(),
                        std::move(progress)),
      m_manager(manager) {
    const vux::TObjectList& objects = GetTObjectList();
    m_story = vux::RequireTObject<vux::TVideo>(objects, L"Story");
    m_banner = vux::RequireTObject<vux::TImage>(objects, L"Banner");
    m_subtitle = vux::RequireTObject<vux::TText>(objects, L"Subtitle");
    m_skip = vux::RequireTObject<vux::TButton>(objects, L"Skip");
    vux::FindTObject(objects, L"Forward", m_forward);
    vux::FindTObject(objects, L"FrameIndex", m_frameIndex);

    // The layout's colour is kept so that ShowSubtitle can put it back after each change of font.
    m_subtitleColor = m_subtitle->GetText()->GetDrawer().GetColor();
    m_subtitle->GetText()->SetText(std::wstring());
    // The subtitles are the program's: a language reload must not put the layout's text back.
    m_subtitle->SetKeepText(true);
    if (m_frameIndex) m_frameIndex->SetKeepText(true);
    // A layout without "CloseOnMovieStop" closes when the video stops.
    m_closeOnMovieStop = vux::ReadSettingValue<bool>(*GetDescription().LayoutNode, L"CloseOnMovieStop", true);
    // The screen is arranged before the subtitles load; Forward is disabled afterwards when there
    // are fewer than two subtitles to jump between.
    Arrange();
    LoadSubtitles();
    if (m_frameIndex && !vux::IsDebugMode()) m_frameIndex->SetEnabled(false);
    if (m_forward && m_subtitles.size() < 2) m_forward->SetEnabled(false);
}

// The area for the video is the screen minus the banner's frame height, and the video's scaled
// picture is fitted into it. If the picture or the area has no size, the display size is not
// touched and both fitted sizes stay 0; the placements below use those values anyway.
void StoryScreen::Arrange() {
    vux::RectF screen;
    GetRect(screen);
    vux::Sprite& banner = *m_banner->GetSprite();
    const float bannerWidth = banner.GetFrameWidth();
    const float bannerHeight = banner.GetFrameHeight();

    vux::RectF area = screen;
    area.bottom -= bannerHeight;
    vux::Video& video = *m_story->GetVideo();
    vux::Sprite& picture = *video.GetSprite();
    vux::RectF scaled;
    picture.GetScaledRect(scaled, false);
    float fittedWidth = 0.0f;
    float fittedHeight = 0.0f;
    if (scaled.Width() > 0.0f && scaled.Height() > 0.0f && area.Width() > 0.0f && area.Height() > 0.0f) {
        const vux::RectF fitted = vux::FitAspectRect(area, scaled.Width(), scaled.Height());
        fittedWidth = fitted.Width();
        fittedHeight = fitted.Height();
        video.SetDisplaySize(static_cast<int>(fittedWidth), static_cast<int>(fittedHeight));
    }
    picture.GetPlacement().Position = vux::Vec2F{0.0f, -bannerHeight / 2.0f};

    banner.GetPlacement().Position = vux::Vec2F{0.0f, fittedHeight / 2.0f - bannerHeight / 2.0f};
    // The banner is stretched only horizontally, to the fitted width: a 400-wide banner under an
    // 800-wide video gets a scale of 2. A banner with zero width keeps a scale of 1.
    banner.SetScale(bannerWidth > 0.0f ? fittedWidth / bannerWidth : 1.0f, 1.0f);
    vux::RectF bannerRect;
    banner.GetScaledRect(bannerRect, false);
    // The margin is half the screen width left over beside the scaled banner: 1024 minus 800,
    // halved, gives 112. Skip moves left by the margin and Forward moves right by it.
    const float margin = (screen.Width() - bannerRect.Width()) / 2.0f;

    m_subtitle->GetText()->GetPlacement().Position = vux::Vec2F{0.0f, fittedHeight / 2.0f};
    vux::GraphicPlacement& skip = m_skip->GetPlacement();
    skip.Position = vux::Vec2F{skip.Position.x - margin, fittedHeight / 2.0f};
    if (m_forward) {
        vux::GraphicPlacement& forward = m_forward->GetPlacement();
        forward.Position = vux::Vec2F{forward.Position.x + margin, fittedHeight / 2.0f};
    }
    if (m_frameIndex) {
        vux::GraphicPlacement& index = m_frameIndex->GetText()->GetPlacement();
        // FrameIndex is moved left by half the fitted width and up by half the fitted height plus
        // the banner height.
        index.Position =
            vux::Vec2F{index.Position.x - fittedWidth / 2.0f, index.Position.y - (fittedHeight + bannerHeight) / 2.0f};
    }
}

// Entries with no StartFrame, no TextId, or an empty text in the current language are skipped. A
// text is looked up as the layout id plus "/Subtitles/" plus its TextId. For example, IntroPath
// with TextId "S1" looks up "Screens/StoryIntro/Subtitles/S1" in area "project". When two entries
// share a start frame, the first is kept. The list ends sorted by start frame.
void StoryScreen::LoadSubtitles() {
    vux::RefCounterPtr<vux::SettingsNode> list;
    if (!GetDescription().LayoutNode->GetChild(L"Subtitles", true, list)) return;
    std::wstring area;
    std::wstring textId;
    SplitLayoutPath(GetLayoutPath(), area, textId);
    const vux::RefCounterPtr<vux::SettingsNodeEnumerator> children = list->GetEnumerator();
    vux::RefCounterPtr<vux::SettingsNode> child;
    while (children->Next(child)) {
        bool missing = false;
        SubtitleEntry entry;
        entry.StartFrame = vux::ReadSettingValue<std::int64_t>(*child, L"StartFrame", 0, &missing);
        if (missing) continue;
        entry.StopFrame = vux::ReadSettingValue<std::int64_t>(*child, L"StopFrame", -1);
        const std::wstring id = vux::ReadSettingValue<std::wstring>(*child, L"TextId", std::wstring());
        if (id.empty()) continue;
        entry.Text = vux::GetAreaText(area, textId + L"/Subtitles/" + id);
        if (entry.Text.empty()) continue;
        const std::wstring font = vux::ReadSettingValue<std::wstring>(*child, L"FontSource", std::wstring());
        // Without a FontSource, the Subtitle text's own font is used.
        if (font.empty())
            entry.Font = m_subtitle->GetText()->GetDrawer().GetFont();
        else
            vux::BitmapFont::Create(font, entry.Font);
        const bool taken = std::any_of(m_subtitles.begin(), m_subtitles.end(), [&](const SubtitleEntry& other) {
            return other.StartFrame == entry.StartFrame;
        });
        if (!taken) m_subtitles.push_back(std::move(entry));
    }
    std::stable_sort(m_subtitles.begin(), m_subtitles.end(),
                     [](const SubtitleEntry& a, const SubtitleEntry& b) { return a.StartFrame < b.StartFrame; });
}

std::int64_t StoryScreen::GetVideoFrame() const {
    const vux::OggReader* reader = m_story->GetVideo()->GetReader();
    vux::impl::TheoraDecoder* theora = reader != nullptr ? reader->GetTheora() : nullptr;
    // With no reader, or a reader without a Theora stream, the result is -1.
    return theora != nullptr ? theora->GetFrameNumber() : -1;
}

// Take subtitles 0–49, 50–99 and 120 onward, open-ended. With current 0 and frame 60, subtitle 0
// no longer holds the frame, so the search returns 1. Frame 110 falls in no range and returns -1.
// Frame 130 returns 2. After that, 2 stays while it is current, because it is open-ended.
int StoryScreen::ChooseSubtitle(const std::vector<SubtitleEntry>& subtitles, int current, std::int64_t frame) {
    if (current >= 0 && current < static_cast<int>(subtitles.size())) {
        const SubtitleEntry& shown = subtitles[static_cast<std::size_t>(current)];
        if (shown.StopFrame == -1) return current;
        if (shown.StartFrame <= frame && frame <= shown.StopFrame) return current;
    }
    for (std::size_t i = 0; i < subtitles.size(); ++i) {
        const SubtitleEntry& entry = subtitles[i];
        // The list is sorted by start, so when ranges overlap, the earliest-starting entry that
        // holds the frame wins.
        if (entry.StartFrame <= frame && (frame <= entry.StopFrame || entry.StopFrame == -1))
            return static_cast<int>(i);
    }
    return -1;
}

void StoryScreen::ShowSubtitle(int index) {
    m_current = index;
    vux::Text& text = *m_subtitle->GetText();
    // Index -1 clears the text and leaves the font as it is.
    if (index < 0) {
        text.SetText(std::wstring());
        return;
    }
    const SubtitleEntry& entry = m_subtitles[static_cast<std::size_t>(index)];
    text.SetFontAndText(entry.Font, entry.Text);
    // A new font brings a white drawer; the layout's colour goes back on.
    text.GetDrawer().SetColor(m_subtitleColor);
}

void StoryScreen::Update() {
    // The screen closes before any object updates once the video has stopped, but only if the
    // layout asks for that.
    if (m_closeOnMovieStop && !m_story->GetVideo()->IsPlaying()) {
        Cancel();
        return;
    }
    GetTObjectList().UpdateAll();
    const std::int64_t frame = GetVideoFrame();
    if (m_frameIndex) m_frameIndex->GetText()->SetText(vux::Int64ToString(frame));
    const int chosen = ChooseSubtitle(m_subtitles, m_current, frame);
    // The subtitle is changed only when the choice changes, so the font and text are not set again
    // on every frame.
    if (chosen != m_current) ShowSubtitle(chosen);
}

void StoryScreen::Forward() {
    // An open-ended subtitle has no later one to reach, so Forward closes the screen.
    if (m_current >= 0 && m_subtitles[static_cast<std::size_t>(m_current)].StopFrame == -1) {
        Cancel();
        return;
    }
    const std::int64_t frame = GetVideoFrame();
    // From -1 this starts at 0. Subtitles that begin before the current frame are passed over:
    // with starts 0, 50 and 120, current 0 and frame 70, the next is 2.
    std::size_t next = static_cast<std::size_t>(m_current + 1);
    while (next < m_subtitles.size() && m_subtitles[next].StartFrame < frame) ++next;
    // The next update chooses again; until then no subtitle of the old place shows.
    ShowSubtitle(-1);
    if (next >= m_subtitles.size()) {
        Cancel();
        return;
    }
    vux::Video& video = *m_story->GetVideo();
    if (vux::OggReader* reader = video.GetReader()) {
        // After the reader jumps to the subtitle's start frame, the video's playback time is set
        // from the decoder. If there is no Theora stream, the playback time is left unchanged.
        reader->SkipToFrame(m_subtitles[next].StartFrame);
        if (vux::impl::TheoraDecoder* theora = reader->GetTheora()) video.SetPlaybackTime(theora->GetTime());
    }
}

void StoryScreen::Click(vux::TButton* button) {
    if (button == m_skip.Get())
        Cancel();
    else if (m_forward && button == m_forward.Get())
        Forward();
}

// The new screen is built from the same layout path and starts again with no subtitle chosen.
void StoryScreen::Reload(vux::LoadProgress progress) {
    Replace(new StoryScreen(GetLayoutPath(), m_manager, std::move(progress)));
}

} // namespace Tidewell
