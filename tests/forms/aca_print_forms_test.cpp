// Print Forms of the 1095-C and 1095-B windows into the PDF printer, read
// back with pdftotext -bbox, every prompt scripted: the employee's copy
// with the address panel above the form and the continuation on a page of
// its own for six covered individuals; the employer's copy on one page;
// the IRS copy's question asked again for an answer it does not know, its
// continuation sheets (landscape) only for the employees with covered
// individuals; the 1095-B's responsible individual in the first row; the
// warning-log line of a return whose covered individuals do not all fit;
// a client without an ACA telephone number sent to its contacts first; an
// image missing from the forms-overlay database stopping the job; the
// 1094-C and 1094-B transmittals under the job title asked, the 1094-C
// after its options dialog (whose changes it prints, and whose Cancel
// prints nothing); Totals with the covered individuals of the returns that
// are not void; Control Report's hint; Set 1094 Indicators from the Tools
// menu changing the count the 1094-B prints.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/window/form_image_replay.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/window/select_range_dialog.h"
#include "formkit/window/tax_child_menus.h"
#include "forms/aca/form_1094c_options_dialog.h"
#include "platform/print/metafile.h"
#include "shell/printer_choice.h"
#include "platform/widgets/qt_text.h"
#include "shell/warning_log_window.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int kAcaPrint1095B = 32;
constexpr int kAcaPrint1095C = 33;

class AcaPrintFormsTest : public PrintFormsTest {
protected:
    // The window of `formType` as OpenPrintingForm makes it, its client
    // with an ACA telephone number.
    TTaxChild& OpenAcaForm(int formType) {
        TTaxChild& form = OpenPrintingForm(formType);
        // The other members of a client's ALE group, which the 1094-C
        // options list.
        datamodel::CreateALEGroupTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("ACATelephone").SetAsString("2175550100");
        client.Post();
        return form;
    }

    // One return of `form` for `first` `last` (SSN `tin`) with `covered`
    // covered individuals ("CHILD01" ...), `extra` its further columns.
    void AddPerson(TTaxChild& form, std::string_view detailPrefix, const std::string& first, const std::string& last,
                   const std::string& tin, int covered, const std::map<std::string, std::string>& extra = {}) {
        static int guid = 0;
        const std::string key = "{ACA-PRINT-" + std::to_string(++guid) + "}";
        form.Busy().Importing = true;
        platform::TDataSet& returns = form.GetDataSet();
        returns.Append();
        for (const auto& [field, text] : std::map<std::string, std::string>{
                 {"Id", kClient}, {"TINType", "SSN"}, {"TIN", tin}, {"FirstName", first}, {"LastName", last},
                 {"Street", "1 MAIN ST"}, {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"},
                 {"RGuid", key}})
            returns.FieldByName(field).SetAsString(text);
        for (const auto& [field, text] : extra) returns.FieldByName(field).SetAsString(text);
        returns.Post();
        form.Busy().Importing = false;
        zod::TZODTable details;
        details.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        details.SetTableName(std::string(detailPrefix) + kClient);
        details.Open();
        for (int k = 1; k <= covered; ++k) {
            details.Append();
            details.FieldByName("RGuid").SetAsString(key);
            details.FieldByName("FirstName").SetAsString("CHILD" + std::string(k < 10 ? "0" : "") + std::to_string(k));
            details.FieldByName("LastName").SetAsString(last);
            details.FieldByName("TIN").SetAsString(std::to_string(500000000 + 100 * guid + k));
            details.FieldByName("JTD").SetAsBoolean(true);
            details.Post();
        }
        returns.First();
    }

    // The client's 1094-C data: authoritative or not, member of a group
    // or not.
    void Add1094C(bool authoritative, bool group) {
        zod::TZODTable data;
        data.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        data.SetTableName("T94C");
        data.Open();
        data.Append();
        data.FieldByName("Id").SetAsString(kClient);
        data.FieldByName("ATran").SetAsBoolean(authoritative);
        data.FieldByName("MGroup").SetAsBoolean(group);
        data.FieldByName("TotalALE").SetAsInteger(250);
        data.FieldByName("JTDFTC").SetAsInteger(120);
        data.Post();
    }

    // The transmittal's job file (`job` 1 the first).
    std::string TransmittalPdf(TTaxChild& form, std::string_view form1094, int job = 1) const {
        return shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                   platform::ui::FromQString(form.windowTitle()) + "Transmittal " +
                                       std::string(form1094),
                                   job);
    }

