# Checks the drawing control's component library as the program loads it:
# it exports its entry point alone, and it takes the automation runtime and
# the system layer from their shared libraries, holding no copy of its own,
# so that the process has one class registry, one object runtime, one
# window-handle table and one set of system settings.
#
#   cmake -DCOMPONENT=... -DRUNTIME=lib1;lib2 -DNM=... -DREADELF=... -P CheckComponentLinkage.cmake

cmake_minimum_required(VERSION 3.25)

function(defined_symbols file options out)
  execute_process(COMMAND ${NM} ${options} --defined-only --format=posix ${file}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${file}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(symbols "")
  foreach(line IN LISTS lines)
    # "name type value size"
    if(line MATCHES "^([^ ]+) ([A-Za-z])")
      list(APPEND symbols "${CMAKE_MATCH_2} ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  # The linker's own markers are no exports.
  list(FILTER symbols EXCLUDE REGEX "^. (__bss_start|_edata|_end|_init|_fini)$")
  set(${out} "${symbols}" PARENT_SCOPE)
endfunction()

set(failures "")

defined_symbols(${COMPONENT} "-D" exported)
if(NOT exported STREQUAL "T OleComponentCreate")
  string(APPEND failures "exports ${exported} instead of OleComponentCreate alone\n")
endif()

execute_process(COMMAND ${READELF} -d ${COMPONENT} OUTPUT_VARIABLE dynamic)
defined_symbols(${COMPONENT} "" own)
list(TRANSFORM own REPLACE "^. " "")
foreach(library IN LISTS RUNTIME)
  get_filename_component(soname ${library} NAME)
  if(NOT dynamic MATCHES "NEEDED[^\n]*\\[${soname}\\]")
    string(APPEND failures "does not load ${soname}\n")
  endif()
  # The functions the runtime library defines itself, not the inline and
  # template code that every user may carry.
  defined_symbols(${library} "-D" runtime)
  list(FILTER runtime INCLUDE REGEX "^T ")
  list(TRANSFORM runtime REPLACE "^T " "")
  foreach(symbol IN LISTS runtime)
    if(symbol IN_LIST own)
      string(APPEND failures "holds its own copy of ${symbol} of ${soname}\n")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "${COMPONENT}:\n${failures}")
endif()
