#pragma once
// vux::impl::CurlLibrary: libcurl's global state, started once and kept until the framework's tear-down.

#include "core/FrameworkSingleton.h"

namespace vux::impl {

// libcurl counts its own start-ups, so a second instance would neither start
// nor clean up the library again. Main thread only.
class CurlLibrary : public FrameworkSingleton {
public:
    // Starts the library on first use; a failure throws "Error initializing
    // curl library." with the code, and the next call tries again.
    static CurlLibrary& Instance();
    ~CurlLibrary() override;

private:
    friend class SingletonHolderT<CurlLibrary>;
    CurlLibrary();
};

} // namespace vux::impl
