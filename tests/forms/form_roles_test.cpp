// The W-2 window, whose table has no correction columns G and C, no
// account and no W-9 date, opened from the Forms menu as a person opens
// it: it opens empty without an error, with the VOID and Printed check
// boxes its roles name and no CORR (G) or CORR (C) box. (The W-2 window's
// own tests, w2_window_test.cpp, picture its frame and boxes.)
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/form_registry.h"

#include <QCheckBox>

namespace formkit::testing {
namespace {

constexpr int kFormW2 = 27;

class FormRolesWindowTest : public TaxChildTest {};

TEST_F(FormRolesWindowTest, TheW2WindowOpensEmptyWithTheIndicatorsOfItsRoles) {
    Start();
    TTaxChild* form = Open(kFormW2);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Description().className, "TqlW2");
    EXPECT_EQ(form->RecordCount(), 0);
    for (const char* absent : {"chCorrectedG", "chCorrectedC"})
        EXPECT_EQ(form->findChild<QCheckBox*>(QString::fromLatin1(absent)), nullptr) << absent;
    for (const char* present : {"chVoid", "chPrinted", "chMag", "chSummary"})
        EXPECT_NE(form->findChild<QCheckBox*>(QString::fromLatin1(present)), nullptr) << present;
}

} // namespace
} // namespace formkit::testing
