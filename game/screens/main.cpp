// The entry point of Bayvane.
#include "core/posix/AllocatorSettings.h"
#include "game/screens/ProgramMain.h"

int main(int argc, char** argv) {
    vux::ApplyAllocatorSettings();
    return Tidewell::RunProgram(argc, argv);
}
