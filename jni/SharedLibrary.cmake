# libtovrana.so, the game as the phone's app side loads it with
# System.loadLibrary("tovrana"): the objects of every game library and of the
# JNI bridge with the host entry points and the GLES 2 renderer, exporting
# only what the Java side calls (exports.map). The system libraries it uses
# (GLESv2 among them; the EGL context is the app's) stay shared.
if(TOVRANA_FUZZ)
  # The fuzz build instruments the store and the engine for libFuzzer, whose
  # runtime only a fuzz program carries.
  message(STATUS "Fuzz build: libtovrana.so is not built")
  return()
endif()

set(tovrana_shared_parts tovrana_engine tovrana_rules tovrana_store tovrana_platform tovrana_game
  tovrana_render tovrana_gles tovrana_jni)
set(tovrana_shared_objects)
foreach(part ${tovrana_shared_parts})
  list(APPEND tovrana_shared_objects $<TARGET_OBJECTS:${part}>)
endforeach()

add_library(tovrana_shared SHARED ${tovrana_shared_objects})
set_target_properties(tovrana_shared PROPERTIES OUTPUT_NAME tovrana LINKER_LANGUAGE CXX
  LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/exports.map)
# For the system libraries; every symbol of the game's own archives is
# already defined by the objects above, so nothing is taken from them twice.
target_link_libraries(tovrana_shared PRIVATE tovrana_jni tovrana_game)
target_link_options(tovrana_shared PRIVATE -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/exports.map)
# Every symbol resolved at link time, not at the VM's load. Only GCC links a
# sanitizer's runtime into a shared library; with clang it comes from the
# process then.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT (TOVRANA_SANITIZE OR TOVRANA_TSAN))
  target_link_options(tovrana_shared PRIVATE -Wl,--no-undefined)
endif()
