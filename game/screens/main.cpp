// The entry point of Bayvane.
#include "game/screens/ProgramMain.h"
#include "runtime/shell/AllocatorTunables.h"

int main(int argc, char** argv) {
    vux::RestartWithAllocatorTunables(argv);
    return Tidewell::RunProgram(argc, argv);
}
