// The one QApplication of the shell tests (see qt_test_application.h).
#include "tests/support/qt_test_application.h"

namespace {

const ::testing::Environment* const qtTestApplication =
    ::testing::AddGlobalTestEnvironment(std::make_unique<qytest::QtTestApplication>("shell_tests").release());

} // namespace
