// A small street scene of the main menu for an 800 × 600 world: its parameters, its objects and their pictures.
#include "game/screens/testing/MenuSceneData.h"

#include "display/testing/ImageFixtures.h"
#include "testing/TempFolder.h"

namespace Tidewell::test {

// The horizon and extra strings are pasted into the XML as they are, without escaping, so callers
// must pass well-formed fragments. Every other value is fixed, e.g. the defaults give
// "<Horizon>100</Horizon>" and nothing after RaiseCoef.
std::string MenuSceneParameters(const std::string& horizon, const std::string& extra) {
    return "<Parameters><VanishingPoint>400, 100</VanishingPoint><O>100, 50</O>"
           "<C1>-100, 100</C1><C2>300, 100</C2><C3>0, 150</C3><C4>200, 150</C4>"
           "<Horizon>" +
           horizon + "</Horizon><Speed>2</Speed><RaiseCoef>100</RaiseCoef>" + extra + "</Parameters>";
}
// houseH goes into both the "House" and "InProgress" elements, so the two always share a height.
// streetH feeds only "Street". The eyes and mouth elements start with Enabled false, and the
// mouth's two-frame animation does not loop.
std::string MenuSceneObjects(const std::string& houseH, const std::string& streetH, const std::string& sunSector,
                             const std::string& extraGroups) {
    return "<Objects><TImage>"
           "<Street><Source>pics/street.png</Source><H>" +
           streetH +
           "</H><W>200</W><Anchor>0, 0</Anchor></Street>"
           "<Grass><Source>pics/grass.png</Source></Grass>"
           "<Horizon><Source>pics/horizon.png</Source></Horizon>"
           "<House><Source>pics/house.png</Source><H>" +
           houseH +
           "</H><W>75</W><Anchor>75, 150</Anchor></House>"
           "<InProgress><Source>pics/house.png</Source><H>" +
           houseH +
           "</H><W>75</W><Anchor>75, 150</Anchor></InProgress>"
           "<Nora><Source>pics/nora.png</Source><H>60</H><W>75</W><Anchor>0, 0</Anchor></Nora>"
           "<NoraEyes><Source>pics/nora.png</Source><H>60</H><W>75</W><Anchor>0, 0</Anchor>"
           "<Enabled>false</Enabled><Parameters><BlinkPeriod>2</BlinkPeriod></Parameters></NoraEyes>"
           "<SunBack><Source>pics/sun.png</Source></SunBack>"
           "<SunFront><Source>pics/sun.png</Source><RotateAngle>30</RotateAngle><Parameters><SunRotationSector>" +
           sunSector +
           "</SunRotationSector><SunRotationSpeed>10</SunRotationSpeed>"
           "<SunStartRotationAngle>30</SunStartRotationAngle><SunMinAlpha>0.4</SunMinAlpha>"
           "<SunAlphaCycle>2</SunAlphaCycle></Parameters></SunFront>"
           "<TreeBack><Source>pics/tree.png</Source><Parameters><RotationSector>16</RotationSector>"
           "<WaveSpeed>4</WaveSpeed></Parameters></TreeBack>"
           "<TreeFront><Source>pics/tree.png</Source></TreeFront>"
           "<LeafBack><Source>pics/tree.png</Source></LeafBack>"
           "<LeafFront><Source>pics/tree.png</Source></LeafFront>"
           "</TImage><TSpriteAni>"
           "<NoraMouth><Source>pics/mouth.png</Source><Frames>2</Frames><FrameRate>4</FrameRate>"
           "<Loop>false</Loop><Enabled>false</Enabled><H>60</H><W>75</W><Anchor>0, 0</Anchor></NoraMouth>"
           "</TSpriteAni>" +
           extraGroups + "</Objects>";
}

void WriteMenuScenePictures(bayvane::test::TempFolder& program) {
    // Every Source named by MenuSceneObjects has exactly one entry here. Sources used by several
    // objects, such as house.png and tree.png, share one written file.
    const struct {
        const char* locator;
        int width;
        int height;
    } pictures[] = {
        {"pics/street.png", 200, 50}, {"pics/grass.png", 50, 50}, {"pics/horizon.png", 800, 20},
        {"pics/house.png", 75, 150},  {"pics/nora.png", 30, 60},  {"pics/mouth.png", 20, 10},
        {"pics/sun.png", 40, 40},     {"pics/tree.png", 40, 80},
    };
    for (const auto& picture : pictures) {
        // Each picture is a pattern image of the listed size, encoded as PNG and written under
        // "data/Resources/" in the program folder. The pixel sizes are independent of the W and H
        // in the objects; house.png is 75 × 150 while a House is declared H 50 by default.
        program.Write(
            std::string("data/Resources/") + picture.locator,
            vux::test::EncodePng(*vux::test::MakePatternImage(picture.width, picture.height, vux::PixelRGBA)));
    }
}

} // namespace Tidewell::test
