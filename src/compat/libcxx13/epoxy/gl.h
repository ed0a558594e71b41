// The browser build has no epoxy: its WebGL 2 context is GLES 3.0 with the functions linked
// directly. The renderer includes <epoxy/gl.h> for its GL names; here that means GLES 3.0.
#pragma once
#include <GLES3/gl3.h>
