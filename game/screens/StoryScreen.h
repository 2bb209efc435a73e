#pragma once
// Tidewell::StoryScreen: a story video above a banner, with subtitles by video frame, Skip and Forward.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Color.h"
#include "display/graphics/BitmapFont.h"
#include "screens/core/TModalScreen.h"

namespace vux {
class ScreenManager;
class TButton;
class TImage;
class TText;
class TVideo;
} // namespace vux

namespace Tidewell {

// One subtitle: shown from StartFrame to StopFrame (both included; -1 keeps it until another is chosen).
struct SubtitleEntry {
    std::int64_t StartFrame = 0;
    std::int64_t StopFrame = -1;
    std::wstring Text;
    vux::RefCounterPtr<vux::BitmapFont> Font;
};

// Always closes with code 0 and no control name: skipped, played to its end or cancelled with Escape.
class StoryScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* IntroPath = L"project/Screens/StoryIntro";
    static constexpr const wchar_t* OutroPath = L"project/Screens/StoryOutro";

    // Needs the video "Story", the image "Banner", the text "Subtitle" and the button "Skip"; the button
    // "Forward" and the text "FrameIndex" are optional.
    StoryScreen(const std::wstring& layoutPath, vux::ScreenManager& manager, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;
    // Closes once the video stopped (when the layout asks for it), else shows the subtitle of the frame.
    void Update() override;
    // "Skip" closes, "Forward" jumps to the next subtitle; other buttons do nothing.
    void Click(vux::TButton* button) override;

    // Jumps to the next subtitle that starts at or after the current frame; closes when none is left or when
    // the current subtitle stays open-ended.
    void Forward();

    // The subtitle for the frame: an open-ended current one stays, a current one holding the frame stays, else
    // the first of the list holding it; -1 for none.
    static int ChooseSubtitle(const std::vector<SubtitleEntry>& subtitles, int current, std::int64_t frame);

    const std::vector<SubtitleEntry>& GetSubtitles() const { return m_subtitles; }
    int GetCurrentSubtitle() const { return m_current; }
    bool GetCloseOnMovieStop() const { return m_closeOnMovieStop; }
    // The frame shown by the video; -1 before its first picture or without a picture stream.
    std::int64_t GetVideoFrame() const;
    const vux::RefCounterPtr<vux::TVideo>& GetStory() const { return m_story; }

private:
    void Arrange();
    void LoadSubtitles();
    void ShowSubtitle(int index);

    vux::ScreenManager& m_manager;
    vux::RefCounterPtr<vux::TVideo> m_story;
    vux::RefCounterPtr<vux::TImage> m_banner;
    vux::RefCounterPtr<vux::TText> m_subtitle;
    vux::RefCounterPtr<vux::TButton> m_skip;
    vux::RefCounterPtr<vux::TButton> m_forward;
    vux::RefCounterPtr<vux::TText> m_frameIndex;
    std::vector<SubtitleEntry> m_subtitles;
    int m_current = -1;
    // The layout's colour of the subtitle, given again after a change of font.
    vux::Color m_subtitleColor{255, 255, 255, 255};
    bool m_closeOnMovieStop = true;
};

} // namespace Tidewell
