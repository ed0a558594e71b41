target_sources(pelmora_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/PlayThroughTest.cpp)
