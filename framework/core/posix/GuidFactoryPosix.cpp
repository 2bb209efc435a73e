// Random version-4 GUIDs from getrandom, falling back to /dev/urandom
#include "core/posix/GuidFactoryPosix.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/Log.h"

namespace vux {

GuidFactory& GuidFactory::Instance() { return SingletonHolderT<impl::GuidFactoryPosix>::Instance(); }

namespace impl {

// Calls getrandom until the buffer is full. A signal interruption is retried. Any other error, or
// a call that returns nothing, ends the loop. In that case /dev/urandom refills the whole buffer
// from its start.
bool GuidFactoryPosix::ReadRandomBytes(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = getrandom(bytes + filled, size - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
            continue;
        }
        // Only EINTR tries getrandom again. Any other failure, such as a kernel without the call,
        // goes on to the file.
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    if (filled == size) return true;
    std::FILE* source = std::fopen("/dev/urandom", "rb");
    if (!source) return false;
    // The read starts at the buffer's beginning, so bytes that getrandom already gave are
    // replaced. A short read makes the result false.
    filled = std::fread(bytes, 1, size, source);
    std::fclose(source);
    return filled == size;
}

void GuidFactoryPosix::Create(Guid& guid) {
    unsigned char bytes[sizeof(Guid)];
    if (!ReadRandomBytes(bytes, sizeof(bytes))) {
        // Without a random source the identifier must still differ from the
        // ones made before: mix the clock into whatever was read.
        Log(LogWarning) << L"No random source for a new GUID; the clock is used.";
        const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        static std::uint64_t counter = 0;
        // The counter grows on each fallback call and is mixed with the output's address. Two
        // GUIDs made within the same clock tick still differ.
        const std::uint64_t mix[2] = {now, ++counter ^ reinterpret_cast<std::uintptr_t>(&guid)};
        std::memcpy(bytes, mix, sizeof(bytes));
    }
    // The GUID is built in a local. The caller's guid is written once, after the version and
    // variant bits are set.
    Guid created;
    std::memcpy(&created, bytes, sizeof(Guid));
    // The top four bits become 0100. For example, 0xABCD becomes 0x4BCD.
    created.Data3 = static_cast<std::uint16_t>((created.Data3 & 0x0FFF) | 0x4000);  // version 4
    // The top two bits become 10. For example, 0xFF becomes 0xBF.
    created.Data4[0] = static_cast<std::uint8_t>((created.Data4[0] & 0x3F) | 0x80); // RFC variant
    CopyGuid(guid, created);
}

std::wstring GuidFactoryPosix::ToString(const Guid& guid) { return FormatGuid(guid); }

bool GuidFactoryPosix::Parse(const std::wstring& text, Guid& guid) { return ParseGuidText(text, guid); }

} // namespace impl
} // namespace vux
