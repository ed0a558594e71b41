# The browser game: pelmora.js, pelmora.wasm and pelmora.data in build/web/site, where the page's
# files join them. The data file carries the host-made pictures, table textures and sounds under
# /assets and the font where the game looks for it.
find_file(PELMORA_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(PELMORA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
add_executable(pelmora main_web.cpp)
target_link_libraries(pelmora PRIVATE pelmora_session pelmora_render pelmora_backend pelmora_warnings)
add_dependencies(pelmora pelmora_host_tools)
set_target_properties(pelmora PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PELMORA_SITE_DIR}
                                         LINK_DEPENDS ${PELMORA_HOST_ASSET_DIR}/pictures.stamp)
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
  "SHELL:--preload-file ${PELMORA_FONT_FILE}@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
