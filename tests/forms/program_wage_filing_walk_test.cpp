// The wage forms' filing path through the real program start: the employer
// made in client management, the IRS and SSA submitter typed into the
// transmitter window, Forms > W-2 with Jane and John typed and F6, Totals,
// copy B printed into the PDF printer and read back, Ctrl+E writing the
// SSA wage file (its records checked at the SSA publication's positions),
// the control report printed at once; then Forms > W-2C with Jane's filed
// W-2 fetched and her wages corrected to 52,000.00, and its corrections
// file; last, another client of the same employer reading the wage file
// back through Import > W2REPORT (EFW2) File. Every prompt is answered and
// each window's screenshot kept.
#include "tests/forms/program_walk_fixture.h"

#include "forms/w2/efw2_import.h"
#include "formkit/efile/existing_transmittal_check.h"
#include "formkit/window/fetch_dialog.h"
#include "formkit/efile/ssa_efile_options_dialog.h"
#include "forms/w2/w2_control_report.h"
#include "forms/w2/w2c_fetch.h"
#include "forms/w2/w2c_hooks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace program_wage_filing_walk_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using program_walk_test::ProgramWageWalkTest;

// The record lengths of the wage file and of the corrections file.
constexpr std::size_t kEfw2Record = 512;
constexpr std::size_t kEfw2cRecord = 1024;

// The `length`-character records of an SSA file, line ends left out.
std::vector<std::string> SsaRecords(std::string_view bytes, std::size_t length) {
    std::vector<std::string> records;
    std::size_t at = 0;
    while (at + length <= bytes.size()) {
        records.emplace_back(bytes.substr(at, length));
        at += length;
        if (bytes.substr(at, 2) == "\r\n") at += 2;
    }
    return records;
}

// The record identifiers of `records`, blank-separated.
std::string RecordTypes(const std::vector<std::string>& records, std::size_t width) {
    std::string types;
    for (const std::string& record : records) types += record.substr(0, width) + " ";
    return types;
}

// The first record of `records` whose identifier is `type` and whose SSN,
// at 1-based position `at`, is `ssn`.
const std::string* EmployeeRecord(const std::vector<std::string>& records, std::string_view type, std::size_t at,
                                  std::string_view ssn) {
    for (const std::string& record : records)
        if (record.starts_with(type) && record.substr(at - 1, ssn.size()) == ssn) return &record;
    return nullptr;
}

// Positions `first` to `last` (1-based, inclusive, as the SSA publications
// number them) of `record`.
std::string At(const std::string& record, std::size_t first, std::size_t last) {
    return record.substr(first - 1, last - first + 1);
}

class ProgramWageFilingPathTest : public ProgramWageWalkTest {
protected:
    // The SSA submitter page of the transmitter window typed.
    void EnterSsaSubmitter(shell::TqlMain& main) {
        EditTransmitter(main, [](shell::TfmTransmitterInformation& shown) {
            shell::TfmTransmitterInformation* window = &shown;
            window->PageControl().setCurrentIndex(static_cast<int>(shell::TransmitterPage::Submitter));
            const auto type = [window](std::string_view object, const QString& text) {
                auto* edit = window->findChild<QWidget*>(platform::ui::ToQString(object));
                if (edit == nullptr) {
                    ADD_FAILURE() << "no box " << object;
                    return;
                }
                TypeOver(*edit, text);
            };
            type("edEIN", QStringLiteral("123456789"));
            type("edPIN", QStringLiteral("AB12CD34"));
            type("edSubmitterName", QStringLiteral("Harbor Payroll"));
            type("edSubmitterDeliveryAddress", QStringLiteral("1 Pier Rd"));
            type("edSubmitterCity", QStringLiteral("Portland"));
            type("edSubmitterState", QStringLiteral("ME"));
            type("edSubmitterZip", QStringLiteral("04101"));
            type("edSubmitterContact", QStringLiteral("Ann Lee"));
            type("edSubmitterTelephone", QStringLiteral("2075550100"));
            type("edSubmitterEmail", QStringLiteral("ann@harbor.example"));
            shell::testing::ExpectWindowLooksRight(*window, "ProgramWageFilingSubmitter");
        });
    }

