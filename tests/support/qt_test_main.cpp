// The main of the test programs that drive the program's windows (the shell
// and the client management tests): GoogleTest's, with the program's
// guarded Qt application as the run's one application object, so that the
// windows run under the same message loop as in the program (an error
// leaving an event handler is shown, not fatal). The application is named
// after the executable, as the program's is. A test program takes it with
// target_sources; being in the program's own objects, this main is linked
// in place of GoogleTest's gtest_main.
#include "platform/widgets/qt_application.h"
#include "tests/support/qt_test_application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::string name = argc > 0 && argv[0] != nullptr ? std::filesystem::path(argv[0]).filename().string()
                                                            : std::string("qt_tests");
    ::testing::AddGlobalTestEnvironment(
        std::make_unique<qytest::BasicQtTestApplication<platform::ui::QtGuardedApplication>>(name).release());
    return RUN_ALL_TESTS();
}
