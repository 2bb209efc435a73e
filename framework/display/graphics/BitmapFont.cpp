// Bitmap fonts: loading, repacking into pages, glyph lookup with fallbacks, the manager and the handle.

#include "display/graphics/BitmapFont.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FilePath.h"
#include "core/ImageResourceAccess.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"
#include "core/StreamUtil.h"
#include "display/media/ImageLoader.h"
#include "display/render/GraphicFactory.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"

namespace vux {

namespace {

// Folder NormalizeFontPath puts in front of a font name that has none.
constexpr const wchar_t* DefaultFontFolder = L"gfx/project/fonts";
constexpr int FontTexturePriority = 32767;

// The position is -1 when the description stream could not be read; otherwise it is the parser's
// wchar_t offset or the failing glyph's RectPosition.
[[noreturn]] void ThrowInvalid(const std::wstring& path, std::int64_t position) {
    ThrowException(L"Invalid bitmap font txt file: " + path + L". Failed at position (wchar_t): " +
                   Int64ToString(position) + L".");
}

// Function-local static pointer, not owned; it stays null until SetDefault is called, and while it
// is null BitmapFont::Create(name) raises.
impl::BitmapFontImplManager*& DefaultManager() {
    static impl::BitmapFontImplManager* manager = nullptr;
    return manager;
}

} // namespace

namespace impl {

// Steps, each throwing on failure: read "<path>.txt", parse the glyphs, load the strip image
// "<folder>/_<base>", repack it into pages, make one texture per page, sort by character, then add
// space and line feed if they are missing.
BitmapFontImpl::BitmapFontImpl(Renderer* renderer, const std::wstring& path, const ImageResourceAccess& access)
    : m_renderer(renderer), m_path(path) {
    const std::wstring descriptionPath = path + L".txt";
    RefCounterPtr<InputStream> stream;
    if (access.dataSource == nullptr || !access.dataSource->Open(descriptionPath, stream) || !stream)
        ThrowException(L"Bitmap font txt file does not exist: " + descriptionPath + L".");
    std::vector<std::uint8_t> bytes;
    try {
        ReadStreamBytes(*stream, stream->GetSize(), bytes);
    } catch (const Exception&) {
        ThrowInvalid(path, -1);
    }
    // Drops the stream before the parsing and image work.
    stream = nullptr;
    const std::wstring text = Utf8ToWide(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::int64_t failPosition = 0;
    if (!ParseBitmapFontDescription(text, m_glyphs, failPosition)) ThrowInvalid(path, failPosition);

    std::wstring folder, base;
    SplitPath(path, &folder, &base);
    const std::wstring imageLocator = folder + L"/_" + base;
    RefCounterPtr<Image> strip;
    const bool found = TryLoadImageResource(access, strip, imageLocator);
    if (!found) {
        LoadImageResource(imageLocator, access, strip);
        // The placeholder stands in for the strip: glyphs keep what of them lies on it.
        for (BitmapGlyph& glyph : m_glyphs) {
            RectI clipped;
            RectI::Intersect(glyph.Rect, RectI(0, 0, strip->Width, strip->Height), &clipped);
            glyph.Rect = clipped;
        }
        std::stable_sort(m_glyphs.begin(), m_glyphs.end(),
                         [](const BitmapGlyph& x, const BitmapGlyph& y) { return x.Rect.left < y.Rect.left; });
    }
    // Each glyph row is as tall as the whole strip, so the strip height is the line height.
    m_lineHeight = static_cast<float>(strip->Height);

    BitmapFontPages pages;
    std::size_t failedGlyph = 0;
    if (!RepackBitmapFontStrip(*strip, m_glyphs, pages, failedGlyph))
        ThrowInvalid(path, m_glyphs[failedGlyph].RectPosition);
    GraphicFactory& factory = m_renderer->GetGraphicFactory();
    for (const RefCounterPtr<Image>& page : pages.Images) {
        RefCounterPtr<Texture> texture;
        factory.CreateTexture(0, page, 1, texture);
        // A null texture is still pushed, so page indices stay aligned with each glyph's Page
        // value and with the drawer's sprites.
        if (texture) texture->SetPriority(FontTexturePriority, false);
        m_pages.push_back(texture);
    }

    // FindExact binary-searches this order; the stable sort keeps file order among duplicate
    // characters, so the first one listed is found.
    std::stable_sort(m_glyphs.begin(), m_glyphs.end(),
                     [](const BitmapGlyph& x, const BitmapGlyph& y) { return x.Character < y.Character; });
    std::int32_t space = FindExact(32);
    // Missing space: its width is 0.625 of the average glyph width, rounded; widths 8, 10 and 12
    // average 10, and 6.25 + 0.5 truncates to 6. Page -1 makes the drawer advance without drawing.
    if (space < 0) {
        long long total = 0;
        for (const BitmapGlyph& glyph : m_glyphs) total += glyph.Width;
        const double average = static_cast<double>(total) / static_cast<double>(m_glyphs.size());
        BitmapGlyph added;
        added.Character = 32;
        added.Page = -1;
        added.Width = static_cast<std::int32_t>(average * 0.625 + 0.5);
        m_glyphs.insert(
            std::upper_bound(m_glyphs.begin(), m_glyphs.end(), added,
                             [](const BitmapGlyph& x, const BitmapGlyph& y) { return x.Character < y.Character; }),
            added);
        space = FindExact(32);
    }
    if (FindExact(10) < 0) {
        // Copied by value before the insert, so the line feed takes the space's width and page and
        // advances like a space.
        BitmapGlyph lineFeed = m_glyphs[static_cast<std::size_t>(space)];
        lineFeed.Character = 10;
        // Line feed sorts before every printable character.
        m_glyphs.insert(
            std::upper_bound(m_glyphs.begin(), m_glyphs.end(), lineFeed,
                             [](const BitmapGlyph& x, const BitmapGlyph& y) { return x.Character < y.Character; }),
            lineFeed);
    }
    // Looked up again because a line feed inserted above (10 sorts before 32) shifts the space's
    // index by one.
    m_spaceGlyph = FindExact(32);
}

// The reference is an index from FindGlyph or MakeGlyphRun of this same font; it is not
// range-checked.
const BitmapGlyph& BitmapFontImpl::GetGlyph(std::int32_t reference) const {
    return m_glyphs[static_cast<std::size_t>(reference)];
}

std::int32_t BitmapFontImpl::FindExact(std::int32_t character) const {
    auto found = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), character,
                                  [](const BitmapGlyph& glyph, std::int32_t c) { return glyph.Character < c; });
    if (found == m_glyphs.end() || found->Character != character) return -1;
    return static_cast<std::int32_t>(found - m_glyphs.begin());
}

std::int32_t BitmapFontImpl::FindGlyph(std::int32_t character) const {
    // Never -1 in the end: the constructor always leaves a space glyph to fall back on.
    std::int32_t glyph = FindExact(character);
    if (glyph >= 0) return glyph;
    for (wchar_t fallback : {L'?', L'*', L'%', L'#', L'-'}) {
        glyph = FindExact(static_cast<std::int32_t>(fallback));
        if (glyph >= 0) return glyph;
    }
    return m_spaceGlyph;
}

GlyphRun BitmapFontImpl::MakeGlyphRun(const std::wstring& text) const {
    GlyphRun run;
    run.reserve(text.size());
    // One reference per wchar_t, so the run is as long as the text.
    for (wchar_t character : text) run.push_back(FindGlyph(static_cast<std::int32_t>(character)));
    return run;
}

BitmapFontImplManager::BitmapFontImplManager(Renderer* renderer, const ImageResourceAccess* access)
    : m_renderer(renderer), m_access(access) {}

RefCounterPtr<BitmapFontImplManager> BitmapFontImplManager::Create(Renderer* renderer,
                                                                   const ImageResourceAccess* access) {
    return RefCounterPtr<BitmapFontImplManager>(new BitmapFontImplManager(renderer, access));
}

// "Arial" gives "gfx/project/fonts/Arial"; a name that has a folder keeps it.
std::wstring BitmapFontImplManager::NormalizeFontPath(const std::wstring& name) {
    std::wstring folder, base;
    SplitPath(name, &folder, &base);
    if (folder.empty()) folder = DefaultFontFolder;
    return folder + L"/" + base;
}

BitmapFontImpl& BitmapFontImplManager::Acquire(const std::wstring& name) {
    const std::wstring path = NormalizeFontPath(name);
    // The key is the lower-cased normalized path, so "Arial" and "gfx/project/fonts/ARIAL" share
    // one entry.
    const std::wstring key = ToLowerWide(path);
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.Key == key; });
    if (found == m_entries.end()) {
        const ImageResourceAccess& access = m_access ? *m_access : ResourceLoader::Instance().GetImageResourceAccess();
        // Loaded before the unused fonts go, so that a failing load frees nothing.
        auto font = std::make_unique<BitmapFontImpl>(m_renderer.Get(), path, access);
        // Only entries with a use count of zero are destroyed; fonts held by a BitmapFont stay
        // loaded.
        std::erase_if(m_entries, [](const Entry& e) { return e.UseCount == 0; });
        m_entries.push_back(Entry{key, 0, std::move(font)});
        // Taken after push_back, so the iterator is valid even if the vector reallocated.
        found = m_entries.end() - 1;
    }
    // Each Acquire adds one use, to be matched by one ReleaseFont.
    ++found->UseCount;
    return *found->Font;
}

