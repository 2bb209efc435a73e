#pragma once
// vux::impl::BasicDecoder: one Ogg logical stream's packet state, shared by the Theora and Vorbis decoders.

#include <cstdint>
#include <deque>

#include <ogg/ogg.h>

namespace vux::impl {

class BasicDecoder {
public:
    // Takes over a stream state made with ogg_stream_init (the caller's copy is left alone).
    explicit BasicDecoder(const ogg_stream_state& stream);
    virtual ~BasicDecoder();
    BasicDecoder(const BasicDecoder&) = delete;
    BasicDecoder& operator=(const BasicDecoder&) = delete;

    virtual bool HeadersComplete() const { return m_headerCount == 3; }
    virtual float GetTime() = 0;
    // Restart after a reposition of the file; the codec setup stays.
    virtual void Reset() = 0;
    // Forget the codec headers and state.
    virtual void Clear() = 0;
    virtual bool ProcessDataPacket(ogg_packet& packet) = 0;
    virtual bool ProcessHeaderPacket(ogg_packet& packet) = 0;

    // A page at a stream position; false when it belongs to another stream.
    bool PageIn(ogg_page& page, std::uint32_t position);
    // Header or data by the header state.
    bool ProcessPacket(ogg_packet& packet);
    // 1 = a packet, 0 = none buffered; holes in the data are skipped.
    int NextPacket(ogg_packet& packet);
    // Processes the header packets already buffered, while headers are incomplete.
    void ProcessBufferedHeaders();
    // Drops the records of pages whose bytes have all been taken as packets.
    void ReleaseConsumedPages();
    // Stream position of the page holding the oldest byte still buffered; 0 when none.
    std::uint32_t GetFirstPagePosition() const;

    ogg_stream_state& GetStreamState() { return m_stream; }
    int GetHeaderCount() const { return m_headerCount; }
    std::int64_t GetPosition() const { return m_position; }

protected:
    // Empties the stream state and the page records.
    void ResetStream();

    struct PageRecord {
        std::uint32_t position;
        long bodyBytes;
    };

    ogg_stream_state m_stream{};
    int m_headerCount = 0;
    std::int64_t m_position = 0;
    std::deque<PageRecord> m_pages;
    // Body bytes taken as packets from the first recorded page on.
    long m_consumed = 0;
};

} // namespace vux::impl
