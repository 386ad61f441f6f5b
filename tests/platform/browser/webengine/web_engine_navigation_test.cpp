// The browser control's navigation: the events of a load in their order,
// the page being left still readable before it goes, Back and Forward,
// Reload and Stop, and the address shown.
#include "web_engine_test_fixture.h"

#include <algorithm>

namespace web_engine_test {
namespace {

using platform::browser::WebElement;
using platform::browser::WebForm;

// The log-in page a user types into before following its link.
constexpr const char* kLogInPage = R"(<!DOCTYPE html>
<html><head><title>Log in</title></head><body>
<form action="welcome.html"><input name="txtPassword" type="password" value="old"></form>
<a id="next" href="welcome.html">Next</a>
</body></html>)";

// Two empty forms set this page apart from the log-in page: FormCount() answers 2 instead of 1,
// and Form(0) has no txtPassword.
constexpr const char* kWelcomePage = R"(<!DOCTYPE html>
<html><head><title>Welcome</title></head><body><form></form><form></form></body></html>)";

// The events of the record without the title changes (the engine may tell
// a title before or after the address).
std::vector<std::string> WebEngineNavigationWithoutTitles(std::vector<std::string> events) {
    // The prefix is the one Record() writes before a title. The list came in by value, so the
    // caller's events_ keeps its titles.
    std::erase_if(events, [](const std::string& event) { return event.starts_with("title "); });
    return events;
}

class WebEngineNavigationTest : public WebEngineTest {};

// Load() returns once DocumentComplete has raised completed_, so the checks below see the record
// of a finished load. The title is looked for apart from the ordered events because its place
// among them is not fixed.
TEST_F(WebEngineNavigationTest, ALoadTellsBeforeNavigateCompleteAndTheTitleInOrder) {
    const std::string logIn = Page("login.html", kLogInPage);
    ASSERT_TRUE(Load(logIn));
    EXPECT_EQ(WebEngineNavigationWithoutTitles(events_),
              (std::vector<std::string>{"before login.html", "navigate login.html", "complete login.html"}));
    EXPECT_NE(std::find(events_.begin(), events_.end(), "title Log in"), events_.end());
    EXPECT_EQ(view_->Url(), logIn);
    EXPECT_FALSE(view_->Busy());
    // Progress in percent, ending complete.
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(progress_.back(), 100);
    // The recorder stores a maximum with each progress value, so a maximum of 100 makes the values
    // percentages. The sorted check lets a value repeat but not fall: 0, 40, 40, 100 would pass,
    // 40, 0, 100 would not.
    EXPECT_TRUE(std::all_of(maxima_.begin(), maxima_.end(), [](int64_t maximum) { return maximum == 100; }));
    EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
}

