// Fuzz target "layout": a screen layout loaded with every registered T-object type, then updated and drawn.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ForgetfulRenderer.h"
#include "FuzzWorld.h"
#include "core/Exception.h"
#include "core/LoadProgress.h"
#include "core/ResourceLoader.h"
#include "core/SettingsLoader.h"
#include "display/context/RendererFactory.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "runtime/engine/LayoutTypes.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace {

// One application context and screen for the whole run, over the product's
// data: its settings, pictures, fonts, particle effects and the movie module.
class LayoutWorld {
public:
    static LayoutWorld& Instance() {
        static LayoutWorld world;
        return world;
    }

    // Forgets what the input's frames and sounds left in the recording stand-ins,
    // which would otherwise grow with every input of a long run.
    void ForgetRecordings() {
        auto& renderer = dynamic_cast<vux::test::RecordingRenderer&>(*Context->GetRenderer());
        renderer.Calls.clear();
        renderer.ClearProjections.clear();
        vux::test::FakeTavoApi::Clear();
    }

    // First: making the sandbox drops every framework singleton, the renderer factory the fixture sets up among them.
    bayvane::fuzz::FuzzWorld& World = bayvane::fuzz::FuzzWorld::Instance();
    vux::test::ContextFixture Fixture;
    vux::GameContext* Context = nullptr;
    vux::RefCounterPtr<vux::test::ProbeScreen> Screen;

private:
    LayoutWorld() {
        namespace fs = std::filesystem;
        const fs::path data = World.DataDir();
        for (const char* folder : {"gfx", "particles", "project"}) {
            std::error_code ignored;
            fs::create_directory_symlink(bayvane::fuzz::FuzzWorld::SourceDataDir() / folder, data / folder, ignored);
        }
        fs::copy_file(fs::path(BAYVANE_FLASH_MODULE_DIR) / "VuxFlash.so", data.parent_path() / "bin" / "VuxFlash.so",
                      fs::copy_options::overwrite_existing);
        vux::RegisterLayoutTypes();
        vux::ResourceLoader::Instance().SetLanguageId(L"EN");
        // Neither draws nor texture pixels are kept: a long run draws millions of frames over the kept pictures.
        for (vux::RendererBackEnd backEnd : {vux::RendererBackEndDirect3D8, vux::RendererBackEndOpenGL}) {
            vux::RendererFactory::Instance().SetConstructor(backEnd, [](vux::Window* window) {
                return vux::RefCounterPtr<vux::Renderer>(new bayvane::fuzz::ForgetfulRenderer(window));
            });
        }
        Context =
            &Fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        Screen = new vux::test::ProbeScreen(*Context, L"Fuzz");
        m_resident = new vux::test::ProbeScreen(*Context, L"Resident");
        LoadLayoutsBelow(*vux::GetSettingsRoot(L"framework"), 0);
        LoadLayoutsBelow(*vux::GetSettingsRoot(L"project"), 0);
        ForgetRecordings();
    }

    // Every layout of the product's settings, loaded once and kept on a screen
    // of its own: the pictures, fonts and particle effects they use stay in the
    // caches, which drop whatever no object holds, so that an input pays for the
    // files it names and not for decoding the product's pictures again.
    void LoadLayoutsBelow(const vux::SettingsNode& node, int depth) {
        if (depth > 16) return;
        bool layout = false;
        vux::RefCounterPtr<vux::SettingsNodeEnumerator> children = node.GetEnumerator();
        vux::RefCounterPtr<vux::SettingsNode> child;
        while (children->Next(child)) {
            if (vux::TObjectRegistry::Instance().FindFactory(child->GetName()) != nullptr)
                layout = true;
            else
                LoadLayoutsBelow(*child, depth + 1);
        }
        if (!layout) return;
        try {
            m_residentLists.emplace_back(
                vux::TObjectList::LoadFromResource(node.GetPath(), m_resident.Get(), vux::LoadProgress()));
        } catch (const vux::Exception&) {
        }
    }

    vux::RefCounterPtr<vux::test::ProbeScreen> m_resident;
    std::vector<vux::RefCounterPtr<vux::TObjectList>> m_residentLists;
};

void Frame(vux::Renderer& renderer, vux::TObjectList& list) {
    renderer.BeginFrame();
    list.UpdateAll();
    list.DrawAll();
    renderer.EndDrawing();
    renderer.Present();
}

} // namespace

// The product's layouts take seconds to load: once, before the first input and its time limit.
// Kept loaded, they hold the process above half of scripts/fuzz's 512 MB limit, where libFuzzer
// hands the allocator's free memory back every second (more than half of the run's time went
// there): the purge is turned off unless the command line names it; the limit itself stays.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    LayoutWorld::Instance();
    static const std::string kNoPurge = "-purge_allocator_interval=-1";
    static std::vector<char*> arguments;
    for (int n = 0; n < *argc; ++n) {
        if (std::string_view((*argv)[n]).starts_with("-purge_allocator_interval=")) return 0;
        arguments.push_back((*argv)[n]);
    }
    arguments.push_back(const_cast<char*>(kNoPurge.c_str()));
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

// The input is the settings file "xml/layout.xml"; its element "layout/Screen" is the layout.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    LayoutWorld& layout = LayoutWorld::Instance();
    // Everything stays loaded (settings, pictures, fonts) but the layout file.
    layout.World.WriteDataFile("xml/layout.xml", AsText(data, size));
    layout.World.ReloadFile("xml/layout.xml");
    try {
        vux::RefCounterPtr<vux::TObjectList> list =
            vux::TObjectList::LoadFromResource(L"layout/Screen", layout.Screen.Get(), vux::LoadProgress());
        vux::Renderer& renderer = *layout.Context->GetRenderer();
        for (int frame = 0; frame < 3; ++frame) Frame(renderer, *list);
        list->ReloadAll();
        Frame(renderer, *list);
    } catch (const vux::Exception&) {
    }
    // What the input left goes now, not in the next input: libFuzzer runs an
    // input again (and looks for leaks) when it allocated more than it freed.
    layout.World.ReloadFile("xml/layout.xml");
    layout.ForgetRecordings();
    return 0;
}
