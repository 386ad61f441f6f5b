// The form window runs the catalog it is handed: in this executable, which
// links no form library, the Forms menu's 1099-NEC item opens the test
// form of tests/support, with an editor on each of its boxes' columns, and
// what the user types there is posted.
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/test_form_description.h"

#include <QLineEdit>

namespace formkit::testing {
namespace {

TEST_F(TaxChildTest, TheFormsMenuOpensTheFormOfTheCatalogItIsHanded) {
    Start();
    TTaxChild* form = Open(qytest::kTestFormType);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(&form->Description(), &qytest::kTestFormDescription);
    for (const Box& box : qytest::kTestFormDescription.boxes) {
        if (box.field.empty()) continue;
        SCOPED_TRACE(std::string(box.field));
        EXPECT_NE(form->EditorOf(box.field), nullptr);
    }

    AddReturn(*form, "ACME TOOLS INC", "15.00");
    platform::TDataSet& returns = form->GetDataSet();
    returns.Edit();
    auto* name = qobject_cast<QLineEdit*>(form->EditorOf("Name1"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Bravo Supply"));
    returns.Post();
    EXPECT_EQ(returns.FieldByName("Name1").AsString(), "Bravo Supply");
    shell::testing::ExpectWindowLooksRight(*window_, "TaxChildTestForm");
}

} // namespace
} // namespace formkit::testing
