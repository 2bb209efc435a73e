// The plug-in host: module loading, identifiers, object counting, browser functions and the host window object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/testing/LogRecorder.h"
#include "core/testing/MessageOf.h"
#include "display/plugin/Identifiers.h"
#include "display/plugin/NPluginInstanceEventHandler.h"
#include "display/plugin/NPluginPackage.h"
#include "display/plugin/NPluginScriptableObject.h"
#include "display/testing/FlashTestSupport.h"

namespace vux::test {
namespace {

using impl::NPluginPackage;

// Each test builds its own browser table. m_folder makes the host look for its module in
// VUX_FLASH_MODULE_DIR while the fixture lives.
class NPluginHostTest : public ::testing::Test {
protected:
    // The table starts zero-filled, is filled by BrowserFunctionTable and is returned by value, so
    // tests call its entries directly.
    NPNetscapeFuncs Browser() {
        NPNetscapeFuncs table{};
        impl::BrowserFunctionTable(table);
        return table;
    }

    FlashModuleFolder m_folder{VUX_FLASH_MODULE_DIR};
};

// Identifiers are interned: the same string or integer always yields the same handle, and the
// handle records which kind it is.
TEST_F(NPluginHostTest, IdentifiersAreStableAndTyped) {
    NPNetscapeFuncs b = Browser();
    NPIdentifier play = b.getstringidentifier("Play");
    EXPECT_EQ(play, b.getstringidentifier("Play"));
    EXPECT_NE(play, b.getstringidentifier("Rewind"));
    EXPECT_TRUE(b.identifierisstring(play));
    // Each utf8fromidentifier call hands out its own buffer, which the caller releases with
    // memfree.
    char* name = b.utf8fromidentifier(play);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "Play");
    char* again = b.utf8fromidentifier(play);
    EXPECT_NE(name, again) << "each call hands out a fresh copy";
    b.memfree(name);
    b.memfree(again);
    // A string identifier reports 0 as its integer value.
    EXPECT_EQ(b.intfromidentifier(play), 0);

    NPIdentifier five = b.getintidentifier(5);
    EXPECT_EQ(five, b.getintidentifier(5));
    EXPECT_FALSE(b.identifierisstring(five));
    EXPECT_EQ(b.intfromidentifier(five), 5);
    // An integer identifier has no UTF-8 form and answers null; a null name gives a null
    // identifier.
    EXPECT_EQ(b.utf8fromidentifier(five), nullptr);
    EXPECT_EQ(b.getstringidentifier(nullptr), nullptr);

    const char* names[] = {"Play", "StopPlay"};
    NPIdentifier ids[2] = {};
    // The batch call fills ids in order with the same interned handles that single calls return.
    b.getstringidentifiers(names, 2, ids);
    EXPECT_EQ(ids[0], play);
    EXPECT_EQ(ids[1], b.getstringidentifier("StopPlay"));
}

// A global counter, because deallocate is a plain function pointer with no context; each test
// resets it before use.
int g_deallocated = 0;
void CountingDeallocate(NPObject* object) {
    ++g_deallocated;
    std::free(object);
}

// Createobject refuses a null class and starts a new object at a count of 1. Release calls the
// class's deallocate only when the count falls from 1 to 0: the first release here goes 2 to 1,
// the second 1 to 0.
TEST_F(NPluginHostTest, ObjectsAreCountedAndDeallocatedAtZero) {
    NPNetscapeFuncs b = Browser();
    EXPECT_EQ(b.createobject(nullptr, nullptr), nullptr);
    NPClass counting{};
    counting.structVersion = 1;
    counting.deallocate = CountingDeallocate;
    g_deallocated = 0;
    NPObject* object = b.createobject(nullptr, &counting);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->_class, &counting);
    EXPECT_EQ(object->referenceCount, 1u);
    EXPECT_EQ(b.retainobject(object), object);
    EXPECT_EQ(object->referenceCount, 2u);
    b.releaseobject(object);
    EXPECT_EQ(g_deallocated, 0);
    b.releaseobject(object);
    EXPECT_EQ(g_deallocated, 1);

