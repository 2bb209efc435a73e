// Tests of XML documents: parse error messages, saving with declaration and indent, failed saves
#include <gtest/gtest.h>

#include <string>

#include "core/Conversions.h"
#include "core/MemoryOutputStream.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "core/testing/DataFixture.h"

namespace vux {
namespace {

using test::ParseXml;
using test::ThrownMessage;

TEST(XmlFactoryTest, ParseErrorNamesStreamLineAndColumn) {
    EXPECT_EQ(ThrownMessage([] { ParseXml("<a>\n  <b>\n    </c>\n</b></a>", L"data/xml/broken.xml"); }),
              L"Error parsing XML. Stream \"data/xml/broken.xml\" at Line 3, Column 5. "
              L"Error reading end tag.");
}

TEST(XmlFactoryTest, DocumentWithoutElementHasNoRoot) {
    // A declaration and a comment parse, but with no element there is no root to return.
    EXPECT_EQ(ThrownMessage([] { ParseXml("<?xml version=\"1.0\"?><!-- only -->", L"s"); }),
              L"No root in XML stream \"s\".");
    // An empty stream is a parse error, not a crash.
    EXPECT_EQ(ThrownMessage([] { ParseXml("", L"empty"); }).rfind(L"Error parsing XML.", 0), 0U);
}

// Returns depth copies of open followed by depth copies of close, so Nested(2, "<a>", "</a>") is
// "<a><a></a></a>".
std::string Nested(int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// The parser recurses once per level and trusts its input: the text is checked
// before it gets there, and a refusal is an ordinary parse error naming the line.
TEST(XmlFactoryTest, DamagedTextIsRefusedBeforeParsing) {
    // message holds a part of the expected error text, or the marker for no exception.
    struct Case {
        const char* what;
        std::string text;
        const wchar_t* message; // "<no exception>": accepted
    };
    // Deep nesting is refused whether or not the elements close, and exactly 256 levels is the
    // deepest accepted. Self-closed siblings add no depth, so 5000 of them stay one level below
    // the root.
    const Case cases[] = {
        {"50000 levels", Nested(50000, "<a>", "</a>"), L"Elements nested deeper than 256 levels."},
        {"unclosed levels", Nested(50000, "<a x='1'>", ""), L"Elements nested deeper than 256 levels."},
        {"256 levels", Nested(256, "<a>", "</a>"), L"<no exception>"},
        {"self-closed siblings", "<a>" + Nested(5000, "<b/>", "") + "</a>", L"<no exception>"},
        {"closes hidden in a comment", "<r>" + Nested(300, "<a><!--></a>-->", "</a>") + "</r>",
         L"Elements nested deeper than 256 levels."},
        {"a comment with brackets", "<r><!-- <a> <b> --></r>", L"<no exception>"},
        {"a bracket in an attribute", "<a b=\"</a>\"/>", L"A \"<\" inside a tag."},
        {"a bracket in a declaration", "<?xml version=\"</a>\"?><a/>", L"A \"<\" inside a tag."},
        {"a broken lead byte", "<a>\n\xC3</a>", L"The text is not UTF-8 (byte 4)."},
        {"a surrogate", "<a>\xED\xA0\x80</a>", L"The text is not UTF-8 (byte 3)."},
        {"an overlong form", "<a>\xC0\xAF</a>", L"The text is not UTF-8 (byte 3)."},
        {"text with a '>' and quotes", "<a b='>'>x > \"y\" 'z'</a>", L"<no exception>"},
        {"a byte-order mark", "\xEF\xBB\xBF<a>\xC3\xA9</a>", L"<no exception>"},
    };
    // Each "</a>" hidden in a comment is ignored, so the 300 opens keep adding depth. A '<' inside
    // a quoted attribute or a declaration is refused, not taken as a new tag. Bad bytes are
    // counted from 0: "<a>\n" fills bytes 0 to 3, so the bad byte is 4, and after "<a>" alone it
    // is 3.
    for (const Case& c : cases) {
        const std::wstring thrown = ThrownMessage([&] { ParseXml(c.text, L"deep.xml"); });
        if (std::wstring(c.message) == L"<no exception>") {
            EXPECT_EQ(thrown, L"<no exception>") << c.what << ": " << WideToUtf8(thrown);
        } else {
            // rfind from position 0 matches only at the start, so the message must begin with the
            // stream name and line.
            EXPECT_EQ(thrown.rfind(L"Error parsing XML. Stream \"deep.xml\" at Line ", 0), 0U) << c.what;
            EXPECT_NE(thrown.find(c.message), std::wstring::npos) << c.what << ": " << WideToUtf8(thrown);
        }
    }
    EXPECT_EQ(ThrownMessage([] { ParseXml("<a>\n<b>\n\xFF</b></a>", L"s"); }),
              L"Error parsing XML. Stream \"s\" at Line 3. The text is not UTF-8 (byte 8).");
}

// The parser turns a reference to a surrogate or past U+10FFFF into bytes that
// are not UTF-8, which would be saved into a file that cannot be read again.
TEST(XmlFactoryTest, CharacterReferencesMustNameUnicodeCharacters) {
    struct Case {
        const char* what;
        std::string text;
        bool refused;
    };
    // 0x1FF1FF lies past 0x10FFFF, and 55296 is 0xD800, which the case names a surrogate. Inside a
    // comment "&#...;" is plain text and is not checked.
    const Case cases[] = {
        {"past U+10FFFF in a text", "<a>\n<b>2&#x1FF1FF;0</b></a>", true},
        {"a surrogate in an attribute", "<a b=\"x&#55296;\"/>", true},
        {"the last character and others", "<a b=\"&#x10FFFF;&#233;\">&#x1F600;&#xE9;</a>", false},
        {"inside a comment, where it is no reference", "<a><!-- &#x1FF1FF; --></a>", false},
    };
    // Accepted cases must raise nothing; refused ones must raise a parse error naming the stream
    // and line.
    for (const Case& c : cases) {
        const std::wstring thrown = ThrownMessage([&] { ParseXml(c.text, L"refs.xml"); });
        if (!c.refused) {
            EXPECT_EQ(thrown, L"<no exception>") << c.what << ": " << WideToUtf8(thrown);
            continue;
        }
        EXPECT_EQ(thrown.rfind(L"Error parsing XML. Stream \"refs.xml\" at Line ", 0), 0U) << c.what;
        EXPECT_NE(thrown.find(L"A character reference names no Unicode character."), std::wstring::npos) << c.what;
    }
    // As with damaged bytes, the line of the bad reference is given without a column.
    EXPECT_EQ(ThrownMessage([] { ParseXml("<a>\n<b>2&#x1FF1FF;0</b></a>", L"s"); }),
              L"Error parsing XML. Stream \"s\" at Line 2. A character reference names no Unicode character.");
    // What was accepted saves into a file that loads again, with its characters.
    const auto root = ParseXml("<a b=\"&#x10FFFF;\">&#x1F600;</a>");
    RefCounterPtr<MemoryOutputStream> out(new MemoryOutputStream(L"memory"));
    XmlFactory::SaveToStream(*out, *root);
    // Parsing the saved bytes again shows the accepted characters were written as readable UTF-8.
    const auto again = ParseXml(std::string(out->GetBytes().begin(), out->GetBytes().end()));
    EXPECT_EQ(again->GetText(), std::wstring(1, static_cast<wchar_t>(0x1F600)));
    EXPECT_EQ(again->GetAttribute(L"b", L""), std::wstring(1, static_cast<wchar_t>(0x10FFFF)));
}

TEST(XmlFactoryTest, SavedDocumentHasDeclarationAndFourBlankIndent) {
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateDocument(L"PlayerManager", root);
    // WriteXmlValue creates the missing Players and Player elements along the path, and the
    // integer is written as its text.
    WriteXmlValue(*root, L"Players/Player/Name", std::wstring(L"Anna"));
    WriteXmlValue(*root, L"ActivePlayer", 1);

    RefCounterPtr<MemoryOutputStream> out(new MemoryOutputStream(L"memory"));
    XmlFactory::SaveToStream(*out, *root);
    const std::vector<std::uint8_t>& bytes = out->GetBytes();
    const std::string text(bytes.begin(), bytes.end());
    // The declaration comes first. Each level indents four more blanks, and every element gets a
    // line of its own.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
              "<PlayerManager>\n"
              "    <Players>\n"
              "        <Player>\n"
              "            <Name>Anna</Name>\n"
              "        </Player>\n"
              "    </Players>\n"
              "    <ActivePlayer>1</ActivePlayer>\n"
              "</PlayerManager>\n");

    // What was saved loads back to the same tree.
    const auto reloaded = ParseXml(text);
    EXPECT_EQ(reloaded->GetChildText(L"Players/Player/Name", L""), L"Anna");
}

// Declarations are printed without escapes, so one read with an entity in it
// must not come back as markup: what was loaded and saved loads again.
TEST(XmlFactoryTest, DeclarationsWithEntitiesSaveAsPlainUtf8Declarations) {
    struct Case {
        const char* what;
        std::string text;
        const char* saved;
    };
    // The saved declaration gets version "1.0" and encoding "utf-8" whatever was read, so entities
    // in those values never reach the file. standalone is kept.
    const Case cases[] = {
        {"an entity in the encoding", "<?xml version=\"1.0\" encoding=\"utf-8T&lt;T\"?><r>x</r>",
         "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<r>x</r>\n"},
        {"quotes in the version", "<?xml version='&quot;1' standalone=\"yes\"?><r/>",
         "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<r />\n"},
        {"one inside the root", "<r><a/><?xml version=\"&gt;&lt;/r\"?></r>",
         "<r>\n    <a />\n    <?xml version=\"1.0\" encoding=\"utf-8\" ?>\n</r>\n"},
    };
    // A declaration inside the root is saved as an ordinary child at its indent.
    for (const Case& c : cases) {
        const auto root = ParseXml(c.text);
        RefCounterPtr<MemoryOutputStream> out(new MemoryOutputStream(L"memory"));
        XmlFactory::SaveToStream(*out, *root);
        const std::string saved(out->GetBytes().begin(), out->GetBytes().end());
        EXPECT_EQ(saved, c.saved) << c.what;
        // Each saved text must parse again without error.
        EXPECT_EQ(ThrownMessage([&] { ParseXml(saved); }), L"<no exception>") << c.what;
    }
}

TEST(XmlFactoryTest, OnlyRootHandlesCanBeSaved) {
    const auto root = ParseXml("<r><a/></r>");
    RefCounterPtr<XmlNode> child;
    ASSERT_TRUE(root->GetChild(L"a", child));
    RefCounterPtr<MemoryOutputStream> out(new MemoryOutputStream(L"memory"));
    // SaveToStream takes only a handle to the root. A child handle is refused before anything is
    // written, so the stream stays empty.
    EXPECT_EQ(ThrownMessage([&] { XmlFactory::SaveToStream(*out, *child); }),
              L"Invalid argument. Function XmlFactory::SaveToStream(RootNode).");
    EXPECT_EQ(out->GetSize(), 0U);
}

TEST(XmlFactoryTest, FilesRoundTrip) {
    bayvane::test::TempFolder folder;
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateDocument(L"game", root);
    // A value beyond 32 bits and a float with no exact decimal form check that the saved text
    // reads back to the same numbers.
    WriteXmlValue(*root, L"Money", std::int64_t{-9000000000LL});
    WriteXmlValue(*root, L"Speed", 0.1F);
    XmlFactory::SaveToFile(folder.Wide("game.xml"), *root);

    RefCounterPtr<XmlNode> loaded;
    XmlFactory::LoadFromFile(folder.Wide("game.xml"), loaded);
    EXPECT_EQ(ReadRequiredXmlValue<std::int64_t>(*loaded, L"Money"), -9000000000LL);
    // Exact float equality, so the saved text must give back the same float 0.1F.
    EXPECT_EQ(ReadRequiredXmlValue<float>(*loaded, L"Speed"), 0.1F);
    EXPECT_EQ(loaded->GetName(), L"game");
}

TEST(XmlFactoryTest, FailedSaveLeavesThePreviousFile) {
    bayvane::test::TempFolder folder;
    folder.Write("settings.xml", "<old/>");
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateDocument(L"new", root);
    // The temporary file cannot be created where a folder of its name stands.
    std::filesystem::create_directory(folder.Path() / "settings.xml.tmp");
    // SaveToFile writes "settings.xml.tmp" first. When that file cannot be opened it throws with
    // "Error opening stream" and leaves the target untouched.
    EXPECT_EQ(ThrownMessage([&] {
                  XmlFactory::SaveToFile(folder.Wide("settings.xml"), *root);
              }).rfind(L"Error opening stream", 0),
              0U);
    EXPECT_EQ(folder.Read("settings.xml"), "<old/>");

    std::filesystem::remove(folder.Path() / "settings.xml.tmp");
    // With the folder gone, the save replaces the old file with the new document and leaves no
    // temporary file behind.
    XmlFactory::SaveToFile(folder.Wide("settings.xml"), *root);
    EXPECT_EQ(folder.Read("settings.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<new />\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "settings.xml.tmp"));
}

} // namespace
} // namespace vux
