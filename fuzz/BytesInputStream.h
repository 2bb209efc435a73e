// BytesInputStream: a read-only framework stream over the bytes of one fuzz input.
#pragma once

#include <string>
#include <string_view>

#include "core/BytesInputStream.h"

namespace bayvane::fuzz {

class BytesInputStream : public vux::BytesInputStream {
public:
    BytesInputStream(std::wstring name, std::string_view bytes)
        : vux::BytesInputStream(std::move(name), std::string(bytes)) {}
};

} // namespace bayvane::fuzz
