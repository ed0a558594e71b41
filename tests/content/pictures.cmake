target_sources(pelmora_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/PicturePainterTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PanelMainTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/LevelControlPaletteTest.cpp
)
target_link_libraries(pelmora_tests PRIVATE pelmora_painter)
# The sweep reads the painted assets, so they must exist before the tests do.
get_property(pelmora_asset_dir GLOBAL PROPERTY PELMORA_ASSET_DIR)
target_compile_definitions(pelmora_tests PRIVATE PELMORA_ASSET_DIR="${pelmora_asset_dir}")
add_dependencies(pelmora_tests pelmora_assets)
