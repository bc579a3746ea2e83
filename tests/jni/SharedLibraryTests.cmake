# libtovrana.so as the phone's app side sees it.

# What the Java side reaches, and nothing of the game's C++ besides.
add_test(NAME SharedLibrary.ExportsOnlyWhatTheJavaSideCalls
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:tovrana_shared>
    "-DEXPECT=JNI_OnLoad|Java_com_quorbit_games_tovrana_Tovrana_nativePaySuccess|Java_com_quorbit_games_tovrana_Tovrana_nativeWapGoodsItemNumber|Java_com_quorbit_games_tovrana_Tovrana_nativeSetFolders|Java_com_quorbit_games_tovrana_Tovrana_nativeOnSurfaceCreated|Java_com_quorbit_games_tovrana_Tovrana_nativeOnDrawFrame|Java_com_quorbit_games_tovrana_Tovrana_nativeOnPause|Java_com_quorbit_games_tovrana_Tovrana_nativeOnResume|Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesBegin|Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesMove|Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesEnd|Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesCancel|Java_com_quorbit_games_tovrana_Tovrana_nativeKeyDown|Java_com_quorbit_games_tovrana_Tovrana_nativeKeyUp|Java_com_quorbit_games_tovrana_Tovrana_nativeOnAccelerometer"
    -P ${jni_test_dir}/ExportedSymbols.cmake)

# Loaded the phone's way: a separate `java` process runs the "process" test
# class, whose System.loadLibrary("tovrana") finds the library on
# java.library.path, and calls its native methods. The VM's log shows
# JNI_OnLoad binding them to the platform class it found.
find_package(Java COMPONENTS Runtime QUIET)
if(NOT Java_JAVA_EXECUTABLE)
  message(STATUS "No java launcher found: the separate-VM test is not built")
  return()
endif()
if(TOVRANA_TSAN OR (TOVRANA_SANITIZE AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
  # The thread sanitizer would need its runtime preloaded into the launcher
  # and reports on the VM's own uninstrumented threads; the in-process JNI
  # tests run our code on Java threads under it instead.
  message(STATUS "Sanitizer build: the separate-VM test is only run with GCC's address sanitizer")
  return()
endif()

set(java_process_args)
set(java_process_env)
if(TOVRANA_SANITIZE)
  # An address-sanitized library can only be loaded into a process whose
  # first library is the sanitizer's runtime. The VM takes SIGSEGV on purpose
  # and must be let to install its own handler. Its allocations are never
  # freed, and the leak check's stop-the-world walk over its threads fails, so
  # the leak check is off here (the in-process JNI tests keep it).
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(asan_runtime ${asan_runtime} REALPATH)
  set(java_process_args -DPRELOAD=${asan_runtime})
  set(java_process_env "ASAN_OPTIONS=allow_user_segv_handler=1:detect_leaks=0")
endif()

add_test(NAME JavaProcess.LoadsTheLibraryAndCallsItsNativeMethods
  COMMAND ${CMAKE_COMMAND} -DJAVA=${Java_JAVA_EXECUTABLE} -DCLASSES=${jni_classes}/process
    -DMAIN=com.quorbit.games.tovrana.Tovrana -DLIBRARY_DIR=$<TARGET_FILE_DIR:tovrana_shared>
    ${java_process_args}
    "-DEXPECT=Registering JNI native method com.quorbit.games.tovrana.Tovrana.nativePaySuccess|Registering JNI native method com.quorbit.games.tovrana.Tovrana.nativeWapGoodsItemNumber|native methods bound and returned"
    "-DREJECT=WARNING[^\\n]*|FATAL[^\\n]*|PLATFORM: JNI[^\\n]*|ERROR: [A-Za-z]*Sanitizer[^\\n]*|runtime error[^\\n]*"
    -P ${jni_test_dir}/JavaProcessTest.cmake)
set_tests_properties(JavaProcess.LoadsTheLibraryAndCallsItsNativeMethods PROPERTIES
  ENVIRONMENT "${java_process_env}" TIMEOUT 150)

# The activity that hosts the game, in a VM of its own (tests/jni/TVRJniHost.test.cpp
# starts it): the game library, and a library of the test's own giving the
# drawing thread an offscreen EGL surface, as a phone's GLSurfaceView does.
add_library(tovranatestsurface SHARED ${jni_test_dir}/surface/OffscreenSurface.cpp)
target_include_directories(tovranatestsurface PRIVATE ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2}
  ${PROJECT_SOURCE_DIR}/tests/support ${TOVRANA_GLES2_INCLUDE})
target_link_libraries(tovranatestsurface PRIVATE ${TOVRANA_EGL_LIBRARY} ${TOVRANA_GLES2_LIBRARY})
add_dependencies(tests_jni tovrana_shared tovranatestsurface)
target_compile_definitions(tests_jni PRIVATE
  TOVRANA_HOST_JAVA="${Java_JAVA_EXECUTABLE}"
  TOVRANA_HOST_LIBRARY_PATH="$<TARGET_FILE_DIR:tovrana_shared>:$<TARGET_FILE_DIR:tovranatestsurface>"
  TOVRANA_HOST_PRELOAD="${asan_runtime}")
