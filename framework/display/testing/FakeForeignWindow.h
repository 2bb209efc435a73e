#pragma once
// vux::test::FakeForeignWindow: a scripted foreign child window and its own message handler, for alien windows.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/window/ForeignWindow.h"
#include "display/window/WindowMessageHandler.h"

namespace vux::test {

// The foreign window's own handler: records the kinds it is given.
class RecordingMessageHandler : public impl::WindowMessageHandler {
public:
    void Attach(WindowHandle) override {}
    bool HandleMessage(impl::WindowMessage& message) override {
        Kinds.push_back(message.Kind);
        return false;
    }
    std::vector<impl::WindowMessageKind> Kinds;
};

// The window's state lives in a shared record, so that a test still sees
// it after the alien window (which owns the fake) is gone.
struct ForeignWindowState {
    WindowHandle Handle = reinterpret_cast<WindowHandle>(std::uintptr_t{0x5a10});
    bool Child = true;
    std::uintptr_t UserData = 0;
    impl::WindowMessageHandler* Handler = nullptr;
    int Width = 320;
    int Height = 200;
    std::wstring Title = L"host";
    bool PointerOverClient = false;
    // Every SetClassCursor: "arrow" or "none".
    std::vector<std::string> Cursors;
};

class FakeForeignWindow : public impl::ForeignWindow {
public:
    explicit FakeForeignWindow(std::shared_ptr<ForeignWindowState> state) : m_state(std::move(state)) {}

    WindowHandle GetHandle() override { return m_state->Handle; }
    bool IsChild() override { return m_state->Child; }
    std::uintptr_t GetUserData() override { return m_state->UserData; }
    void SetUserData(std::uintptr_t data) override { m_state->UserData = data; }
    impl::WindowMessageHandler* Subclass(impl::WindowMessageHandler& handler) override {
        impl::WindowMessageHandler* previous = m_state->Handler;
        m_state->Handler = &handler;
        return previous;
    }
    void Restore(impl::WindowMessageHandler* previous) override { m_state->Handler = previous; }
    void GetClientSize(int& width, int& height) override {
        width = m_state->Width;
        height = m_state->Height;
    }
    std::wstring GetTitle() override { return m_state->Title; }
    void SetTitle(const std::wstring& title) override { m_state->Title = title; }
    bool IsPointerOverClient() override { return m_state->PointerOverClient; }
    void SetClassCursor(bool show) override { m_state->Cursors.push_back(show ? "arrow" : "none"); }

private:
    std::shared_ptr<ForeignWindowState> m_state;
};

} // namespace vux::test
