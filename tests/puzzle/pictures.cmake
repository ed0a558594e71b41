target_sources(pelmora_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/PaletteTableTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PuzzlePictureTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PiciePCColorTest.cpp
)
