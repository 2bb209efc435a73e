#pragma once
// GlewInitializer: loads the OpenGL entry points through GLEW, once per process.

namespace vux::impl {

// Needs a current context the first time; later instances do nothing.
class GlewInitializer {
public:
    // Throws when GLEW cannot load the entry points.
    GlewInitializer();
    GlewInitializer(const GlewInitializer&) = delete;
    GlewInitializer& operator=(const GlewInitializer&) = delete;
};

} // namespace vux::impl
