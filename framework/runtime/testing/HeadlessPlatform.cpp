// The headless program platform: fake desktop, recording renderer, frame clock and input script.
#include "runtime/testing/HeadlessPlatform.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/Conversions.h"
#include "core/FrameworkSingleton.h"
#include "core/posix/SystemPosix.h"
#include "display/context/RendererFactory.h"
#include "display/sound/Sound.h"
#include "display/testing/QuietRecordingRenderer.h"
#include "display/testing/RecordingRenderer.h"
#include "display/window/KeyTable.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "display/window/WindowMessage.h"
#include "display/window/WindowMessageHandler.h"
#include "runtime/standard/MenuScreen.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TModalScreen.h"

namespace vux::test {

namespace {

// The button-state bit of a framework mouse button; 0 for none.
unsigned MouseStateBitOf(int button) {
    // An unknown button fails the test and yields 0; MouseDown and MouseUp then send nothing.
    switch (button) {
    case MouseButtonLeft:
        return impl::MouseStateLeft;
    case MouseButtonMiddle:
        return impl::MouseStateMiddle;
    case MouseButtonRight:
        return impl::MouseStateRight;
    default:
        ADD_FAILURE() << "no mouse button has the number " << button;
        return 0;
    }
}

bool HardwarePresent() { return true; }
bool HardwareAbsent() { return false; }

// The scancode of a framework key code; either Enter key stands for code 93.
int ScancodeOf(int keyCode) {
    // Enter is looked up as KeyCodeEnterMain, so both Enter codes press the same key.
    if (keyCode == KeyCodeEnter) keyCode = KeyCodeEnterMain;
    // Takes the first scancode whose key code matches, searching every scancode.
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (impl::LookUpKeyCode(scancode) == keyCode) return scancode;
    }
    ADD_FAILURE() << "no key has the code " << keyCode;
    return SDL_SCANCODE_UNKNOWN;
}

void InstallRecordingRenderers(bool quiet) {
    RendererFactory& factory = RendererFactory::Instance();
    // Both back ends get a recording renderer, so the program records frames whichever back end it
    // chooses.
    for (RendererBackEnd backEnd : {RendererBackEndDirect3D8, RendererBackEndOpenGL}) {
        factory.SetConstructor(backEnd, [quiet](Window* window) {
            return quiet ? RefCounterPtr<Renderer>(new QuietRecordingRenderer(window))
                         : RefCounterPtr<Renderer>(new RecordingRenderer(window));
        });
    }
}

} // namespace

HeadlessPlatform::HeadlessPlatform(bool soundHardware)
    : m_desktop(m_system), m_soundHardware(soundHardware), m_ticks(std::make_shared<std::uint32_t>(100000)) {
    const std::vector<impl::DisplaySettings> modes = {Setting(800, 600, 32), Setting(1024, 768, 32),
                                                      Setting(1280, 960, 32), Setting(1280, 1024, 32)};
    m_system.AddDisplay(L"Main", Setting(1280, 1024, 32), modes);
    // The probe answers with the constructor's choice, and the destructor removes it.
    Sound::SetHardwareProbe(soundHardware ? &HardwarePresent : &HardwareAbsent);
    // A platform is one run of the program: the menus' one-a-run warning comes again.
    MenuScreen::RearmNoSoundcardWarning();
    InstallClock();
}

namespace {
// The platform whose clock the system service reads: a run's platform made before the last one is gone keeps
// the clock its own until it is.
const HeadlessPlatform* g_clockPlatform = nullptr;
} // namespace

HeadlessPlatform::~HeadlessPlatform() {
    Sound::SetHardwareProbe(nullptr);
    // Only the platform that owns the clock gives it back. The real tick source returns only to
    // the system service it was installed on, so a newer service is left alone.
    if (g_clockPlatform != this) return;
    g_clockPlatform = nullptr;
    if (impl::SystemPosix* system = SingletonHolderT<impl::SystemPosix>::TryGet(); system && system == m_clockOwner) {
        system->SetTickSource(&impl::SystemPosix::ReadMonotonicMilliseconds);
        system->SetSleeper(&impl::SystemPosix::SleepMilliseconds);
    }
}

// Every hook captures `this`, so the platform has to outlive the run that uses them.
// QuietRendering is read when windows are prepared, not here.
RuntimePlatform HeadlessPlatform::Platform() {
    RuntimePlatform platform;
    platform.Context.DesktopService = &m_desktop;
    platform.Context.PrepareWindows = [this](bool) { InstallRecordingRenderers(QuietRendering); };
    platform.Pump = [this](bool& waitFlag, bool allowWait) { Pump(waitFlag, allowWait); };
    platform.ScreenManagerChanged = [this](ScreenManager* manager) { ScreenManagerChanged(manager); };
    return platform;
}

