// The font of an amount box follows the width of its amount: an amount
// whose magnitude passes 99,999,999,900.00 shows in the smaller
// font, negative or not.
#include "tests/formkit/tax_child_fixture.h"

#include "platform/dataset/data_set.h"
#include "tests/shell/window_screenshot.h"

#include <QLineEdit>

namespace formkit::testing {
namespace {

TEST_F(TaxChildTest, StoredAmountsTakeTheFontOfTheirMagnitude) {
    struct Case {
        const char* amount;
        int points;
    };
    const Case cases[] = {
        {"5.00", 10},
        {"-5.00", 10},
        {"99999999900.00", 10},
        {"-99999999900.00", 10},
        {"99999999900.01", 9},
        {"-99999999900.01", 9},
        {"999999999999.99", 9},
        {"-999999999999.99", 9},
        {"0", 10},
    };
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    AddReturn(*form, "AMOUNTS");
    auto* amount = qobject_cast<QLineEdit*>(form->EditorOf("Nonemployee"));
    ASSERT_NE(amount, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // The amount as the record brings it to the box (the font follows
        // the stored amount; see AdjustFontSize).
        platform::TDataSet& returns = form->GetDataSet();
        returns.Edit();
        returns.FieldByName("Nonemployee").SetAsString(c.amount);
        returns.Post();
        EXPECT_EQ(amount->font().pointSize(), c.points);
        if (c.points == 9 && c.amount[0] == '-')
            shell::testing::SaveWindowPicture(*window_, "amount_font_size_large_negative");
    }
}

} // namespace
} // namespace formkit::testing
