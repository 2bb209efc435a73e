// Checking resource locators, their segments and the "{lng}" language placeholder
#include "core/ResourceLocator.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/ImageResourceAccess.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"

namespace vux {

namespace {

// Null until SetActiveLanguageProvider registers one; GetActiveLanguageId then falls back to the
// loader.
ActiveLanguageProvider g_activeLanguageProvider = nullptr;

const wchar_t kPlaceholder[] = L"{lng}";

} // namespace

// Validation runs on the text as given; m_absolute is set only for the path of a file that exists
// now, and the lowercased copy backs the case-insensitive comparisons.
ResourceLocator::ResourceLocator(const std::wstring& text) : m_text(text) {
    if (!IsValidLocatorText(m_text)) {
        throw Exception(L"Specified resource locator string has bad format \"" + m_text + L"\".");
    }
    m_absolute = IsExistingAbsolutePath(m_text);
    m_lowerText = ToLowerWide(m_text);
}

// "ui/images/a.png" gives "ui". A valid relative text always contains a '/', so the whole text is
// never returned.
std::wstring ResourceLocator::GetFirstSegment() const {
    if (m_absolute) {
        return std::wstring();
    }
    return m_text.substr(0, m_text.find(L'/'));
}

// "ui/images/a.png" gives "images/a.png", the record name inside the "ui" package.
std::wstring ResourceLocator::GetRemainder() const {
    if (m_absolute) {
        return m_text;
    }
    const std::size_t slash = m_text.find(L'/');
    return slash == std::wstring::npos ? std::wstring() : m_text.substr(slash + 1);
}

// An absolute path never reports the placeholder, even when "{lng}" appears in it.
bool ResourceLocator::HasLanguagePlaceholder() const {
    return !m_absolute && m_text.find(kPlaceholder) != std::wstring::npos;
}

// Rejects the empty segment that "a//b" produces, "." and "..", and segments with a leading or
// trailing space.
bool IsValidLocatorSegment(const std::wstring& segment) {
    if (segment.empty() || segment == L"." || segment == L"..") {
        return false;
    }
    return segment.front() != L' ' && segment.back() != L' ';
}

bool IsValidLocatorText(const std::wstring& text) {
    // A trailing '/' is rejected before the absolute check, so even an existing folder written
    // with a trailing '/' is invalid.
    if (text.empty() || text.back() == L'/') {
        return false;
    }
    // An existing file's absolute path is taken as it is written, backslashes
    // included; every other text must be a clean relative "/"-path.
    if (IsExistingAbsolutePath(text)) {
        return true;
    }
    // Relative texts need at least two segments, no backslash and no leading '/': "a.png" and
    // "/ui/a.png" fail, while "ui/a.png" passes.
    if (text.find(L'\\') != std::wstring::npos || text.front() == L'/' || text.find(L'/') == std::wstring::npos) {
        return false;
    }
    std::size_t start = 0;
    // Walks the segments one '/' at a time; the last segment, after the final '/', ends the loop.
    for (;;) {
        const std::size_t slash = text.find(L'/', start);
        const std::wstring segment =
            text.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
        if (!IsValidLocatorSegment(segment)) {
            return false;
        }
        if (slash == std::wstring::npos) {
            return true;
        }
        start = slash + 1;
    }
}

std::wstring ExpandLanguagePlaceholder(const std::wstring& languageId, const std::wstring& text) {
    if (text.find(kPlaceholder) == std::wstring::npos) {
        return text;
    }
    std::wstring result = text;
    // An empty id stands for the active language, which may itself be empty when there is no
    // provider and no loader.
    ReplaceAllWide(result, kPlaceholder, languageId.empty() ? GetActiveLanguageId() : languageId);
    return result;
}

// Builds the result piece by piece and resumes searching after each placeholder in the source
// text: "img/{lng}/a{lng}" with "en" gives "img/en/aen".
std::string ExpandLanguagePlaceholderNarrow(const std::string& languageId, const std::string& text) {
    const std::string placeholder = "{lng}";
    if (text.find(placeholder) == std::string::npos) {
        return text;
    }
    const std::string id = languageId.empty() ? WideToUtf8(GetActiveLanguageId()) : languageId;
    std::string result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(placeholder, start);
        if (found == std::string::npos) {
            result.append(text, start, std::string::npos);
            return result;
        }
        result.append(text, start, found - start);
        result += id;
        start = found + placeholder.size();
    }
}

// Expansion comes first, so validation and the package lookup see the text with the language
// filled in.
ResourceLocator MakeResourceLocator(const ResourceDataSource& dataSource, const std::wstring& text) {
    return ResourceLocator(ExpandLanguagePlaceholder(dataSource.GetLanguageId(), text));
}

ResourceLocator MakeResourceLocator(const ImageResourceAccess& access, const std::wstring& text) {
    return ResourceLocator(ExpandLanguagePlaceholder(access.languageId, text));
}

void SetActiveLanguageProvider(ActiveLanguageProvider provider) { g_activeLanguageProvider = provider; }

// A registered provider always wins. TryGet only reads an existing loader, so asking for the
// language never creates one.
std::wstring GetActiveLanguageId() {
    if (g_activeLanguageProvider != nullptr) {
        return g_activeLanguageProvider();
    }
    // The locale keeps the loader's language in step with its own.
    const ResourceLoader* loader = SingletonHolderT<ResourceLoader>::TryGet();
    return loader != nullptr ? loader->GetLanguageId() : std::wstring();
}

} // namespace vux