    // The summary box checked (the information copy when `info`), then
    // Print; `options`, when given, answers the 1094-C options dialog that
    // the 1095-C window shows first (and must show).
    void PrintTransmittal(TTaxChild& form, bool info,
                          const std::function<void(forms::aca::Tfm1094COptions&)>& options = {}) {
        bool asked = false;
        PrintAca(form, [&](TGDIDlg& dialog) {
            dialog.Box(GdiBox::Summary).click();
            if (dialog.InfoCopy().isChecked() != info) dialog.InfoCopy().click();
            if (options)
                qytest::AnswerModalOver(&dialog, [&](QWidget* modal) {
                    auto* shown = dynamic_cast<forms::aca::Tfm1094COptions*>(modal);
                    if (shown == nullptr) modal->close();
                    ASSERT_NE(shown, nullptr) << "the 1094-C options were expected";
                    asked = true;
                    options(*shown);
                });
            dialog.PrintButton().click();
        });
        EXPECT_EQ(asked, static_cast<bool>(options));
    }

    // The 1094-C options closed with OK as they are.
    static void OptionsOk(forms::aca::Tfm1094COptions& dialog) {
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btOK"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    // Totals (F9 on the first name box) answered No to the screen print;
    // the message it shows must be `message`, placed where a message box
    // goes by itself (the window has no recipient's name box to stand by).
    void ExpectTotals(TTaxChild& form, const std::string& message) {
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Information, message,
                                        platform::ui::DialogButtons::Ok),
            platform::ui::DialogResult::Ok);
        dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Confirmation,
                                                                   "Would you like a screen print of these totals?",
                                                                   platform::ui::DialogButtons::YesNo),
                                       platform::ui::DialogResult::No);
        QWidget* name = form.EditorOf("FirstName");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F9);
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // Control Report (Ctrl+P) on the window of `formType` with one return:
    // the hint naming the copy that serves as the report, and no report.
    void ExpectControlReportHint(int formType, std::string_view detailPrefix, const std::string& copy) {
        TTaxChild& form = OpenAcaForm(formType);
        AddPerson(form, detailPrefix, "JANE", "DOE", "412345678", 0);
        form.FileMenuOpened();
        EXPECT_TRUE(form.Menus().FileAction(FileItem::ControlReport)->isEnabled());
        dialogs_.ExpectMessageBox("Select 'Print Forms' from the 'File' menu.\r\nSelect '" + copy +
                                      "'.\r\nClick the 'Print' button.",
                                  "To Print a Control Report...", platform::ui::DialogButtons::Ok,
                                  platform::ui::DialogIcon::Information, platform::ui::DialogResult::Ok);
        QWidget* name = form.EditorOf("FirstName");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_P, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // The sum of the TINs of the covered individuals of the return whose
    // key is `key`, read back from `detailPrefix`'s table.
    static int64_t CoveredHash(std::string_view detailPrefix, const std::string& key) {
        zod::TZODTable details;
        details.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        details.SetTableName(std::string(detailPrefix) + kClient);
        details.Open();
        int64_t hash = 0;
        for (details.First(); !details.Eof(); details.Next())
            if (details.FieldByName("RGuid").AsString() == key && !details.FieldByName("TIN").AsString().empty())
                hash += std::stoll(details.FieldByName("TIN").AsString());
        return hash;
    }

    // Whether `page` prints `text` as a word from the line of the word
    // `anchor` to a third of an inch below it (the value of a caption).
    static bool PrintsBeside(const test_pdf::Page& page, const std::string& anchor, const std::string& text) {
        const test_pdf::Word* at = test_pdf::FindWord(page.Words, anchor);
        if (at == nullptr) return false;
        for (const test_pdf::Word& word : page.Words) {
            const double below = (word.YMin - at->YMin) / kPrintFormsPointsPerInch;
            if (word.Text == text && below > -0.1 && below < 0.35) return true;
        }
        return false;
    }

    static std::string Mount(std::string_view page) {
        return "Mount IRS Form 1094-C " + std::string(page) + "\r\n\r\nOkay to proceed?";
    }

    // Ctrl+F on the window's first name box, the dialog answered by
    // `script`, then closed.
    void PrintAca(TTaxChild& form, const std::function<void(TGDIDlg&)>& script) {
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TGDIDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            shown = true;
            QMetaObject::invokeMethod(
                qApp,
                [dialog, &script] {
                    script(*dialog);
                    dialog->CancelButton().click();
                },
                Qt::QueuedConnection);
        });
        QWidget* name = form.EditorOf("FirstName");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown);
    }

    // Prints the copy of `box` into the PDF printer; answers the notice
    // of `label`.
    // `picture`: the dialog's screenshot is kept under that name.
    std::vector<test_pdf::Page> PrintAcaCopy(TTaxChild& form, GdiBox box, std::string_view label,
                                             std::string* caption = nullptr, std::string_view picture = {}) {
        ExpectPrinterSetup();
        ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, label)});
        PrintAca(form, [&](TGDIDlg& dialog) {
            if (!picture.empty()) shell::testing::ExpectWindowLooksRight(dialog, picture);
            if (caption != nullptr) *caption = platform::ui::FromQString(dialog.Box(box).text());
            dialog.Box(box).click();
            dialog.PrintButton().click();
        });
        return test_pdf::Pages(CopyPdf(form, label));
    }
};

