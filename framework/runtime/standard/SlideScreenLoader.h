#pragma once
// The sources of a slide show's slides: a whole layout, or a numbered series of images.

#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "core/SettingsNode.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TImage.h"

namespace vux {

namespace impl {

class SlideScreenLoader {
public:
    explicit SlideScreenLoader(SettingsNode& description) : m_description(&description) {}
    virtual ~SlideScreenLoader() = default;
    SlideScreenLoader(const SlideScreenLoader&) = delete;
    SlideScreenLoader& operator=(const SlideScreenLoader&) = delete;

    virtual int GetSlideCount() = 0;
    // False, with `out` empty, when the slide could not be made.
    virtual bool CreateSlide(GameContext& context, int index, ScreenRefCounterPtr<Screen>& out) = 0;
    // Whether the show may move on from this slide.
    virtual bool IsSlideDone(Screen* slide) = 0;

protected:
    RefCounterPtr<SettingsNode> m_description;
};

// One slide: the description is a screen layout of its own.
class StandardSlideScreenLoader : public SlideScreenLoader {
public:
    using SlideScreenLoader::SlideScreenLoader;
    int GetSlideCount() override { return 1; }
    bool CreateSlide(GameContext& context, int index, ScreenRefCounterPtr<Screen>& out) override;
    // Not while a movie or a video of the slide plays.
    bool IsSlideDone(Screen* slide) override;
};

// "SlideSource" P: the images P, P0, P1, P2 … that exist (from 1 on, up to the first gap).
class PureSlideScreenLoader : public SlideScreenLoader {
public:
    explicit PureSlideScreenLoader(SettingsNode& description);
    int GetSlideCount() override { return static_cast<int>(m_locators.size()); }
    bool CreateSlide(GameContext& context, int index, ScreenRefCounterPtr<Screen>& out) override;
    bool IsSlideDone(Screen*) override { return true; }
    const std::vector<std::wstring>& GetLocators() const { return m_locators; }

private:
    std::vector<std::wstring> m_locators;
};

// A slide of one image.
class PureSlideScreen : public Screen {
public:
    explicit PureSlideScreen(GameContext& context);
    ~PureSlideScreen() override;
    // The image is made with this screen as its owner, so it comes after construction.
    void SetImage(const RefCounterPtr<TImage>& image) { m_image = image; }
    TImage* GetImage() const { return m_image.Get(); }
    void Reload(LoadProgress) override {}
    void Update() override {}
    void Draw() override;

private:
    RefCounterPtr<TImage> m_image;
};

} // namespace impl
} // namespace vux