    // An object already at 0 is neither deallocated nor taken below zero by a release.
    NPObject zero{&counting, 0};
    b.releaseobject(&zero);
    EXPECT_EQ(g_deallocated, 1) << "a count of 0 is left alone";
}

// The table identifies its size and version 20. Network calls fail (geturl with a generic error,
// requestread as not seekable), there is no Java environment, and memflush reports 0 bytes freed.
TEST_F(NPluginHostTest, BrowserFunctionsAnswerAsAHostWithoutNetwork) {
    NPNetscapeFuncs b = Browser();
    EXPECT_EQ(b.size, sizeof(NPNetscapeFuncs));
    EXPECT_EQ(b.version, 20);
    EXPECT_EQ(b.geturl(nullptr, "http://x", nullptr), NPERR_GENERIC_ERROR);
    EXPECT_EQ(b.requestread(nullptr, nullptr), NPERR_STREAM_NOT_SEEKABLE);
    EXPECT_STREQ(b.uagent(nullptr), "VUXone");
    EXPECT_EQ(b.getJavaEnv(), nullptr);
    EXPECT_EQ(b.memflush(100), 0u);
    NPBool windowed = 0;
    // Setvalue accepts the windowed flag but refuses a scriptable object.
    EXPECT_EQ(b.setvalue(nullptr, NPPVpluginWindowBool, &windowed), NPERR_NO_ERROR);
    EXPECT_EQ(b.setvalue(nullptr, NPPVpluginScriptableNPObject, nullptr), NPERR_GENERIC_ERROR);
    NPObject* other = nullptr;
    // A variable the host does not answer gets a generic error and leaves the output null.
    EXPECT_EQ(b.getvalue(nullptr, static_cast<NPNVariable>(14), &other), NPERR_GENERIC_ERROR);
    EXPECT_FALSE(b.evaluate(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(b.hasmethod(nullptr, nullptr, b.getstringidentifier("x")));

    // Three bytes hold "ab" and its terminator while the length counts 2; the string is allocated
    // with memalloc because releasevariantvalue frees it, and then resets the type to Void.
    NPVariant text{};
    text.type = NPVariantType::String;
    char* chars = static_cast<char*>(b.memalloc(3));
    std::memcpy(chars, "ab", 3);
    text.value.stringValue = {chars, 2};
    b.releasevariantvalue(&text);
    EXPECT_EQ(text.type, NPVariantType::Void);
}

// Getvalue hands out a window object with a count of 1, which the test releases at the end.
TEST_F(NPluginHostTest, HostWindowObjectOffersFSCommandAndLocation) {
    NPNetscapeFuncs b = Browser();
    NPObject* window = nullptr;
    ASSERT_EQ(b.getvalue(nullptr, NPNVWindowNPObject, &window), NPERR_NO_ERROR);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->referenceCount, 1u);
    // _DoFSCommand is the only method asked for that the window reports; location is a property.
    EXPECT_TRUE(b.hasmethod(nullptr, window, b.getstringidentifier("_DoFSCommand")));
    EXPECT_FALSE(b.hasmethod(nullptr, window, b.getstringidentifier("alert")));
    EXPECT_TRUE(b.hasproperty(nullptr, window, b.getstringidentifier("location")));

    NPVariant location{};
    // The returned string belongs to the variant, which the caller frees through
    // releasevariantvalue.
    ASSERT_TRUE(b.getproperty(nullptr, window, b.getstringidentifier("location"), &location));
    ASSERT_EQ(location.type, NPVariantType::String);
    EXPECT_EQ(std::string(location.value.stringValue.UTF8Characters, location.value.stringValue.UTF8Length), "XXX");
    b.releasevariantvalue(&location);

    NPVariant other{};
    // An unknown property fails and leaves the variant Void; location can be read but not set.
    EXPECT_FALSE(b.getproperty(nullptr, window, b.getstringidentifier("title"), &other));
    EXPECT_EQ(other.type, NPVariantType::Void);
    EXPECT_FALSE(b.setproperty(nullptr, window, b.getstringidentifier("location"), &other));
    NPVariant result{};
    // An unknown method fails.
    EXPECT_FALSE(b.invoke(nullptr, window, b.getstringidentifier("alert"), nullptr, 0, &result));
    // Without an instance behind it the FSCommand answers false.
    EXPECT_FALSE(b.invoke(nullptr, window, b.getstringidentifier("_DoFSCommand"), nullptr, 0, &result));
    b.releaseobject(window);
}

// The package lives in the inner block, so leaving it unloads the module, and all four shutdown
// lines must be in the log afterwards.
TEST_F(NPluginHostTest, ModuleLoadsFromTheProgramFolderAndLogsItsLife) {
    LogRecorder log;
    {
        RefCounterPtr<NPluginPackage> package = new NPluginPackage();
        // After loading, the package holds a function table of the right size with a newp entry.
        EXPECT_EQ(package->GetPluginFunctions().size, sizeof(NPPluginFuncs));
        EXPECT_NE(package->GetPluginFunctions().newp, nullptr);
        EXPECT_TRUE(log.Contains("File flash module loaded: VuxFlash.so"));
    }
    for (const char* line : {"Destroying NPluginPackage", "NPluginPackage was shut down.",
                             "File flash module unloaded.", "NPluginPackage module unloaded."})
        EXPECT_TRUE(log.Contains(line)) << line;
}

// Each failing load throws. A module lacking entry points gets the longer message; a missing file,
// a name with a folder part and an empty name get the shorter one.
TEST_F(NPluginHostTest, LoadFailuresNameTheirCause) {
    struct Case {
        const char* module;
        const char* message;
    };
    const Case cases[] = {
        {"VuxFlashNoShutdown.so", "Error loading flash module. Entry points are not found."},
        {"Missing.so", "Error loading flash module."},
        // Only bare names in the program's folder: nothing reaches the loader's search path or another folder.
        {"../npapi/VuxFlash.so", "Error loading flash module."},
        {"", "Error loading flash module."},
    };
    // MessageOf runs the lambda and yields the message of what it throws.
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf([&] { RefCounterPtr<NPluginPackage> p = new NPluginPackage(c.module); }), c.message)
            << c.module;
}

