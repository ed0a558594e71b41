# The browser game: pelmora.js, pelmora.wasm and pelmora.data in build/web/site, where the page's
# files join them. The data file carries the host-made pictures, table textures and sounds under
# /assets and the font where the game looks for it.
find_file(PELMORA_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(PELMORA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
# The game draws only the glyphs render/FontAtlas.cpp bakes (ASCII, Latin-1, Latin Extended-A and a
# few symbols; keep the two lists alike): with fonttools at hand the bundle carries just those, 50 KB
# in place of 740 KB. Without it the whole font goes in.
find_program(PELMORA_PYFTSUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH)
set(PELMORA_WEB_FONT ${PELMORA_FONT_FILE})
if(PELMORA_PYFTSUBSET)
  set(PELMORA_WEB_FONT ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
  add_custom_command(OUTPUT ${PELMORA_WEB_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
    COMMAND ${PELMORA_PYFTSUBSET} ${PELMORA_FONT_FILE}
            "--unicodes=U+0020-007E,U+00A0-017F,U+2605,U+2606,U+25B2,U+25BC,U+25B6,U+25C0,U+2022,U+2026,U+20AC,U+2713,U+00D7,U+FFFD"
            --layout-features=kern --output-file=${PELMORA_WEB_FONT}
    DEPENDS ${PELMORA_FONT_FILE}
    COMMENT "Cutting DejaVu Sans down to the game's glyphs" VERBATIM)
  add_custom_target(pelmora_web_font DEPENDS ${PELMORA_WEB_FONT})
else()
  message(STATUS "pyftsubset (fonttools) not found: the browser bundle carries the whole font")
endif()
add_executable(pelmora main_web.cpp)
target_link_libraries(pelmora PRIVATE pelmora_session pelmora_render pelmora_backend pelmora_warnings)
add_dependencies(pelmora pelmora_host_tools)
if(TARGET pelmora_web_font)
  add_dependencies(pelmora pelmora_web_font)
endif()
set_target_properties(pelmora PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PELMORA_SITE_DIR}
                                         LINK_DEPENDS "${PELMORA_HOST_ASSET_DIR}/pictures.stamp;${PELMORA_WEB_FONT}")
target_link_options(pelmora PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_pelmora_state,_pelmora_commit,_pelmora_page_shown]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,UTF8ToString,stringToUTF8,lengthBytesUTF8]"
  "SHELL:--preload-file ${PELMORA_HOST_ASSET_DIR}/puzzle_img@/assets/puzzle_img"
  "SHELL:--preload-file ${PELMORA_HOST_ASSET_DIR}/table@/assets/table"
  "SHELL:--preload-file ${PELMORA_HOST_ASSET_DIR}/sounds@/assets/sounds"
  "SHELL:--preload-file ${PELMORA_WEB_FONT}@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
