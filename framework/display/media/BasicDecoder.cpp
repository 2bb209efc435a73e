// vux::impl::BasicDecoder: page records, packet routing and the header phase of one logical stream.

#include "display/media/BasicDecoder.h"

namespace vux::impl {

BasicDecoder::BasicDecoder(const ogg_stream_state& stream) : m_stream(stream) {}

BasicDecoder::~BasicDecoder() { ogg_stream_clear(&m_stream); }

bool BasicDecoder::PageIn(ogg_page& page, std::uint32_t position) {
    if (ogg_stream_pagein(&m_stream, &page) != 0) return false;
    bool known = false;
    for (const PageRecord& record : m_pages) {
        if (record.position == position) {
            known = true;
            break;
        }
    }
    if (!known) m_pages.push_back({position, page.body_len});
    ReleaseConsumedPages();
    if (!HeadersComplete()) ProcessBufferedHeaders();
    return true;
}

void BasicDecoder::ProcessBufferedHeaders() {
    ogg_packet packet;
    while (!HeadersComplete() && NextPacket(packet) == 1) {
        const bool accepted = ProcessPacket(packet);
        ReleaseConsumedPages();
        if (!accepted) break;
    }
}

bool BasicDecoder::ProcessPacket(ogg_packet& packet) {
    return HeadersComplete() ? ProcessDataPacket(packet) : ProcessHeaderPacket(packet);
}

int BasicDecoder::NextPacket(ogg_packet& packet) {
    for (;;) {
        const int result = ogg_stream_packetout(&m_stream, &packet);
        if (result < 0) continue; // a hole: libogg has already moved past it
        if (result == 1) m_consumed += packet.bytes;
        return result;
    }
}

void BasicDecoder::ReleaseConsumedPages() {
    // Keep the page that holds the next unread byte, even when a packet ended exactly at its start.
    while (m_pages.size() > 1 && m_consumed >= m_pages.front().bodyBytes) {
        m_consumed -= m_pages.front().bodyBytes;
        m_pages.pop_front();
    }
}

std::uint32_t BasicDecoder::GetFirstPagePosition() const { return m_pages.empty() ? 0 : m_pages.front().position; }

void BasicDecoder::ResetStream() {
    ogg_stream_reset(&m_stream);
    m_pages.clear();
    m_consumed = 0;
}

} // namespace vux::impl
