// The tavgen command: writes a synthesised test clip as Ogg Vorbis
#include "testing/TavGen.h"

int main(int argc, char** argv) { return TavGen::RunCommandLine(argc, argv); }
