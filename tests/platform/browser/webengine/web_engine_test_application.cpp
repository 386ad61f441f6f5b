// The one QApplication of the browser control's tests, made after the
// engine's start-up settings (web_engine_setup.h), and the sanitizer
// settings the engine's own libraries need.
#include "platform/browser/webengine/web_engine_setup.h"
#include "tests/support/qt_test_application.h"

namespace web_engine_test {
namespace {

class WebEngineTestApplication final : public qytest::QtTestApplication {
public:
    WebEngineTestApplication() : qytest::QtTestApplication("web_engine_tests") {}
    void SetUp() override {
        platform::browser::PrepareWebEngine();
        qytest::QtTestApplication::SetUp();
    }
};

const ::testing::Environment* const webEngineTestApplication =
    ::testing::AddGlobalTestEnvironment(std::make_unique<WebEngineTestApplication>().release());

} // namespace
} // namespace web_engine_test

// The engine's libraries are not built with the sanitizers, yet their
// allocations pass through AddressSanitizer's: it sees one object the
// engine frees through a base class without a virtual destructor when a
// page goes, and the engine's and fontconfig's caches that live until the
// process ends. Both are outside our code; leaks of our own are still
// reported, unless one of these libraries is on the allocation's stack.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}
