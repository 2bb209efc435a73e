#pragma once
// The name of a resource: a relative "/"-path naming its package, or an absolute path, without case

#include <string>

namespace vux {
class ResourceDataSource;
struct ImageResourceAccess;

// The name of a resource: a "/"-path of at least two segments relative to the
// data directory (the first segment also names the package that may hold it),
// or the absolute path of an existing file. Compared without letter case.
class ResourceLocator {
public:
    // Throws "Specified resource locator string has bad format ..." for an
    // invalid text.
    explicit ResourceLocator(const std::wstring& text);
    explicit ResourceLocator(const wchar_t* text) : ResourceLocator(std::wstring(text)) {}

    const std::wstring& GetText() const { return m_text; }
    const std::wstring& GetLowerText() const { return m_lowerText; }
    bool IsAbsolute() const { return m_absolute; }

    // Relative: the text before the first "/"; absolute: empty.
    std::wstring GetFirstSegment() const;
    // Relative: the text after the first "/"; absolute: the whole text.
    std::wstring GetRemainder() const;
    bool HasLanguagePlaceholder() const;

    bool operator==(const ResourceLocator& other) const { return m_lowerText == other.m_lowerText; }
    bool operator!=(const ResourceLocator& other) const { return !(*this == other); }
    bool operator<(const ResourceLocator& other) const { return m_lowerText < other.m_lowerText; }

private:
    std::wstring m_text;
    std::wstring m_lowerText;
    bool m_absolute = false;
};

bool IsValidLocatorText(const std::wstring& text);
bool IsValidLocatorSegment(const std::wstring& segment);

// Every "{lng}" replaced by the language id; an empty id stands for the
// active language (see SetActiveLanguageProvider).
std::wstring ExpandLanguagePlaceholder(const std::wstring& languageId, const std::wstring& text);
std::string ExpandLanguagePlaceholderNarrow(const std::string& languageId, const std::string& text);

ResourceLocator MakeResourceLocator(const ResourceDataSource& dataSource, const std::wstring& text);
ResourceLocator MakeResourceLocator(const ImageResourceAccess& access, const std::wstring& text);

// The active language id is owned by the locale, which sits above this layer;
// it registers a provider here. Without one the resource loader's language
// id serves (empty while there is no loader).
using ActiveLanguageProvider = std::wstring (*)();
void SetActiveLanguageProvider(ActiveLanguageProvider provider);
std::wstring GetActiveLanguageId();

} // namespace vux