void HeadlessPlatform::InstallClock() {
    // The program's start may make a new system service; the clock follows it.
    auto& system = dynamic_cast<impl::SystemPosix&>(System::Instance());
    // Pump calls this every frame. It does nothing unless the system service or the owning
    // platform has changed.
    if (&system == m_clockOwner && g_clockPlatform == this) return;
    system.SetTickSource([ticks = m_ticks] { return *ticks; });
    // A sleep returns at once and moves the fake clock forward by its length.
    system.SetSleeper([ticks = m_ticks](std::uint32_t milliseconds) { *ticks += milliseconds; });
    m_clockOwner = &system;
    g_clockPlatform = this;
}

void HeadlessPlatform::ScreenManagerChanged(ScreenManager* manager) {
    // The trace follows the current manager, so it never listens to two managers at once.
    if (m_manager) m_manager->GetScreenEventSource().RemoveEventSink(&m_trace);
    m_manager = manager;
    if (m_manager) m_manager->GetScreenEventSource().AddEventSink(&m_trace);
}

GameContext* HeadlessPlatform::Context() const {
    // Null before a manager with a root screen exists; Send and Stop rely on this.
    if (!m_manager || !m_manager->GetRootScreen()) return nullptr;
    return &m_manager->GetRootScreen()->GetContext();
}

void HeadlessPlatform::Then(ScriptStep step) { m_steps.push_back(std::move(step)); }

void HeadlessPlatform::ThenFirst(ScriptStep step) {
    m_steps.push_front(std::move(step));
    // Resetting the count gives the new front step its whole budget.
    m_stepFrames = 0;
}

void HeadlessPlatform::WhenActive(const std::string& layoutPath, std::function<void()> action, int frameBudget) {
    Then({"until " + layoutPath + " is active", [this, layoutPath] { return m_trace.IsActive(layoutPath); },
          std::move(action), frameBudget});
}

void HeadlessPlatform::AfterFrames(int frames, std::function<void()> action) {
    auto left = std::make_shared<int>(frames);
    // The counter is tested, then decremented. With frames 2, Ready is false twice and true on the
    // third frame, and the budget of 3 allows exactly that.
    Then({"after " + std::to_string(frames) + " frames", [left] { return (*left)-- <= 0; }, std::move(action),
          frames + 1});
}

void HeadlessPlatform::Pump(bool& waitFlag, bool allowWait) {
    (void)allowWait;
    ++m_frames;
    InstallClock();
    // One step a frame, kept on whole milliseconds without drifting. A sleep shorter than a frame passes inside
    // it; a longer one ends the frame where it ends, and the clock never goes back.
    std::uint32_t next = m_stepBaseTicks + static_cast<std::uint32_t>(
                                               std::lround((m_frames - m_stepBaseFrame) * m_frameSeconds * 1000.0));
    // The signed difference survives wraparound. When a sleep has already passed `next`, the base
    // moves forward by the excess: ticks 100300 against 100050 add 250, and later frames continue
    // from there.
    if (static_cast<std::int32_t>(next - *m_ticks) < 0) {
        m_stepBaseTicks += *m_ticks - next;
        next = *m_ticks;
    }
    *m_ticks = next;
    // Nothing may wait: an inactive window's pump goes on frame by frame.
    waitFlag = false;
    // Time still advances after Stop, but no answers are given and no steps run.
    if (m_stopped) return;
    // Answers come before steps, and at most one is given per frame.
    GiveAnswers();
    if (m_steps.empty()) {
        if (++m_idleFrames > IdleFrameLimit) {
            ADD_FAILURE() << "The program still runs " << IdleFrameLimit << " frames after its script ended.\n"
                          << m_trace.Text();
            Stop("idle");
        }
        return;
    }
    ScriptStep& step = m_steps.front();
    // A step without Ready runs at once. It is moved out and popped before its action runs, so a
    // step the action puts first with ThenFirst goes ahead of the rest.
    if (!step.Ready || step.Ready()) {
        ScriptStep ready = std::move(step);
        m_steps.pop_front();
        m_stepFrames = 0;
        if (ready.Action) ready.Action();
        // One step per frame, so each action sees at least a frame of the program's response.
        return;
    }
    // The front step has waited more frames than its budget. The test fails with the screen trace,
    // and the run stops.
    if (++m_stepFrames > step.FrameBudget) {
        ADD_FAILURE() << "Script step \"" << step.Description << "\" still waits after " << step.FrameBudget
                      << " frames. Screens so far:\n"
                      << m_trace.Text();
        Stop("budget");
    }
}

void HeadlessPlatform::SetFrameSeconds(double seconds) {
    // The negated test also rejects NaN.
    if (!(seconds > 0.0)) {
        ADD_FAILURE() << "a frame must take some time, not " << seconds << " s";
        return;
    }
    // Rebasing at the current tick applies the new length from now on without moving the clock.
    m_stepBaseTicks = *m_ticks;
    m_stepBaseFrame = m_frames;
    m_frameSeconds = seconds;
}

void HeadlessPlatform::Answer(const std::string& layoutPath, ModalResult result) {
    // Answers queue per layout path and are handed out in order, one each time that screen is
    // found shown.
    m_answers[layoutPath].push_back(std::move(result));
}

