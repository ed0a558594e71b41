target_sources(pelmora_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/JigsawMeshTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PuzzleMeshesTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PuzzleContentTest.cpp
)
