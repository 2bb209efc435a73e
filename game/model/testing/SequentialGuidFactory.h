#pragma once
// Deterministic building ids for tests: 1, 2, 3 ... in the first word.

#include "core/Guid.h"

namespace CityCore::test {

class SequentialGuidFactory : public vux::GuidFactory {
public:
    void Create(vux::Guid& guid) override {
        guid = vux::Guid();
        guid.Data1 = ++m_last;
    }
    std::wstring ToString(const vux::Guid& guid) override { return vux::FormatGuid(guid); }
    bool Parse(const std::wstring& text, vux::Guid& guid) override { return vux::ParseGuidText(text, guid); }

private:
    std::uint32_t m_last = 0;
};

} // namespace CityCore::test
