// HtmlFixtureView walked as a person walks a site: the events in a
// browser's order with the old page still readable before it is left, a
// typed value kept until the page is left, forms submitted to their
// action, the history back and forward, a reload that forgets what was
// typed, and an address without a page.
#include "platform/browser/html_fixture_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::browser::html_fixture_view_test {
namespace {

class HtmlFixtureViewTest : public ::testing::Test {
protected:
    HtmlFixtureViewTest()
        : view_({{"/logon", R"(<title>Log On</title><form action="/menu"><input name="user"></form>)"},
                 {"/menu", "<title>Main Menu</title><p>menu</p>"}}) {
        WebViewEvents events;
        events.BeforeNavigate = [this](std::string_view url) {
            // What the page being left holds, as the owner reads it.
            std::string typed;
            if (WebDocument* doc = view_.Document(); doc != nullptr && doc->FormCount() > 0)
                if (WebElement* user = doc->Form(0)->Element("user")) typed = user->Value();
            log_.push_back("Before(" + std::string(url) + ") typed=" + typed);
        };
        events.NavigateComplete = [this](std::string_view url) { log_.push_back("Navigated(" + std::string(url) + ")"); };
        events.TitleChanged = [this](std::string_view title) { log_.push_back("Title(" + std::string(title) + ")"); };
        events.DocumentComplete = [this](std::string_view url) { log_.push_back("Complete(" + std::string(url) + ")"); };
        view_.SetEvents(std::move(events));
    }

    HtmlFixtureView view_;
    std::vector<std::string> log_;
};

TEST_F(HtmlFixtureViewTest, WalksThePagesAsAPersonDoes) {
    EXPECT_EQ(view_.Document(), nullptr);
    EXPECT_FALSE(view_.GoBack());
    EXPECT_FALSE(view_.Reload());

    view_.Navigate("/logon");
    view_.Document()->Form(0)->Element("user")->SetValue("ME");
    EXPECT_EQ(view_.Document()->Form(0)->Element("user")->Value(), "ME") << "kept across reads";
    ASSERT_TRUE(view_.Submit(0));
    EXPECT_EQ(view_.Url(), "/menu");
    EXPECT_FALSE(view_.Submit(0)) << "the menu has no form";

    ASSERT_TRUE(view_.GoBack());
    EXPECT_EQ(view_.Document()->Form(0)->Element("user")->Value(), "") << "a page loaded again starts afresh";
    ASSERT_TRUE(view_.GoForward());
    EXPECT_FALSE(view_.GoForward());
    view_.Navigate("/nowhere");
    EXPECT_EQ(view_.Title(), "Page not found");

    const std::vector<std::string> expected = {
        "Navigated(/logon)", "Title(Log On)", "Complete(/logon)",
        "Before(/menu) typed=ME", "Navigated(/menu)", "Title(Main Menu)", "Complete(/menu)",
        "Before(/logon) typed=", "Navigated(/logon)", "Title(Log On)", "Complete(/logon)",
        "Before(/menu) typed=", "Navigated(/menu)", "Title(Main Menu)", "Complete(/menu)",
        "Before(/nowhere) typed=", "Navigated(/nowhere)", "Title(Page not found)", "Complete(/nowhere)",
    };
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(view_.Loaded(), (std::vector<std::string>{"/logon", "/menu", "/logon", "/menu", "/nowhere"}));
}

TEST_F(HtmlFixtureViewTest, ANewPageCutsTheForwardHistory) {
    view_.Navigate("/logon");
    view_.Navigate("/menu");
    ASSERT_TRUE(view_.GoBack());
    view_.Navigate("/nowhere");
    EXPECT_FALSE(view_.GoForward());
    ASSERT_TRUE(view_.GoBack());
    EXPECT_EQ(view_.Url(), "/logon");
}

TEST_F(HtmlFixtureViewTest, StateATestSets) {
    EXPECT_FALSE(view_.Print()) << "nothing to print before a page";
    view_.Navigate("/logon");
    EXPECT_TRUE(view_.Print());
    EXPECT_EQ(view_.PrintCount(), 1);
    view_.SetBusy(true);
    EXPECT_TRUE(view_.Busy());
    view_.Stop();
    EXPECT_FALSE(view_.Busy());
    EXPECT_TRUE(view_.Alive());
    view_.Kill();
    EXPECT_FALSE(view_.Alive());
    EXPECT_EQ(view_.Widget(), nullptr);
}

} // namespace
} // namespace platform::browser::html_fixture_view_test
