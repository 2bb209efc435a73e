// pakwriter: packs a folder into a data package (.pak).
//
//   pakwriter [options] <folder> <package.pak>
//     --version N            format version 0, 1 or 2 (default 2)
//     --key HEX              key word of the body transform
//     --resources-version N  resources version in the header (version 2)
//     --store                store every record uncompressed
//
// Records are named by their path below the folder ("Screens/Intro.xml");
// everything but media files is compressed with zlib unless --store is given.

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/PackageWriter.h"

namespace {

int Usage() {
    std::cerr << "usage: pakwriter [--version N] [--key HEX] [--resources-version N] [--store]"
                 " <folder> <package.pak>\n";
    return 2;
}

bool ParseNumber(const char* text, int base, std::uint32_t& value) {
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, base);
    if (end == text || *end != '\0' || parsed > 0xFFFFFFFFULL) {
        return false;
    }
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    vux::PackageWriterOptions options;
    std::string folder;
    std::string package;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--version" && hasValue) {
            if (!ParseNumber(argv[++i], 10, options.version) || options.version > 2) {
                return Usage();
            }
        } else if (arg == "--key" && hasValue) {
            if (!ParseNumber(argv[++i], 16, options.keyWord)) {
                return Usage();
            }
        } else if (arg == "--resources-version" && hasValue) {
            if (!ParseNumber(argv[++i], 10, options.resourcesVersion)) {
                return Usage();
            }
        } else if (arg == "--store") {
            options.compress = false;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else if (folder.empty()) {
            folder = arg;
        } else if (package.empty()) {
            package = arg;
        } else {
            return Usage();
        }
    }
    if (folder.empty() || package.empty()) {
        return Usage();
    }
    try {
        vux::WriteDataPackage(vux::Utf8ToWide(folder), vux::Utf8ToWide(package), options);
    } catch (const vux::Exception& e) {
        std::cerr << "pakwriter: " << vux::WideToUtf8(e.GetMessage()) << "\n";
        return 1;
    }
    return 0;
}
