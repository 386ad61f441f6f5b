// The 1099-Q and 1099-SA windows driven as a person does: chosen from the
// Forms menu, a return typed box by box and saved with OK. The 1099-Q: box
// 5's check boxes clicked one after another, each clearing the others,
// unchecked to leave all three clear; the distribution code taking "3"
// and not "7"; the notice on Coverdell ESA distributions on its box. The
// 1099-SA: saved without box 3 and without a state, refused first for the
// distribution code, then for the state (each message scripted, the focus
// on the box named), then posted. Pictures of both windows are kept.
#include "formkit/window/tax_panel.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <string_view>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kFormQ = 12;
constexpr int kFormSa = 16;

class QSaWindowTest : public TaxChildTest {
protected:
    // The window of `formType` for client C001 (EIN 271234567, tax year
    // 2024).
    TTaxChild& OpenFor(int formType, std::string_view guid) {
        StartWithClient(std::string(guid), "C001", [](zod::TZODTable& client) {
            client.FieldByName("Name1").SetAsString("C001 PAYER INC");
            client.FieldByName("TINType").SetAsString("EIN");
            client.FieldByName("TIN").SetAsString("271234567");
            client.FieldByName("TaxYear").SetAsString("2024");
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
    static QCheckBox& Check(TTaxChild& form, std::string_view field) {
        auto* check = dynamic_cast<QCheckBox*>(form.EditorOf(field));
        if (check == nullptr) throw std::logic_error("no check box " + std::string(field));
        return *check;
    }
    static void ClickCheck(TTaxChild& form, std::string_view field) {
        QCheckBox& check = Check(form, field);
        QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(6, check.height() / 2));
        QApplication::processEvents();
    }
    static bool Stored(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsBoolean();
    }
    // A new return with a recipient and, unless empty, a state.
    void NewRecipient(TTaxChild& form, std::string_view tin, std::string_view name, std::string_view state) {
        Click("sbNewRecipient");
        TypeIntoBox(form, "TIN", tin);
        TypeIntoBox(form, "Name1", name);
        TypeIntoBox(form, "Street", "1 MAIN ST");
        TypeIntoBox(form, "City", "DAVIS");
        if (!state.empty()) TypeIntoBox(form, "State", state);
        TypeIntoBox(form, "Zip", "95616");
    }
    // Every label text and box caption of the window, joined by blanks.
    static std::string LabelTexts(TTaxChild& form) {
        std::string texts;
        for (const QLabel* label : form.findChildren<QLabel*>()) texts += platform::ui::FromQString(label->text()) + " ";
        for (QWidget* widget : form.findChildren<QWidget*>())
            if (const auto* panel = dynamic_cast<const TTaxPanel*>(widget)) texts += panel->Caption() + " ";
        return texts;
    }
};

TEST_F(QSaWindowTest, TheQsBoxFiveHoldsOneChoiceAndItsCodeTakesOneToSix) {
    TTaxChild& form = OpenFor(kFormQ, "{00000000-0000-0000-0000-00000000Q001}");
    EXPECT_EQ(platform::ui::FromQString(form.windowTitle()), "1099-Q - C001");
    const std::string labels = LabelTexts(form);
    EXPECT_NE(labels.find("OMB No. 1545-1760"), std::string::npos);
    EXPECT_NE(labels.find("If earnings and basis are not reported for Coverdell ESA"), std::string::npos);
    EXPECT_NE(labels.find("report the FMV as of 12/31/2024 below. An optional"), std::string::npos);
    EXPECT_EQ(platform::ui::FromQString(Check(form, "Box5P").text()), "Private");
    EXPECT_EQ(platform::ui::FromQString(Check(form, "Box5S").text()), "or State");
    NewRecipient(form, "412345678", "JANE DOE", "CA");
    TypeIntoBox(form, "Box1", "1000.00");

    // One of three as they are clicked; unchecking leaves all clear.
    const struct {
        const char* clicked;
        bool p, s, c;
    } clicks[] = {{"Box5S", false, true, false}, {"Box5P", true, false, false}, {"Box5C", false, false, true},
                  {"Box5C", false, false, false}, {"Box5P", true, false, false}};
    for (const auto& step : clicks) {
        SCOPED_TRACE(step.clicked);
        ClickCheck(form, step.clicked);
        EXPECT_EQ(Check(form, "Box5P").isChecked(), step.p);
        EXPECT_EQ(Check(form, "Box5S").isChecked(), step.s);
        EXPECT_EQ(Check(form, "Box5C").isChecked(), step.c);
    }
    // The code takes only "1" to "6".
    TypeIntoBox(form, "DistCode", "7");
    EXPECT_EQ(platform::ui::FromQString(dynamic_cast<QLineEdit*>(form.EditorOf("DistCode"))->text()), "");
    TypeIntoBox(form, "DistCode", "3");
    Click("sbOK");
    platform::TDataSet& returns = form.GetDataSet();
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(returns.FieldByName("DistCode").AsString(), "3");
    EXPECT_TRUE(Stored(form, "Box5P"));
    EXPECT_FALSE(Stored(form, "Box5S"));
    EXPECT_FALSE(Stored(form, "Box5C"));
    shell::testing::ExpectWindowLooksRight(form, "retirement_1099q_jane");
}

TEST_F(QSaWindowTest, TheSasDistributionCodeIsAskedForBeforeTheState) {
    TTaxChild& form = OpenFor(kFormSa, "{00000000-0000-0000-0000-0000000SA001}");
    EXPECT_EQ(platform::ui::FromQString(form.windowTitle()), "1099-SA - C001");
    EXPECT_NE(LabelTexts(form).find("OMB No. 1545-1517"), std::string::npos);
    platform::TDataSet& returns = form.GetDataSet();
    NewRecipient(form, "512345679", "JOHN ROE", "");
    TypeIntoBox(form, "Box1", "500.00");
    ClickCheck(form, "Box5HSA");

    ExpectError("Distribution code required.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("DistributionCode"));
    shell::testing::ExpectWindowLooksRight(form, "retirement_1099sa_refused");
    TypeIntoBox(form, "DistributionCode", "1");
    ExpectError("Field \"State\" requires input.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("State"));
    TypeIntoBox(form, "State", "CA");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    Click("sbOK");
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(returns.FieldByName("DistributionCode").AsString(), "1");
    EXPECT_TRUE(Stored(form, "Box5HSA"));
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    shell::testing::ExpectWindowLooksRight(form, "retirement_1099sa_john");
}

// A correction client's 1099-SA return: CORR (G) ticked, the recipient's
// name, street and state not asked for, the distribution code still is
// (focused in box 3); typed, the return posts.
TEST_F(QSaWindowTest, ACorrectionClientsSaReturnStillNeedsItsDistributionCode) {
    StartWithClient("{00000000-0000-0000-0000-0000000SA002}", "C001", [](zod::TZODTable& client) {
        client.FieldByName("Name1").SetAsString("C001 PAYER INC");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("271234567");
        client.FieldByName("TaxYear").SetAsString("2024");
        client.FieldByName("CorrectedReturns").SetAsBoolean(true);
    });
    TTaxChild* opened = Open(kFormSa);
    ASSERT_NE(opened, nullptr);
    TTaxChild& form = *opened;
    QApplication::processEvents();
    platform::TDataSet& returns = form.GetDataSet();
    Click("sbNewRecipient");
    auto* correctedG = form.findChild<QCheckBox*>(QStringLiteral("chCorrectedG"));
    ASSERT_NE(correctedG, nullptr);
    ASSERT_TRUE(correctedG->isEnabled()) << "CORR (G) is offered to a correction client";
    QTest::mouseClick(correctedG, Qt::LeftButton, {}, QPoint(6, correctedG->height() / 2));
    QApplication::processEvents();
    TypeIntoBox(form, "TIN", "512345679");
    TypeIntoBox(form, "Box1", "500.00");
    ClickCheck(form, "Box5HSA");

    ExpectError("Distribution code required.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("DistributionCode"));
    TypeIntoBox(form, "DistributionCode", "2");
    Click("sbOK");
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(returns.FieldByName("DistributionCode").AsString(), "2");
    EXPECT_TRUE(Stored(form, "CorrectedG"));
    EXPECT_EQ(returns.FieldByName("Name1").AsString(), "");
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
}

// The distribution code's caption: the window's own caption `starting`
// until the box is first entered, its F1 aid `focused` while its editor has
// the focus, and `left` once the focus has left it, however often and
// wherever the focus moves after.
void ExpectCodeCaptions(TTaxChild& form, std::string_view field, std::string_view starting, std::string_view focused,
                        std::string_view left) {
    QWidget* editor = form.EditorOf(field);
    ASSERT_NE(editor, nullptr);
    const auto* panel = dynamic_cast<const TTaxPanel*>(editor->parentWidget());
    ASSERT_NE(panel, nullptr);
    // The focus moving between other boxes leaves the caption as it starts.
    for (const char* other : {"Box2", "Box1"}) {
        form.EditorOf(other)->setFocus();
        QApplication::processEvents();
    }
    EXPECT_EQ(panel->Caption(), starting);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        editor->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(panel->Caption(), focused);
        form.EditorOf("Box1")->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(panel->Caption(), left);
        form.EditorOf("Box2")->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(panel->Caption(), left) << "the focus moving on elsewhere keeps it";
    }
}

TEST_F(QSaWindowTest, TheQsCodeCaptionNamesF1WhileFocused) {
    ExpectCodeCaptions(OpenFor(kFormQ, "{00000000-0000-0000-0000-00000000Q002}"), "DistCode", "Distribution Code",
                       "F1 for Distribution Codes", "Distribution Code");
}

// The 1099-SA's box 3 starts as "3 Distribution code " and reads "3
// Distribution Code" once the focus has been in it and left.
TEST_F(QSaWindowTest, TheSasBox3CaptionNamesF1WhileFocusedAndItsOwnCaptionAfter) {
    TTaxChild& form = OpenFor(kFormSa, "{00000000-0000-0000-0000-0000000SA002}");
    ExpectCodeCaptions(form, "DistributionCode", "3 Distribution code ", "3 F1 for Distribution Codes",
                       "3 Distribution Code");
    shell::testing::ExpectWindowLooksRight(form, "retirement_1099sa_box3_left");
}

} // namespace
} // namespace formkit::testing