// The fields a user fills before leaving the page, read in BeforeNavigate,
// however the page is left.
TEST_F(WebEngineNavigationTest, ThePageBeingLeftIsReadableBeforeItGoes) {
    enum class Fill { Keys, Program };
    enum class Leave { Link, EnterKey, Navigate, PageScript };
    struct Case {
        const char* name;
        Fill fill;
        Leave leave;
    };
    // Keys sends the text through the page's focus and the engine's input handling, Program sets
    // it through the control's own document. The ways of leaving differ in who starts the
    // navigation: the page, the keyboard or the program.
    const Case cases[] = {
        {"typed, then Enter submits the form", Fill::Keys, Leave::EnterKey},
        {"typed, then a link", Fill::Keys, Leave::Link},
        {"filled by the program, then a link", Fill::Program, Leave::Link},
        {"filled by the program, then the program navigates", Fill::Program, Leave::Navigate},
        {"filled by the program, then the page's script navigates", Fill::Program, Leave::PageScript},
    };
    const std::string logIn = Page("login.html", kLogInPage);
    const std::string welcome = Page("welcome.html", kWelcomePage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handlers installed further down refer to that round's `read`, which is gone when the
        // round ends. Record() must replace them before Load() raises BeforeNavigate again.
        Record();
        ASSERT_TRUE(Load(logIn));
        WebElement* field = view_->Document()->Form(0)->Element("txtPassword");
        ASSERT_NE(field, nullptr);
        if (c.fill == Fill::Keys) {
            // The page comes with the value "old". Without clearing it the typed characters would
            // be mixed with it and the wait for "n3w Secret" would not succeed.
            field->SetValue("");
            FocusPage();
            // Typed only once the field has the focus, as a person would.
            ASSERT_TRUE(WaitFor([&] {
                return EvaluateInPage("document.getElementsByName('txtPassword')[0].focus();"
                                      "document.activeElement.name") == QStringLiteral("txtPassword");
            }));
            // The keys go to the focus proxy, the widget that FocusPage() waited for and focused,
            // not to the control's outer widget. The engine handles them in its own time, so the
            // next line waits for the field to show the whole text.
            QTest::keyClicks(view_->Widget()->focusProxy(), QStringLiteral("n3w Secret"));
            EXPECT_TRUE(WaitFor([&] { return field->Value() == "n3w Secret"; })) << field->Value();
        } else {
            field->SetValue("n3w Secret");
        }

        // Gets one entry for each BeforeNavigate: the file name, a space and the password as it
        // could be read at that moment, such as "welcome.html n3w Secret".
        std::vector<std::string> read;
        auto events = platform::browser::WebViewEvents{};
        // The document is asked for inside the handler, because the point is what can be reached
        // at the time of the event. A missing document, form or field gives "(none)", so the
        // comparison fails with a readable text instead of a crash on a null pointer.
        events.BeforeNavigate = [&](std::string_view url) {
            platform::browser::WebDocument* leaving = view_->Document();
            WebForm* form = leaving == nullptr ? nullptr : leaving->Form(0);
            WebElement* password = form == nullptr ? nullptr : form->Element("txtPassword");
            read.push_back(Name(url) + " " + (password == nullptr ? "(none)" : password->Value()));
        };
        // These handlers take the place of those from Record(), so the count must be kept here
        // too: LoadWith() waits on completed_ and would otherwise run into its time limit.
        events.DocumentComplete = [&](std::string_view) { ++completed_; };
        view_->SetEvents(events);
        // Neither a script started by RunInPage() nor a key click waits for the new page.
        // LoadWith() notes the count before the action and turns the event loop until it has
        // grown.
        ASSERT_TRUE(LoadWith([&] {
            switch (c.leave) {
            case Leave::Link: RunInPage("document.getElementById('next').click()"); break;
            // Return in the form's text field submits the form. The focus is still in the field
            // from the typing above, so this way of leaving is paired with Fill::Keys.
            case Leave::EnterKey: QTest::keyClick(view_->Widget()->focusProxy(), Qt::Key_Return); break;
            case Leave::Navigate: view_->Navigate(welcome); break;
            case Leave::PageScript: RunInPage("location.href = 'welcome.html'"); break;
            }
        }));
        ASSERT_FALSE(read.empty());
        // The form names no method and is sent with GET, which puts the field into the address and
        // writes the space as a plus sign. Name() cuts after the last slash only, so the query
        // stays in the expected text.
        const std::string expected =
            c.leave == Leave::EnterKey ? "welcome.html?txtPassword=n3w+Secret n3w Secret" : "welcome.html n3w Secret";
        // The first entry is the one that counts, as it was read while the log-in page was still
        // to be left.
        EXPECT_EQ(read.front(), expected);
        // The new page's document.
        EXPECT_EQ(view_->Document()->FormCount(), 2);
        EXPECT_EQ(view_->Document()->Form(0)->Element("txtPassword"), nullptr);
    }
}

// Walks login, welcome, back, forward and reload in one control, each step resting on the history
// left by the one before.
TEST_F(WebEngineNavigationTest, BackAndForwardWalkTheHistory) {
    const std::string logIn = Page("login.html", kLogInPage);
    const std::string welcome = Page("welcome.html", kWelcomePage);
    // Nowhere to go before the first page.
    EXPECT_FALSE(view_->GoBack());
    EXPECT_FALSE(view_->GoForward());
    EXPECT_FALSE(view_->Reload());
    EXPECT_EQ(view_->Document(), nullptr);
    ASSERT_TRUE(Load(logIn));
    ASSERT_TRUE(Load(welcome));
    // Welcome is the newest entry, so there is nothing ahead until GoBack() has been used.
    EXPECT_FALSE(view_->GoForward());

    // Emptied before each step so that the exact comparison covers the events of that step alone.
    events_.clear();
    ASSERT_TRUE(LoadWith([&] { EXPECT_TRUE(view_->GoBack()); }));
    EXPECT_EQ(WebEngineNavigationWithoutTitles(events_),
              (std::vector<std::string>{"before login.html", "navigate login.html", "complete login.html"}));
    EXPECT_EQ(view_->Url(), logIn);
    // Nothing was typed in this test, so the field shows the value from the page's markup.
    EXPECT_EQ(view_->Document()->Form(0)->Element("txtPassword")->Value(), "old");
    // The log-in page is the first entry; the empty state before it is not one that Back can
    // reach.
    EXPECT_FALSE(view_->GoBack());

    events_.clear();
    ASSERT_TRUE(LoadWith([&] { EXPECT_TRUE(view_->GoForward()); }));
    EXPECT_EQ(WebEngineNavigationWithoutTitles(events_),
              (std::vector<std::string>{"before welcome.html", "navigate welcome.html", "complete welcome.html"}));
    EXPECT_EQ(view_->Url(), welcome);
    EXPECT_EQ(view_->Document()->FormCount(), 2);
    EXPECT_FALSE(view_->GoForward());

    events_.clear();
    // The events are compared with the titles left in, so a title told again by the reload would
    // fail the test, as would a "navigate" event.
    ASSERT_TRUE(LoadWith([&] { EXPECT_TRUE(view_->Reload()); }));
    // The address does not change.
    EXPECT_EQ(events_, (std::vector<std::string>{"before welcome.html", "complete welcome.html"}));
    EXPECT_EQ(view_->Url(), welcome);
}

} // namespace
} // namespace web_engine_test
