// The frame facts a description decides beyond its boxes, on the test form
// and on a variant standing for Form 3921: the test form (its roles name a
// W-9 date) shows the W-9 button and "TIN Matching Error Register"; the
// variant's frame leaves both off although its roles still name the W-9
// date, and its own File item "Print Aggregate Forms 3921" is enabled
// exactly while the window browses returns, as the window's state changes.
#include "formkit/description/file_menu_rules.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/tax_child_menus.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/support/test_form_catalog.h"
#include "tests/support/test_form_description.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QToolButton>

#include <functional>
#include <span>
#include <stdexcept>
#include <string>

namespace formkit::testing {
namespace {

bool BrowsingReturns(const FormCommandContext& context) {
    return context.returns.Active() && context.returns.State() == platform::dsBrowse &&
           context.returns.RecordCount() > 0;
}
void PrintAggregate(const FormCommandContext&) {}

constexpr FormMenuItem kAggregateItems[] = {
    {.menu = FormMenu::File, .caption = "Print Aggregate Forms 3921", .name = "muMainFilePrintAggregate",
     .run = &PrintAggregate, .enabled = &BrowsingReturns},
};

class AggregateHooks final : public FormHooks {
public:
    std::span<const FormMenuItem> MenuItems() const override { return kAggregateItems; }
};
const AggregateHooks kAggregateHooks;

// The test form as Form 3921 has its frame: no W-9 button, no TIN matching
// register, and its own File item.
const FormDescription& Form3921Like() {
    static const FormDescription form = [] {
        FormDescription variant = qytest::kTestFormDescription;
        variant.frame.withoutW9Button = true;
        variant.frame.withoutTinMatchingRegister = true;
        variant.hooks = &kAggregateHooks;
        return variant;
    }();
    return form;
}

class FrameFactsTest : public TaxChildTest {
protected:
    TTaxChild& OpenTestForm() {
        Start();
        TTaxChild* form = Open(qytest::kTestFormType);
        if (form == nullptr) throw std::logic_error("no form window");
        QApplication::processEvents();
        return *form;
    }
    static bool HasW9Button(const TTaxChild& form) {
        return form.findChild<QToolButton*>(QStringLiteral("sbW9")) != nullptr;
    }
    static bool TinMatchingShown(TTaxChild& form) {
        form.FileMenuOpened();
        return form.Menus().FileAction(FileItem::TINMatchingErrorRegister)->isVisible();
    }
};

TEST_F(FrameFactsTest, TheTestFormShowsTheW9ButtonAndTheTinMatchingRegister) {
    TTaxChild& form = OpenTestForm();
    ASSERT_FALSE(qytest::kTestFormDescription.roles.w9Date.empty());
    EXPECT_TRUE(HasW9Button(form));
    EXPECT_TRUE(TinMatchingShown(form));
    EXPECT_EQ(form.findChild<QAction*>(QStringLiteral("muMainFilePrintAggregate")), nullptr);
}

TEST_F(FrameFactsTest, AFormLikeThe3921LeavesThemOffAndEnablesItsOwnItemWhileBrowsingReturns) {
    qytest::SubstitutedTestForm substituted(Form3921Like());
    TTaxChild& form = OpenTestForm();
    EXPECT_FALSE(HasW9Button(form));
    EXPECT_FALSE(TinMatchingShown(form));
    QAction* aggregate = form.findChild<QAction*>(QStringLiteral("muMainFilePrintAggregate"));
    ASSERT_NE(aggregate, nullptr);
    EXPECT_EQ(aggregate->text(), QStringLiteral("Print Aggregate Forms 3921"));

    platform::TDataSet& returns = form.GetDataSet();
    struct Step {
        const char* state;
        std::function<void()> enter;
        bool enabled;
    };
    const Step steps[] = {
        {"an empty file", [] {}, false},
        {"a return stored", [&form] { AddReturn(form, "JANE DOE"); }, true},
        {"a return being typed", [&returns] { returns.Edit(); }, false},
        {"browsing again", [&returns] { returns.Cancel(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        step.enter();
        form.FileMenuOpened();
        EXPECT_EQ(aggregate->isEnabled(), step.enabled);
    }
}

} // namespace
} // namespace formkit::testing
