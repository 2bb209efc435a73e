// Leaks of system libraries that the display suite starts through SDL; not ours to mend.
// SDL's video and audio start-up leave a D-Bus connection buffer behind, and
// Xlib keeps a few bytes of its own per display connection.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\n";
}
