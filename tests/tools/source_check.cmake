# The tests of the source checks under tools/: each runs its script over
# the program's source tree, and its self-test (its own table of what must
# and must not count) where it has one.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# qy_source_check(name script [SELF_TEST script]): the test `name` runs
# tools/<name>/<script> --root <source tree>; `name`_self_test runs
# tools/<name>/<SELF_TEST script>.
function(qy_source_check name script)
  cmake_parse_arguments(CHECK "" "SELF_TEST" "" ${ARGN})
  add_test(NAME ${name}
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/${name}/${script} --root ${PROJECT_SOURCE_DIR})
  if(CHECK_SELF_TEST)
    add_test(NAME ${name}_self_test
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/${name}/${CHECK_SELF_TEST})
  endif()
endfunction()