TEST_F(AcaPrintFormsTest, WithoutAnAcaTelephoneTheClientIsEditedAndNothingPrints) {
    TTaxChild& form = OpenPrintingForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 1);
    dialogs_.ExpectMessageBox("Depress OK to update contact information.", "ACA Contact Information Required",
                              platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Warning,
                              platform::ui::DialogResult::Ok);
    QWidget* name = form.EditorOf("FirstName");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // The client was edited and still has no number: no printer setup, no
    // print dialog.
    EXPECT_EQ(clientEdits_, 1);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, TheEmployeeCopyPutsSixCoveredIndividualsOnAContinuationPage) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 6, {{"JTDC", "1E"}, {"JTDP", "125.00"}});
    std::string caption;
    const std::vector<test_pdf::Page> pages = PrintAcaCopy(form, GdiBox::B, "for Employee", &caption, "Aca1095CPrintForms");
    EXPECT_EQ(caption, "Copy for Employee");
    ASSERT_EQ(pages.size(), 2U);
    // The address panel from 0.3 in (the recipient 2.07 in below its top),
    // the form from 5.7 in.
    const test_pdf::Word* panelName = test_pdf::FindWord(pages[0].Words, "JANE");
    ASSERT_NE(panelName, nullptr);
    EXPECT_NEAR(panelName->YMin / kPrintFormsPointsPerInch, 0.3 + 2.07 - 0.12, 0.1);
    const double form1095 = PrintedTopOf(pages[0], "1095-C");
    EXPECT_GT(form1095, 5.7);
    EXPECT_LT(form1095, 6.1);
    // The six covered individuals on the form, the offer code of line 14.
    for (int k = 1; k <= 6; ++k) {
        const double top = PrintedTopOf(pages[0], "CHILD0" + std::to_string(k));
        EXPECT_GT(top, 5.7) << k;
    }
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "1E"), nullptr);
    // The continuation on the second page, headed by the employee.
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "(continued)"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "JANE"), nullptr);
    for (const test_pdf::Page& page : pages) EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, TheEmployerCopyPrintsFormAndContinuationOnOnePage) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 1);
    AddPerson(form, "T5CD", "MARY", "ROE", "412345679", 0);
    const std::vector<test_pdf::Page> pages = PrintAcaCopy(form, GdiBox::C, "for Employer");
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_LT(PrintedTopOf(pages[0], "(continued)"), 6.5);
    EXPECT_GT(PrintedTopOf(pages[0], "(continued)"), 5.7);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "CHILD01"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "MARY"), nullptr);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, AnImageMissingFromTheDatabaseStopsTheJobNamingIt) {
    // The program's images, without the continuation page.
    formImages_ = [this](std::string_view id, platform::print::TMetafile& image) {
        return id != "1095CC" && dm_->LoadFormOverlay(id, image);
    };
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 1);
    ExpectPrinterSetup();
    dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                                               MissingFormImageText("1095CC"),
                                                               platform::ui::DialogButtons::Ok),
                                   platform::ui::DialogResult::Ok);
    PrintAca(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::C).click();
        dialog.PrintButton().click();
    });
    EXPECT_FALSE(std::filesystem::exists(CopyPdf(form, "for Employer")));
    EXPECT_FALSE(form.GetDataSet().FieldByName("Printed").AsBoolean());
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, TheIrsCopyAsksWhichCopyAndItsSheetsSkipEmployeesWithoutCoveredIndividuals) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 2);
    AddPerson(form, "T5CD", "MARY", "ROE", "412345679", 0);
    ExpectPrinterSetup();
    dialogs_.ExpectText("Indicate the IRS Copy to print:", "1=Form 1095-C, 2=Continuation Sheet", "", "3");
    dialogs_.ExpectText("Indicate the IRS Copy to print:", "1=Form 1095-C, 2=Continuation Sheet", "", "2");
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "for IRS")});
    PrintAca(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::A).click();
        dialog.PrintButton().click();
    });
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "for IRS"));
    ASSERT_EQ(pages.size(), 1U);
    // Landscape letter paper.
    EXPECT_NEAR(pages[0].Width, 792, 1);
    EXPECT_NEAR(pages[0].Height, 612, 1);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "CHILD02"), nullptr);
    EXPECT_EQ(test_pdf::FindWord(pages[0].Words, "MARY"), nullptr);
    // The marks of the IRS copy: "X" for the covered months.
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "X"), nullptr);
    EXPECT_EQ(PrintedTokensLeft(pages[0]), std::vector<std::string>{});
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, AnEmptyAnswerToTheIrsQuestionPrintsNothing) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 2);
    ExpectPrinterSetup();
    dialogs_.ExpectText("Indicate the IRS Copy to print:", "1=Form 1095-C, 2=Continuation Sheet", "", "");
    PrintAca(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::A).click();
        dialog.PrintButton().click();
    });
    EXPECT_FALSE(std::filesystem::exists(CopyPdf(form, "for IRS")));
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, CoveredIndividualsBeyondTheFormsRowsAreNamedInTheWarningLog) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 15);
    const std::vector<test_pdf::Page> pages = PrintAcaCopy(form, GdiBox::C, "for Employer");
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "CHILD13"), nullptr);
    EXPECT_EQ(test_pdf::FindWord(pages[0].Words, "CHILD14"), nullptr);
    const std::vector<std::string> lines = form.ErrorLog().Lines();
    ASSERT_FALSE(lines.empty());
    bool named = false;
    for (const std::string& line : lines)
        named = named || line.find("JANE DOE: 2 covered individuals not printed; the form has room for 13") !=
                             std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, TheResponsibleIndividualFillsTheFirstRowAndSevenRowsNeedTheContinuation) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095B);
    AddPerson(form, "T5BD", "JANE", "DOE", "412345678", 6, {{"JTD", "True"}, {"OriginOfPolicy", "C"}});
    std::string caption;
    const std::vector<test_pdf::Page> pages = PrintAcaCopy(form, GdiBox::B, "for Responsible Individual", &caption, "Aca1095BPrintForms");
    EXPECT_EQ(caption, "Copy for Responsible Individual");
    ASSERT_EQ(pages.size(), 2U);
    // Row 23 holds Jane herself, rows 24 to 28 five children on the form,
    // the sixth child on the continuation page.
    int janes = 0;
    for (const test_pdf::Word& word : pages[0].Words)
        if (word.Text == "JANE" && word.YMin / kPrintFormsPointsPerInch > 5.7) ++janes;
    EXPECT_GE(janes, 2); // line 1 and row 23
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "CHILD05"), nullptr);
    EXPECT_EQ(test_pdf::FindWord(pages[0].Words, "CHILD06"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "CHILD06"), nullptr);
    for (const test_pdf::Page& page : pages) EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    EXPECT_NO_THROW(dialogs_.Verify());
}

} // namespace
} // namespace formkit::testing

