target_sources(pelmora_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/PuzzleDispatchTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PuzzlePCTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PuzzlePCLevelTest.cpp
)
