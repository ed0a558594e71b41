#pragma once

namespace pel {

// The first lines of every shader. The bodies keep to what GLSL 3.30 core and GLSL ES 3.00 share
// (layout locations, in/out, texture(), one fragment output), so a GLES 3.0 or WebGL 2 build
// changes only this header.
inline const char* glslHeader() {
#if defined(PELMORA_GLES)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
    return "#version 330 core\n";
#endif
}

}  // namespace pel
