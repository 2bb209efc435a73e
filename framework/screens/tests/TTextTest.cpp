// TText from layouts: layout flags, where the text comes from, the box, colours, background, language reloads and
// clones.

#include <gtest/gtest.h>

#include <memory>

#include "core/Exception.h"
#include "core/ResourceLoader.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TText.h"

namespace vux {
namespace {

// Loads the Menu screen of TText objects, each reading its text from a literal, a text id or its
// own layout path, against two text files in English and German.
class TTextTest : public test::LayoutFixture {
protected:
    TTextTest() {
        // text_project.xml holds a text for the ById element's full path and a Greeting;
        // text_Extra.xml is reached through ids beginning with Extra.
        WriteXml("text_project.xml",
                 "<texts><Screens><Menu><TText><ById><EN>Path</EN><DE>Pfad</DE></ById></TText></Menu></Screens>"
                 "<Greeting><EN>Hello</EN><DE>Hallo</DE></Greeting></texts>");
        WriteXml("text_Extra.xml", "<texts><Word><EN>Extra</EN><DE>Mehr</DE></Word></texts>");
        // ById has no text key, Named and Area give ids in the two files, Unknown an id the file
        // lacks, Empty an empty Text beside an id, and Literal, Fixed, Tall and Wrapped set box,
        // colour and background keys; NoSource lacks Source and is not loaded here.
        WriteXml("project.xml",
                 "<project><Screens><Menu><TText>"
                 " <ById><Source>fixed</Source></ById>"
                 " <Named><Source>fixed</Source><TextId>project/Greeting</TextId></Named>"
                 " <Area><Source>fixed</Source><TextId>Extra/Word</TextId></Area>"
                 " <Unknown><Source>fixed</Source><TextId>Extra/Nothing</TextId></Unknown>"
                 " <Empty><Source>fixed</Source><Text></Text><TextId>project/Greeting</TextId></Empty>"
                 " <Literal><Source>fixed</Source><Text>AB CD</Text><Width>100</Width>"
                 "  <Color>00FF00FF</Color><Alpha>0.5</Alpha><BackgroundColor>000000</BackgroundColor>"
                 "  <Position>10,20</Position></Literal>"
                 " <Fixed><Source>fixed</Source><Text>AB</Text><Width>100</Width><Height>-2</Height></Fixed>"
                 " <Tall><Source>fixed</Source><Text>AB</Text><Width>100</Width><Height>40</Height>"
                 "  <BackgroundColor>00000000</BackgroundColor></Tall>"
                 " <Wrapped><Source>fixed</Source><Text>AB CD</Text><Width>30</Width></Wrapped>"
                 "</TText></Menu>"
                 "<NoSource><TText><Bad><Text>A</Text></Bad></TText></NoSource>"
                 "</Screens></project>");
        Load(L"project/Screens/Menu");
    }

