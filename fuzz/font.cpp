// Fuzz target "font": a bitmap font, its description and its glyph picture, loaded and used for a line of text.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzRenderer.h"
#include "FuzzWorld.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/ImageResourceAccess.h"
#include "core/ResourceDataSource.h"
#include "display/graphics/BitmapFont.h"

namespace {

constexpr std::string_view PngSignature("\x89PNG\r\n\x1a\n", 8);

} // namespace

// The input is the description text followed by the glyph picture (a PNG
// file, found by its signature); without a picture the font falls back to
// the placeholder picture.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    const std::string_view input = AsText(data, size);
    const std::size_t split = input.find(PngSignature);
    world.WriteDataFile("gfx/project/fonts/Fuzz.txt", input.substr(0, split));
    const std::string picture = world.DataDir().string() + "/gfx/project/fonts/_Fuzz.png";
    if (split == std::string_view::npos)
        std::remove(picture.c_str());
    else
        world.WriteDataFile("gfx/project/fonts/_Fuzz.png", input.substr(split));

    vux::ResourceDataSource source(L"EN", vux::Utf8ToWide(world.DataDir().string()));
    const vux::ImageResourceAccess access{L"EN", &source};
    vux::RefCounterPtr<vux::impl::BitmapFontImplManager> manager(
        vux::impl::BitmapFontImplManager::Create(&FuzzRenderer::Instance(), &access));
    try {
        vux::RefCounterPtr<vux::BitmapFont> font = vux::BitmapFont::Create(*manager, L"Fuzz");
        const vux::impl::BitmapFontImpl& impl = font->GetImpl();
        const vux::GlyphRun run = impl.MakeGlyphRun(L"Bayvane 1929: Money? 100% \u00e4\u00f6\u00fc\u20ac\U0001F600");
        for (const std::int32_t reference : run) {
            const vux::BitmapGlyph& glyph = impl.GetGlyph(reference);
            if (glyph.Page >= static_cast<std::int32_t>(impl.GetPages().size()))
                Fail("a glyph names a texture page the font does not have");
        }
        impl.GetSpaceGlyph();
    } catch (const vux::Exception&) {
    }
    return 0;
}
