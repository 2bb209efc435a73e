#pragma once
// A forward-only view of a random-access stream, so readers needing random access cannot get it

#include <cstdint>
#include <string>

#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux::impl {

class RandomAccessStreamSentry {
public:
    // Forwards reads to a random-access stream without being one itself, so a
    // reader that requires random access cannot get it through the sentry.
    class SentryInputStream : public InputStream {
    public:
        explicit SentryInputStream(InputRandomAccessStream* stream);

        std::wstring GetName() override;
        std::uint32_t GetSize() override;
        std::uint32_t GetPosition() override;
        std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) override;

    private:
        RefCounterPtr<InputRandomAccessStream> m_stream;
    };
};

} // namespace vux::impl