namespace formkit::testing {
namespace {

TEST_F(AcaPrintFormsTest, The1094CInformationCopyIsOneDocumentOfThreePagesUnderTheTitleAsked) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 1, {{"Summary", "True"}});
    AddPerson(form, "T5CD", "MARY", "ROE", "412345679", 0, {{"Summary", "True"}});
    AddPerson(form, "T5CD", "VOID", "ONE", "412345670", 0, {{"Summary", "True"}, {"Void", "True"}});
    Add1094C(true, true);
    ExpectPrinterSetup();
    dialogs_.ExpectText("ACA Transmittal 1094", "Enter your job title:", "", "payroll manager");
    ExpectPrintedFileNotice(dialogs_, {TransmittalPdf(form, "1094-C")});
    PrintTransmittal(form, true, [](forms::aca::Tfm1094COptions& dialog) {
        // The two returns with the 1094 indicator that are not void.
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lbFormsComputed"))->text(), QStringLiteral("2"));
        OptionsOk(dialog);
    });
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(TransmittalPdf(form, "1094-C"));
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_NEAR(pages[0].Width, 612, 1);
    // The title kept in upper case, the two returns of the transmittal
    // (the void one left out), the total of the group, page 2's count.
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "MANAGER"), nullptr);
    EXPECT_EQ(formkit::ReturnText(dm_->Client(), "A94Title"), "PAYROLL MANAGER");
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "250"), nullptr);
    EXPECT_TRUE(PrintsBeside(pages[0], "submitted", "2"));
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "120"), nullptr);
    for (const test_pdf::Page& page : pages) EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, The1094CIrsCopyIsThreeDocumentsEachAfterItsMountQuestion) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 1, {{"Summary", "True"}});
    Add1094C(true, true);
    ExpectPrinterSetup();
    dialogs_.ExpectText("ACA Transmittal 1094", "Enter your job title:", "", "CFO");
    for (const char* page : {"", "Page 2", "Page 3"})
        dialogs_.ExpectMessageBox(Mount(page), "Confirm", platform::ui::DialogButtons::YesNo,
                                  platform::ui::DialogIcon::Question, platform::ui::DialogResult::Yes);
    ExpectPrintedFileNotice(dialogs_, {TransmittalPdf(form, "1094-C", 1), TransmittalPdf(form, "1094-C", 2),
                                       TransmittalPdf(form, "1094-C", 3)});
    PrintTransmittal(form, false, OptionsOk);
    for (int job = 1; job <= 3; ++job) {
        const std::vector<test_pdf::Page> pages = test_pdf::Pages(TransmittalPdf(form, "1094-C", job));
        ASSERT_EQ(pages.size(), 1U) << job;
        // Landscape.
        EXPECT_NEAR(pages[0].Width, 792, 1) << job;
    }
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, ANonAuthoritative1094CPrintsItsFirstPageOnly) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 1, {{"Summary", "True"}});
    Add1094C(false, true);
    ExpectPrinterSetup();
    dialogs_.ExpectText("ACA Transmittal 1094", "Enter your job title:", "", "CFO");
    ExpectPrintedFileNotice(dialogs_, {TransmittalPdf(form, "1094-C")});
    PrintTransmittal(form, true, OptionsOk);
    EXPECT_EQ(test_pdf::Pages(TransmittalPdf(form, "1094-C")).size(), 1U);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, CancellingTheJobTitleAbortsTheTransmittal) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095B);
    AddPerson(form, "T5BD", "JANE", "DOE", "412345678", 0, {{"Summary", "True"}});
    ExpectPrinterSetup();
    dialogs_.ExpectText("ACA Transmittal 1094", "Enter your job title:", "", std::nullopt);
    dialogs_.ExpectMessageBox("Job aborted.", "Error", platform::ui::DialogButtons::Ok,
                              platform::ui::DialogIcon::Error, platform::ui::DialogResult::Ok);
    PrintTransmittal(form, true);
    EXPECT_FALSE(std::filesystem::exists(TransmittalPdf(form, "1094-B")));
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, The1094BPrintsTheCountOfItsReturnsOnOnePage) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095B);
    AddPerson(form, "T5BD", "JANE", "DOE", "412345678", 0, {{"Summary", "True"}});
    AddPerson(form, "T5BD", "MARY", "ROE", "412345679", 0, {{"Summary", "False"}});
    AddPerson(form, "T5BD", "JOHN", "ROE", "412345670", 0, {{"Summary", "True"}});
    AddPerson(form, "T5BD", "VOID", "ROE", "412345671", 0, {{"Summary", "True"}, {"Void", "True"}});
    ExpectPrinterSetup();
    dialogs_.ExpectText("ACA Transmittal 1094", "Enter your job title:", "", "owner");
    ExpectPrintedFileNotice(dialogs_, {TransmittalPdf(form, "1094-B")});
    PrintTransmittal(form, false);
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(TransmittalPdf(form, "1094-B"));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_NEAR(pages[0].Width, 792, 1);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "OWNER"), nullptr);
    // Two returns carry the 1094 indicator and are not void.
    EXPECT_TRUE(PrintsBeside(pages[0], "submitted", "2"));
    EXPECT_NO_THROW(dialogs_.Verify());
}

} // namespace
} // namespace formkit::testing

