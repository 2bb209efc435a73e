#pragma once
// Registration of every T-object type that layouts may name.

namespace vux {

// Installs the factory of every layout type; programs call it before the first layout loads.
void RegisterLayoutTypes();

} // namespace vux
