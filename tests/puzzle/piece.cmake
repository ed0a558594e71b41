target_sources(pelmora_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/PiciePCTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PuzzleDiamondTest.cpp
)
