// Print Forms of the 1099-NEC and 1099-MISC windows on computer-drawn
// forms, into the PDF printer, read back with pdftotext -bbox: the forms
// of copy B three (two) to a sheet at their slots, copy B with its
// instructions page below the cut line and the filing stub in the third
// slot, and the values in their boxes.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/printer_choice.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

class MiscNecPrintFormsTest : public PrintFormsTest {
protected:
    // The window of `formType` with returns named `names` (box 1 of
    // 1099-NEC 1000.50).
    TTaxChild& OpenForm(int formType, std::initializer_list<std::string_view> names) {
        TTaxChild& form = OpenPrintingForm(formType);
        for (std::string_view name : names) AddReturn(form, name, formType == kFormNEC ? "1000.50" : "");
        form.GetDataSet().First();
        return form;
    }
};

TEST_F(MiscNecPrintFormsTest, NecCopyBPrintsThreeFormsToASheetAtTheirSlots) {
    TTaxChild& form = OpenForm(kFormNEC, {"FIRST", "SECOND"});
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    std::string message;
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::B).click();
        dialog.PrintButton().click();
        message = platform::ui::FromQString(dialog.MessageLabel().text());
    });
    EXPECT_EQ(message, "Total returns printed for each designated form: 2");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 1U);
    // The second form is one slot (11/3 inches) below the first.
    const double first = PrintedTopOf(pages[0], "FIRST");
    const double second = PrintedTopOf(pages[0], "SECOND");
    EXPECT_NEAR(second - first, 11.0 / 3.0, 0.02);
    EXPECT_LT(first, 3.6667);
    // Box 1's amount and no token left unfilled.
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "1000.50"), nullptr);
    for (const test_pdf::Word& word : pages[0].Words) EXPECT_NE(word.Text.front(), '~') << word.Text;
}

TEST_F(MiscNecPrintFormsTest, NecCopyBWithInstructionsPutsEachReturnOnASheetWithItsStub) {
    TTaxChild& form = OpenForm(kFormNEC, {"FIRST", "SECOND"});
    AddOfficePrinter();
    ExpectPrinterSetup("Office Laser");
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::B).click();
        ASSERT_TRUE(dialog.Box(GdiBox::BInstructions).isEnabled());
        dialog.Box(GdiBox::BInstructions).click();
        dialog.PrintButton().click();
        // The boxes are disabled while the run prints; the instructions
        // count all the same.
        EXPECT_EQ(dialog.OverlayList(), (std::vector<std::string>{"NECB", "NECI"}));
    });
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        // The instructions from 3.9167 in, the filing stub from 7.5833 in.
        const double instructions = PrintedTopOf(page, "Instructions");
        EXPECT_GT(instructions, 3.9167);
        EXPECT_LT(instructions, 3.9167 + 0.5);
        const double stub = PrintedTopOf(page, "Filing");
        EXPECT_GT(stub, 7.5833);
        EXPECT_LT(stub, 7.5833 + 0.5);
    }
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "FIRST"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "SECOND"), nullptr);
}

TEST_F(MiscNecPrintFormsTest, MiscCopyBPrintsTwoFormsToASheet) {
    TTaxChild& form = OpenForm(kFormMISC, {"FIRST", "SECOND", "THIRD"});
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::B).click();
        dialog.PrintButton().click();
    });
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_NEAR(PrintedTopOf(pages[0], "SECOND") - PrintedTopOf(pages[0], "FIRST"), 5.5, 0.02);
    EXPECT_NEAR(PrintedTopOf(pages[1], "THIRD"), PrintedTopOf(pages[0], "FIRST"), 0.02);
}

} // namespace
} // namespace formkit::testing
