// Every layout type has its factory after start-up registration, and one layout can hold them all.
#include <gtest/gtest.h>

#include <filesystem>

#include "display/testing/FlashTestSupport.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/OggFixtures.h"
#include "display/testing/PatternPicture.h"
#include "runtime/engine/LayoutTypes.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {
namespace {

class LayoutTypesTest : public test::LayoutFixture {};

// Registration runs first. Each name in TObjectTypeNames must then resolve to a factory, and a
// failure prints the name that is missing one.
TEST_F(LayoutTypesTest, EveryTypeNameHasAFactoryAfterRegistration) {
    RegisterLayoutTypes();
    for (std::wstring_view name : TObjectTypeNames) {
        TObjectFactory* factory = TObjectRegistry::Instance().FindFactory(name);
        EXPECT_NE(factory, nullptr) << std::string(name.begin(), name.end());
    }
}

// Every asset a type loads is written before the layout is read: the PNG images, the particle
// effect, the text files, the video, the movie module and the movie.
TEST_F(LayoutTypesTest, OneLayoutHoldsAnObjectOfEveryType) {
    RegisterLayoutTypes();
    m_program.Write("data/gfx/p.png", test::EncodePng(*test::MakePatternImage(32, 32, PixelRGB)));
    m_program.Write("data/gfx/b_s.png", test::EncodePng(*test::MakePatternImage(32, 32, PixelRGB)));
    // A minimal effect with one emitter: rate 20, life 0.3.
    m_program.Write("data/project/Effects/sparks.pyro", "pyro 1\nemitter First\n rate 20\n life 0.3\nend\n");
    WriteXml("text_project.xml", "<project/>");
    WriteXml("text_framework.xml", "<framework/>");
    test::OggFixtureOptions video;
    video.frames = 4;
    // Four frames and no audio channels.
    video.channels = 0;
    m_program.Write("data/video/v.ogg", test::MakeOggVideo(video).bytes);
    // The movie module lives beside the program.
    std::filesystem::copy_file(std::filesystem::path(VUX_FLASH_MODULE_DIR) / "VuxFlash.so",
                               m_program.Path("VuxFlash.so"));
    m_program.Write("data/Movies/intro.vxmv",
                    test::MakeTestMovie(16, 16, {test::TestMovieFrame{{0, 90, 160, 255}, ""}}));
    // Eighteen tags, one object each, so the count check at the end holds only while
    // TObjectTypeNames has exactly these eighteen names.
    WriteXml("project.xml",
             "<project><Screens><All>"
             " <TPanel><Panel><Width>100</Width><Height>50</Height></Panel></TPanel>"
             " <TScrollPanel><Scroll><Width>100</Width><Height>50</Height></Scroll></TScrollPanel>"
             " <TImage><Image><Source>gfx/p</Source></Image></TImage>"
             " <TTiledImage><Tiled><Source>gfx/p</Source></Tiled></TTiledImage>"
             " <TSpriteAni><Animation><Source>gfx/p</Source></Animation></TSpriteAni>"
             " <TParticleEmitter><Emitter><Source>project/Effects/sparks.pyro</Source></Emitter></TParticleEmitter>"
             " <TText><Text><Source>fixed</Source><Text>ABC</Text></Text></TText>"
             " <TFlyingText><Flying><Source>fixed</Source></Flying></TFlyingText>"
             " <TMessage><Message/></TMessage>"
             " <TCursor><Cursor><Source>gfx/p</Source></Cursor></TCursor>"
             " <TTavoSound><Sound/></TTavoSound>"
             " <TTavoMusic><Music/></TTavoMusic>"
             " <TButton><Button><Source>gfx/b</Source></Button></TButton>"
             " <TCheckBox><Check><Source>gfx/b</Source></Check></TCheckBox>"
             " <TSlider><Slider><Source>gfx/b</Source></Slider></TSlider>"
             " <TEdit><Edit><Source>fixed</Source></Edit></TEdit>"
             " <TVideo><Video><Source>video/v.ogg</Source></Video></TVideo>"
             " <TFlash><Flash><Source>Movies/intro.vxmv</Source></Flash></TFlash>"
             "</All></Screens></project>");
    TObjectList& list = Load(L"project/Screens/All");
    // Equal counts show that every tag built an object. A type name added without a matching tag
    // here makes this fail.
    EXPECT_EQ(list.GetObjects().size(), TObjectTypeNames.size());
}

} // namespace
} // namespace vux
