# The check that every header of the project compiles on its own: with
# QY_CHECK_HEADERS (on in CI), each directory gets an object library
# <name>_header_check of one small generated source per header, which
# includes the header twice (the second time proves its include guard). The
# sources are compiled one by one, never batched, since a batch would hide
# an include a header lacks, and with the definitions and include paths of
# the directory's own target. A test directory's headers compile with the
# precompiled header of its tests, the only way they are ever compiled
# (GoogleTest alone would otherwise cost most of their check). They emit no
# code worth optimising, so they compile at -O0 without debug information,
# and not through ccache: each is compiled once per cold build, where a
# cache miss would only add a second preprocessing.
#
# The other headers' checks start from a small precompiled header of the
# most common standard headers (and QtCore's basics for Qt code, GoogleTest
# for test helpers): parsing those was two thirds of a check (GCC 12, about
# 1 s of 1.5 s for an engine header, 2.3 s of 3.4 s for a Qt one). The
# price is that a header lacking one of exactly these includes is not
# caught; every other include, the project's first of all, still is.

option(QY_CHECK_HEADERS "Compile every header on its own (a header must include what it uses)" OFF)

set(QY_CHECK_PCH_HEADERS
  <cstdint> <functional> <map> <memory> <optional> <span> <string> <string_view> <variant> <vector>)
set(QY_CHECK_PCH_QT_HEADERS <QtCore/qglobal.h> <QObject> <QString> <QVariant>)

# qy_check_links(<out> <pattern> <libs...>)
# Sets <out> to TRUE when one of <libs>, or a library they link, directly or
# through others, has a name matching <pattern>.
function(qy_check_links out pattern)
  set(pending ${ARGN})
  set(seen)
  set(found FALSE)
  while(pending AND NOT found)
    list(POP_FRONT pending lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(lib MATCHES "${pattern}")
      set(found TRUE)
    elseif(TARGET ${lib})
      get_target_property(type ${lib} TYPE)
      get_target_property(interface ${lib} INTERFACE_LINK_LIBRARIES)
      if(interface)
        list(APPEND pending ${interface})
      endif()
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(own ${lib} LINK_LIBRARIES)
        if(own)
          list(APPEND pending ${own})
        endif()
      endif()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# qy_check_pch(<out> <libs...>)
# Sets <out> to the target whose precompiled header the checks of headers
# compiled with <libs> reuse, making it on first use: one per combination of
# Qt and GoogleTest, since a precompiled header serves only its own flags.
function(qy_check_pch out)
  qy_check_links(qt "^Qt6::" ${ARGN})
  qy_check_links(gtest "^GTest::" ${ARGN})
  set(name qy_check_pch)
  set(libs qy_options)
  set(headers ${QY_CHECK_PCH_HEADERS})
  if(qt)
    string(APPEND name _qt)
    list(APPEND libs Qt6::Widgets qy_qt_options)
    list(APPEND headers ${QY_CHECK_PCH_QT_HEADERS})
  endif()
  if(gtest)
    string(APPEND name _gtest)
    list(APPEND libs GTest::gtest GTest::gmock)
    list(APPEND headers ${QY_PCH_TEST_HEADERS})
  endif()
  if(NOT TARGET ${name})
    set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
    file(WRITE ${source} "// Anchor of a precompiled header of the header checks.\n")
    add_library(${name} STATIC ${source})
    target_link_libraries(${name} PRIVATE ${libs})
    target_compile_options(${name} PRIVATE -O0 -g0)
    target_precompile_headers(${name} PRIVATE ${headers})
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# qy_check_headers(<name> [DIR <dir> | DIRS <dirs...>] [PCH <target>] LIBS <libs...>)
# With QY_CHECK_HEADERS, compiles each .h file of <dir> or <dirs> (by
# default the current source directory) on its own in object library
# <name>_header_check, with the include paths, definitions and options that
# <libs> carry and, where a target <name> exists, its own definitions and
# include paths (those set after this call too). With PCH, the sources
# reuse the precompiled header of <target>.
function(qy_check_headers name)
  if(NOT QY_CHECK_HEADERS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR;PCH" "DIRS;LIBS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
    if(ARG_DIR)
      set(ARG_DIRS "${ARG_DIR}")
    endif()
  endif()
  set(headers)
  foreach(dir_arg IN LISTS ARG_DIRS)
    get_filename_component(dir "${dir_arg}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB dir_headers CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND headers ${dir_headers})
  endforeach()
  if(NOT headers)
    return()
  endif()
  set(sources)
  foreach(header ${headers})
    file(RELATIVE_PATH include ${PROJECT_SOURCE_DIR} ${header})
    get_filename_component(stem ${header} NAME_WE)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_header_check/${stem}.cpp)
    # file(CONFIGURE) rewrites the source only when its text changes.
    file(CONFIGURE OUTPUT ${source} CONTENT
      "// Compiles ${include} on its own, twice.\n#include \"${include}\"\n#include \"${include}\"\n")
    list(APPEND sources ${source})
  endforeach()
  add_library(${name}_header_check OBJECT ${sources})
  target_link_libraries(${name}_header_check PRIVATE ${ARG_LIBS})
  if(TARGET ${name})
    target_compile_definitions(${name}_header_check PRIVATE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name}_header_check PRIVATE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  endif()
  target_compile_options(${name}_header_check PRIVATE -O0 -g0)
  set_target_properties(${name}_header_check PROPERTIES UNITY_BUILD OFF CXX_COMPILER_LAUNCHER "")
  if(ARG_PCH)
    # A header precompiled with debug information serves compilations
    # without it.
    target_precompile_headers(${name}_header_check REUSE_FROM ${ARG_PCH})
    target_compile_options(${name}_header_check PRIVATE -Winvalid-pch)
  else()
    qy_check_pch(check_pch ${ARG_LIBS})
    target_precompile_headers(${name}_header_check REUSE_FROM ${check_pch})
    target_compile_options(${name}_header_check PRIVATE -Winvalid-pch)
  endif()
endfunction()