// Not a fixture test: pointing the folder elsewhere makes the default load fail instead of finding
// the module by another route.
TEST(NPluginHostProgramFolder, ModuleIsNotTakenFromTheSearchPath) {
    FlashModuleFolder elsewhere("/nonexistent-folder");
    EXPECT_EQ(MessageOf([] { RefCounterPtr<NPluginPackage> p = new NPluginPackage(); }), "Error loading flash module.");
}

// The scriptable wrapper is made once and cached: a second call returns the same pointer, and the
// wrapper's reference is the only one.
TEST_F(NPluginHostTest, InstanceGivesAScriptableObjectWithMovieMethods) {
    RefCounterPtr<NPluginPackage> package = new NPluginPackage();
    impl::NPluginInstanceEventHandler instance("application/x-shockwave-flash", package);
    impl::NPluginScriptableObject* object = nullptr;
    ASSERT_TRUE(instance.GetScriptableObject(object));
    impl::NPluginScriptableObject* again = nullptr;
    ASSERT_TRUE(instance.GetScriptableObject(again));
    EXPECT_EQ(object, again);
    EXPECT_EQ(object->GetObject()->referenceCount, 1u) << "the wrapper holds the only reference";

    const std::vector<std::uint8_t> movie = MakeTestMovie(120, 90, {{{1, 2, 3, 255}, ""}});
    {
        // The stream carries the URL and the movie's length as its end. The plug-in's write entry
        // gets every byte from offset 0 and returns the count it accepted; the stream is destroyed
        // before the size is read.
        impl::NPluginStream stream(instance, "Flash.swf", static_cast<std::uint32_t>(movie.size()));
        EXPECT_STREQ(stream.GetStream().url, "Flash.swf");
        EXPECT_EQ(stream.GetStream().end, movie.size());
        EXPECT_EQ(object->GetWidth(), 0) << "nothing delivered yet";
        NPPluginFuncs& f = package->GetPluginFunctions();
        std::vector<std::uint8_t> bytes = movie;
        ASSERT_EQ(
            f.write(instance.GetNPP(), &stream.GetStream(), 0, static_cast<std::int32_t>(bytes.size()), bytes.data()),
            static_cast<std::int32_t>(bytes.size()));
    }
    // The movie was made 120 by 90, and both sizes are read back once it has been delivered.
    EXPECT_EQ(object->GetWidth(), 120);
    EXPECT_EQ(object->GetHeight(), 90);
    EXPECT_EQ(object->GetPropertyAsNumber(8), 120);

    // With the string-size knob set, the module answers sizes as strings: GetWidth falls to 0 and
    // a numeric property read throws.
    FlashKnobs knobs(*package, FlashStringSize);
    ASSERT_TRUE(knobs.IsLoaded());
    EXPECT_EQ(object->GetWidth(), 0) << "a string answer counts as no size";
    EXPECT_EQ(MessageOf([&] { object->GetPropertyAsNumber(9); }),
              "Non-numeric type of result returned by flash plugin.");
}

