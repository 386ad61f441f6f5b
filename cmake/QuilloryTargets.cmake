# Helpers that give every directory the same shape: a static library made of
# the .cpp files in that directory, and a test executable made of the .cpp
# files in the mirrored directory under tests/.

add_library(qy_options INTERFACE)
target_compile_options(qy_options INTERFACE -Wall -Wextra -Wpedantic)
if(QY_WERROR)
  # GCC 12 reports false "maybe uninitialized" warnings inside the standard
  # library under the sanitizers; they stay warnings.
  target_compile_options(qy_options INTERFACE -Werror -Wno-error=maybe-uninitialized)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 misreads std::string copies at -O3 as overlapping memcpy calls.
  target_compile_options(qy_options INTERFACE -Wno-restrict)
endif()
if(QY_SANITIZE)
  # UBSan instruments every target but the tests' own code, which marks
  # itself with QY_TEST_CODE (see qy_test_code_options). A -fno-sanitize
  # given by the target itself would not do: these interface options come
  # after the target's own on the command line and would turn it back on.
  target_compile_options(qy_options INTERFACE -fsanitize=address -fno-omit-frame-pointer
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:QY_TEST_CODE>>>:-fsanitize=undefined;-fno-sanitize-recover=undefined>")
  target_link_options(qy_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(qy_options INTERFACE ${PROJECT_SOURCE_DIR})

# The standard headers every precompiled header holds, and the test
# framework's that the tests' headers add.
set(QY_PCH_STANDARD_HEADERS
  <algorithm> <cstdint> <cstring> <functional> <map> <memory> <set> <span> <string> <string_view> <vector>)
set(QY_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

include(${CMAKE_CURRENT_LIST_DIR}/QuilloryTaxYear.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/QuilloryQtPch.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/QuilloryHeaderCheck.cmake)

# qy_unity(<target>)
# With QY_UNITY, compiles the library's sources in batches, each batch one
# translation unit, which spares parsing the same headers once per file.
# Names in anonymous namespaces must then differ between the files of a
# directory. Test executables are batched as well (see qy_test).
function(qy_unity target)
  if(QY_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QY_UNITY_BATCH})
  endif()
endfunction()

# qy_library(<name> [ROOMS <dirs...>] DEPS <libs...>)
# Builds the .cpp files of the current source directory, or with ROOMS of
# each of those subdirectories, into static library <name>. A directory without sources yields an interface library, so that
# headers-only directories link the same way. A library that uses Qt Widgets
# compiles with the Qt precompiled header. With QY_CHECK_HEADERS, each header
# of the directory is also compiled on its own (qy_check_headers).
function(qy_library name)
  cmake_parse_arguments(ARG "" "" "ROOMS;DEPS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_ROOMS)
    list(TRANSFORM ARG_ROOMS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE dirs)
  endif()
  set(sources)
  foreach(dir ${dirs})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC qy_options ${ARG_DEPS})
    qy_unity(${name})
    if("Qt6::Widgets" IN_LIST ARG_DEPS)
      qy_qt_pch(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE qy_options ${ARG_DEPS})
    # A header-only Qt library hands its users (and its header check) the
    # options every Qt target compiles with.
    if("Qt6::Widgets" IN_LIST ARG_DEPS)
      target_link_libraries(${name} INTERFACE qy_qt_options)
    endif()
  endif()
  qy_check_headers(${name} DIRS ${dirs} LIBS ${name})
endfunction()

# Test code is compiled without optimisation: it is most of what a build
# compiles, and it runs briefly while the engine it drives stays optimised.
# Under the sanitizers the test code's own locals are not watched for use
# after their scope (the code under test, compiled in its libraries, still
# is): the test macros' many temporaries make that watch about a quarter of
# the tests' compile time.
#
# Nor is the test code itself instrumented by UBSan: at -O0 its checks are
# about a third of a test file's compile time, and what they would watch is
# the tests' own arithmetic. The code under test keeps every check, and the
# executables link the UBSan runtime through their libraries.
set(QY_TEST_OPT -O0)
if(QY_SANITIZE)
  list(APPEND QY_TEST_OPT -fno-sanitize-address-use-after-scope)
endif()

# qy_test_code_options(<target>)
# Compiles <target> as test code: QY_TEST_OPT, and no UBSan instrumentation
# of its own sources (see qy_options).
function(qy_test_code_options target)
  target_compile_options(${target} PRIVATE ${QY_TEST_OPT})
  set_target_properties(${target} PROPERTIES QY_TEST_CODE ON)
endfunction()

# Every test executable compiles GoogleTest, GoogleMock and the common
# standard headers once, through the precompiled header of qy_test_pch.
function(qy_test_pch_target)
  if(TARGET qy_test_pch)
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/qy_test_pch.cpp)
  file(WRITE ${source} "// Anchor of the tests' precompiled header.\n")
  add_library(qy_test_pch STATIC ${source})
  target_link_libraries(qy_test_pch PRIVATE qy_options GTest::gtest GTest::gmock)
  qy_test_code_options(qy_test_pch)
  target_precompile_headers(qy_test_pch PRIVATE ${QY_PCH_TEST_HEADERS} ${QY_PCH_STANDARD_HEADERS})
endfunction()

# Test sources per unity batch, as many as the libraries': two batches of
# eight cost about a sixth more to compile than one of sixteen, since each
# parses GoogleTest and the headers of the code under test again.
set(QY_TEST_UNITY_BATCH 16)

# The headers of a test directory are included by its own tests only; their
# check on their own is worth a few minutes of a cold build, so it is asked
# for separately (the shared test helpers in tests/support are always
# checked with QY_CHECK_HEADERS).
option(QY_CHECK_TEST_HEADERS "With QY_CHECK_HEADERS, also compile each test directory's headers on their own" OFF)

# qy_test(<name> [NO_UNITY] LIBS <libs...>)
# Builds the .cpp files of the current test directory into one GoogleTest
# executable and registers it with ctest. No sources, no test. With
# QY_UNITY the sources are batched too, unless NO_UNITY says that the
# directory's files reuse names in their anonymous namespaces. Tests that
# link Qt compile with the Qt tests' precompiled header, the others with
# qy_test_pch's.
function(qy_test name)
  cmake_parse_arguments(ARG "NO_UNITY" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  qy_test_pch_target()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(ARG_LIBS MATCHES "Qt6::")
    qy_qt_test_pch(${name})
  else()
    target_precompile_headers(${name} REUSE_FROM qy_test_pch)
  endif()
  get_target_property(pch_target ${name} PRECOMPILE_HEADERS_REUSE_FROM)
  target_compile_options(${name} PRIVATE -Winvalid-pch)
  qy_test_code_options(${name})
  if(QY_UNITY AND NOT ARG_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QY_TEST_UNITY_BATCH})
  endif()
  set(check_libs ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_LIBS MATCHES "Qt6::")
    list(APPEND check_libs qy_qt_options)
  endif()
  if(NOT QY_CHECK_TEST_HEADERS)
    # Checked only when asked for (see QY_CHECK_TEST_HEADERS).
  elseif(pch_target)
    qy_check_headers(${name} PCH ${pch_target} LIBS ${check_libs})
  else()
    qy_check_headers(${name} LIBS ${check_libs})
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QY_SOURCE_DIR=${PROJECT_SOURCE_DIR};QY_SHARED_DIR=${PROJECT_SOURCE_DIR}/../shared")
endfunction()

# qy_link_sqlite3(<target>...)
# Links SQLite, the test-only peer of the differential tests and the
# benchmarks, into each target (never into the program).
function(qy_link_sqlite3)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(QY_SQLITE3 IMPORTED_TARGET GLOBAL sqlite3)
  endif()
  foreach(target ${ARGN})
    if(TARGET PkgConfig::QY_SQLITE3)
      target_link_libraries(${target} PRIVATE PkgConfig::QY_SQLITE3)
    else()
      find_library(QY_SQLITE3_LIBRARY sqlite3 REQUIRED)
      find_path(QY_SQLITE3_INCLUDE sqlite3.h REQUIRED)
      target_include_directories(${target} PRIVATE ${QY_SQLITE3_INCLUDE})
      target_link_libraries(${target} PRIVATE ${QY_SQLITE3_LIBRARY})
    endif()
  endforeach()
endfunction()

# qy_shard_test(<name> SHARDS <n> [COST <c>])
# Splits the long test executable <name> into <n> ctest runs, each running
# every n-th GoogleTest case (GTEST_TOTAL_SHARDS / GTEST_SHARD_INDEX), so
# that its cases share the cores with the rest of the run instead of one
# process holding the run's tail. <name> itself becomes shard 0; the others
# are <name>_shard_<k>, with the environment <name> has when this is called
# (call it after the directory's last property of <name>). COST, when given,
# lets ctest start these runs first on a machine with no timing history.
# SERIAL, a GoogleTest filter, takes the cases it selects out of the parts
# into one more run, <name>_serial, that ctest runs alone: cases that
# watch the event loop's answers while a long run goes, which a machine
# busy with the other tests would starve.
function(qy_shard_test name)
  cmake_parse_arguments(ARG "" "SHARDS;COST;SERIAL" "" ${ARGN})
  if(NOT TEST ${name})
    return()
  endif()
  get_test_property(${name} ENVIRONMENT environment)
  if(NOT environment)
    set(environment "")
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE 0 ${last})
    set(shard_environment ${environment} "GTEST_TOTAL_SHARDS=${ARG_SHARDS}" "GTEST_SHARD_INDEX=${index}")
    if(ARG_SERIAL)
      list(APPEND shard_environment "GTEST_FILTER=-${ARG_SERIAL}")
    endif()
    if(index EQUAL 0)
      set(shard ${name})
    else()
      set(shard ${name}_shard_${index})
      add_test(NAME ${shard} COMMAND ${name} --gtest_brief=1)
    endif()
    set_tests_properties(${shard} PROPERTIES ENVIRONMENT "${shard_environment}")
    if(ARG_COST)
      set_tests_properties(${shard} PROPERTIES COST ${ARG_COST})
    endif()
  endforeach()
  if(ARG_SERIAL)
    add_test(NAME ${name}_serial COMMAND ${name} --gtest_brief=1 --gtest_filter=${ARG_SERIAL})
    set_tests_properties(${name}_serial PROPERTIES ENVIRONMENT "${environment}" RUN_SERIAL TRUE)
  endif()
endfunction()