namespace formkit::testing {
namespace {

TEST_F(AcaPrintFormsTest, TotalsCountTheCoveredIndividualsOfTheReturnsThatAreNotVoid) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 2);
    const std::string jane = form.GetDataSet().FieldByName("RGuid").AsString();
    AddPerson(form, "T5CD", "VOID", "ONE", "412345679", 3, {{"Void", "True"}});
    ExpectTotals(form, "Totals (Voids Excluded):\r\rEmployees = 1\rHash of SSN: 412345678\r\r"
                       "Covered Individuals = 2\rHash of SSN: " +
                           std::to_string(CoveredHash("T5CD", jane)));
    // The window is back on its returns.
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(form.GetDataSet().RecordCount(), 2);
}

TEST_F(AcaPrintFormsTest, The1095BTotalsCountACoveredIndividualWithoutATinAtNothingInTheHash) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095B);
    AddPerson(form, "T5BD", "JANE", "DOE", "412345678", 0);
    const std::string jane = form.GetDataSet().FieldByName("RGuid").AsString();
    AddPerson(form, "T5BD", "JOHN", "ROE", "412345679", 0);
    zod::TZODTable details;
    details.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    details.SetTableName(std::string("T5BD") + kClient);
    details.Open();
    details.Append();
    details.FieldByName("RGuid").SetAsString(jane);
    details.FieldByName("FirstName").SetAsString("BABY");
    details.FieldByName("LastName").SetAsString("DOE");
    details.FieldByName("JTD").SetAsBoolean(true);
    details.Post();
    details.Close();
    ExpectTotals(form, "Totals (Voids Excluded):\r\rResponsible Individuals = 2\rHash of SSN: " +
                           std::to_string(412345678LL + 412345679LL) + "\r\rCovered Individuals = 1\rHash of SSN: 0");
}

