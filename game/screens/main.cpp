// The entry point of Bayvane.
#include "game/screens/ProgramMain.h"
#include "core/posix/AllocatorSettings.h"

int main(int argc, char** argv) {
    vux::ApplyAllocatorSettings();
    return Tidewell::RunProgram(argc, argv);
}
