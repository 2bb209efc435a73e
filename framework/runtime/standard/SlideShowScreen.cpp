// SlideShowScreen: loading the slides, changing slides with their transitions, timing, input; instructions, credits.
#include "runtime/standard/SlideShowScreen.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "display/render/Renderer.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "screens/core/ScreenTransitionFactory.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectLookup.h"

namespace vux {

namespace {

// The three child names under "SlideScreens" that describe the show's default transitions rather
// than slides; LoadSlides skips them so none of them becomes a slide.
bool IsTransitionElement(const std::wstring& name) {
    return name == L"Transition" || name == L"OpenTransition" || name == L"CloseTransition";
}

} // namespace

// Reads only settings and the background here. The slides themselves are loaded by Restart, which
// runs on the first showing. A layout without "Speed" gets 1 second.
SlideShowScreen::SlideShowScreen(const std::wstring& layoutPath, GameContext& context, LoadProgress progress)
    : TModalScreen(TScreenDescription(layoutPath, TScreenKindScreen), context, std::move(progress)),
      m_sequence(new impl::TransitionSequence(context)) {
    const RefCounterPtr<SettingsNode> layout = GetDescription().LayoutNode;
    const SettingsNode& node = *layout;
    m_speed = ReadSettingValue<float>(node, L"Speed", 1.0f);
    RefCounterPtr<SettingsNode> slides;
    if (node.GetChild(L"SlideScreens", true, slides)) {
        // Index 0 is the default open transition and 1 the default close one, matching the indices
        // GoToSlide passes to each slide's GetTransitionInfo.
        ReadScreenTransitionInfo(*slides, m_openTransition, 0);
        ReadScreenTransitionInfo(*slides, m_closeTransition, 1);
    }
    RefCounterPtr<TObject> background;
    // The background is taken out of the object list so that DrawAll cannot paint it over the
    // slides. Update and Draw handle it themselves, and Draw paints it before the transition
    // sequence.
    if (GetTObjectList().Find([](TObject* object) { return object->GetName() == L"Background"; }, background)) {
        m_background = background;
        GetTObjectList().Remove(background.Get());
    }
}

SlideShowScreen::~SlideShowScreen() = default;

// Builds one loader per slide child, in document order. Clearing first keeps repeated calls from
// stacking loaders. Without "SlideScreens" the list stays empty, and Update and Draw then skip the
// transition sequence entirely.
void SlideShowScreen::LoadSlides() {
    m_loaders.clear();
    RefCounterPtr<SettingsNode> slides;
    if (!GetDescription().LayoutNode->GetChild(L"SlideScreens", true, slides)) return;
    const RefCounterPtr<SettingsNodeEnumerator> children = slides->GetEnumerator();
    RefCounterPtr<SettingsNode> child;
    while (children->Next(child)) {
        if (IsTransitionElement(child->GetName())) continue;
        RefCounterPtr<SettingsNode> source;
        // A child holding a "SlideSource" gets the pure loader; every other non-transition child
        // gets the standard one.
        if (child->GetChild(L"SlideSource", false, source))
            m_loaders.push_back(std::make_unique<impl::PureSlideScreenLoader>(*child));
        else
            m_loaders.push_back(std::make_unique<impl::StandardSlideScreenLoader>(*child));
    }
}

// One loader may stand for several slides, so the total is the sum of the loaders' counts, not the
// number of loaders.
int SlideShowScreen::GetSlideCount() const {
    int total = 0;
    for (const auto& loader : m_loaders) total += loader->GetSlideCount();
    return total;
}

// Walks the loaders, subtracting each count until the index falls inside one. With counts 2 and 3,
// index 3 becomes 1 after the first loader and is local slide 1 of the second. Index 5 or any
// negative index yields nullptr and leaves `local` untouched.
impl::SlideScreenLoader* SlideShowScreen::FindSlide(int index, int& local) const {
    if (index < 0) return nullptr;
    for (const auto& loader : m_loaders) {
        const int count = loader->GetSlideCount();
        if (index < count) {
            local = index;
            return loader.get();
        }
        index -= count;
    }
    return nullptr;
}

// Resetting both indices makes Step(1) target slide 0 and keeps a slide prefetched from the old
// loaders from being reused.
void SlideShowScreen::Restart() {
    try {
        LoadSlides();
        m_current = -1;
        m_prefetched = -1;
        Step(1);
    } catch (const Exception&) {
        // The exception has logged itself; the show stays without a slide.
    }
}

void SlideShowScreen::Step(int direction) {
    // Running out going forward closes the show as accepted. Running out going backward leaves it
    // on its current slide.
    if (!GoToSlide(direction) && direction >= 1) Close(ModalResult(ModalAccepted, std::wstring()));
}

// Each pass tries the slide `direction` away from the current one. The current index moves even
// when creation fails, so the next pass continues past the failed slide. For example, from 2 with
// slide 3 failing, the next pass tries 4.
bool SlideShowScreen::GoToSlide(int direction) {
    for (;;) {
        const int target = m_current + direction;
        int local = 0;
        impl::SlideScreenLoader* loader = FindSlide(target, local);
        if (loader == nullptr) return false;
        ScreenRefCounterPtr<Screen> slide;
        // A slide prefetched by Update is taken over and forgotten, so it is never handed out
        // twice.
        if (target == m_prefetched) {
            slide = m_prefetchedSlide;
            m_prefetched = -1;
            m_prefetchedSlide.Reset();
        } else {
            loader->CreateSlide(GetContext(), local, slide);
        }
        // Computed before m_current changes. True for the first slide after Restart, where both
        // transitions are replaced by a default ScreenTransitionInfo.
        const bool first = m_current < 0;
        const ScreenRefCounterPtr<Screen> old = m_currentSlide;
        m_current = target;
        m_currentSlide = slide;
        m_currentLoader = loader;
        // A slide that could not be made is skipped in the direction of travel.
        if (slide.IsNull()) continue;

        const ScreenTransitionInfo instant;
        float delay = 0.0f;
        if (!old.IsNull()) {
            // The leaving slide's own close transition wins unless its Type is TransitionUnset; in
            // that case the show's default close transition is used.
            const ScreenTransitionInfo& own = old->GetTransitionInfo(1);
            const ScreenTransitionInfo& close =
                first ? instant : (own.Type != TransitionUnset ? own : m_closeTransition);
            delay += close.Duration;
            m_sequence->CloseCurrent(&close);
        }
        const ScreenTransitionInfo& own = slide->GetTransitionInfo(0);
        const ScreenTransitionInfo& open = first ? instant : (own.Type != TransitionUnset ? own : m_openTransition);
        delay += open.Duration;
        m_sequence->Show(slide.Get(), &open);
        // The slide's time starts only after both transitions. With Speed 1, close 0.5 and open
        // 0.5, the timer is 2 seconds. It is set even at Speed 0, but Update counts it down only
        // when Speed is above 0.
        m_timer = m_speed + delay;
        return true;
    }
}

void SlideShowScreen::Update() {
    if (!m_loaders.empty()) {
        if (m_speed > 0.0f) {
            m_timer -= GetClock().Delta;
            // Once expired, the timer stays at or below zero. A slide its loader reports as not
            // done is therefore checked again every frame until it is done.
            if (m_timer <= 0.0f) {
                const bool waiting = m_currentLoader != nullptr && !m_currentSlide.IsNull() &&
                                     !m_currentLoader->IsSlideDone(m_currentSlide.Get());
                if (!waiting) Step(1);
            }
        }
        impl::TransitionNode* node = m_sequence->GetLatestNode();
        // Prefetching waits until the latest transition has started and finished, so building the
        // next slide does not happen while a transition is running.
        if (IsShown() && (node == nullptr || (node->CanStart() && node->GetTransition().IsFinished()))) {
            const int next = m_current + 1;
            int local = 0;
            // Matching m_prefetched stops the same next slide from being rebuilt every frame.
            if (next != m_prefetched && next >= 0) {
                if (impl::SlideScreenLoader* loader = FindSlide(next, local)) {
                    m_prefetched = next;
                    loader->CreateSlide(GetContext(), local, m_prefetchedSlide);
                }
            }
        }
        m_sequence->Update();
    }
    GetTObjectList().UpdateAll();
    // The background updates even when there are no slides.
    if (m_background) m_background->Update();
}

void SlideShowScreen::Draw() {
    Screen::Draw();
    Renderer& renderer = *GetContext().GetRenderer();
    // The previous projection is restored at the end, so whatever draws after this screen keeps
    // its own projection.
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    renderer.Clear(GetBackgroundColor());
    if (m_background) m_background->Draw();
    if (!m_loaders.empty()) m_sequence->Draw();
    GetTObjectList().DrawAll();
    renderer.SetWorldProjection(previous.Get());
}

void SlideShowScreen::SetActive(bool active) {
    TModalScreen::SetActive(active);
    // Forwarded so that transitions running inside the sequence see the same activation as the
    // screen.
    m_sequence->SetActive(active);
}

void SlideShowScreen::KeyDown(KeyboardInput& input, int code) {
    TScreen::KeyDown(input, code);
    // Escape closes the show as cancelled whatever the advance mode is.
    if (code == KeyCodeEscape) {
        Close(ModalResult(ModalCancelled, std::wstring()));
        return;
    }
    // F5 and Ctrl never advance. Every other key advances when AdvanceOnKey is set.
    if (code == KeyCodeF5 || code == KeyCodeCtrl) return;
    if ((m_advanceMode & AdvanceOnKey) != 0) Step(1);
}

void SlideShowScreen::ButtonDown(MouseInput& input, const MouseButtonEvent& event) {
    TModalScreen::ButtonDown(input, event);
    // Any mouse button advances when AdvanceOnMouse is set, after the base class has handled the
    // press.
    if ((m_advanceMode & AdvanceOnMouse) != 0) Step(1);
}

void SlideShowScreen::OnShow(bool again) {
    TModalScreen::OnShow(again);
    // Only the first showing restarts. A screen shown again keeps its current slide.
    if (!again) Restart();
}

SlideShowScreen* SlideShowScreen::CreateSame(LoadProgress progress) {
    return new SlideShowScreen(GetLayoutPath(), GetContext(), std::move(progress));
}

// This runs after the replacement's constructor has read the layout. A reloaded show therefore
// keeps the old advance mode and Speed, even if the layout's "Speed" has changed.
void SlideShowScreen::TakeSettingsFrom(const SlideShowScreen& other) {
    m_advanceMode = other.m_advanceMode;
    m_speed = other.m_speed;
}

void SlideShowScreen::Reload(LoadProgress progress) {
    // The temporary RefCounterPtr keeps the new show alive through Replace.
    Replace(RefCounterPtr<SlideShowScreen>(CreateSame(std::move(progress))).Get());
}

void SlideShowScreen::Replace(Screen* replacement) {
    // Restart runs before the base Replace, so the replacement is back on slide 0 with the old
    // settings when it takes over.
    if (auto* show = dynamic_cast<SlideShowScreen*>(replacement)) {
        show->TakeSettingsFrom(*this);
        show->Restart();
    }
    TModalScreen::Replace(replacement);
}

InstructionsScreen::InstructionsScreen(GameContext& context, LoadProgress progress)
    : SlideShowScreen(LayoutPath, context, std::move(progress)) {
    // Only keys advance, so mouse presses are left to the buttons. Buttons missing from the layout
    // stay null, and Update checks each one.
    SetAdvanceMode(AdvanceOnKey);
    FindTObject(GetTObjectList(), L"Menu", m_menu);
    FindTObject(GetTObjectList(), L"Back", m_back);
    FindTObject(GetTObjectList(), L"Forward", m_forward);
    FindTObject(GetTObjectList(), L"Play", m_play);
}

InstructionsScreen::~InstructionsScreen() { Log(LogInfo) << L"InstructionsScreen destroyed."; }

void InstructionsScreen::Update() {
    SlideShowScreen::Update();
    const bool first = GetCurrentIndex() == 0;
    // With no slides the index is -1 and the count minus one is also -1, so `last` holds.
    const bool last = GetCurrentIndex() == GetSlideCount() - 1;
    auto setDepressed = [](const RefCounterPtr<TButton>& button, bool depressed) {
        // SetPressedLook is called only when the look actually changes.
        if (button && button->GetCore().Depressed != depressed) button->SetPressedLook(depressed);
    };
    if (m_menu) m_menu->SetEnabled((m_buttonMode & MenuOnFirst) != 0 && first);
    setDepressed(m_back, (m_buttonMode & BackDepressedOnFirst) != 0 && first);
    // Back is disabled exactly where an existing Menu button takes its place. With the default
    // mode 0, Menu and Play stay disabled and Back and Forward stay enabled.
    if (m_back) m_back->SetEnabled(!(m_menu && (m_buttonMode & MenuOnFirst) != 0 && first));
    if (m_play) m_play->SetEnabled((m_buttonMode & PlayOnLast) != 0 && last);
    setDepressed(m_forward, (m_buttonMode & ForwardDepressedOnLast) != 0 && last);
    if (m_forward) m_forward->SetEnabled(!(m_play && (m_buttonMode & PlayOnLast) != 0 && last));
}

void InstructionsScreen::Click(TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"Back") {
        // Going back uses GoToSlide rather than Step, so it can never close the show. On the first
        // slide Back closes through its button instead.
        if (GetCurrentIndex() != 0)
            GoToSlide(-1);
        else
            CloseByControl(button);
    } else if (name == L"Forward") {
        // On the last slide Forward closes through its button instead of closing as accepted
        // through Step.
        if (GetCurrentIndex() + 1 == GetSlideCount())
            CloseByControl(button);
        else
            Step(1);
    } else {
        // Every other button, such as "Menu" or "Play", closes the show through CloseByControl
        // with that button.
        CloseByControl(button);
    }
}

SlideShowScreen* InstructionsScreen::CreateSame(LoadProgress progress) {
    return new InstructionsScreen(GetContext(), std::move(progress));
}

void InstructionsScreen::TakeSettingsFrom(const SlideShowScreen& other) {
    SlideShowScreen::TakeSettingsFrom(other);
    // The button mode is copied only from another instructions screen; other slide shows have
    // none.
    if (const auto* instructions = dynamic_cast<const InstructionsScreen*>(&other))
        m_buttonMode = instructions->m_buttonMode;
}

CreditsScreen::CreditsScreen(const std::wstring& layoutPath, GameContext& context, LoadProgress progress)
    : SlideShowScreen(layoutPath, context, std::move(progress)) {
    // Speed 0 and advance mode 0 override the layout, so neither time nor input moves the credits
    // on.
    SetSpeed(0.0f);
    SetAdvanceMode(0);
}

SlideShowScreen* CreditsScreen::CreateSame(LoadProgress progress) {
    // The layout path is passed on, unlike instructions, whose path is fixed.
    return new CreditsScreen(GetLayoutPath(), GetContext(), std::move(progress));
}

} // namespace vux
