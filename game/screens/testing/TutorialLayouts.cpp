// Small layouts of the tutorial's screens for tests: the arrows screen with its samples, and the guard.
#include "game/screens/testing/TutorialLayouts.h"

namespace Tidewell::test {

namespace {

// Each of the eight compass names yields two samples: a plain one and a "Click" one.
constexpr const char* kPlainSamples[] = {"North", "NorthEast", "East", "SouthEast",
                                         "South", "SouthWest", "West", "NorthWest"};

} // namespace

// Every sample except the one named `omitted` is written, so a test can drop exactly one. For
// example, omitted "ClickEast" keeps "East" but drops "ClickEast", and omitted "Mouse" drops only
// the mouse sample. `screenKeys` is inserted unchanged before Properties.
std::string TutorArrowsXml(const std::string& properties, const std::string& screenKeys, const std::string& omitted) {
    std::string samples;
    for (const char* plain : kPlainSamples) {
        const std::string name = plain;
        if (name != omitted) samples += "<" + name + "><Source>gfx/arrow</Source></" + name + ">";
        // The Click variants carry a MouseOffset of 30, 40 that the plain samples lack.
        if ("Click" + name != omitted)
            samples +=
                "<Click" + name + "><Source>gfx/arrow</Source><MouseOffset>30, 40</MouseOffset></Click" + name + ">";
    }
    if (omitted != "Mouse") samples += "<Mouse><Source>gfx/mouse</Source></Mouse>";
    return "<Arrows>" + screenKeys + "<Properties>" + properties + "</Properties><Samples><TImage>" + samples +
           "</TImage></Samples></Arrows>";
}

// The guard holds only the given properties and a "Denied" animation of two frames at frame rate
// 10 that does not loop.
std::string TutorGuardXml(const std::string& properties) {
    return "<Guard><Properties>" + properties +
           "</Properties><TSpriteAni><Denied><Source>gfx/denied</Source><Frames>2</Frames><FrameRate>10</FrameRate>"
           "<Loop>false</Loop></Denied></TSpriteAni></Guard>";
}

} // namespace Tidewell::test
