# qy_form_window_test(<name> LIBS <libs...> [SOURCES <files...>]
#                     [SCALE_FILTER <gtest filter>])
# A test executable that drives the shared form window under the offscreen
# platform over real year databases: the tests of the directory linked with
# <libs> and Qt Widgets and Test, text reaching Qt only through
# platform/widgets/qt_text.h, the window pictures beside the shell's, the
# forms-overlay database and the printer font pack the build makes beside
# the program, the layout checks, the main and the second run of the
# program, and further <files>. With SCALE_FILTER, the tests it selects run
# again at display scale 1.5 as <name>_scale_1_5 (Qt reads the scale only
# when the application object is made).
function(qy_form_window_test name)
  cmake_parse_arguments(ARG "" "SCALE_FILTER" "LIBS;SOURCES" ${ARGN})
  qy_test(${name} LIBS ${ARG_LIBS} Qt6::Widgets Qt6::Test)
  if(NOT TARGET ${name})
    return()
  endif()
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  target_compile_definitions(${name} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
    QY_SHELL_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/tests/shell"
    QY_FORMS_OVERLAY_DATABASE="${QY_FORMS_OVERLAY_DATABASE}"
    QY_LASER_FONT_PACK="${QY_LASER_FONT_PACK}")
  add_dependencies(${name} forms_overlay laser_font_pack)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/widget_layout_checks.cpp
                                 ${PROJECT_SOURCE_DIR}/tests/support/qt_test_main.cpp
                                 ${PROJECT_SOURCE_DIR}/tests/support/second_process.cpp
                                 ${ARG_SOURCES})
  if(ARG_SCALE_FILTER)
    add_test(NAME ${name}_scale_1_5 COMMAND ${name} --gtest_brief=1 --gtest_filter=${ARG_SCALE_FILTER})
    set_tests_properties(${name}_scale_1_5 PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1.5;QY_SOURCE_DIR=${PROJECT_SOURCE_DIR};QY_SHARED_DIR=${PROJECT_SOURCE_DIR}/../shared")
  endif()
endfunction()
