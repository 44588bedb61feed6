#include "platform/core/engine.h"
int main() { platform::Engine e({.window = platform::WindowDesc{}}); e.Frames(3); return 0; }