// The wrapper throws on a null object and on an object whose class leaves every entry unset.
TEST_F(NPluginHostTest, ScriptableWrapperRefusesUnusableObjects) {
    NPNetscapeFuncs b = Browser();
    EXPECT_EQ(MessageOf([&] { impl::NPluginScriptableObject o(nullptr, b); }),
              "NPluginScriptableObject constructor: NULL NPObject.");
    NPClass noInvoke{};
    NPObject object{&noInvoke, 1};
    EXPECT_EQ(MessageOf([&] { impl::NPluginScriptableObject o(&object, b); }),
              "NPluginScriptableObject constructor: invalid NPObject.");
    RefCounterPtr<NPluginPackage> package = new NPluginPackage();
    // With the no-scriptable knob set, the instance has no scriptable object and
    // GetScriptableObject returns false.
    FlashKnobs knobs(*package, FlashNoScriptable);
    impl::NPluginInstanceEventHandler instance("application/x-shockwave-flash", package);
    impl::NPluginScriptableObject* none = nullptr;
    EXPECT_FALSE(instance.GetScriptableObject(none));
}

// The variant points into the caller's characters without copying them, so it must not be passed
// to releasevariantvalue.
NPVariant Text(const char* text) {
    NPVariant v{};
    v.type = NPVariantType::String;
    v.value.stringValue = {text, static_cast<std::uint32_t>(std::strlen(text))};
    return v;
}

// A bool converts to text but not to a number; Int32 and Double convert to both. Numeric text
// converts to a number and other text does not, and Void converts to neither.
TEST(NPluginVariants, ConvertToTextAndNumbers) {
    NPVariant yes{}, i{}, d{}, none{};
    yes.type = NPVariantType::Bool;
    yes.value.boolValue = true;
    i.type = NPVariantType::Int32;
    i.value.intValue = -7;
    d.type = NPVariantType::Double;
    d.value.doubleValue = 2.5;
    none.type = NPVariantType::Void;
    struct Case {
        NPVariant v;
        bool textOk;
        const char* text;
        bool numberOk;
        double number;
    };
    const Case cases[] = {
        {yes, true, "true", false, 0},        {i, true, "-7", true, -7},
        {d, true, "2.5", true, 2.5},          {Text("12"), true, "12", true, 12},
        {Text("abc"), true, "abc", false, 0}, {none, false, "", false, 0},
    };
    for (const Case& c : cases) {
        std::string text;
        // Text and number are only compared when the case expects the conversion to succeed.
        double number = -1;
        EXPECT_EQ(impl::VariantToString(c.v, text), c.textOk) << c.text;
        if (c.textOk) {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_EQ(impl::VariantToNumber(c.v, number), c.numberOk) << c.text;
        if (c.numberOk) {
            EXPECT_EQ(number, c.number);
        }
    }
}

} // namespace
} // namespace vux::test
