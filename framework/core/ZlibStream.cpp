// Making zlib input and output streams
#include "core/ZlibStream.h"

namespace vux {

void MakeZlibInputStream(RefCounterPtr<InputStream>& result, InputStream* source, std::uint32_t declaredSize) {
    // The new stream replaces whatever result held. declaredSize only feeds GetSize.
    result.Reset(new impl::ZlibInputStream(source, declaredSize));
}

void MakeZlibOutputStream(RefCounterPtr<OutputStream>& result, OutputStream* target) {
    result.Reset(new impl::ZlibOutputStream(target));
}

// Keeps the concrete type, so the caller can call Finish and see its failure.
void MakeZlibOutputStream(RefCounterPtr<impl::ZlibOutputStream>& result, OutputStream* target) {
    result.Reset(new impl::ZlibOutputStream(target));
}

} // namespace vux
