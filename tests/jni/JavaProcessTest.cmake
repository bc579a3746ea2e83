# Runs a Java program in a VM of its own and passes when it exits 0, printed
# every line of EXPECT (|-separated) and none matching REJECT (a regex).
#   cmake -DJAVA=... -DCLASSES=... -DMAIN=... -DLIBRARY_DIR=... [-DPRELOAD=...]
#         -DEXPECT=... -DREJECT=... -P JavaProcessTest.cmake
set(command ${JAVA} -Xcheck:jni -Xlog:jni+resolve=debug -Xmx64m -XX:+UseSerialGC
  -Djava.library.path=${LIBRARY_DIR} -cp ${CLASSES} ${MAIN})
if(PRELOAD)
  set(command ${CMAKE_COMMAND} -E env LD_PRELOAD=${PRELOAD} ${command})
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
  TIMEOUT 120)
set(all "${out}${err}")
message("${all}")
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "the Java program ended with ${rc}")
endif()
string(REPLACE "|" ";" expected "${EXPECT}")
foreach(line ${expected})
  string(FIND "${all}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the Java program did not print: ${line}")
  endif()
endforeach()
if(REJECT AND all MATCHES "${REJECT}")
  message(FATAL_ERROR "the Java program printed: ${CMAKE_MATCH_0}")
endif()
