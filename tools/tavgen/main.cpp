#include "testing/TavGen.h"

int main(int argc, char** argv) { return TavGen::RunCommandLine(argc, argv); }
