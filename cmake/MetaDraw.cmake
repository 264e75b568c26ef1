# Project-wide build helpers.

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# Debug builds check the standard library's preconditions in all our code:
# an index within its container, a front or back of a non-empty one.
add_compile_definitions($<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)

# Warnings for our own targets only; third-party headers come in as system
# includes and are not held to them.
function(metadraw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast)
  if(METADRAW_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 warns wrongly about overlapping copies inside std::string when it
  # inlines string concatenation in optimised builds (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# The folder of the current CMakeLists.txt, relative to the source tree.
function(metadraw_source_folder out)
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder)
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# Gives a library an include root of its own, under the build tree, that
# holds its source folder alone (a link to it, at the folder's place in
# the source tree), so that its headers keep their names
# ("platform/ole/Variant.h") and only a target that links the library sees
# them. A header included against the layers then fails to compile, even
# where nothing would need linking.
function(metadraw_include_root target)
  metadraw_source_folder(folder)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  cmake_path(GET folder PARENT_PATH parent)
  file(MAKE_DIRECTORY ${root}/${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# Points a binary that lands in folder at the shared runtime libraries in
# lib/metadraw/, relative to where the binary itself is.
function(metadraw_run_path target folder)
  cmake_path(RELATIVE_PATH CMAKE_LIBRARY_OUTPUT_DIRECTORY BASE_DIRECTORY ${folder} OUTPUT_VARIABLE to_libraries)
  string(REGEX REPLACE "/$" "" to_libraries "${to_libraries}")
  if(to_libraries STREQUAL ".")
    set(run_path "$ORIGIN")
  else()
    set(run_path "$ORIGIN/${to_libraries}")
  endif()
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${run_path}")
endfunction()

# One library per subsystem folder, static, or with SHARED a versioned
# shared library in lib/metadraw/ for the runtime that the program and the
# separately loaded drawing control share, so that the process holds one
# copy of it.
function(metadraw_add_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES
      OUTPUT_NAME metadraw_${name}
      VERSION ${PROJECT_VERSION}
      SOVERSION ${PROJECT_VERSION_MAJOR})
    metadraw_run_path(${name} ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
    # Nothing replaces the libraries' functions from outside, so their calls
    # among themselves go straight to them, not through the symbol table:
    # the member access path crosses several of them on every call.
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
    # Nothing links against an installed tree, so it needs no link-time name.
    install(TARGETS ${name} LIBRARY DESTINATION ${METADRAW_PRIVATE_LIBRARY_DESTINATION} NAMELINK_SKIP)
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  metadraw_include_root(${name})
  metadraw_source_folder(folder)
  metadraw_layer_member(${name} ${folder})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  metadraw_warnings(${name})
endfunction()

# A GoogleTest executable whose cases are registered with CTest under the
# label of the folder they test. GUI tests run on Qt's offscreen platform.
# A test sees the headers of what it links, its own folder's and those of
# tests/support.
function(metadraw_add_gtest name)
  cmake_parse_arguments(ARG "QT_MAIN" "LABEL" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QT_MAIN)
    target_link_libraries(${name} PRIVATE test_support_qt_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock)
  metadraw_warnings(${name})
  # The environment is one property whose value is a list. On its way to
  # CTest its separators pass three list expansions (gtest_discover_tests,
  # its discovery script, the tests' properties), each of which takes one
  # level of escaping off: \\\\\\\; then \\\; then \;.
  set(environment QT_QPA_PLATFORM=offscreen ${ARG_ENVIRONMENT})
  string(REPLACE ";" "\\\\\\\\\\\\\\;" environment "${environment}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS ${ARG_LABEL}
      ENVIRONMENT "${environment}")
endfunction()

# A GoogleTest executable's cases once more on screens of one and a half and
# of twice the pixels a unit, an entry for each: what a window, its
# pictures and its input look like there (the suite itself runs at one).
# Each entry runs hundreds of cases, so it prints only those that fail,
# which a log then shows whole.
function(metadraw_add_gtest_at_pixel_ratios name)
  cmake_parse_arguments(ARG "" "LABEL" "" ${ARGN})
  foreach(ratio 1.5 2)
    add_test(NAME ${name}_at_${ratio} COMMAND ${name})
    set_tests_properties(${name}_at_${ratio} PROPERTIES
      LABELS ${ARG_LABEL}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${ratio};GTEST_BRIEF=1")
  endforeach()
endfunction()

# A libFuzzer target; built only with the fuzz preset.
function(metadraw_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  metadraw_warnings(${name})
endfunction()

# A Google Benchmark executable; built with the default preset, left out of
# the sanitizer and fuzz builds.
function(metadraw_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  metadraw_warnings(${name})
endfunction()
