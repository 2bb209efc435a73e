// The slide sources: layout slides, image series and the one-image slide screen.
#include "runtime/standard/SlideScreenLoader.h"

#include "core/Exception.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"
#include "core/Stream.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectPredicatePlaying.h"

namespace vux::impl {

namespace {

// A resource whose opening throws still counts as present. It stays in the series, and its slide
// then fails in CreateSlide, which catches the exception.
bool ResourceExists(const std::wstring& locator) {
    RefCounterPtr<InputStream> stream;
    try {
        return ResourceLoader::Instance().GetDataSource().Open(locator, stream);
    } catch (const Exception&) {
        return true;
    }
}

} // namespace

// The index is ignored because this loader has exactly one slide. A layout that throws while
// loading leaves `out` empty, and the call returns false.
bool StandardSlideScreenLoader::CreateSlide(GameContext& context, int, ScreenRefCounterPtr<Screen>& out) {
    out.Reset();
    try {
        out = new TScreen(TScreenDescription::FromNode(*m_description, TScreenKindScreen), context, LoadProgress());
    } catch (const Exception&) {
        out.Reset();
    }
    return !out.IsNull();
}

bool StandardSlideScreenLoader::IsSlideDone(Screen* slide) {
    auto* screen = dynamic_cast<TScreen*>(slide);
    // A slide that is not a TScreen has nothing to wait for. A TScreen is done once no object in
    // its list matches the playing predicate.
    if (screen == nullptr) return true;
    TObjectPredicatePlaying playing;
    RefCounterPtr<TObject> found;
    return !screen->GetTObjectList().Find(playing, found);
}

PureSlideScreenLoader::PureSlideScreenLoader(SettingsNode& description) : SlideScreenLoader(description) {
    const std::wstring source = description.GetValue(L"SlideSource", std::wstring());
    if (source.empty()) description.RaiseMissingChild(L"SlideSource");
    // The order is P, then P0, then P1 onwards. A missing P or P0 does not stop the search, but
    // the first missing number from 1 does. For example, with P, P1, P2 and P4 present, the list
    // is P, P1, P2.
    if (ResourceExists(source)) m_locators.push_back(source);
    if (ResourceExists(source + L"0")) m_locators.push_back(source + L"0");
    for (int n = 1;; ++n) {
        const std::wstring name = source + std::to_wstring(n);
        if (!ResourceExists(name)) break;
        m_locators.push_back(name);
    }
}

bool PureSlideScreenLoader::CreateSlide(GameContext& context, int index, ScreenRefCounterPtr<Screen>& out) {
    out.Reset();
    // An index outside the found series gives no slide and leaves `out` empty.
    if (index < 0 || index >= GetSlideCount()) return false;
    try {
        RefCounterPtr<PureSlideScreen> slide(new PureSlideScreen(context));
        // The image needs the slide as its owner, so it is attached after the slide exists. If the
        // image fails to load, the partly built slide is dropped with `out` empty.
        slide->SetImage(RefCounterPtr<TImage>(
            new TImage(slide.Get(), m_description.Get(), m_locators[static_cast<std::size_t>(index)])));
        out = slide.Get();
    } catch (const Exception&) {
        out.Reset();
    }
    return !out.IsNull();
}

PureSlideScreen::PureSlideScreen(GameContext& context) : Screen(context) {}

PureSlideScreen::~PureSlideScreen() = default;

void PureSlideScreen::Draw() {
    Screen::Draw();
    // The image is drawn after the base screen, so it lies on top of whatever the base draws.
    if (m_image) m_image->Draw();
}

} // namespace vux::impl
