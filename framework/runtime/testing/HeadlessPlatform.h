#pragma once
// A whole program run without a person: a fake desktop, a recording renderer, a clock that
// advances 1/60 s per frame (or a step of the script's choice), and a script of steps that waits for
// screens and sends input.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/testing/FakeDisplaySystem.h"
#include "display/window/sdl/DesktopSdl.h"
#include "runtime/engine/RuntimePlatform.h"
#include "runtime/testing/ScreenTrace.h"
#include "screens/core/ModalResult.h"

namespace vux::test {

// One step of a script: once `Ready` holds (at once when empty), `Action` runs
// in that frame. A step still waiting after `FrameBudget` frames fails the test
// with the screen trace, and the window is closed so that the run ends.
struct ScriptStep {
    std::string Description;
    std::function<bool()> Ready;
    std::function<void()> Action;
    int FrameBudget = 600;
};

// One program run: make it, script it, pass Platform() to the program.
class HeadlessPlatform {
public:
    explicit HeadlessPlatform(bool soundHardware = false);
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    RuntimePlatform Platform();

    void Then(ScriptStep step);
    // Puts the step before every waiting one: for a step's action that goes on in steps of its own before the
    // script does. Input that opens a popup runs the popup's frames inside the input call, so such an action queues
    // its next step first and sends its input last.
    void ThenFirst(ScriptStep step);
    // Waits until the screen of `layoutPath` is open and active, then acts.
    void WhenActive(const std::string& layoutPath, std::function<void()> action, int frameBudget = 600);
    // Waits `frames` frames, then acts.
    void AfterFrames(int frames, std::function<void()> action);

    // Closes the modal screen of the layout with `result` when it is next active
    // (answers queue up per layout, one a showing). Screens still waiting for
    // their controls close this way; every answer given is in Answered.
    void Answer(const std::string& layoutPath, ModalResult result);
    std::vector<std::string> Answered;

    // Input, sent to the window as the system would.
    void PressKey(int keyCode);
    // Presses the keys in order and releases them in the opposite order (Alt, Enter).
    void PressKeys(const std::vector<int>& keyCodes);
    void KeyDown(int keyCode);
    void KeyUp(int keyCode);
    // Each character as the system's typed-character message.
    void Type(const std::wstring& text);
    // The mouse as the system reports it: a move to a client-area pixel, and a
    // button pressed or released where the mouse is (MouseButtonLeft …), each
    // with the buttons held after it.
    void MoveMouse(int x, int y);
    void MouseDown(int button);
    void MouseUp(int button);
    // A move to the pixel, then a press and a release of the button there.
    void Click(int x, int y, int button);
    void CloseWindow();
    void Maximize();
    void SetActive(bool active);

    ScreenTrace& Trace() { return m_trace; }
    const ScreenTrace& Trace() const { return m_trace; }
    FakeDisplaySystem& System() { return m_system; }
    // The run's context and screen manager while they exist.
    GameContext* Context() const;
    ScreenManager* Manager() const { return m_manager; }

    int Frames() const { return m_frames; }
    // The time the clock advances by each frame from the next frame on; 1/60 s unless set. A longer step
    // lets a script run long stretches of play in fewer frames: everything the program times by the clock
    // runs that much further each frame.
    void SetFrameSeconds(double seconds);
    double GetFrameSeconds() const { return m_frameSeconds; }
    // Before the run: its renderer counts the draws instead of keeping each one, so that a long run's memory
    // and time do not grow with every frame drawn.
    bool QuietRendering = false;
    // Without it, the first menu of the run warns with a message box.
    bool HasSoundHardware() const { return m_soundHardware; }
    bool ScriptDone() const { return m_steps.empty(); }
    // Frames a run may go on after its script is done before it is stopped as hung.
    int IdleFrameLimit = 1200;

private:
    void Pump(bool& waitFlag, bool allowWait);
    void InstallClock();
    void ScreenManagerChanged(ScreenManager* manager);
    void Send(impl::WindowMessage message);
    void Stop(const std::string& why);
    void GiveAnswers();

    FakeDisplaySystem m_system;
    impl::DesktopSdl m_desktop;
    bool m_soundHardware;
    ScreenTrace m_trace;
    ScreenManager* m_manager = nullptr;
    std::shared_ptr<std::uint32_t> m_ticks;
    void* m_clockOwner = nullptr;
    std::deque<ScriptStep> m_steps;
    std::map<std::string, std::deque<ModalResult>> m_answers;
    int m_stepFrames = 0;
    int m_idleFrames = 0;
    int m_frames = 0;
    double m_frameSeconds = 1.0 / 60.0;
    // The clock's reading and the frame count when the step last changed.
    std::uint32_t m_stepBaseTicks = 100000;
    int m_stepBaseFrame = 0;
    bool m_stopped = false;
    int m_mouseX = 0;
    int m_mouseY = 0;
    // MouseButtonStateBits of the buttons held.
    unsigned m_mouseButtons = 0;
};

} // namespace vux::test
