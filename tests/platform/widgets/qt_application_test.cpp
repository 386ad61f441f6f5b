// The guard of the message loop: whatever leaves an event handler ends in
// the guard; the silent abort shows nothing, any other error shows its
// message in the error dialog, and the event counts as not handled.
#include "platform/widgets/qt_application.h"

#include "platform/base/exception.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform::ui {
namespace qt_application_test {
namespace {

class EventGuardTest : public ::testing::Test {
protected:
    ScriptedDialogs dialogs_;
};

TEST_F(EventGuardTest, ErrorsLeavingAHandlerAreShownOrDropped) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::optional<std::string> shown; // std::nullopt: nothing is shown
    };
    const Case cases[] = {
        {"silent abort", [] { throw EAbort(); }, std::nullopt},
        {"platform error", [] { throw Exception("TeamViewer is not running"); }, "TeamViewer is not running"},
        {"derived platform error", [] { throw EConvertError("'x' is not a valid integer value"); },
         "'x' is not a valid integer value"},
        {"standard error", [] { throw std::runtime_error("disk full"); }, "disk full"},
        {"error without a message", [] { throw std::runtime_error(""); }, "An unexpected error occurred"},
        {"not an exception class", [] { throw 42; }, "An unexpected error occurred"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shown)
            dialogs_.ExpectMessageBox(*c.shown, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        const size_t promptsBefore = dialogs_.Prompts().size();
        bool handled = true;
        EXPECT_NO_THROW(handled = DeliverGuarded(dialogs_, [&] {
                            c.raise();
                            return true;
                        }));
        EXPECT_FALSE(handled);
        EXPECT_EQ(dialogs_.Prompts().size(), promptsBefore + (c.shown ? 1 : 0));
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    }
    EXPECT_TRUE(dialogs_.Failures().empty());
}

TEST_F(EventGuardTest, AnEventWithoutErrorKeepsItsResult) {
    for (const bool result : {true, false}) EXPECT_EQ(DeliverGuarded(dialogs_, [result] { return result; }), result);
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(EventGuardTest, AFailingErrorDialogDoesNotEscapeTheGuard) {
    // No prompt is expected: the scripted service raises on the error
    // dialog, which the guard must absorb as well.
    bool handled = true;
    EXPECT_NO_THROW(handled = DeliverGuarded(dialogs_, []() -> bool { throw Exception("no dialog for this"); }));
    EXPECT_FALSE(handled);
    ASSERT_EQ(dialogs_.Failures().size(), 1U);
    EXPECT_NE(dialogs_.Failures().front().find("no dialog for this"), std::string::npos);
}

} // namespace
} // namespace qt_application_test
} // namespace platform::ui
