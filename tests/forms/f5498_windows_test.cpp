// The 5498, 5498-ESA and 5498-SA windows driven as a person does: each
// chosen from the Forms menu for client C001 (in the combined federal/state
// program), its caption, size and OMB number; the 5498's box 11 naming the
// year after the tax year, box 7's labels underlined while their check box
// has the focus, a postponed contribution refused without its year and
// posted with it (the CFSP state filled from California), a contribution of
// 0 posting without a year, box 12a refusing a date after December 31, 2026
// and showing a zero date empty; the 5498-SA posting with any box 6 flags.
// Pictures of the windows are kept.
#include "formkit/window/tax_panel.h"
#include "formkit/window/tax_panel_editors.h"
#include "platform/datetime/date_time.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <string_view>

namespace formkit::testing {
namespace f5498_windows_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kForm5498 = 24;
constexpr int kForm5498Esa = 25;
constexpr int kForm5498Sa = 26;

class F5498WindowsTest : public TaxChildTest {
protected:
    // The window `formType` of client C001 (EIN 271234567, tax year 2024),
    // in the combined program.
    TTaxChild& OpenFor(int formType) {
        StartWithClient("{00000000-0000-0000-0000-000000005498}", "C001", [](zod::TZODTable& client) {
            client.FieldByName("Name1").SetAsString("C001 TRUST CO");
            client.FieldByName("TINType").SetAsString("EIN");
            client.FieldByName("TIN").SetAsString("271234567");
            client.FieldByName("TaxYear").SetAsString("2024");
            client.FieldByName("CFSP").SetAsBoolean(true);
        });
        TTaxChild* form = Open(formType);
        if (form == nullptr) throw std::logic_error("the window did not open");
        QApplication::processEvents();
        return *form;
    }
    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    void ExpectError(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    static void Type(TTaxChild& form, std::string_view field, std::string_view text) {
        TypeIntoBox(form, field, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    static std::string Stored(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsString();
    }
    static TTaxPanel& PanelOf(TTaxChild& form, std::string_view field) {
        for (QWidget* widget = form.EditorOf(field); widget != nullptr; widget = widget->parentWidget())
            if (auto* panel = dynamic_cast<TTaxPanel*>(widget)) return *panel;
        throw std::logic_error("no box " + std::string(field));
    }
    // A new return of Jane Doe in Sacramento.
    void NewJane(TTaxChild& form) {
        Click("sbNewRecipient");
        TypeIntoBox(form, "TIN", "412345678");
        TypeIntoBox(form, "Name1", "JANE DOE");
        TypeIntoBox(form, "Street", "1 MAIN ST");
        TypeIntoBox(form, "City", "SACRAMENTO");
        Type(form, "State", "CA");
        TypeIntoBox(form, "Zip", "95814");
    }
    void CheckFrame(int formType, const char* caption, int width, int height, const char* omb, const char* picture);
};

// The window of `formType`: its caption, size and OMB box, and a picture.
void F5498WindowsTest::CheckFrame(int formType, const char* caption, int width, int height, const char* omb,
                                  const char* picture) {
    TTaxChild& form = OpenFor(formType);
    EXPECT_EQ(platform::ui::FromQString(form.windowTitle()), caption);
    EXPECT_EQ(form.width(), width);
    EXPECT_EQ(form.height(), height);
    auto* label = form.findChild<QLabel*>(QStringLiteral("lbOmb"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(platform::ui::FromQString(label->text()), omb);
    shell::testing::ExpectWindowLooksRight(form, picture);
}

TEST_F(F5498WindowsTest, The5498WindowShowsItsFrame) {
    CheckFrame(kForm5498, "5498 - C001", 734, 464, "OMB No. 1545-0747", "f5498_window");
}
TEST_F(F5498WindowsTest, The5498EsaWindowShowsItsFrame) {
    CheckFrame(kForm5498Esa, "5498-ESA - C001", 730, 377, "OMB No. 1545-1815", "f5498esa_window");
}
TEST_F(F5498WindowsTest, The5498SaWindowShowsItsFrame) {
    CheckFrame(kForm5498Sa, "5498-SA - C001", 741, 375, "OMB No. 1545-1518", "f5498sa_window");
}

TEST_F(F5498WindowsTest, Box11NamesTheNextYearAndBox7UnderlinesTheFocusedLabel) {
    TTaxChild& form = OpenFor(kForm5498);
    EXPECT_EQ(PanelOf(form, "RMDInd").Caption(), "11 Check if RMD for 2025");
    Click("sbNewRecipient");
    auto* ira = qobject_cast<QAbstractButton*>(form.EditorOf("IRAInd"));
    auto* sep = qobject_cast<QAbstractButton*>(form.EditorOf("SEPInd"));
    ASSERT_NE(ira, nullptr);
    ASSERT_NE(sep, nullptr);
    EXPECT_EQ(ira->text(), QStringLiteral("(IRA)"));
    EXPECT_FALSE(ira->font().underline());
    EXPECT_EQ(ira->palette().color(QPalette::WindowText), QColor(Qt::red));
    ira->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(ira->font().underline());
    EXPECT_EQ(ira->palette().color(QPalette::WindowText), QColor(Qt::black));
    shell::testing::ExpectWindowLooksRight(form, "f5498_box7_focused");
    QTest::keyClick(ira, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), sep);
    EXPECT_FALSE(ira->font().underline());
    EXPECT_TRUE(sep->font().underline());
    form.GetDataSet().Cancel();
}

TEST_F(F5498WindowsTest, APostponedContributionPostsOnlyWithItsYear) {
    TTaxChild& form = OpenFor(kForm5498);
    platform::TDataSet& returns = form.GetDataSet();
    NewJane(form);
    EXPECT_EQ(Stored(form, "CFSP"), "CA");
    TypeIntoBox(form, "IRA", "6000.00");
    TypeIntoBox(form, "Box13a", "0.01");
    ExpectError("Specify the year to which the postponed contribution was credited.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("Box13b"));
    shell::testing::ExpectWindowLooksRight(form, "f5498_13b_refused");
    // Box 13b takes a year of the 1990s or of 2000 to 2999 only: a key
    // that leads elsewhere is refused.
    const struct {
        const char* typed;
        const char* shown;
    } years[] = {{"1995", "1995"}, {"1985", "19"}, {"3024", "24"}, {"20x4", "204"}, {"2999", "2999"}};
    for (const auto& year : years) {
        TypeIntoBox(form, "Box13b", year.typed);
        EXPECT_EQ(qobject_cast<QLineEdit*>(form.EditorOf("Box13b"))->text().toStdString(), year.shown) << year.typed;
    }
    TypeIntoBox(form, "Box13b", "2024");
    TypeIntoBox(form, "Box13c", "po");
    Click("sbOK");
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(Stored(form, "Box13b"), "2024");
    EXPECT_EQ(Stored(form, "Box13c"), "PO");
    EXPECT_EQ(Stored(form, "CFSP"), "CA");
    EXPECT_TRUE(returns.FieldByName("Summary").AsBoolean());
    EXPECT_TRUE(returns.FieldByName("Mag").AsBoolean());

    // A contribution of 0 wants no year.
    NewJane(form);
    TypeIntoBox(form, "TIN", "512345679");
    TypeIntoBox(form, "Box13a", "0.00");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(returns.RecordCount(), 2);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(F5498WindowsTest, Box12aTakesNoDateAfter2026AndShowsAZeroDateEmpty) {
    TTaxChild& form = OpenFor(kForm5498);
    NewJane(form);
    auto* date = dynamic_cast<TBoxDateEdit*>(form.EditorOf("Box12a"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->Latest(), platform::EncodeDate(2026, 12, 31));
    // A new return's RMD date is the zero date, shown empty.
    EXPECT_EQ(form.GetDataSet().FieldByName("Box12a").AsDateTime(), 0);
    EXPECT_TRUE(date->text().isEmpty());
    ExpectError("Date 01/01/2027 exceeds maximum 12/31/2026");
    Type(form, "Box12a", "01/01/2027");
    EXPECT_NO_THROW(dialogs_.Verify());
    Type(form, "Box12a", "12/31/2026");
    EXPECT_EQ(form.GetDataSet().FieldByName("Box12a").AsDateTime(), platform::EncodeDate(2026, 12, 31));
    form.GetDataSet().Cancel();
}

TEST_F(F5498WindowsTest, The5498SaPostsWithAnyBox6Flags) {
    TTaxChild& form = OpenFor(kForm5498Sa);
    platform::TDataSet& returns = form.GetDataSet();
    EXPECT_EQ(PanelOf(form, "Box3").Caption().substr(0, 2), "3 ");
    NewJane(form);
    TypeIntoBox(form, "Box1", "100.00");
    TypeIntoBox(form, "Box6HSA", "True");
    TypeIntoBox(form, "Box6Archer", "True");
    TypeIntoBox(form, "Box6MSA", "True");
    Click("sbOK");
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_TRUE(returns.FieldByName("Box6HSA").AsBoolean());
    EXPECT_TRUE(returns.FieldByName("Box6MSA").AsBoolean());
    shell::testing::ExpectWindowLooksRight(form, "f5498sa_posted");
    NewJane(form);
    TypeIntoBox(form, "TIN", "512345679");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(returns.RecordCount(), 2);
}

} // namespace
} // namespace f5498_windows_test
} // namespace formkit::testing
