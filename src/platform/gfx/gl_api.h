// The OpenGL ES 3.0 entry points, for the files of this folder only. Code
// outside src/platform/gfx never includes GL.
#pragma once

#include <GLES3/gl3.h>
