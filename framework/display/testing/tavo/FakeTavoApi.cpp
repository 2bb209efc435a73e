// The recording stand-in of the audio runtime's entry points.
#include "display/testing/tavo/FakeTavoApi.h"

#include <cstdarg>
#include <set>
#include <sstream>

#include "TavoAPI.h"

namespace vux::test {

namespace {

// Built on first use, the set starts with the three volume parameters and grows only through
// AddParameterEvent.
std::set<std::string>& ParameterEvents() {
    static std::set<std::string> names = {"Sfx Volume", "Environments Volume", "Music Volume"};
    return names;
}

void*& Window() {
    static void* window = nullptr;
    return window;
}

} // namespace

// The one list all four entry points append to; only Clear and TakeEvents empty it.
std::vector<std::string>& FakeTavoApi::Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::vector<std::string> FakeTavoApi::TakeEvents() {
    std::vector<std::string> events;
    // rfind from position 0 is a prefix test, and substr(10) drops the ten characters of
    // "TavoEvent ", so "TavoEvent Music Volume( 0.5 )" yields "Music Volume( 0.5 )"; "TavoEvent_F
    // " lines fail the prefix and are not returned.
    for (const std::string& call : Calls())
        if (call.rfind("TavoEvent ", 0) == 0) events.push_back(call.substr(10));
    // Every call is cleared, TavoInit, TavoShutdown and TavoEvent_F lines included, not only the
    // returned events.
    Calls().clear();
    return events;
}

void FakeTavoApi::AddParameterEvent(const std::string& name) { ParameterEvents().insert(name); }

void* FakeTavoApi::LastWindow() { return Window(); }

} // namespace vux::test

using vux::test::FakeTavoApi;

extern "C" {

TAVO_API void TavoInit(const char* dataFolder, void* window) {
    vux::test::Window() = window;
    FakeTavoApi::Calls().push_back(std::string("TavoInit ") + (dataFolder ? dataFolder : "(null)") + " " +
                                   (window ? "window" : "null"));
}

TAVO_API void TavoShutdown() { FakeTavoApi::Calls().push_back("TavoShutdown"); }

TAVO_API void TavoEvent(const char* name, ...) {
    const std::string text = name ? name : "(null)";
    // A name outside the set is recorded without reading any variadic argument; a null name is
    // recorded as "(null)".
    if (vux::test::ParameterEvents().count(text) == 0) {
        FakeTavoApi::Calls().push_back("TavoEvent " + text);
        return;
    }
    va_list arguments;
    va_start(arguments, name);
    // A float passed through the ellipsis arrives promoted to double, so reading a double also
    // fits callers that pass floats.
    const double value = va_arg(arguments, double);
    va_end(arguments);
    std::ostringstream line;
    line << "TavoEvent " << text << "( " << value << " )";
    FakeTavoApi::Calls().push_back(line.str());
}

TAVO_API void TavoEvent_F(const char* name, float value) {
    std::ostringstream line;
    line << "TavoEvent_F " << (name ? name : "(null)") << "( " << value << " )";
    FakeTavoApi::Calls().push_back(line.str());
}
}
