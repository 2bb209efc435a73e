#pragma once
// Factories of zlib input and output streams

#include <cstdint>

#include "core/RefCounter.h"
#include "core/Stream.h"
#include "core/ZlibInputStream.h"
#include "core/ZlibOutputStream.h"

namespace vux {

void MakeZlibInputStream(RefCounterPtr<InputStream>& result, InputStream* source, std::uint32_t declaredSize);
void MakeZlibOutputStream(RefCounterPtr<OutputStream>& result, OutputStream* target);
// For writers that finish the compressed data explicitly before using the target again.
void MakeZlibOutputStream(RefCounterPtr<impl::ZlibOutputStream>& result, OutputStream* target);

} // namespace vux
