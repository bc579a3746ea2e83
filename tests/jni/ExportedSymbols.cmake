# Passes when LIBRARY's dynamic symbol table defines exactly the symbols in
# EXPECT (|-separated), whatever their order.
#   cmake -DNM=... -DLIBRARY=... -DEXPECT=... -P ExportedSymbols.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" names "${out}")
set(defined)
foreach(name ${names})
  string(STRIP "${name}" name)
  list(APPEND defined ${name})
endforeach()
list(SORT defined)
string(REPLACE "|" ";" expected "${EXPECT}")
list(SORT expected)
if(NOT defined STREQUAL expected)
  message(FATAL_ERROR "${LIBRARY} exports:\n${out}\nexpected only: ${expected}")
endif()
