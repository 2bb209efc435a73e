#pragma once
// A program folder with fonts, text tables and layouts, an application context and a probe screen, for T-object suites.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ResourceLoader.h"
#include "core/testing/DataFixture.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/FontFixtures.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TObjectRegistry.h"
#include "screens/tobjects/TavoPlayerCache.h"

namespace vux::test {

class LayoutFixture : public ProgramFolderTest {
protected:
    // Glyphs 10 wide and 16 high.
    static constexpr float GlyphWidth = 10.0f;
    static constexpr float GlyphHeight = 16.0f;

    LayoutFixture() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        const auto glyphs = FixedWidthGlyphs(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ?/!.", 10, 16);
        WriteFont(m_program.Path().string(), "data/Resources/gfx/project/fonts", "fixed", glyphs,
                  *FixedWidthStrip(glyphs, 16));
        ResourceLoader::Instance().SetLanguageId(L"EN");
        m_context =
            &m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        m_screen = new ProbeScreen(*m_context, L"Layout");
    }
    ~LayoutFixture() override {
        m_list = nullptr;
        m_screen = nullptr;
        // The sound-player cache listens to the loader, which the base resets.
        impl::UnregisterSingleton(SingletonHolderT<TavoPlayerCache>::Holder());
    }

    // Writes "data/xml/<file>" (a layout or a text table).
    void WriteXml(const std::string& file, const std::string& xml) { m_program.Write("data/xml/" + file, xml); }
    // Loads the layout at `path` (for example "project/Screens/Menu") into the screen's list.
    TObjectList& Load(const std::wstring& path) {
        m_list = TObjectList::LoadFromResource(path, m_screen.Get(), LoadProgress());
        return *m_list;
    }
    template <class T>
    T& Get(const std::wstring& name) {
        RefCounterPtr<T> found;
        if (!FindTObjectRecursive(*m_list, name, found)) throw std::runtime_error("no such object");
        return dynamic_cast<T&>(*found);
    }
    RecordingRenderer& Renderer() { return m_fixture.GetRenderer(); }

    ContextFixture m_fixture;
    GameContext* m_context = nullptr;
    RefCounterPtr<ProbeScreen> m_screen;
    RefCounterPtr<TObjectList> m_list;
};

} // namespace vux::test
