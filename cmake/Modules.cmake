# tovrana_library(NAME DIRS dir... [LINKS dep...])
# One static library over one or more source folders, picking up every .cpp
# in them, so that adding a file never needs an edit here. LINKS are the
# libraries the folders' includes reach (checked by tests/structure).
function(tovrana_library name)
  cmake_parse_arguments(arg "" "" "DIRS;LINKS" ${ARGN})
  set(srcs)
  foreach(dir ${arg_DIRS})
    file(GLOB_RECURSE dir_srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  if(NOT srcs)
    # A folder with no code yet still gives a library, so links never change shape.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "namespace { [[maybe_unused]] int empty_module; }\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(arg_LINKS)
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
  endif()
endfunction()

# tovrana_test_dir(DIR LIBS...)
# One GoogleTest executable per test folder, built from its *.test.cpp files.
function(tovrana_test_dir dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.test.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname "tests_${dir}")
  add_executable(${tname} ${srcs} ${TOVRANA_TEST_SUPPORT})
  target_include_directories(${tname} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/support)
  target_link_libraries(${tname} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  # The asset and source folders are compiled in, so the tests find them
  # whatever runs them; the environment variables still override.
  target_compile_definitions(${tname} PRIVATE
    TOVRANA_TEST_ASSET_DIR="${TOVRANA_ASSET_DIR}" TOVRANA_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(TARGET tovrana_assets)
    add_dependencies(${tname} tovrana_assets)
  endif()
  gtest_discover_tests(${tname} DISCOVERY_TIMEOUT 60)
endfunction()

# tovrana_build_settings_definitions(SOURCE TRACK_URL)
# Compiles the build settings (top-level cache variables) into SOURCE alone;
# the tracking address is given, so tests can build a copy with their own.
function(tovrana_build_settings_definitions source track_url)
  set_source_files_properties(${source} PROPERTIES COMPILE_DEFINITIONS
    "TOVRANA_TRACK_URL=\"${track_url}\";TOVRANA_QUIT_GAME_URL=\"${TOVRANA_QUIT_GAME_URL}\";TOVRANA_RATE_URL=\"${TOVRANA_RATE_URL}\";TOVRANA_MORE_GAMES_URL=\"${TOVRANA_MORE_GAMES_URL}\";TOVRANA_BUILD_APP_ID=\"${TOVRANA_APP_ID}\";TOVRANA_BUILD_APP_VERSION=\"${TOVRANA_APP_VERSION}\"")
endfunction()
