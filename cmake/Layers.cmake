# One static library per layer, made of every .cpp under the layer's folder.
# New files are picked up on the next build (CONFIGURE_DEPENDS), so adding a
# module never means editing a CMake file.

set(GAME_LAYERS "" CACHE INTERNAL "")

function(_game_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT srcs)
    set(srcs "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(game_engine_library)
  _game_sources(srcs engine)
  add_library(engine STATIC ${srcs})
  target_include_directories(engine PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(engine PUBLIC SQLite::SQLite3)
  if(nlohmann_json_FOUND)
    target_link_libraries(engine PUBLIC nlohmann_json::nlohmann_json)
  endif()
endfunction()

function(game_layers)
  foreach(layer IN LISTS ARGN)
    _game_sources(srcs ${layer})
    add_library(${layer} STATIC ${srcs})
    target_link_libraries(${layer} PUBLIC engine)
  endforeach()
  # Early subsystems call later ones through narrow headers, so the game layers call each other
  # in every direction: whoever links the game takes them as one group that the linker rescans.
  string(REPLACE ";" "," group "${ARGN}")
  add_library(game INTERFACE)
  target_link_libraries(game INTERFACE "$<LINK_GROUP:RESCAN,${group}>" engine)
  set(GAME_LAYERS ${ARGN} CACHE INTERNAL "")
endfunction()

function(game_layer_tests)
  foreach(layer IN LISTS ARGN)
    file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${layer}/*.cpp")
    if(NOT tsrcs)
      continue()
    endif()
    file(GLOB_RECURSE support CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/support/*.cpp")
    add_executable(${layer}_tests ${tsrcs} ${support})
    target_include_directories(${layer}_tests PRIVATE "${CMAKE_SOURCE_DIR}")
    if(layer STREQUAL "engine")
      target_link_libraries(${layer}_tests PRIVATE engine GTest::gtest GTest::gmock GTest::gtest_main)
    else()
      target_link_libraries(${layer}_tests PRIVATE game GTest::gtest GTest::gmock GTest::gtest_main)
    endif()
    if(layer STREQUAL "app")
      target_link_libraries(${layer}_tests PRIVATE game_app)
    endif()
    gtest_discover_tests(${layer}_tests DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()
