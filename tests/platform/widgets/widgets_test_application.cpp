// The one QApplication of the widget tests (see qt_test_application.h).
#include "tests/support/qt_test_application.h"

namespace widgets_test_application {
namespace {

const ::testing::Environment* const qtTestApplication =
    ::testing::AddGlobalTestEnvironment(std::make_unique<qytest::QtTestApplication>("widgets_tests").release());

} // namespace
} // namespace widgets_test_application