void HeadlessPlatform::GiveAnswers() {
    for (auto& [path, answers] : m_answers) {
        if (answers.empty()) continue;
        auto* modal = dynamic_cast<TModalScreen*>(m_trace.GetActive(path));
        // Only a modal screen that the trace reports active for that path and that is shown gets
        // an answer; otherwise the answer waits.
        if (!modal || !modal->IsShown()) continue;
        const ModalResult answer = answers.front();
        answers.pop_front();
        // The record names the control when the result has one, and the numeric code otherwise.
        Answered.push_back(path + " " +
                           (answer.ControlName.empty() ? std::to_string(answer.Code) : WideToUtf8(answer.ControlName)));
        // Idle frames count from the last answer: a script of answers is still running.
        m_idleFrames = 0;
        modal->Close(answer);
        // Returning after one close leaves other answers for later frames.
        return;
    }
}

void HeadlessPlatform::Stop(const std::string& why) {
    (void)why;
    m_stopped = true;
    m_steps.clear();
    // Closing the window and clearing the running flag both end the program's loop; with no
    // context only the window message is tried.
    CloseWindow();
    if (GameContext* context = Context()) context->SetRunning(false);
}

void HeadlessPlatform::Send(impl::WindowMessage message) {
    GameContext* context = Context();
    if (!context) {
        ADD_FAILURE() << "input sent while the program has no window";
        return;
    }
    Window& window = context->GetWindow();
    // The message is given the window's handle and handled synchronously, before Send returns.
    message.Window = window.GetHandle();
    dynamic_cast<impl::WindowMessageHandler&>(window).HandleMessage(message);
}

void HeadlessPlatform::KeyDown(int keyCode) {
    impl::WindowMessage message;
    message.Kind = impl::WindowMessageKind::KeyDown;
    message.Scancode = ScancodeOf(keyCode);
    Send(message);
}

void HeadlessPlatform::KeyUp(int keyCode) {
    impl::WindowMessage message;
    message.Kind = impl::WindowMessageKind::KeyUp;
    message.Scancode = ScancodeOf(keyCode);
    Send(message);
}

void HeadlessPlatform::PressKey(int keyCode) { PressKeys({keyCode}); }

void HeadlessPlatform::PressKeys(const std::vector<int>& keyCodes) {
    for (int code : keyCodes) KeyDown(code);
    // Keys go down in order and come up in reverse, as a chord such as Ctrl+X is released.
    for (auto code = keyCodes.rbegin(); code != keyCodes.rend(); ++code) KeyUp(*code);
}

void HeadlessPlatform::Type(const std::wstring& text) {
    for (wchar_t character : text) {
        impl::WindowMessage message;
        message.Kind = impl::WindowMessageKind::Char;
        message.Character = static_cast<char32_t>(character);
        Send(message);
    }
}

void HeadlessPlatform::MoveMouse(int x, int y) {
    // The position is kept, because later button messages carry it.
    m_mouseX = x;
    m_mouseY = y;
    impl::WindowMessage message;
    message.Kind = impl::WindowMessageKind::MouseMove;
    message.X = x;
    message.Y = y;
    message.ButtonStates = m_mouseButtons;
    Send(message);
}

void HeadlessPlatform::MouseDown(int button) {
    const unsigned bit = MouseStateBitOf(button);
    if (bit == 0) return;
    // The bit is set before sending, so the message's states include the button just pressed.
    m_mouseButtons |= bit;
    impl::WindowMessage message;
    message.Kind = impl::WindowMessageKind::MouseButtonDown;
    message.Button = button;
    message.X = m_mouseX;
    message.Y = m_mouseY;
    message.ButtonStates = m_mouseButtons;
    Send(message);
}

void HeadlessPlatform::MouseUp(int button) {
    const unsigned bit = MouseStateBitOf(button);
    if (bit == 0) return;
    // The bit is cleared first, so the states no longer show the released button.
    m_mouseButtons &= ~bit;
    impl::WindowMessage message;
    message.Kind = impl::WindowMessageKind::MouseButtonUp;
    message.Button = button;
    message.X = m_mouseX;
    message.Y = m_mouseY;
    message.ButtonStates = m_mouseButtons;
    Send(message);
}

void HeadlessPlatform::Click(int x, int y, int button) {
    // Moving first makes the press and release land at the given point.
    MoveMouse(x, y);
    MouseDown(button);
    MouseUp(button);
}

void HeadlessPlatform::CloseWindow() {
    impl::WindowMessage message;
    message.Kind = impl::WindowMessageKind::Close;
    // Sent like any other input; without a window it fails the test.
    Send(message);
}

void HeadlessPlatform::Maximize() {
    impl::WindowMessage message;
    message.Kind = impl::WindowMessageKind::Maximize;
    Send(message);
}

void HeadlessPlatform::SetActive(bool active) {
    impl::WindowMessage message;
    message.Kind = impl::WindowMessageKind::Activate;
    // Anything other than true sends the inactive state.
    message.Activation = active ? impl::WindowActivation::Active : impl::WindowActivation::Inactive;
    Send(message);
}

} // namespace vux::test
