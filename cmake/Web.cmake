# The browser build (emscripten): what the native build finds as packages comes from elsewhere.
# - Header-only libraries (glm, nlohmann-json, stb) are the host's own headers, published through
#   a folder of links so the host's C library headers stay out of sight.
# - GoogleTest is compiled from Debian's source package.
# - The build-time content (pictures, table textures, sounds, icon) is made by the native tools in
#   a host build of this same tree under build/web/host, and preloaded into the bundle.
set(PELMORA_HOST_INCLUDE ${CMAKE_BINARY_DIR}/hostinc)
file(MAKE_DIRECTORY ${PELMORA_HOST_INCLUDE})
foreach(dir glm nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  if(NOT EXISTS ${PELMORA_HOST_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${PELMORA_HOST_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${PELMORA_HOST_INCLUDE})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${PELMORA_HOST_INCLUDE})

# libc++ 13 lacks <coroutine> and floating-point to_chars/from_chars; this folder fills them in
# (and maps <epoxy/gl.h> to GLES 3.0) for this build only.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/compat/libcxx13)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

if(PELMORA_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

include(ExternalProject)
set(PELMORA_HOST_DIR ${CMAKE_BINARY_DIR}/host)
set(PELMORA_HOST_ASSET_DIR ${PELMORA_HOST_DIR}/assets)
ExternalProject_Add(pelmora_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PELMORA_HOST_DIR}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DPELMORA_BUILD_TESTS=OFF -DPELMORA_BUILD_BENCH=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${PELMORA_HOST_DIR} --target pelmora_assets pelmora_icon_png
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${PELMORA_HOST_ASSET_DIR}/pictures.stamp ${PELMORA_HOST_DIR}/icons/pelmora.png)

# emscripten's optimiser runs on node and needs Debian's node modules (acorn) at every link,
# whichever way the build is started.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
