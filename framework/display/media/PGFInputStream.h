#pragma once
// vux::impl::PGFInputStream: libpgf's stream interface over a framework input stream.

#include <PGFstream.h>

#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux::impl {

// Read-only and forward-only: writing and positioning throw IOException -111,
// a failed read IOException -222.
class PGFInputStream : public CPGFStream {
public:
    static constexpr int NotSupportedError = -111;
    static constexpr int ReadError = -222;

    explicit PGFInputStream(InputStream& stream) : m_stream(&stream) {}

    void Write(int* count, void* buffer) override;
    void Read(int* count, void* buffer) override;
    void SetPos(short posMode, INT64 posOff) override;
    UINT64 GetPos() const override;
    bool IsValid() const override { return true; }

private:
    RefCounterPtr<InputStream> m_stream;
};

} // namespace vux::impl
