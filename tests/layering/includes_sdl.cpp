// App code may not reach SDL: this must not compile.
#include <SDL.h>

int AppCallsSdl() { return SDL_GetTicks() > 0 ? 1 : 0; }
