// The tavgen command: writes a synthesised clip (a test signal, a game effect or a music loop) as Ogg Vorbis
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Effects.h"
#include "Music.h"
#include "testing/TavGen.h"

namespace {

// Prints every effect and then every music piece, with names padded to a 14-character column.
int List() {
    for (const TavSynth::EffectInfo& effect : TavSynth::Effects())
        std::printf("effect %-14s %s\n", effect.name, effect.description);
    for (const TavSynth::MusicInfo& piece : TavSynth::Pieces())
        std::printf("music  %-14s %s\n", piece.name, piece.description);
    return 0;
}

// tavgen effect|music NAME -o FILE.ogg [--quality Q]
int Named(const std::string& kind, int argc, const char* const* argv) {
    // argv[2] must hold the NAME.
    if (argc < 3) {
        std::fprintf(stderr, "usage: tavgen %s NAME -o FILE.ogg [--quality Q]\n", kind.c_str());
        return 2;
    }
    const std::string name = argv[2];
    std::string outPath;
    float quality = 0.2f;
    // Options start after NAME and each one takes a value. A trailing option without its value is
    // a usage error, exit code 2.
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tavgen: option %s needs a value\n", option.c_str());
            return 2;
        }
        // Consumes the value so the loop continues at the next option.
        const char* value = argv[++i];
        if (option == "-o" || option == "--out") {
            outPath = value;
        } else if (option == "--quality") {
            char* end = nullptr;
            quality = std::strtof(value, &end);
            // The whole text must parse as a number within [-0.1, 1]. For example, "0.5x" is
            // rejected.
            if (end == value || *end != '\0' || quality < -0.1f || quality > 1.0f) {
                std::fprintf(stderr, "tavgen: bad value '%s' for --quality\n", value);
                return 2;
            }
        } else {
            std::fprintf(stderr, "tavgen: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (outPath.empty()) {
        std::fputs("tavgen: no output file (-o)\n", stderr);
        return 2;
    }
    TavSynth::Buffer buffer;
    // Only "effect" or "music" reaches this point, so anything that is not "effect" is treated as
    // music.
    const bool known = kind == "effect" ? TavSynth::MakeEffect(name, buffer) : TavSynth::MakeMusic(name, buffer);
    if (!known) {
        std::fprintf(stderr, "tavgen: no %s named '%s' (see: tavgen list)\n", kind.c_str(), name.c_str());
        return 2;
    }
    // The writer's result becomes the exit code.
    return TavGen::WriteOggVorbisFile(TavSynth::ToPcm(buffer), outPath, quality);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2) {
        const std::string kind = argv[1];
        if (kind == "list") return List();
        if (kind == "effect" || kind == "music") return Named(kind, argc, argv);
    }
    // Any other command, or no argument at all, goes to the shared test-signal command line.
    return TavGen::RunCommandLine(argc, argv);
}
