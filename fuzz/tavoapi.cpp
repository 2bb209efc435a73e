// Fuzz target "tavoapi": the audio runtime's C interface driven by a byte-coded
// sequence of calls (start, events with and without values, stop) in any order,
// with known and unknown event names, over the seed's sound archive.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzWorld.h"
#include "api/TavoAPI.h"

namespace {

// The events of the seed archive, names that only look alike, and nothing.
const char* const kNames[] = {"Click",        "Sfx Volume", "Volumes",          "Master",
                              "Sfx",          "click",      "Click ",           "",
                              "Nothing Such", "0xACA660EB", "Project Settings", "Click Resource"};

// The archive the runtime loads: the sound archive seed, beside nothing else.
std::string DataFolder() {
    static const std::string folder = [] {
        const std::filesystem::path dir = bayvane::fuzz::FuzzWorld::Instance().UserDataDir() / "sounds";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::filesystem::path(BAYVANE_FUZZ_DIR) / "corpus/tavarchive/Sounds.TAV",
                                   dir / "Sounds.TAV", std::filesystem::copy_options::overwrite_existing);
        return dir.string();
    }();
    return folder;
}

double Value(const std::uint8_t*& p, const std::uint8_t* end) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4 && p < end; ++i) bits = (bits << 8) | *p++;
    // Finite and infinite values, NaN among them, and plain fractions.
    float value = 0.0f;
    if ((bits & 3u) == 0) {
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    return static_cast<double>(bits % 2001u) / 1000.0 - 1.0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string folder = DataFolder();
    const std::uint8_t* p = data;
    const std::uint8_t* end = data + size;
    int calls = 0;
    while (p < end && calls++ < 64) {
        const std::uint8_t op = *p++;
        const char* name = kNames[(op >> 3) % (sizeof kNames / sizeof kNames[0])];
        switch (op & 7) {
        case 0:
        case 1:
            TavoInit((op & 1) ? folder.c_str() : (folder + "/").c_str(), nullptr);
            break;
        case 2:
            TavoShutdown();
            break;
        case 3:
            TavoEvent(name);
            break;
        case 4: {
            // More values than any event takes: the runtime reads what it needs.
            const double a = Value(p, end);
            const double b = Value(p, end);
            TavoEvent(name, a, b, 0.0, 0.0);
            break;
        }
        case 5:
            TavoEvent_F(name, static_cast<float>(Value(p, end)));
            break;
        case 6:
            TavoEvent(nullptr);
            break;
        default:
            TavoEvent("pause");
            TavoEvent("unpause");
            break;
        }
    }
    TavoShutdown();
    return 0;
}
