/*
 * Builds a GameContext for tests over a fake display system with two displays: "Main" at the
 * origin and "Side" to its right at x 1280, each listing the same six modes. It also supplies
 * recording renderers for both back ends, a scoped sound service and a user-data sandbox. The
 * constructor registers the renderer constructors on the process-wide RendererFactory. Build then
 * creates the context from settings XML plus Services(). The destructor drops that context before
 * clearing the fake audio runtime's calls. Members are constructed in declaration order, and
 * desktop is built on system, so system must stay declared before desktop.
 */
#pragma once
// An application context over the fake desktop, a recording renderer named
// like a real back end, the recording audio runtime and a sandboxed player store.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Debug.h"
#include "core/PlayerData.h"
#include "core/PlayerDataFile.h"
#include "core/PlayerManager.h"
#include "core/SettingsNode.h"
#include "core/testing/DataFixture.h"
#include "core/testing/UserDataSandbox.h"
#include "display/context/GameContext.h"
#include "display/testing/FakeDisplaySystem.h"
#include "display/testing/RecordingRenderer.h"
#include "display/testing/SoundTesting.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "display/window/sdl/DesktopSdl.h"

namespace vux::test {

// A recording renderer that answers to a back end's name and notes its end
// among the audio runtime's calls, so that tests can see the order of the two.
class NamedRecordingRenderer : public RecordingRenderer {
public:
    NamedRecordingRenderer(Window* window, std::wstring name) : RecordingRenderer(window), m_name(std::move(name)) {}
    // Writing into FakeTavoApi::Calls puts the renderer's end in the same list as the audio
    // runtime's calls, so a test can check which came first.
    ~NamedRecordingRenderer() override { FakeTavoApi::Calls().push_back("renderer destroyed"); }
    std::wstring GetName() override { return m_name; }

private:
    std::wstring m_name;
};

// Sets the process's debug flag for one scope.
class DebugModeScope {
public:
    // The previous flag is saved before the new one is set and put back by the destructor, so
    // nested scopes unwind in reverse order.
    explicit DebugModeScope(bool debug) : m_previous(IsDebugMode()) { SetDebugMode(debug); }
    ~DebugModeScope() { SetDebugMode(m_previous); }
    DebugModeScope(const DebugModeScope&) = delete;
    DebugModeScope& operator=(const DebugModeScope&) = delete;

private:
    bool m_previous;
};

// The parsed XML becomes the single layer of a SettingsNode with no parent, owned by the returned
// pointer.
inline RefCounterPtr<SettingsNode> SettingsFromXml(const std::string& text) {
    return RefCounterPtr<SettingsNode>(new SettingsNode(nullptr, {ParseXml(text)}));
}

class ContextFixture {
public:
    explicit ContextFixture(bool hardware = true) : sound(hardware), desktop(system) {
        // Drops calls left by earlier fixtures, so a test sees only its own.
        FakeTavoApi::Clear();
        const std::vector<impl::DisplaySettings> modes = {
            Setting(800, 600, 32),  Setting(1024, 768, 32),  Setting(1152, 864, 32),
            Setting(1280, 960, 32), Setting(1280, 1024, 32), Setting(1024, 768, 16),
        };
        system.AddDisplay(L"Main", Setting(1280, 1024, 32), modes, 0, 0);
        system.AddDisplay(L"Side", Setting(1280, 1024, 24), modes, 1280, 0);
        RendererFactory& factory = RendererFactory::Instance();
        // Each constructor appends its back end's name to BackEnds before making the renderer, so
        // a test can see which back ends were tried and in what order.
        factory.SetConstructor(RendererBackEndDirect3D8, [this](Window* window) {
            BackEnds.push_back("Direct3D8");
            return RefCounterPtr<Renderer>(new NamedRecordingRenderer(window, L"Direct3D8"));
        });
        factory.SetConstructor(RendererBackEndOpenGL, [this](Window* window) {
            BackEnds.push_back("OpenGL");
            return RefCounterPtr<Renderer>(new NamedRecordingRenderer(window, L"OpenGL"));
        });
    }
    ~ContextFixture() {
        // Resetting the context first lets its renderer note "renderer destroyed"; the clear that
        // follows leaves no calls behind for the next fixture.
        built.Reset();
        FakeTavoApi::Clear();
    }
    ContextFixture(const ContextFixture&) = delete;
    ContextFixture& operator=(const ContextFixture&) = delete;

    GameContextServices Services() {
        GameContextServices services;
        services.DesktopService = &desktop;
        services.SoundService = &sound.Get();
        // Each call records its OpenGL flag and how many native windows existed at that moment.
        services.PrepareWindows = [this](bool openGL) {
            PreparedForOpenGL.push_back(openGL);
            WindowsWhenPrepared = system.GetWindowCount();
        };
        services.ApplicationTitle = [this] { return Title; };
        services.DataFolder = L"/data/Bayvane";
        services.MainMusic = RefCounterPtr<TavoSoundXml>();
        return services;
    }

    GameContext& Build(const std::string& settings = "<framework/>") {
        // Replacing built releases any context from an earlier Build.
        built = RefCounterPtr<GameContext>(new GameContext(*SettingsFromXml(settings), Services()));
        return *built;
    }

    // When frameworkData is non-empty, its bytes become the player's "framework" data file, at the
    // player's data path converted from wide to UTF-8.
    RefCounterPtr<Player> AddPlayer(const std::wstring& name, const std::string& frameworkData = std::string()) {
        RefCounterPtr<Player> player;
        PlayerManager::Instance().CreatePlayer(name, player);
        if (!frameworkData.empty()) {
            WriteFileBytes(std::filesystem::path(WideToUtf8(GetPlayerDataPath(*player, L"framework"))), frameworkData);
        }
        return player;
    }

    RefCounterPtr<XmlNode> StoredData(const Player& player) {
        PlayerDataFile data(player, L"framework");
        return data.GetRoot();
    }

    // Needs a prior Build. A reference dynamic_cast throws std::bad_cast when the renderer is not
    // a NamedRecordingRenderer.
    NamedRecordingRenderer& GetRenderer() const { return dynamic_cast<NamedRecordingRenderer&>(*built->GetRenderer()); }

    UserDataSandbox sandbox;
    ScopedSoundService sound;
    FakeDisplaySystem system;
    impl::DesktopSdl desktop;
    std::wstring Title = L"Bayvane";
    std::vector<std::string> BackEnds;
    std::vector<bool> PreparedForOpenGL;
    std::size_t WindowsWhenPrepared = 0;
    RefCounterPtr<GameContext> built;
};

} // namespace vux::test