// Only lowers the count; a font at zero stays loaded until Acquire loads another new font. A font
// not found, or already at zero, is ignored.
void BitmapFontImplManager::ReleaseFont(const BitmapFontImpl& font) {
    for (Entry& entry : m_entries) {
        if (entry.Font.get() == &font && entry.UseCount > 0) {
            --entry.UseCount;
            return;
        }
    }
}

int BitmapFontImplManager::GetUseCount(const std::wstring& name) const {
    const std::wstring key = ToLowerWide(NormalizeFontPath(name));
    for (const Entry& entry : m_entries)
        if (entry.Key == key) return entry.UseCount;
    // -1 means no entry (never loaded or already freed), unlike 0 for loaded but unused.
    return -1;
}

void BitmapFontImplManager::SetDefault(BitmapFontImplManager* manager) { DefaultManager() = manager; }

BitmapFontImplManager* BitmapFontImplManager::GetDefault() { return DefaultManager(); }

} // namespace impl

RefCounterPtr<BitmapFont> BitmapFont::Create(impl::BitmapFontImplManager& manager, const std::wstring& name) {
    impl::BitmapFontImpl& font = manager.Acquire(name);
    // The handle keeps a counted reference to the manager, so the manager lives at least as long
    // as every handle taken from it.
    return RefCounterPtr<BitmapFont>(new BitmapFont(manager, font));
}

RefCounterPtr<BitmapFont> BitmapFont::Create(const std::wstring& name) {
    impl::BitmapFontImplManager* manager = impl::BitmapFontImplManager::GetDefault();
    if (manager == nullptr) RaiseInvalidCall(L"BitmapFont::Create");
    return Create(*manager, name);
}

void BitmapFont::Create(const std::wstring& name, RefCounterPtr<BitmapFont>& font) { font = Create(name); }

// Gives back the use taken in Create.
BitmapFont::~BitmapFont() { m_manager->ReleaseFont(*m_font); }

} // namespace vux
