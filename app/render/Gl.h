#pragma once
// OpenGL 3.3 core entry points. Linux's libGL exports them directly, so no loader is needed. In the browser
// the same calls are OpenGL ES 3.0 (WebGL2); CINEMA_GLES marks the few places where the two differ.
#ifdef __EMSCRIPTEN__
#define CINEMA_GLES 1
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
