#pragma once
// Symbol visibility of the particle library's public types and entry points.

#if defined(PYRO_BUILD)
#define PYRO_API __attribute__((visibility("default")))
#else
#define PYRO_API
#endif
