// The W-2G window driven as a person does, for client C001 with its New
// York state id 12-3456789: a new winner starts with the TIN type "SSN"
// and the last type of wager; the post refuses the missing type of wager,
// then the missing date won, then the TIN; box 3 shows "Keno 1,250.00",
// box 13 NY shows the payer's state id, box 11 is kept as the account; a
// state outside the list is refused in box 13. Pictures of the window are
// kept.
#include "platform/text/trim.h"
#include "platform/widgets/qt_text.h"
#include "formkit/window/form_box.h"
#include "formkit/window/tax_panel.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <string_view>

namespace formkit::testing {
namespace w2g_window_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kFormW2g = 29;

class W2gWindowTest : public TaxChildTest {
protected:
    TTaxChild& OpenW2g() {
        const ClientStateId stateIds[] = {{"NY", "12-3456789"}};
        StartWithClient("{00000000-0000-0000-0000-000000000W2G}", "C001",
                        [](zod::TZODTable& client) {
                            client.FieldByName("Name1").SetAsString("C001 CASINO INC");
                            client.FieldByName("TINType").SetAsString("EIN");
                            client.FieldByName("TIN").SetAsString("271234567");
                            client.FieldByName("TaxYear").SetAsString("2024");
                        },
                        stateIds);
        TTaxChild* form = Open(kFormW2g);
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
    static std::string Stored(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsString();
    }
    void NewWinner(TTaxChild& form, std::string_view name) {
        Click("sbNewRecipient");
        TypeIntoBox(form, "Name1", name);
        TypeIntoBox(form, "Street", "1 MAIN ST");
        TypeIntoBox(form, "City", "ALBANY");
        TypeIntoBox(form, "State", "NY");
        TypeIntoBox(form, "Zip", "12207");
    }
};

TEST_F(W2gWindowTest, JanesWinningIsRefusedInOrderThenPostsWithItsDescriptionStateIdAndAccount) {
    TTaxChild& form = OpenW2g();
    EXPECT_EQ(platform::ui::FromQString(form.windowTitle()), "W-2G - C001");
    platform::TDataSet& returns = form.GetDataSet();
    NewWinner(form, "JANE DOE");
    EXPECT_EQ(Stored(form, "TINType"), "SSN");

    // The type of wager first, then the date won, then the TIN.
    ExpectError("Type of wager required.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("Box3Type"));
    TypeIntoBox(form, "Box3Type", "5");
    TypeIntoBox(form, "Box3Amount", "1250.00");
    ExpectError("Date won required.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("Box2"));
    TypeIntoBox(form, "Box2", "03/15/2024");
    dialogs_.ExpectMessageBox("If the taxpayer id is not available, select a TIN Type of N/A.",
                              "Taxpayer ID Error!", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);

    TypeIntoBox(form, "TINType", "EIN");
    TypeIntoBox(form, "TIN", "412345678");
    TypeIntoBox(form, "Box1", "1250.00");
    TypeIntoBox(form, "Box11", "dl1234567");
    TypeIntoBox(form, "Box13", "NY");
    TypeIntoBox(form, "Box15", "62.50");
    Click("sbOK");
    dialogs_.Verify();
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    ASSERT_EQ(returns.RecordCount(), 1);
    EXPECT_EQ(Stored(form, "WagerDescription"), "Keno 1,250.00");
    EXPECT_EQ(Stored(form, "PayerStateID"), "12-3456789");
    EXPECT_EQ(Stored(form, "Box11"), "DL1234567");
    EXPECT_EQ(Stored(form, "Account"), "DL1234567");
    shell::testing::ExpectWindowLooksRight(form, "gambling_w2g_posted");

    // The next winner starts with Keno and an SSN.
    Click("sbNewRecipient");
    EXPECT_EQ(Stored(form, "Box3Type"), "5");
    EXPECT_EQ(Stored(form, "TINType"), "SSN");
    // A state outside the list is refused in box 13.
    auto* box13 = form.EditorOf("Box13");
    ASSERT_NE(box13, nullptr);
    box13->setFocus();
    QTest::keyClicks(box13, QStringLiteral("ZZ"));
    QTest::keyClick(box13, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(platform::TrimStr(Stored(form, "Box13")), "");
}

// Box 3's wager description is computed and takes no typing, and it looks
// it: a read-only fill and the caption of a box Tab passes by, where the
// boxes typed into stay white; a click on it takes it no focus. The type
// of wager shows what its code means beside the code as it is typed.
TEST_F(W2gWindowTest, TheWagerDescriptionLooksReadOnlyAndTheTypeOfWagerSaysWhatItsCodeMeans) {
    TTaxChild& form = OpenW2g();
    NewWinner(form, "JANE DOE");
    TypeIntoBox(form, "Box4", "1200.00");
    auto* description = form.findChild<TTaxPanel*>(QStringLiteral("bxWagerDescription"));
    auto* box4 = form.findChild<TTaxPanel*>(QStringLiteral("bxBox4"));
    ASSERT_NE(description, nullptr);
    ASSERT_NE(box4, nullptr);
    EXPECT_NE(description->Color(), box4->Color()) << "the computed box looks like one to type into";
    EXPECT_EQ(box4->Color(), kColorWhite);
    EXPECT_EQ(BoxCaptionColor(*description), kBoxCaptionMaroon);
    QTest::mouseClick(description, Qt::LeftButton, Qt::NoModifier, description->rect().center());
    QApplication::processEvents();
    EXPECT_FALSE(description->isAncestorOf(QApplication::focusWidget()));

    auto* type = qobject_cast<QLineEdit*>(form.EditorOf("Box3Type"));
    auto* meaning = form.findChild<QLabel*>(QStringLiteral("lbMeaningBox3Type"));
    ASSERT_NE(type, nullptr);
    ASSERT_NE(meaning, nullptr);
    const struct {
        const char* code;
        const char* means;
    } cases[] = {{"7", "Slots"}, {"1", "Horses"}, {"9", "Other"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TypeIntoBox(form, "Box3Type", c.code);
        EXPECT_EQ(platform::ui::FromQString(meaning->text()), c.means);
        EXPECT_TRUE(meaning->isVisible());
        EXPECT_TRUE(type->parentWidget()->rect().contains(meaning->geometry()));
        if (std::string_view(c.code) == "7") shell::testing::ExpectWindowLooksRight(form, "w2g_wager_type_meaning");
    }
    form.GetDataSet().Cancel();
}

// Box 18 of an Indiana winner shows the county codes' aid in the tray while
// it has the focus and takes it away on leaving; another state shows none.
TEST_F(W2gWindowTest, IndianasBox18ShowsTheCountyAidWhileFocused) {
    TTaxChild& form = OpenW2g();
    NewWinner(form, "JANE DOE");
    QWidget* box18 = form.EditorOf("Box18");
    QWidget* box17 = form.EditorOf("Box17");
    ASSERT_NE(box18, nullptr);
    ASSERT_NE(box17, nullptr);
    const struct {
        const char* state;
        bool aid;
    } cases[] = {{"NY", false}, {"IN", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        form.GetDataSet().FieldByName("Box13").SetAsString(c.state);
        window_->ShowTrayMessage({}, {});
        box18->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(window_->LastBalloon().Shown, c.aid);
        if (c.aid) {
            EXPECT_EQ(window_->LastBalloon().Title, "Indiana County");
            EXPECT_EQ(window_->LastBalloon().Text, "CODE COUNTY: (Double-click for list)");
            shell::testing::ExpectWindowLooksRight(form, "w2g_indiana_box18");
        }
        box17->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(window_->LastBalloon().Shown);
    }
    form.GetDataSet().Cancel();
}

} // namespace
} // namespace w2g_window_test
} // namespace formkit::testing
