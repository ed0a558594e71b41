target_sources(pelmora_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/MachinePCTest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/WorkerPCTest.cpp)
