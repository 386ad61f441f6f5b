# Checks that building the program's target alone builds every file the
# program opens beside itself: each file of EXPECTED ("|"-separated) must be
# written by one of the commands ninja runs for the target "quillory" in
# BUILD_DIR. Run by ctest with cmake -P.
foreach(variable NINJA BUILD_DIR EXPECTED)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands quillory
                OUTPUT_VARIABLE commands RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ninja -t commands quillory failed: ${errors}")
endif()
string(REPLACE "|" ";" expected "${EXPECTED}")
set(missing "")
foreach(file IN LISTS expected)
  string(FIND "${commands}" "${file}" at)
  if(at EQUAL -1)
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " shown)
  message(FATAL_ERROR "Building quillory alone does not make:\n  ${shown}")
endif()
