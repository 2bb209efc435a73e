#pragma once
// Bitmap fonts: the shared font (glyph table and texture pages), its manager, and the counted font handle.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "display/graphics/BitmapFontDescription.h"

namespace vux {

class Renderer;
class Texture;
struct ImageResourceAccess;

// References to glyph records of one font; valid only with that font.
using GlyphRun = std::vector<std::int32_t>;

namespace impl {

class BitmapFontImpl {
public:
    // Loads the description and glyph image of `path` and makes the pages.
    BitmapFontImpl(Renderer* renderer, const std::wstring& path, const ImageResourceAccess& access);

    const std::wstring& GetPath() const { return m_path; }
    Renderer& GetRenderer() const { return *m_renderer; }
    float GetLineHeight() const { return m_lineHeight; }
    const std::vector<BitmapGlyph>& GetGlyphs() const { return m_glyphs; }
    const BitmapGlyph& GetGlyph(std::int32_t reference) const;
    const BitmapGlyph& GetSpaceGlyph() const { return GetGlyph(m_spaceGlyph); }
    const std::vector<RefCounterPtr<Texture>>& GetPages() const { return m_pages; }

    // The glyph of the character, else of the first of '?', '*', '%', '#', '-'
    // the font has, else the space.
    std::int32_t FindGlyph(std::int32_t character) const;
    GlyphRun MakeGlyphRun(const std::wstring& text) const;

private:
    // -1 when the font has no glyph for the character.
    std::int32_t FindExact(std::int32_t character) const;

    RefCounterPtr<Renderer> m_renderer;
    std::wstring m_path;
    std::vector<BitmapGlyph> m_glyphs;
    std::int32_t m_spaceGlyph = 0;
    float m_lineHeight = 0.0f;
    std::vector<RefCounterPtr<Texture>> m_pages;
};

// One per application context: every font loaded once, shared by name.
class BitmapFontImplManager : public virtual RefCounter {
public:
    // Without an access record the resource loader's serves.
    static RefCounterPtr<BitmapFontImplManager> Create(Renderer* renderer, const ImageResourceAccess* access = nullptr);

    // Folder "gfx/project/fonts" when the name has none; names compare
    // without letter case. Fonts nobody uses are freed when another new font
    // is loaded.
    BitmapFontImpl& Acquire(const std::wstring& name);
    void ReleaseFont(const BitmapFontImpl& font);

    std::size_t GetFontCount() const { return m_entries.size(); }
    int GetUseCount(const std::wstring& name) const;
    Renderer& GetRenderer() const { return *m_renderer; }

    // The manager `BitmapFont::Create(name)` uses; the application context sets it.
    static void SetDefault(BitmapFontImplManager* manager);
    static BitmapFontImplManager* GetDefault();

    // The path a font name stands for: folder + "/" + base name.
    static std::wstring NormalizeFontPath(const std::wstring& name);

private:
    BitmapFontImplManager(Renderer* renderer, const ImageResourceAccess* access);

    struct Entry {
        std::wstring Key;
        int UseCount = 0;
        std::unique_ptr<BitmapFontImpl> Font;
    };

    RefCounterPtr<Renderer> m_renderer;
    const ImageResourceAccess* m_access;
    std::vector<Entry> m_entries;
};

} // namespace impl

class BitmapFont : public virtual RefCounter {
public:
    static RefCounterPtr<BitmapFont> Create(impl::BitmapFontImplManager& manager, const std::wstring& name);
    // Through the default manager; throws when there is none.
    static RefCounterPtr<BitmapFont> Create(const std::wstring& name);
    // The same into an out reference, releasing what it held.
    static void Create(const std::wstring& name, RefCounterPtr<BitmapFont>& font);
    ~BitmapFont() override;

    const std::wstring& GetName() const { return m_font->GetPath(); }
    impl::BitmapFontImpl& GetImpl() const { return *m_font; }

private:
    BitmapFont(impl::BitmapFontImplManager& manager, impl::BitmapFontImpl& font) : m_manager(&manager), m_font(&font) {}

    RefCounterPtr<impl::BitmapFontImplManager> m_manager;
    impl::BitmapFontImpl* m_font;
};

} // namespace vux