    // Initialised before the constructor body, so the TText factory is registered when Load runs.
    test::ScopedTObjectFactory m_texts{std::make_unique<impl::TTextFactory>()};
};

TEST_F(TTextTest, AlignmentAndSwitchKeysMakeTheLayoutFlags) {
    struct FlagCase {
        const char* keys;
        std::int32_t flags;
    };
    // Vertical alignment defaults to middle and only lower-case top and bottom change it; left
    // adds no flag; "Right" with a capital is not recognised, so that case keeps only the bottom
    // flag, and "Top" leaves middle; word wrap off adds the single-line flag.
    const FlagCase cases[] = {
        {"", TextAlignMiddle},
        {"<HAlignment>center</HAlignment>", TextAlignCenter | TextAlignMiddle},
        {"<HAlignment>right</HAlignment><VAlignment>top</VAlignment>", TextAlignRight},
        {"<HAlignment>Right</HAlignment><VAlignment>bottom</VAlignment>", TextAlignBottom},
        {"<VAlignment>center</VAlignment>", TextAlignMiddle},
        {"<VAlignment></VAlignment><HAlignment>left</HAlignment>", TextAlignMiddle},
        {"<VAlignment>Top</VAlignment>", TextAlignMiddle},
        {"<WordWrap>false</WordWrap><VAlignment>top</VAlignment>", TextSingleLine},
        {"<Capitalize>true</Capitalize><VAlignment>top</VAlignment>", TextCapitalize},
    };
    for (const FlagCase& c : cases) {
        // Each case reads its keys from a one-element settings node.
        const RefCounterPtr<SettingsNode> node = test::SettingsFromXml(std::string("<T>") + c.keys + "</T>");
        EXPECT_EQ(TText::ReadLayoutFlags(*node), c.flags) << c.keys;
    }
    // ById sets no alignment keys, so its text has the default flags.
    EXPECT_EQ(Get<TText>(L"ById").GetText()->GetFlags(), TextAlignMiddle);
}

TEST_F(TTextTest, TextComesFromTheLiteralTheIdOrTheElementsPath) {
    struct SourceCase {
        const wchar_t* name;
        const wchar_t* text;
    };
    // ById, with no TextId, finds its text under its own path; Unknown gets the missing id's last
    // part between question marks; an empty Text wins over the TextId beside it.
    for (const SourceCase& c :
         {SourceCase{L"ById", L"Path"}, SourceCase{L"Named", L"Hello"}, SourceCase{L"Area", L"Extra"},
          SourceCase{L"Unknown", L"?Nothing?"}, SourceCase{L"Empty", L""}, SourceCase{L"Literal", L"AB CD"}})
        EXPECT_EQ(Get<TText>(c.name).GetText()->GetText(), c.text) << c.name;
}

TEST_F(TTextTest, BoxColoursAndBackground) {
    TText& byId = Get<TText>(L"ById");
    EXPECT_EQ(byId.GetText()->GetBoxWidth(), 800.0f) << "the width of the screen's world";
    EXPECT_EQ(byId.GetText()->GetBoxHeight(), GlyphHeight) << "fitted to one line";
    EXPECT_EQ(Get<TText>(L"Wrapped").GetText()->GetBoxHeight(), 2 * GlyphHeight) << "two lines";
    EXPECT_EQ(Get<TText>(L"Fixed").GetText()->GetBoxHeight(), -2.0f) << "only exactly -1 fits";
    EXPECT_EQ(Get<TText>(L"Tall").GetText()->GetBoxHeight(), 40.0f);
    // Tall's background colour and ById's absent key both leave no background object.
    EXPECT_EQ(Get<TText>(L"Tall").GetBackground().Get(), nullptr);
    EXPECT_EQ(byId.GetBackground().Get(), nullptr);

    TText& literal = Get<TText>(L"Literal");
    // The text is placed relative to its TText.
    EXPECT_EQ(literal.GetText()->GetPlacement().ParentCensor, &literal);
    // Eight hex digits read as red, green, blue and alpha: 00FF00FF is opaque green.
    EXPECT_EQ(literal.GetText()->GetDrawer().GetColor(), Color(0, 255, 0, 255));
    EXPECT_EQ(literal.GetText()->GetDrawer().GetAlpha(), 0.5f);
    const RefCounterPtr<FillRect>& background = literal.GetBackground();
    ASSERT_NE(background.Get(), nullptr) << "six digits are an opaque colour";
    EXPECT_EQ(background->GetColor(), Color(0, 0, 0, 255));
    // Update places the background on the text's rectangle: from the position 10,20, across the
    // width 100 to 110, and 16 down to 36.
    literal.Update();
    RectF textRect;
    RectF backRect;
    literal.GetText()->GetRect(textRect, true);
    background->GetRect(backRect, true);
    EXPECT_EQ(backRect, textRect);
    EXPECT_EQ(backRect, RectF(10, 20, 110, 36));
    // Moving the text and updating again moves the background to the same new rectangle.
    literal.GetText()->GetPlacement().Position = Vec2F(50, 60);
    literal.Update();
    background->GetRect(backRect, true);
    EXPECT_EQ(backRect, RectF(50, 60, 150, 76)) << "the background follows the text";

    Renderer().Calls.clear();
    literal.Draw();
    ASSERT_FALSE(Renderer().Calls.empty());
    // The background is drawn first, so the text lies on top of it.
    EXPECT_LT(background->GetDrawStamp().Order, literal.GetText()->GetDrawStamp().Order);
    RefCounterPtr<Graphic> graphic;
    literal.GetGraphic(graphic);
    // The graphic is the text itself.
    EXPECT_EQ(graphic.Get(), literal.GetText().Get());
}

TEST_F(TTextTest, LanguageChangeReadsTextsAgainExceptThoseSetByCode) {
    TText& byId = Get<TText>(L"ById");
    TText& named = Get<TText>(L"Named");
    // Text set by code, with keep-text on, survives a language reload.
    named.GetText()->SetText(L"Score");
    named.SetKeepText(true);
    RefCounterPtr<TObject> plainClone(byId.Clone());
    RefCounterPtr<TObject> keptClone(named.Clone());
    auto& plainCopy = dynamic_cast<TText&>(*plainClone);
    auto& keptCopy = dynamic_cast<TText&>(*keptClone);
    // The clone of ById has keep-text set though ById itself does not, so its text stays in the
    // language it was made in.
    EXPECT_TRUE(plainCopy.GetKeepText());
    EXPECT_EQ(plainCopy.GetText()->GetText(), L"Path");
    EXPECT_EQ(keptCopy.GetText()->GetText(), L"Score") << "carries the text set by code";

    // Switching to DE and reloading rereads texts by id and by path.
    ResourceLoader::Instance().SetLanguageId(L"DE");
    m_list->ReloadAll();
    plainCopy.Reload();
    keptCopy.Reload();
    EXPECT_EQ(byId.GetText()->GetText(), L"Pfad");
    EXPECT_EQ(Get<TText>(L"Area").GetText()->GetText(), L"Mehr");
    EXPECT_EQ(named.GetText()->GetText(), L"Score");
    EXPECT_EQ(plainCopy.GetText()->GetText(), L"Path") << "a clone keeps its language";
    TText& literal = Get<TText>(L"Literal");
    EXPECT_EQ(literal.GetText()->GetDrawer().GetColor(), Color(0, 255, 0, 255)) << "colours are kept, not re-read";
    EXPECT_EQ(literal.GetText()->GetDrawer().GetAlpha(), 0.5f);
    EXPECT_EQ(keptCopy.GetText()->GetText(), L"Score");
}

TEST_F(TTextTest, MissingSourceFailsTheLoad) {
    try {
        Load(L"project/Screens/NoSource");
        // Reaching this line means the load did not throw.
        ADD_FAILURE() << "loaded";
    } catch (const Exception& e) {
        // The message names the failing element's path and the missing child.
        EXPECT_EQ(e.GetMessage(),
                  L"XML node error: project/Screens/NoSource/TText/Bad. Missing or invalid child: Source");
    }
}

} // namespace
} // namespace vux
