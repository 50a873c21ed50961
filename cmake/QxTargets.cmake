# One library per source folder; one test program per test folder; one
# benchmark program per bench folder. Sources are globbed so that a new
# file needs no edit of a shared list.

# qx_add_library(<target> [LINKS <libs...>])
#   Builds every .cpp/.c of the current folder into a static library.
function(qx_add_library target)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # A folder with headers only.
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} ${scope} ${ARG_LINKS})
endfunction()

# qx_add_tests(<folder> [GL] [LINKS <libs...>])
#   Builds every .cpp of the current folder into one GoogleTest program and
#   registers its cases with CTest, labelled with <folder>. GL marks programs
#   that open windows or GL contexts: LeakSanitizer reports leaks inside SDL
#   and Mesa, so leak detection is off for them.
function(qx_add_tests folder)
  cmake_parse_arguments(ARG "GL" "" "LINKS" ${ARGN})
  string(REPLACE "/" "_" name "test_${folder}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} qx_test_support GTest::gtest GTest::gtest_main Threads::Threads)
  # Each property value must be a single item: the discovered tests get
  # their properties as one flattened list.
  set(properties LABELS ${folder} ENVIRONMENT "QX_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}/tmp" TIMEOUT 300)
  if(ARG_GL)
    list(APPEND properties ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=0")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
endfunction()

# qx_add_bench(<folder> [LINKS <libs...>])
function(qx_add_bench folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  string(REPLACE "/" "_" name "bench_${folder}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark Threads::Threads)
endfunction()

# qx_add_fuzzer(<name> <source> [GL] [LINKS <libs...>] [SEED_COMMAND <cmd...>])
#   A libFuzzer target fuzz_<name>; scripts/test runs each briefly on its seed
#   corpus seeds/<name>, which SEED_COMMAND (given that folder as its last
#   argument, typically a tools/ writer) fills after the build. GL marks a
#   target that draws: it links the test GL context (tests/fuzz/FuzzGlContext.h
#   opens it in LLVMFuzzerInitialize), and scripts/fuzz-smoke, seeing its mark
#   gl/<name>, runs it under xvfb-run without leak detection (SDL and Mesa leak).
function(qx_add_fuzzer name source)
  cmake_parse_arguments(ARG "GL" "" "LINKS;SEED_COMMAND" ${ARGN})
  add_executable(fuzz_${name} ${source})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LINKS} Threads::Threads)
  set(mark ${CMAKE_CURRENT_BINARY_DIR}/gl/${name})
  if(ARG_GL)
    target_link_libraries(fuzz_${name} PRIVATE qx_gl_context)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/gl)
    file(TOUCH ${mark})
  else()
    file(REMOVE ${mark})
  endif()
  set(seeds ${CMAKE_CURRENT_BINARY_DIR}/seeds/${name})
  add_custom_command(TARGET fuzz_${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds})
  if(ARG_SEED_COMMAND)
    add_custom_command(TARGET fuzz_${name} POST_BUILD COMMAND ${ARG_SEED_COMMAND} ${seeds})
  endif()
endfunction()
