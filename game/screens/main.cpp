// The entry point of Bayvane.
#include "game/screens/ProgramMain.h"
#include "runtime/shell/AllocatorSettings.h"

int main(int argc, char** argv) {
    vux::ApplyAllocatorSettings();
    return Tidewell::RunProgram(argc, argv);
}
