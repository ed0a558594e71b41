target_sources(pelmora_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/LevelPCGoldTest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/PicieGoldTest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ZBCatchTest.cpp)
