# The precompiled headers of the Qt targets (Qt 6 Widgets libraries, the
# program and the Qt test executables).
#
# A precompiled header serves only compilations with the flags it was made
# with. Qt compiles its users position-independent (-fPIC), which the other
# targets are not, and the tests compile without optimisation, so there are
# two: qy_qt_pch for the Qt libraries and the program, qy_qt_test_pch (with
# GoogleTest) for the Qt tests. Each is made once and reused by every Qt
# target of its kind. QtTest stays out of both: its headers read macros
# (QT_TESTCASE_BUILDDIR) that differ from one test executable to the next.
#
# A Qt target given a compile definition its precompiled header lacks, where
# a Qt header reads it (QT_NO_CAST_FROM_ASCII and its kin), can no longer use
# the header: GCC then warns (-Winvalid-pch) and compiles without it. Put such
# definitions on qy_qt_options, where the headers get them too.

# Off by default: measured on the sanitized unity build (GCC 12, cold, no
# ccache), the Qt targets compiled no faster with these headers (about 520 s
# of compile steps, the headers' own included, against 470 s without them). Their time goes into code
# generation, and the unity batches already parse the Qt headers only a few
# times, so the precompiled headers' own compilation (some 20 s each) is not
# paid back. Turn it on to measure again when that changes.
option(QY_QT_PCH "Compile the Qt targets with their precompiled headers" OFF)

# The Qt headers the Qt sources include most; a header outside the list is
# parsed as usual.
set(QY_QT_PCH_HEADERS
  <QAbstractButton> <QAction> <QApplication> <QCheckBox> <QComboBox> <QCoreApplication>
  <QDialog> <QDialogButtonBox> <QEvent> <QFont> <QFontMetrics> <QFrame> <QGroupBox>
  <QHBoxLayout> <QHeaderView> <QIcon> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
  <QMainWindow> <QMdiArea> <QMdiSubWindow> <QMenu> <QMenuBar> <QMessageBox> <QPainter>
  <QPalette> <QPixmap> <QPlainTextEdit> <QPointer> <QProgressBar> <QPushButton> <QScreen>
  <QStatusBar> <QString> <QStyle> <QTableView> <QTimer> <QToolButton> <QVBoxLayout>
  <QVariant> <QWidget>)

# What every Qt target compiles with, its precompiled headers included:
# text reaches Qt only through platform/widgets/qt_text.h, never by an
# implicit char* <-> QString conversion.
add_library(qy_qt_options INTERFACE)
target_compile_definitions(qy_qt_options INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
target_compile_options(qy_qt_options INTERFACE -Winvalid-pch -Wno-error=invalid-pch)

# qy_qt_pch_anchor(<name> <options> <libs> <headers>)
# Makes the static library <name> whose only use is to compile the
# precompiled header <headers> with <options>, linked against <libs>.
function(qy_qt_pch_anchor name options libs headers)
  if(TARGET ${name})
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  file(WRITE ${source} "// Anchor of a precompiled header of the Qt targets.\n")
  add_library(${name} STATIC ${source})
  target_link_libraries(${name} PRIVATE qy_options qy_qt_options ${libs})
  target_compile_options(${name} PRIVATE ${options})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# qy_qt_pch(<target>)
# Compiles the Qt library or program <target> with the Qt precompiled
# header. Call it where Qt6::Widgets has been found.
function(qy_qt_pch target)
  target_link_libraries(${target} PRIVATE qy_qt_options)
  if(NOT QY_QT_PCH)
    return()
  endif()
  qy_qt_pch_anchor(qy_qt_pch "" Qt6::Widgets "${QY_PCH_STANDARD_HEADERS};${QY_QT_PCH_HEADERS}")
  target_precompile_headers(${target} REUSE_FROM qy_qt_pch)
endfunction()

# qy_qt_test_pch(<target>)
# Compiles the Qt test executable <target> with the Qt tests' precompiled
# header (GoogleTest, the standard headers, the Qt headers).
function(qy_qt_test_pch target)
  target_link_libraries(${target} PRIVATE qy_qt_options)
  if(NOT QY_QT_PCH)
    set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
    return()
  endif()
  qy_qt_pch_anchor(qy_qt_test_pch "" "GTest::gtest;GTest::gmock;Qt6::Widgets"
    "${QY_PCH_TEST_HEADERS};${QY_PCH_STANDARD_HEADERS};${QY_QT_PCH_HEADERS}")
  qy_test_code_options(qy_qt_test_pch)
  target_precompile_headers(${target} REUSE_FROM qy_qt_test_pch)
endfunction()
