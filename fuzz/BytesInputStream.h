// BytesInputStream: a read-only framework stream over the bytes of one fuzz input.
#pragma once

#include "core/BytesInputStream.h"

namespace bayvane::fuzz {

using vux::BytesInputStream;

} // namespace bayvane::fuzz
