#pragma once
// Deflates into a target at level 6 in zlib format; the data is complete only after Finish

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux::impl {

// Deflates into a target at level 6, zlib format, 15-bit window, memory
// level 8, default strategy. The compressed data is complete in the target
// only after Finish, which the destructor runs when the owner did not.
class ZlibOutputStream : public OutputStream {
public:
    explicit ZlibOutputStream(OutputStream* target);
    // Never throws: a failure to finish here is logged, since a destructor
    // cannot report it. Writers that must know call Finish first.
    ~ZlibOutputStream() override;

    ZlibOutputStream(const ZlibOutputStream&) = delete;
    ZlibOutputStream& operator=(const ZlibOutputStream&) = delete;

    std::wstring GetName() override;
    std::uint32_t GetSize() override;
    std::uint32_t GetPosition() override;
    std::uint32_t Write(const void* buffer, std::uint32_t count) override;

    // Writes the rest of the compressed data to the target. Runs once; later
    // calls do nothing, or throw again when the first one failed.
    void Finish();

private:
    enum class State { Open, Finished, Failed };

    void WritePending();
    // Called inside a catch block: keeps the message of the exception in flight.
    void RememberFailure();

    RefCounterPtr<OutputStream> m_target;
    z_stream m_zstream{};
    std::vector<Bytef> m_output;
    std::uint32_t m_written = 0;
    State m_state = State::Open;
    std::wstring m_failure;
};

} // namespace vux::impl
