// stb_image compiled into the "stbimage" harness: the harness's own copy of the
// functions the system library holds, so that the sanitizers and the fuzzer's
// coverage see inside the PNG and JPEG decoders. Built without warnings (the
// header is not ours); the program itself uses the system library.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
