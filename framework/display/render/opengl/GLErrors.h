#pragma once
// Draining OpenGL's error flags before a call whose own error is wanted.

namespace vux::impl {

// Bounded: without a current context some drivers report an error forever.
void ClearGLErrors();

} // namespace vux::impl
