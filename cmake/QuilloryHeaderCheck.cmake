# The check that every header of the project compiles on its own: with
# QY_CHECK_HEADERS (on in CI), each directory gets an object library
# <name>_header_check of one small generated source per header, which
# includes the header twice (the second time proves its include guard). The
# sources are compiled one by one, never batched, since a batch would hide
# an include a header lacks, and with the definitions and include paths of
# the directory's own target. A library's headers compile without a
# precompiled header. A test directory's headers compile with the
# precompiled header of its tests, the only way they are ever compiled
# (GoogleTest alone would otherwise cost most of their check). They emit no
# code worth optimising, so they compile at -O0 without debug information,
# and not through ccache: each is compiled once per cold build, where a
# cache miss would only add a second preprocessing.

option(QY_CHECK_HEADERS "Compile every header on its own (a header must include what it uses)" OFF)

# qy_check_headers(<name> [DIR <dir>] [PCH <target>] LIBS <libs...>)
# With QY_CHECK_HEADERS, compiles each .h file of <dir> (by default the
# current source directory) on its own in object library
# <name>_header_check, with the include paths, definitions and options that
# <libs> carry and, where a target <name> exists, its own definitions and
# include paths (those set after this call too). With PCH, the sources
# reuse the precompiled header of <target>.
function(qy_check_headers name)
  if(NOT QY_CHECK_HEADERS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR;PCH" "LIBS" ${ARGN})
  get_filename_component(dir "${ARG_DIR}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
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
    set_target_properties(${name}_header_check PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
