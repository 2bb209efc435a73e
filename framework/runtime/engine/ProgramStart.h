#pragma once
// The framework's first services and the address opened at exit.

namespace vux {

// The system service, the file system and the log, in that order (the oldest
// singletons, deleted last), the fault guard's buffers, every layout type and
// the standard screens' factories.
void StartFramework();
// Opens "GameExitVisitURL" when it is set; never throws.
void VisitExitUrl();

} // namespace vux
