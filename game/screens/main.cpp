// The entry point of Bayvane.
#include "game/screens/ProgramMain.h"

int main(int argc, char** argv) { return Tidewell::RunProgram(argc, argv); }