TEST_F(AcaPrintFormsTest, TotalsOfReturnsThatAreAllVoidAreZero) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "VOID", "ONE", "412345679", 3, {{"Void", "True"}});
    ExpectTotals(form, "Totals (Voids Excluded):\r\rEmployees = 0\rHash of SSN: 0\r\r"
                       "Covered Individuals = 0\rHash of SSN: 0");
}

TEST_F(AcaPrintFormsTest, ControlReportTellsHowToPrintTheIssuersCopy) {
    ExpectControlReportHint(kAcaPrint1095B, "T5BD", "Copy for Issuer");
}

TEST_F(AcaPrintFormsTest, ControlReportTellsHowToPrintTheEmployersCopy) {
    ExpectControlReportHint(kAcaPrint1095C, "T5CD", "Copy for Employer");
}

TEST_F(AcaPrintFormsTest, CancellingThe1094COptionsPrintsNoTransmittal) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 1, {{"Summary", "True"}});
    Add1094C(true, true);
    ExpectPrinterSetup();
    dialogs_.ExpectMessageBox("Canceled by user.", "ACA Transmittal 1094", platform::ui::DialogButtons::Ok,
                              platform::ui::DialogIcon::Information, platform::ui::DialogResult::Ok);
    PrintTransmittal(form, true, [](forms::aca::Tfm1094COptions& dialog) {
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("btCancel"));
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    // No job title asked, nothing printed.
    EXPECT_FALSE(std::filesystem::exists(TransmittalPdf(form, "1094-C")));
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, The1094CPrintsWhatItsOptionsDialogChanged) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095C);
    AddPerson(form, "T5CD", "JANE", "DOE", "412345678", 1, {{"Summary", "True"}});
    Add1094C(true, true);
    ExpectPrinterSetup();
    dialogs_.ExpectText("ACA Transmittal 1094", "Enter your job title:", "", "CFO");
    ExpectPrintedFileNotice(dialogs_, {TransmittalPdf(form, "1094-C")});
    // No longer the authoritative transmittal: its first page alone.
    PrintTransmittal(form, true, [](forms::aca::Tfm1094COptions& dialog) {
        auto* authoritative = dialog.findChild<QCheckBox*>(QStringLiteral("cbATran"));
        ASSERT_NE(authoritative, nullptr);
        ASSERT_TRUE(authoritative->isChecked());
        QTest::mouseClick(authoritative, Qt::LeftButton, {}, QPoint(8, authoritative->height() / 2));
        OptionsOk(dialog);
    });
    EXPECT_EQ(test_pdf::Pages(TransmittalPdf(form, "1094-C")).size(), 1U);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaPrintFormsTest, Set1094IndicatorsOverTheWholeFileChangesTheCountThe1094BPrints) {
    TTaxChild& form = OpenAcaForm(kAcaPrint1095B);
    AddPerson(form, "T5BD", "JANE", "DOE", "412345678", 0, {{"Summary", "True"}});
    AddPerson(form, "T5BD", "MARY", "ROE", "412345679", 0, {{"Summary", "False"}});
    AddPerson(form, "T5BD", "JOHN", "ROE", "412345670", 0, {{"Summary", "False"}});
    // The Tools menu names the 1094, not the 1096.
    form.ToolsMenuOpened();
    EXPECT_EQ(form.findChild<QAction*>(QStringLiteral("muMainToolsSet1096Indicators")), nullptr);
    auto* clear = form.findChild<QAction*>(QStringLiteral("muMainToolsClear1094Indicators"));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->text(), QStringLiteral("Clear 1094 Indicators..."));
    auto* set = form.findChild<QAction*>(QStringLiteral("muMainToolsSet1094Indicators"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->text(), QStringLiteral("Set 1094 Indicators..."));
    bool shown = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* range = dynamic_cast<TfmSelectRangeDlg*>(modal);
        if (range == nullptr) modal->close();
        ASSERT_NE(range, nullptr) << "the range dialog was expected";
        shown = true;
        const std::string title = platform::ui::FromQString(range->windowTitle());
        EXPECT_EQ(title.rfind("Set \"1094\" Indicators", 0), 0U) << title;
        dialogs_.ExpectMessageBox(title + "\r\n\r\nFROM:  BEGINNING OF FILE\r\nTO:  END OF FILE\r\n\r\nOkay to proceed?",
                                  "Confirm", platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
                                  platform::ui::DialogResult::Yes);
        auto* okay = range->findChild<QAbstractButton*>(QStringLiteral("bOkay"));
        ASSERT_NE(okay, nullptr);
        QTest::mouseClick(okay, Qt::LeftButton);
    });
    ASSERT_TRUE(set->isEnabled());
    set->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_NO_THROW(dialogs_.Verify());
    // Every return now carries the indicator; the 1094-B counts all three.
    zod::TZODTable rows;
    rows.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    rows.SetTableName(std::string("T5BM") + kClient);
    rows.Open();
    int marked = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) marked += rows.FieldByName("Summary").AsBoolean() ? 1 : 0;
    rows.Close();
    EXPECT_EQ(marked, 3);
    // The window is active again for its keys.
    form.window()->activateWindow();
    QTest::qWait(20);
    form.FileMenuOpened();
    ExpectPrinterSetup();
    dialogs_.ExpectText("ACA Transmittal 1094", "Enter your job title:", "", "owner");
    ExpectPrintedFileNotice(dialogs_, {TransmittalPdf(form, "1094-B")});
    PrintTransmittal(form, false);
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(TransmittalPdf(form, "1094-B"));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_TRUE(PrintsBeside(pages[0], "submitted", "3"));
    EXPECT_NO_THROW(dialogs_.Verify());
}

} // namespace
} // namespace formkit::testing
