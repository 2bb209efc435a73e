#pragma once
// The factories of the framework's nine standard screens, installed into the screen manager's registry.

namespace vux {

// Installs the factory of every standard-screen index; the program calls it
// at start-up, before the first registry builds a screen.
void RegisterStandardScreens();

} // namespace vux
