# Builds the small tree in layering/ once as the layers allow and once with
# each dependency against them, which must fail: a link at the configure,
# an include at the compile. Takes SOURCE (that tree), WORK (a scratch
# folder), CMAKE_DIR (the project's cmake/), GENERATOR and CXX.
cmake_minimum_required(VERSION 3.25)

set(cases
  "allowed|"
  "document_links_view|links canvas_view"
  "view_links_automation|links canvas_automation"
  "document_includes_view|canvas/view/View.h"
  "document_includes_automation|canvas/automation/Automation.h"
  "view_includes_automation|canvas/automation/Automation.h")

set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 case)
  list(LENGTH entry parts)
  set(complaint "")
  if(parts GREATER 1)
    list(GET entry 1 complaint)
  endif()
  set(build ${WORK}/${case})
  file(REMOVE_RECURSE ${build})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
            -DMETADRAW_CMAKE_DIR=${CMAKE_DIR} -DLAYERING_CASE=${case}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} RESULT_VARIABLE status OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
  endif()
  if(complaint STREQUAL "")
    if(NOT status EQUAL 0)
      list(APPEND failures "${case}: the tree as the layers allow it did not build:\n${output}")
    endif()
  elseif(status EQUAL 0)
    list(APPEND failures "${case}: built although it goes against the layers")
  elseif(NOT output MATCHES "${complaint}")
    list(APPEND failures "${case}: failed without naming ${complaint}:\n${output}")
  endif()
endforeach()

if(failures)
  string(JOIN "\n" report ${failures})
  message(FATAL_ERROR "${report}")
endif()
