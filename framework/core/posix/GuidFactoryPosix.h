#pragma once
// GUIDs on Linux: random version-4 identifiers from the kernel's random
// source, in the fixed text form.

#include <string>

#include "core/FrameworkSingleton.h"
#include "core/Guid.h"

namespace vux::impl {

class GuidFactoryPosix : public FrameworkSingleton, public GuidFactory {
public:
    void Create(Guid& guid) override;
    std::wstring ToString(const Guid& guid) override;
    bool Parse(const std::wstring& text, Guid& guid) override;

    // Fills `size` bytes from getrandom, falling back to /dev/urandom; false
    // when neither gives enough bytes.
    static bool ReadRandomBytes(void* buffer, std::size_t size);
};

} // namespace vux::impl
