// Fuzz target "package": the data-package reader, its record table and every record's stream.
#include <cstdint>
#include <vector>

#include "FuzzWorld.h"
#include "core/Conversions.h"
#include "core/DataPackageReader.h"
#include "core/Exception.h"
#include "core/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    world.WriteUserFile("input.pak", AsText(data, size));
    try {
        vux::RefCounterPtr<vux::impl::DataPackageReader> reader(
            new vux::impl::DataPackageReader(vux::Utf8ToWide((world.UserDataDir() / "input.pak").string())));
        std::vector<std::uint8_t> buffer(4096);
        for (const auto& record : reader->GetRecords()) {
            vux::RefCounterPtr<vux::InputStream> stream;
            if (!reader->OpenRecord(record.name, stream)) Fail("a listed record cannot be opened");
            try {
                std::uint32_t got = 0;
                do {
                    stream->Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()), got);
                } while (got > 0);
            } catch (const vux::Exception&) {
                // A damaged record is refused; the next one may still be whole.
            }
        }
    } catch (const vux::Exception&) {
        // A clean refusal.
    }
    return 0;
}