    // Ctrl+E in a wage form: the SSA options dialog (object `objectName`)
    // taken as it stands with OK; the closing box names the file and
    // `continueText`. The file written.
    std::string FileWithSsa(TTaxChild& form, std::string_view objectName,
                            const std::string& continueText, std::string_view screenshot) {
        const std::string caption = FromQString(form.windowTitle());
        std::string file;
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* options = dynamic_cast<SsaEfileOptionsDialog*>(modal);
            if (options == nullptr) modal->close();
            ASSERT_NE(options, nullptr) << "the SSA options were expected";
            EXPECT_EQ(FromQString(modal->objectName()), objectName);
            shown = true;
            file = options->GetDestinationFolder();
            if (!file.empty() && file.back() != '/') file += '/';
            file += "W2REPORT.TXT";
            dialogs_.ExpectMessageBox(caption + " was successfully appended to transmittal\r\r" + file + "\r\r" +
                                          continueText +
                                          "\rUpload your completed transmittal to SSA BSO.\r\rTo verify your "
                                          "transmittal, see \"SSA AccuWage Online\" on the Module menu.",
                                      "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
            shell::testing::ExpectWindowLooksRight(*options, screenshot);
            QTest::mouseClick(&Child<QPushButton>(*options, "bOkay"), Qt::LeftButton);
        });
        PressCtrl(form, Qt::Key_E);
        EXPECT_TRUE(shown);
        EXPECT_NO_THROW(dialogs_.Verify());
        return file;
    }

    void WalkTheFilingPath(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        datamodel::ProgramValues& program = main->Program();

        // 1. The employer (EIN 27-1234567), the IRS transmitter and the SSA
        // submitter.
        MakeAndSelectFiler(*main, *clients);
        EnterTransmitter(*main);
        EnterSsaSubmitter(*main);

        // 2. Forms > W-2: Jane and John, each with F6.
        TTaxChild* w2 = OpenForm(*main, kFormW2);
        ASSERT_NE(w2, nullptr) << "Forms > W-2 opened no form window";
        AddEmployee(*main, *w2, QStringLiteral("412345678"), QStringLiteral("JANE"), QStringLiteral("DOE"),
                    QStringLiteral("CA"), QStringLiteral("50000.00"), true);
        AddEmployee(*main, *w2, QStringLiteral("512345679"), QStringLiteral("JOHN"), QStringLiteral("ROE"),
                    QStringLiteral("CA"), QStringLiteral("30000.00"), true);
        EXPECT_EQ(w2->ReturnTable().RecordCount(), 2);

        // 3. Totals.
        AnswerTotals(*main, "Total forms tallied = 2\r\rHash of TIN: 924691357");

        // 4. Ctrl+F: copy B of both employees into the PDF printer.
        const std::string copyB = PrintCopyB(program, *w2, 2, "ProgramWageFilingPrintForms");
        for (const char* word : {"JANE", "JOHN", "412-34-5678", "50000.00", "30000.00", "3100.00"})
            EXPECT_NE(copyB.find(word), std::string::npos) << word << " in " << copyB;

        // 5. Ctrl+E: the federal wage file. Jane's RW at the positions of
        // the SSA EFW2 publication: SSN 3-11, wages 188-198, social
        // security tax 221-231, Medicare tax 243-253.
        const std::string report =
            FileWithSsa(*w2, TfmSelectDriveW2::kObjectName,
                        "You can continue appending W2s to this transmittal.", "ProgramWageFilingEfw2Options");
        const std::string bytes = ReadBytes(report);
        const std::vector<std::string> records = SsaRecords(bytes, kEfw2Record);
        EXPECT_EQ(RecordTypes(records, 2), "RA RE RW RS RW RS RT RF ") << report;
        EXPECT_TRUE(CheckTransmittalLines(SplitTransmittalLines(bytes), TransmittalKind::W2) == std::nullopt);
        const std::string* jane = EmployeeRecord(records, "RW", 3, "412345678");
        ASSERT_NE(jane, nullptr);
        EXPECT_EQ(At(*jane, 3, 11), "412345678");
        EXPECT_EQ(At(*jane, 188, 198), "00005000000");
        EXPECT_EQ(At(*jane, 221, 231), "00000310000");
        EXPECT_EQ(At(*jane, 243, 253), "00000072500");
        // RA: the submitter's EIN 3-11 and user id 12-19; RE: the employer's
        // EIN 8-16.
        EXPECT_EQ(At(records.front(), 3, 11), "123456789");
        EXPECT_EQ(At(records.front(), 12, 19), "AB12CD34");
        EXPECT_EQ(At(records[1], 8, 16), "271234567");

        // 6. Ctrl+P: the control report printed at once.
        ExpectPrinterSetup(false);
        bool reportShown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TfmControlReportDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the control report dialog was expected";
            reportShown = true;
            dialog->Item(TfmControlReportDlg::kPrintNow).click();
            shell::testing::ExpectWindowLooksRight(*dialog, "ProgramWageFilingControlReport");
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        });
        PressCtrl(*w2, Qt::Key_P);
        EXPECT_TRUE(reportShown);
        const std::string reportText = PdfText(shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_),
                                                                   forms::w2::TrptW2::kTitle));
        for (const char* word : {"JANE", "JOHN", "50,000.00", "30,000.00"})
            EXPECT_NE(reportText.find(word), std::string::npos) << word << " in " << reportText;

        // 7. Forms > W-2C: New, Jane's filed W-2 fetched with its wages by
        // a double click in the first name, her wages corrected to
        // 52,000.00, Save.
        TTaxChild* w2c = OpenForm(*main, kFormW2c);
        ASSERT_NE(w2c, nullptr) << "Forms > W-2C opened no form window";
        dialogs_.ExpectMessageBox(forms::w2::kW2cFetchHint, forms::w2::kW2cFetchHintCaption, DialogButtons::Ok,
                                  DialogIcon::Information, DialogResult::Ok);
        Click(*main, "sbNewRecipient");
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        ASSERT_EQ(w2c->EditState(), kEditStateInsert);
        bool fetched = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TFetchDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no fetch dialog";
                return;
            }
            fetched = true;
            EXPECT_EQ(FromQString(dialog->windowTitle()), forms::w2::kFetchCaption);
            shell::testing::ExpectWindowLooksRight(*dialog, "ProgramWageFilingFetch");
            dialog->Search("DOE");
            dialog->OkButton().click();
        });
        dialogs_.ExpectMessageBox(forms::w2::kFetchWagesQuestion, "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        QWidget* first = w2c->EditorOf("FirstName");
        ASSERT_NE(first, nullptr);
        QTest::mouseDClick(first, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_TRUE(fetched);
        EXPECT_EQ(w2c->GetDataSet().FieldByName("SSN").AsString(), "412345678");
        EXPECT_EQ(Money(*w2c, "PWages"), 50000 * kDollar);
        TypeBox(*w2c, "CWages", QStringLiteral("52000.00"));
        Click(*main, "sbOK");
        EXPECT_EQ(w2c->EditState(), kEditStateBrowse);
        EXPECT_EQ(w2c->ReturnTable().RecordCount(), 1);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormW2c), "ProgramWageFilingW2c");

        // 8. Ctrl+E in the W-2C window: the corrections file. Jane's RCW
        // at the positions of the SSA EFW2C publication: her SSN 13-21
        // (the originally reported one, 4-12, blank), the wages as
        // originally reported 244-254 and as corrected 255-265.
        const std::string corrections =
            FileWithSsa(*w2c, TfmSelectDriveW2c::kObjectName,
                        "You can continue appending W2Cs to this transmittal.", "ProgramWageFilingEfw2cOptions");
        const std::string correctionBytes = ReadBytes(corrections);
        const std::vector<std::string> correctionRecords = SsaRecords(correctionBytes, kEfw2cRecord);
        // Her California line came with the fetched W-2 but corrects
        // nothing: no RCS, as no other box but her wages is filed.
        EXPECT_EQ(RecordTypes(correctionRecords, 3), "RCA RCE RCW RCT RCF ") << corrections;
        EXPECT_TRUE(CheckTransmittalLines(SplitTransmittalLines(correctionBytes), TransmittalKind::W2c) ==
                    std::nullopt);
        const std::string* corrected = EmployeeRecord(correctionRecords, "RCW", 13, "412345678");
        ASSERT_NE(corrected, nullptr);
        EXPECT_EQ(At(*corrected, 4, 12), std::string(9, ' '));
        EXPECT_EQ(At(*corrected, 244, 254), "00005000000");
        EXPECT_EQ(At(*corrected, 255, 265), "00005200000");
        // Her federal tax, social security and Medicare boxes, left alone,
        // blank in both positions (266-375).
        EXPECT_EQ(At(*corrected, 266, 375), std::string(110, ' '));

        // 9. Another client of the same employer, C002, once both forms
        // are closed: Forms > W-2 and Import > W2REPORT (EFW2) File of the
        // federal file, wages included.
        main->FormWindow(kFormW2c)->close();
        main->FormWindow(kFormW2)->close();
        MakeAndSelectFilerOfTheSameTin(*main, *clients, "C002");
        TTaxChild* other = OpenForm(*main, kFormW2);
        ASSERT_NE(other, nullptr) << "Forms > W-2 opened no form window for C002";
        EXPECT_EQ(other->ReturnTable().GetTableName(), "T0W2C002");
        dialogs_.ExpectOpenFile("Locate the SSA Transmittal for Client \"C002\"", program.PrefImportFolder, "",
                                kEfw2ImportFilter, report);
        int64_t employees = 0;
        qytest::AnswerNextModal([&](QWidget* shown) {
            auto* dialog = dynamic_cast<TfmW2REPORT*>(shown);
            if (dialog == nullptr) shown->close();
            ASSERT_NE(dialog, nullptr) << "the W2REPORT options were expected";
            employees = dialog->BRecordCount();
            EXPECT_TRUE(dialog->IncludeBox().isChecked());
            shell::testing::ExpectWindowLooksRight(*dialog, "ProgramWageFilingEfw2Import");
            QTest::mouseClick(&dialog->BeginButton(), Qt::LeftButton);
        });
        OwnItem(*other, "muMainFileImportW2REPORT").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(employees, 2);
        other->ReturnTable().Refresh();
        EXPECT_EQ(other->ReturnTable().RecordCount(), 2);
        zod::TZODTable& imported = other->ReturnTable();
        ASSERT_TRUE(imported.Locate("TIN", platform::Variant::FromString("412345678"), {}));
        EXPECT_EQ(imported.FieldByName("Wages").AsCurrency(), 50000 * kDollar);
        EXPECT_EQ(imported.FieldByName("SSTax").AsCurrency(), 3100 * kDollar);

        Exit(*main);
    }
};

TEST_F(ProgramWageFilingPathTest, AnEmployersW2sArePrintedFiledCorrectedAndReadIntoAnotherClient) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheFilingPath(forms); });
}

// The program's loop may end while form windows are still open (the
// session ends under it): the main window takes them down without
// activating one on the way out, after the data module they use is gone.
TEST_F(ProgramWageFilingPathTest, TheProgramEndsCleanlyWithTwoFormWindowsStillOpen) {
    RunWalk([this](shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        MakeAndSelectFiler(*main, *clients);
        ASSERT_NE(OpenForm(*main, kFormW2), nullptr);
        ASSERT_NE(OpenForm(*main, kFormW2c), nullptr);
        // Forms > W-2 again: the first window in front, the W-2C behind it
        // next in line.
        TTaxChild* w2 = OpenForm(*main, kFormW2);
        ASSERT_NE(w2, nullptr);
        EXPECT_TRUE(w2->IsActiveFormWindow());
        EXPECT_EQ(main->FormWindowCount(), 2);
    });
}

} // namespace
} // namespace program_wage_filing_walk_test
} // namespace formkit
