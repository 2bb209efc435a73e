// Fuzz target "tavarchive": a sound archive's directory and every entry read through its reader.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzWorld.h"
#include "files/cTavFile.h"
#include "files/cTavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    // cTavFile is constructed from a path, so each input is written to the same file name in the
    // user data folder, replacing the previous input's file.
    world.WriteUserFile("input.TAV", AsText(data, size));
    Kest::cTavFile archive((world.UserDataDir() / "input.TAV").c_str());
    std::vector<std::uint8_t> buffer(4096);
    for (const Kest::cTavFile::tEntry& entry : archive.Entries()) {
        std::unique_ptr<Kest::cTavReader> reader;
        if (archive.OpenEntry(entry.hash, reader) != 0) continue;
        std::uint32_t got = 0;
        // Each entry is read to its end in 4096-byte chunks. A nonzero return or a read of zero
        // bytes ends the loop, so a failing entry stops only its own reads.
        do {
            if (reader->Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()), &got) != 0) break;
        } while (got > 0);
    }
    return 0;
}
