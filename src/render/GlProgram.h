#pragma once
#include <epoxy/gl.h>

#include <string>

namespace pel {

// Builds a program from its two stages, each the GLSL header, then `defines`, then its body. 0,
// with the compiler's or linker's log, when it does not build.
GLuint buildProgram(const std::string& defines, const char* vertex, const char* fragment, std::string* error);

}  // namespace pel
