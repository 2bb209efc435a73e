// Tests of resource locators: validity, segments, absolute paths, the language placeholder, case
#include <gtest/gtest.h>

#include "core/ResourceLocator.h"
#include "core/testing/DataFixture.h"

namespace vux {
namespace {

using test::ThrownMessage;

TEST(ResourceLocatorTest, ValidityTable) {
    struct Case {
        const wchar_t* text;
        bool valid;
    } const cases[] = {
        {L"project/Screens/Intro", true},
        {L"framework/Screens/Intro", true},
        {L"xml/buildings_info", true},
        {L"a/b.c/d e", true},
        {L"Intro", false},          // one segment
        {L"/project/Intro", false}, // leading "/" (no such file)
        {L"project/Intro/", false}, // trailing "/"
        {L"project//Intro", false}, // empty segment
        {L"project/./Intro", false},
        {L"project/../Intro", false},
        {L"project/ Intro", false},          // blank at a segment's start
        {L"project/Intro /x", false},        // blank at a segment's end
        {L"project\\Screens\\Intro", false}, // backslash
        {L"project/Screens\\Intro", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidLocatorText(c.text), c.valid) << WideToUtf8(c.text);
        const std::wstring message = ThrownMessage([&] { ResourceLocator locator(c.text); });
        if (c.valid) {
            EXPECT_EQ(message, L"<no exception>");
        } else {
            EXPECT_EQ(message, std::wstring(L"Specified resource locator string has bad format \"") + c.text + L"\".");
        }
    }
}

TEST(ResourceLocatorTest, SegmentsOfRelativeAndAbsoluteLocators) {
    const ResourceLocator relative(L"project/Screens/Intro");
    EXPECT_FALSE(relative.IsAbsolute());
    EXPECT_EQ(relative.GetFirstSegment(), L"project");
    EXPECT_EQ(relative.GetRemainder(), L"Screens/Intro");

    bayvane::test::TempFolder folder;
    folder.Write("image.png", "x");
    const std::wstring path = folder.Wide("image.png");
    const ResourceLocator absolute(path);
    EXPECT_TRUE(absolute.IsAbsolute());
    EXPECT_EQ(absolute.GetFirstSegment(), L"");
    EXPECT_EQ(absolute.GetRemainder(), path);
    // An absolute path is taken as it is, placeholder or not.
    folder.Write("{lng}.png", "x");
    const ResourceLocator literal(folder.Wide("{lng}.png"));
    EXPECT_TRUE(literal.IsAbsolute());
    EXPECT_FALSE(literal.HasLanguagePlaceholder());
}

TEST(ResourceLocatorTest, AbsolutePathIsValidOnlyWhileTheFileExists) {
    bayvane::test::TempFolder folder;
    folder.Write("gone.png", "x");
    folder.Write("a\\b/shot.png", "x");
    const std::wstring path = folder.Wide("gone.png");
    // A backslash is a character of a name here: the folder "a\b" holds the file, "\gone.png" names none.
    const std::wstring inBackslashFolder = folder.Wide("a\\b/shot.png");
    const std::wstring withBackslash = folder.Wide() + L"\\gone.png";
    EXPECT_TRUE(IsValidLocatorText(path));
    EXPECT_TRUE(IsValidLocatorText(inBackslashFolder));
    EXPECT_TRUE(ResourceLocator(inBackslashFolder).IsAbsolute());
    EXPECT_FALSE(IsValidLocatorText(withBackslash));
    std::filesystem::remove(folder.Path() / "gone.png");
    std::filesystem::remove(folder.Path() / "a\\b/shot.png");
    // Now judged as relative texts: the leading "/" and the backslash make
    // them invalid.
    EXPECT_FALSE(IsValidLocatorText(path));
    EXPECT_FALSE(IsValidLocatorText(inBackslashFolder));
}

TEST(ResourceLocatorTest, LanguagePlaceholderExpands) {
    const std::wstring text = L"project/Screens/Intro_{lng}";
    EXPECT_TRUE(ResourceLocator(text).HasLanguagePlaceholder());
    const ResourceLocator expanded(ExpandLanguagePlaceholder(L"EN", text));
    EXPECT_EQ(expanded.GetText(), L"project/Screens/Intro_EN");
    EXPECT_FALSE(expanded.HasLanguagePlaceholder());
    EXPECT_EQ(ExpandLanguagePlaceholder(L"DE", L"a/{lng}/{lng}.png"), L"a/DE/DE.png");
    EXPECT_EQ(ExpandLanguagePlaceholderNarrow("FR", "Voice_{lng}_{lng}"), "Voice_FR_FR");

    // An empty id stands for the active language.
    SetActiveLanguageProvider([] { return std::wstring(L"PL"); });
    EXPECT_EQ(ExpandLanguagePlaceholder(L"", L"a/b_{lng}"), L"a/b_PL");
    EXPECT_EQ(ExpandLanguagePlaceholderNarrow("", "b_{lng}"), "b_PL");
    SetActiveLanguageProvider(nullptr);
    EXPECT_EQ(ExpandLanguagePlaceholder(L"", L"a/b_{lng}"), L"a/b_");
}

TEST(ResourceLocatorTest, LetterCaseDoesNotMatter) {
    const ResourceLocator a(L"Project/Screens/Intro");
    const ResourceLocator b(L"project/SCREENS/intro");
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a < b || b < a);
    EXPECT_EQ(a.GetText(), L"Project/Screens/Intro"); // the text itself is kept
    std::map<ResourceLocator, int> cache;
    cache[a] = 1;
    cache[b] = 2;
    EXPECT_EQ(cache.size(), 1U);
    EXPECT_NE(a, ResourceLocator(L"project/Screens/Outro"));
}

} // namespace
} // namespace vux
