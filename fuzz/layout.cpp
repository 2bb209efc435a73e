// Fuzz target "layout": a screen layout loaded with every registered T-object type, then updated and drawn.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "FuzzWorld.h"
#include "core/Exception.h"
#include "core/LoadProgress.h"
#include "core/ResourceLoader.h"
#include "display/testing/ContextFixture.h"
#include "runtime/engine/LayoutTypes.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/tobjects/TObjectList.h"

namespace {

// One application context and screen for the whole run, over the product's
// data: its settings, pictures, fonts, particle effects and the movie module.
class LayoutWorld {
public:
    static LayoutWorld& Instance() {
        static LayoutWorld world;
        return world;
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
        Context =
            &Fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        Screen = new vux::test::ProbeScreen(*Context, L"Fuzz");
    }
};

void Frame(vux::Renderer& renderer, vux::TObjectList& list) {
    renderer.BeginFrame();
    list.UpdateAll();
    list.DrawAll();
    renderer.EndDrawing();
    renderer.Present();
}

} // namespace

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
    return 0;
}
