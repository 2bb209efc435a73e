// Opening and closing the C library file a cAutoFile owns
#include "files/cAutoFile.h"
#include "base/BlockingCheck.h"

namespace Kest {

cAutoFile::cAutoFile(const char* path, const char* mode) {
    NoteBlockingCall("fopen");
    mFile = path && mode ? std::fopen(path, mode) : nullptr;
}

cAutoFile::~cAutoFile() {
    if (mFile) std::fclose(mFile);
}

} // namespace Kest
