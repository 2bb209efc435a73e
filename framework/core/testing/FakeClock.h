#pragma once
// Drives the system service's clock by hand for one test; tears the
// framework singletons down afterwards so the next test gets a real clock.

#include <cstdint>
#include <memory>

#include "core/FrameworkSingleton.h"
#include "core/System.h"
#include "core/posix/SystemPosix.h"

namespace vux::test {

class FakeClock {
public:
    FakeClock() : m_ticks(std::make_shared<std::uint32_t>(0)) {
        auto& system = dynamic_cast<impl::SystemPosix&>(System::Instance());
        system.SetTickSource([ticks = m_ticks] { return *ticks; });
    }
    ~FakeClock() { DestroyAllSingletons(); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(double seconds) { *m_ticks += static_cast<std::uint32_t>(seconds * 1000.0 + 0.5); }

private:
    std::shared_ptr<std::uint32_t> m_ticks;
};

} // namespace vux::test
