// App code may not call GL: this must not compile.
#include <GLES3/gl3.h>

void AppCallsGl() { glClear(GL_COLOR_BUFFER_BIT); }
