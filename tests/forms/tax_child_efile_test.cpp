// What the 1099-NEC window does before an e-file run writes: it counts the
// returns the run reports (originals, CORR(G), CORR(C); void and not
// e-filed returns left out), explains in the client's terms why there is
// nothing to report, cautions about missing TINs, shows the options dialog
// set up with the counts, and checks an output file that already lies in
// the destination folder: an intact one gets its side copy, a corrupt or
// unreadable one stops the run and stays as it was. The counts of the 1095
// and 1094 runs, and the check's rules over a file's lines on their own.
#include "tests/formkit/efile_options_fixture.h"
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/message_routines.h"
#include "efile/fire_records_1099_income.h"
#include "engine/access/query.h"
#include "formkit/efile/existing_transmittal_check.h"
#include "formkit/efile/existing_transmittal_file.h"
#include "formkit/efile/select_drive_dialog.h"
#include "platform/base/exception.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/long_operation.h"
#include "tests/efile/fire_form_writers.h"
#include "tests/formkit/stored_returns.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// Store clears and refills this table, and the SQL text expected in the 1094 test quotes the same
// name, so a change here has to reach that literal too.
constexpr const char* kEfileNecTable = "T0NEACME";

// This is the opening that all the nothing-to-report messages share. The tests append the
// paragraph about the client to it, so it ends without a line end. The breaks are CR LF because
// the message is compared as a whole.
constexpr std::string_view kEfileNoReturnsText =
    "There are no returns to report?\r\n\r\n"
    "Recall that a return is not reported if it has been\r\n"
    "marked \"Void\" or if its \"Efile\" indicator is NOT checked.";

// A return to report as the window stores it: e-filed, with a TIN of its
// own (or `tin`; "blank": none), its other flags clear but `flags`
// ("CorrectedG", "Void" ...).
ReturnValues EfileReturn(std::string_view name, std::vector<std::string_view> flags = {},
                         std::string_view tin = "") {
    // The counter lives as long as the test program, so returns made without a TIN get 200000001,
    // 200000002 and so on across all tests, and no two of them share one. Tests should not expect
    // a particular number, since it depends on what ran before.
    static int numbered = 0;
    // Flags are stored as the texts "True" and "False". Mag is the e-file mark: a test sets it to
    // "False" on the finished map to get a return that is not e-filed.
    ReturnValues values{{"TINType", "EIN"},
                        {"TIN", tin.empty() ? std::to_string(200000000 + ++numbered) : std::string(tin)},
                        {"Name1", std::string(name)},
                        {"Mag", "True"},
                        {"Void", "False"},
                        {"CorrectedG", "False"},
                        {"CorrectedC", "False"}};
    // A flag that is not among the defaults above is simply added to the map.
    for (const std::string_view flag : flags) values[std::string(flag)] = "True";
    // An empty `tin` already means "number it", so a return without a TIN needs a word of its own,
    // which is replaced by the empty text here.
    if (tin == "blank") values["TIN"] = "";
    return values;
}

// Binary mode keeps CR LF and lone CRs as they are, which the comparisons of side copies depend
// on. A file that cannot be opened reads as an empty string, so a test that needs to know whether
// a file exists has to ask the file system.
std::string EfileReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Earlier contents are dropped, not appended to. The stream closes when the function returns, so
// the bytes are in the file before the check under test opens it.
void EfileWriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 750-character federal record of `type` carrying `sequence` in
// positions 500-507, ended by CR LF.
std::string EfileFireRecord(char type, int sequence) {
    // 748 characters and the CR LF make up the 750. The record must keep this length, because the
    // tests count records by dividing the file size by 750.
    std::string record(748, ' ');
    record[0] = type;
    char number[9];
    // The buffer holds eight digits and the terminating zero: sequence 3 becomes "00000003".
    std::snprintf(number, sizeof number, "%08d", sequence);
    // Position 500 counted from one is index 499. Eight characters replace eight, so the length
    // stays at 748.
    record.replace(499, 8, number);
    return record + "\r\n";
}

// Records of the given types numbered 1, 2, 3 ...
std::string EfileFireFile(std::string_view types) {
    // The types alone decide what is wrong with the file, since the numbering comes out right:
    // "TABBC" gives five records numbered 1 to 5 and lacks only its F.
    std::string file;
    int sequence = 0;
    for (const char type : types) file += EfileFireRecord(type, ++sequence);
    return file;
}

// Shared ground of the window tests: it opens one 1099-NEC window on the base fixture's data and
// swaps the stored returns under it, so a test can run many cases without opening the window
// again.
class TaxChildEfileTest : public EfileOptionsTest {
protected:
    // The 1099-NEC window of ACME over `returns`.
    TTaxChild& OpenNec(const std::vector<ReturnValues>& returns = {}) {
        // Start comes before Open. A missing window is reported by an exception because the method
        // returns a reference, and the ASSERT macros work only in functions that return nothing.
        Start();
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        Store(*form, returns);
        return *form;
    }

    // The window's table holds exactly `returns` afterwards.
    static void Store(TTaxChild& form, const std::vector<ReturnValues>& returns) {
        // The rows are changed through a table object of its own, not through the form's, so the
        // order matters: empty the table, close it, insert the new returns, and only then refresh
        // the form's table.
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(kEfileNecTable);
        table.Open();
        // Deleting the first record until none is left also copes with a table that is empty to
        // begin with, where First and Delete are not called at all.
        while (!table.IsEmpty()) {
            table.First();
            table.Delete();
        }
        table.Close();
        InsertStoredReturns(kEfileNecTable, kClient, returns);
        form.ReturnTable().Refresh();
    }

    // Reading the caption from the window keeps the expected dialog titles in step with it, so
    // they need no literal of their own.
    static std::string Caption(const TTaxChild& form) { return platform::ui::FromQString(form.windowTitle()); }

    // This only queues the expectation, so it has to be called before the check that shows the
    // message. The box offers nothing but OK; the stop of the run shows in the EAbort the caller
    // expects.
    void ExpectCorrupt(const std::string& file, std::string_view reason) {
        dialogs_.ExpectMessageBox(CorruptTransmittalMessage(file, reason), "Error", DialogButtons::Ok,
                                  DialogIcon::Error, DialogResult::Ok);
    }

    // Qt returns a null pointer when no override cursor is set. The tests ask after normal returns
    // and after exceptions alike, so a wait cursor that is not taken back on either path fails
    // them.
    static bool Hourglass() { return QApplication::overrideCursor() != nullptr; }

};

TEST_F(TaxChildEfileTest, TheCountsFollowTheModeAndLeaveOutVoidAndNotEfiledReturns) {
    // Left out by every mode: a void return and one not marked e-file.
    ReturnValues voided = EfileReturn("VOIDED", {"Void", "CorrectedG"});
    // Both left-out returns carry a correction mark on purpose. If they were counted, the first
    // case would give 3 CORR(G) and 2 CORR(C) instead of 2 and 1.
    ReturnValues paper = EfileReturn("PAPER", {"CorrectedC"});
    paper["Mag"] = "False";
    // The flag and the mode are the two arguments of CheckReturnsToReport. In these cases mode 0
    // is the originals run, mode 1 the correction client's run and mode 2 the run of corrected
    // returns only.
    struct Case {
        const char* name;
        std::vector<ReturnValues> returns;
        bool notCorrectionClient;
        int mode;
        int originals, correctedG, correctedC;
    };
    // The expected numbers fit originals being what is left of R after both sums. The first case
    // has three e-filed corrections, so 3 - 2 - 1 = 0, and its plain ORIGINAL is outside the mode.
    // The return marked both ways gives 1 - 1 - 1 = -1, so a negative count is an expected result
    // here.
    const Case cases[] = {
        {"corrected returns only",
         {EfileReturn("G1", {"CorrectedG"}), EfileReturn("G2", {"CorrectedG"}), EfileReturn("C1", {"CorrectedC"}),
          EfileReturn("ORIGINAL"), voided, paper},
         true, 2, 0, 2, 1},
        {"originals of a client that is no correction client",
         {EfileReturn("O1"), EfileReturn("O2"), EfileReturn("G1", {"CorrectedG"}), voided, paper},
         true, 0, 2, 0, 0},
        {"a correction client's originals run counts every e-filed return",
         {EfileReturn("O1"), EfileReturn("G1", {"CorrectedG"}), voided, paper},
         false, 0, 2, 0, 0},
        {"a correction client's run",
         {EfileReturn("O1"), EfileReturn("C1", {"CorrectedC"}), voided},
         false, 1, 0, 0, 1},
        // Marked both ways: once in R and once in each sum.
        {"a return marked both ways", {EfileReturn("GC", {"CorrectedG", "CorrectedC"})}, true, 2, -1, 1, 1},
    };
    // One window serves all cases, so counts left from the case before would show up as wrong
    // numbers in the next.
    TTaxChild& form = OpenNec();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(form, c.returns);
        EXPECT_TRUE(form.CheckReturnsToReport(c.notCorrectionClient, c.mode));
        EXPECT_EQ(form.Fields().OriginalCount, c.originals);
        EXPECT_EQ(form.Fields().CorrectedGCount, c.correctedG);
        EXPECT_EQ(form.Fields().CorrectedCCount, c.correctedC);
        // The counting goes through the data module's shared work query, which has to be closed
        // again afterwards.
        EXPECT_FALSE(dm_->ZODWorkQuery().Active());
        EXPECT_FALSE(Hourglass());
    }
}

TEST_F(TaxChildEfileTest, NothingToReportIsExplainedInTheClientsTermsAndStopsTheRun) {
    // Text for a client whose returns must all be corrections. The client's name is part of it, so
    // it depends on the client the fixture opens.
    const std::string isCorrection =
        std::string(kEfileNoReturnsText) +
        "\r\n\r\nFurthermore, client \"ACME\" is a \"Correction Client\", so\r\n"
        "each return must be marked as either CORR(G) or CORR(C).";
    const std::string notCorrection =
        std::string(kEfileNoReturnsText) +
        "\r\n\r\nFurthermore, client \"ACME\" is NOT a \"Correction Client\", so\r\n"
        "each return marked as either CORR(G) or CORR(C) is not reported.";
    struct Case {
        bool notCorrectionClient;
        int mode;
        std::string text;
    };
    // Mode 1 gives the correction client's text whatever the flag says. In the other modes a true
    // flag gives the opposite text, and a false flag with mode 2 gives the opening alone, because
    // neither explanation applies.
    const Case cases[] = {
        {false, 1, isCorrection},
        {true, 1, isCorrection},
        {true, 2, notCorrection},
        {false, 2, std::string(kEfileNoReturnsText)},
        {true, 0, notCorrection},
    };
    // Only originals and a voided correction: no corrected return to
    // report, and no original for the originals run either once voided.
    TTaxChild& form = OpenNec();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " mode " + std::to_string(c.mode));
        // The originals run would count O1 and go on, so for mode 0 the only stored return is a
        // void one. The other modes keep O1 to show that an original does not count as something
        // to report there.
        if (c.mode == 0)
            Store(form, {EfileReturn("V", {"Void"})});
        else
            Store(form, {EfileReturn("O1"), EfileReturn("V", {"Void", "CorrectedG"})});
        // The message is queued before the call, since the call itself shows it. The check for
        // unused expectations below proves that it was shown and not just that the run stopped.
        dialogs_.ExpectMessageBox(c.text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        EXPECT_THROW(form.CheckReturnsToReport(c.notCorrectionClient, c.mode), platform::EAbort);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        // The exception leaves the method early, so the query and the cursor have to be put back
        // on that path too.
        EXPECT_FALSE(dm_->ZODWorkQuery().Active());
        EXPECT_FALSE(Hourglass());
    }
}

TEST_F(TaxChildEfileTest, MissingTinsAreCautionedWithTheirShareAndTheUserDecides) {
    // The two kinds of missing TIN, an empty one and nine zeros, must produce the same caution.
    // The answer is varied along with them, so both outcomes are covered in two cases.
    struct Case {
        const char* missingTin;
        DialogResult answer;
        bool goOn;
    };
    const Case cases[] = {
        {"blank", DialogResult::Yes, true},
        {"000000000", DialogResult::No, false},
    };
    TTaxChild& form = OpenNec();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missingTin);
        // Four returns count and one of them lacks a TIN, hence 1 / 4 = 25.00%. The void return
        // without a TIN must stay out of both numbers; with it the message would say 5, 2 and
        // 40.00%.
        Store(form, {EfileReturn("A"), EfileReturn("B"), EfileReturn("C"), EfileReturn("NO TIN", {}, c.missingTin),
                     EfileReturn("VOIDED", {"Void"}, "blank")});
        dialogs_.ExpectMessageBox("Total records to be reported = 4\r\n"
                                  "Total records requiring TINS = 1\r\n\r\n"
                                  "Percentage of TINS missing = 25.00%\r\n\r\n"
                                  "TIP: You can print a 'Missing TIN Register' from the 'File' menu.\r\n\r\n"
                                  "WARNING: Failure to file corrections for incorrect or missing TINS can\r\n"
                                  "result in severe penalties, unless you establish reasonable cause.\r\n\r\n"
                                  "Do you still want to report these records?",
                                  "CAUTION: Form \"" + Caption(form) + "\" is Missing TINs", DialogButtons::YesNo,
                                  DialogIcon::Warning, c.answer);
        // Answering No gives false, not an exception as when there is nothing to report, so
        // callers have to look at the result.
        EXPECT_EQ(form.CheckReturnsToReport(true, 0), c.goOn);
        // The count is set whatever the user answers.
        EXPECT_EQ(form.Fields().OriginalCount, 4);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        EXPECT_FALSE(Hourglass());
    }
    // A correction client's originals are not looked at for TINs.
    EXPECT_TRUE(form.CheckReturnsToReport(false, 0));
}

// One run of the options dialog from the 1099-NEC window over `returns`
// counted in `mode`: what the dialog shows, and its answer (OK or Cancel,
// clicked) as ShowEfileOptions returns it.
struct EfileOptionsCase {
    std::vector<ReturnValues> returns;
    int mode;
    // The three arrays and `preselected` use one order: originals, CORR(G), CORR(C). The same
    // index picks the count label and the radio button rbFileType0 to rbFileType2.
    std::array<const char*, 3> counts;
    std::array<bool, 3> enabled;
    int preselected;  // -1: none
    // True clicks bOkay and false clicks bCancel. The chosen file type is compared only after OK.
    bool ok;
};

// Adds one routine that drives the modal options dialog from the outside. A test has to open the
// window and call MakeOptionsDialog before using it.
class TaxChildEfileOptionsTest : public TaxChildEfileTest {
protected:
    void Run(TTaxChild& form, const EfileOptionsCase& c, std::string_view screenshot = {}) {
        SCOPED_TRACE(c.counts[0] + std::string("/") + c.counts[1] + "/" + c.counts[2]);
        Store(form, c.returns);
        // The dialog shows the counts this call leaves in the form, so it has to come before
        // ShowEfileOptions. ASSERT ends the case here, since without counts the dialog has nothing
        // to be compared with.
        ASSERT_TRUE(form.CheckReturnsToReport(true, c.mode));
        bool answered = false;
        // ShowEfileOptions does not return until the dialog is answered, so the inspection and the
        // click are registered before it is called. The lambda captures locals by reference, which
        // works because it runs while this method is still waiting in that call.
        qytest::AnswerNextModal([&](QWidget* modal) {
            answered = true;
            // The modal window has to be the fixture's own options dialog and not some message box
            // that came up in its place.
            EXPECT_EQ(modal, options_.get());
            EXPECT_EQ(platform::ui::FromQString(modal->windowTitle()),
                      "Electronic Reporting Options (" + Caption(form) + ")");
            EXPECT_EQ(options_->FormName(), "1099-NEC");
            EXPECT_EQ(options_->DefaultYear(), "2024");
            const char* labels[] = {"lbOriginals", "lbCorrectedG", "lbCorrectedC"};
            for (int i = 0; i < 3; ++i) {
                auto* label = modal->findChild<QLabel*>(platform::ui::ToQString(labels[i]));
                // A failing ASSERT leaves only this lambda, not Run, and it does so before a
                // button is clicked.
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(platform::ui::FromQString(label->text()), c.counts[i]) << labels[i];
                auto* choice = modal->findChild<QRadioButton*>(QStringLiteral("rbFileType%1").arg(i));
                ASSERT_NE(choice, nullptr);
                EXPECT_EQ(choice->isEnabled(), c.enabled[i]) << i;
                // With `preselected` at -1 the comparison is false for all three buttons, so this
                // also proves that nothing is checked.
                EXPECT_EQ(choice->isChecked(), c.preselected == i) << i;
            }
            if (!screenshot.empty()) shell::testing::ExpectWindowLooksRight(*modal, screenshot);
            auto* button = modal->findChild<QPushButton*>(c.ok ? QStringLiteral("bOkay") : QStringLiteral("bCancel"));
            ASSERT_NE(button, nullptr);
            // The click closes the dialog and lets ShowEfileOptions return, so everything that
            // reads the dialog's widgets comes before it.
            QTest::mouseClick(button, Qt::LeftButton);
        });
        const int32_t result = form.ShowEfileOptions("2024");
        // Without this, a dialog that was not shown at all would skip every expectation inside the
        // lambda unnoticed.
        EXPECT_TRUE(answered);
        EXPECT_EQ(result, c.ok ? datamodel::mrOk : datamodel::mrCancel);
        if (c.ok) {
            EXPECT_EQ(options_->FileTypeIndex(), c.preselected);
        }
    }
};

TEST_F(TaxChildEfileOptionsTest, TheDialogShowsTheWindowsCountsAndPreselectsTheTypeOfFile) {
    // Each case has returns of one kind only, so just that kind's button is enabled and it is the
    // one preselected. The middle case cancels, so both answers are covered.
    const EfileOptionsCase cases[] = {
        {{EfileReturn("O1"), EfileReturn("O2"), EfileReturn("O3")}, 0, {"3", "0", "0"}, {true, false, false}, 0, true},
        {{EfileReturn("C1", {"CorrectedC"})}, 2, {"0", "0", "1"}, {false, false, true}, 2, false},
        {{EfileReturn("G1", {"CorrectedG"})}, 2, {"0", "1", "0"}, {false, true, false}, 1, true},
    };
    TTaxChild& form = OpenNec();
    MakeOptionsDialog();
    // Only the first case is compared with a stored picture. The others run without one, through
    // the default empty name.
    Run(form, cases[0], "SelectDriveFor1099NEC");
    for (const EfileOptionsCase& c : std::span(cases).subspan(1)) Run(form, c);
}

// Both kinds of correction and no originals: nothing is preselected, so
// that the user chooses.
TEST_F(TaxChildEfileOptionsTest, BothKindsOfCorrectionPreselectNothing) {
    TTaxChild& form = OpenNec();
    MakeOptionsDialog();
    // Enabled follows the counts 0, 2 and 1, but two types are possible and so none is checked.
    // The dialog is cancelled, which leaves the file type uncompared.
    Run(form, {{EfileReturn("G1", {"CorrectedG"}), EfileReturn("G2", {"CorrectedG"}),
                EfileReturn("C1", {"CorrectedC"})},
               2, {"0", "2", "1"}, {false, true, true}, -1, false});
}

TEST_F(TaxChildEfileTest, The1095And1094CountsReadTheEfiledOrSummaryReturns) {
    // This return has only the summary mark and BOTH has the two marks, so the e-file count and
    // the summary count differ: E1, E2 and BOTH make 3, SUMMARY and BOTH make 2. The void return
    // is in neither.
    ReturnValues summaryOnly = EfileReturn("SUMMARY");
    summaryOnly["Mag"] = "False";
    summaryOnly["Summary"] = "True";
    ReturnValues both = EfileReturn("BOTH");
    both["Summary"] = "True";
    TTaxChild& form = OpenNec({EfileReturn("E1"), EfileReturn("E2"), EfileReturn("V", {"Void"}), summaryOnly, both});
    EXPECT_EQ(form.CountReportableReturns(), 3);
    // True counts by the e-file mark and false by the summary mark. The SQL is compared between
    // the two calls, while the field still holds the text of the first.
    form.Count1094Returns(true);
    EXPECT_EQ(form.Fields().Count1094, 3);
    EXPECT_EQ(form.Fields().SqlText,
              "SELECT COUNT(*) AS R FROM \"T0NEACME\" T WHERE (T.VOID=FALSE) AND (T.MAG=TRUE)");
    form.Count1094Returns(false);
    EXPECT_EQ(form.Fields().Count1094, 2);
    EXPECT_FALSE(dm_->ZODWorkQuery().Active());
    EXPECT_FALSE(Hourglass());

    form.SetEfileStateCode("WV");
    form.SetFormNotSupported(true);
    EXPECT_EQ(form.Fields().EfileStateCode, "WV");
    EXPECT_TRUE(form.Fields().FormNotSupported);
}

// The amount slot (1-18) of an amount code of the A record: "1"-"9", "A"-"H"
// for 10-17, "J" for 18.
std::size_t EfileAmountSlot(char code) {
    // Digits sort before letters in ASCII, so '1' to '9' are handled here as 1 to 9. The code is
    // not checked for other characters, so pass only amount codes.
    if (code <= '9') return static_cast<std::size_t>(code - '0');
    return code == 'J' ? 18u : static_cast<std::size_t>(code - 'A' + 10);
}

// An RIRIDE file in `folder` as `writer` makes it: `payers` payers of two
// payees each, paid in the first amount code of the form, with Ohio's
// CF/SF code and state tax where the form writes them (and so K records).
std::string EfileWriteRiride(efile::TMagBase& writer, const std::string& folder, int payers = 1) {
    // The writer is given the folder and forms the file's path itself, which is why the function
    // returns writer.FileName instead of building a path.
    writer.SetFileName(folder);
    writer.Open();
    writer.PaymentYear = "2024";
    writer.TransmitterTIN = "123456789";
    writer.TransmitterControlCode = "12ABC";
    writer.TransmitterName = "HARBOR FILING";
    writer.CompanyName = "HARBOR FILING";
    // The codes depend on the form and the year, so the amount lands in a slot the form reports. A
    // form without amount codes falls back to '1', which is slot 1.
    const std::string codes = efile::FireAmountCodes(writer.TypeOfReturn, "2024");
    const std::size_t slot = EfileAmountSlot(codes.empty() ? '1' : codes.front());
    for (int payer = 1; payer <= payers; ++payer) {
        writer.PayerPaymentYear = "2024";
        // Payers are told apart by their TIN: 987654321 for the first, 987654322 for the second.
        writer.PayerTIN = std::to_string(987654320 + payer);
        writer.PayerName1 = "ACME " + std::to_string(payer);
        // In the combined federal/state program: the CF/SF codes and K
        // records are written only for such a payer.
        writer.CombinedFederalState = true;
        writer.WriteARecord();
        for (const char* payee : {"JANE DOE", "JOHN ROE"}) {
            writer.PayeePaymentYear = "2024";
            writer.PayeeTINType = "2";
            writer.PayeeTIN = "412345678";
            writer.PayeeName1 = payee;
            writer.PayeeState = "OH";
            // The writer object is reused for each payee, so all slots are cleared before the one
            // amount is set. Amounts are given in cents: 500000 is 5,000.00 and the state tax of
            // 1200 is 12.00.
            writer.Amounts.fill(platform::Currency());
            writer.Amounts[slot] = platform::Currency::FromCents(500000);
            writer.StateTaxWithheld = platform::Currency::FromCents(1200);
            writer.CfsfCode = 25;
            writer.WriteBRecord();
        }
        // The C record closes the payer's B records and the K records follow it, before the next
        // payer's A. The check compares the number of A and C records, so each turn of the loop
        // has to write one of both.
        writer.WriteCRecord();
        writer.WriteKRecords();
    }
    // One F record ends the whole file, after the last payer. Closing comes before the name is
    // returned, so callers read a complete file.
    writer.WriteFRecord();
    writer.CloseFile();
    return writer.FileName;
}

// An RIRIDE file as the 1099-NEC writer makes it: one payer, two payees.
std::string EfileWriteNecRiride(platform::ui::Dialogs& dialogs, datamodel::MainWindowServices& main,
                                const std::string& folder) {
    // The writer is local, so it is gone before the caller reads the file.
    efile::TMag1099NEC writer(efile::MagServices{dialogs, main});
    return EfileWriteRiride(writer, folder);
}

// Every form's writer makes a federal file the check lets a run append to:
// two payers, with K records where the form has the CF/SF code. The file
// keeps its bytes and its side copy holds them too.
TEST_F(TaxChildEfileTest, EveryFederalFileTheWritersMakePassesTheCheck) {
    TTaxChild& form = OpenNec();
    for (const efile::testing::FireFormRow& row : efile::testing::kFireFormRows) {
        SCOPED_TRACE(row.Form);
        // Each form gets its own folder, so neither the output file nor the side copy of the form
        // before it can be mistaken for this one's.
        const platform::testing::TempDir folder;
        const std::unique_ptr<efile::TMagBase> writer = row.Make(efile::MagServices{dialogs_, *window_});
        const std::string riride = EfileWriteRiride(*writer, folder.Path().string(), 2);
        const std::string written = EfileReadBytes(riride);
        ASSERT_EQ(written.size() % 750, 0u);
        // Only these two layouts of the state area bring K records, and they add one for each
        // payer.
        const bool kRecords = row.Area == efile::testing::FireStateArea::CfsfOnly ||
                              row.Area == efile::testing::FireStateArea::TaxAndCfsf;
        // T and F are 2 records and each payer has A, two B and C, so 2 + 2 x 4 = 10. With a K
        // record for each payer it is 2 + 2 x 5 = 12.
        EXPECT_EQ(written.size() / 750, kRecords ? 12u : 10u) << "T, 2 x (A, 2 B, C, K?), F";
        // The rules are first applied to the lines in memory, so a failure here points to the
        // writer or the rules and not to the window or the file handling after it.
        EXPECT_EQ(CheckTransmittalLines(SplitTransmittalLines(written), TransmittalKind::Irs), std::nullopt);
        // No message is queued, so the window has to accept the file silently.
        form.VerifyExistingTransmittal(riride, EfileKind::IrsFire);
        EXPECT_EQ(EfileReadBytes(riride), written);
        EXPECT_EQ(EfileReadBytes(SideFileName(riride)), written);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    }
}

TEST_F(TaxChildEfileTest, AnExistingOutputFileIsCheckedAndAnIntactOneGetsItsSideCopy) {
    TTaxChild& form = OpenNec();
    const std::string folder = folder_.Path().string();
    const std::string riride = EfileWriteNecRiride(dialogs_, *window_, folder);
    ASSERT_EQ(std::filesystem::path(riride).filename(), "RIRIDE");
    const std::string written = EfileReadBytes(riride);
    ASSERT_EQ(written.size() % 750, 0u);
    ASSERT_GE(written.size(), 5u * 750);
    // The numbers run 1, 2, 4, 4, 5. Only the third record is wrong, and the reason names the
    // number that was expected there, not the one found.
    const std::string recordThreeAsFour = EfileFireRecord('T', 1) + EfileFireRecord('A', 2) + EfileFireRecord('B', 4) +
                                          EfileFireRecord('C', 4) + EfileFireRecord('F', 5);
    // Two employers, each with its RE and RT, show that the check wants equal numbers of both and
    // not just one of each.
    const std::string w2 = "RA\r\nRE\r\nRW\r\nRT\r\nRE\r\nRW\r\nRT\r\nRF\r\n";
    const std::string w2c = "RCA\r\nRCE\r\nRCW\r\nRCT\r\nRCF\r\n";
    // LF line ends in an SSA file are copied as they stand.
    const std::string w2Lf = "RA\nRE\nRW\nRT\nRF";

    struct Case {
        const char* name;
        EfileKind kind;
        std::string file;       // the file's name in the folder
        std::string contents;
        std::optional<std::string> reason;  // std::nullopt: intact
    };
    // Each corrupt file breaks one rule and keeps the others, so the reason is unambiguous.
    // "TABCABF" is numbered correctly and ends in F, but has two A records against one C. In the
    // record with "00000x03" the parts 499 + 8 + 241 still make 748. An empty file counts as
    // intact.
    const Case cases[] = {
        {"as the writer made it", EfileKind::IrsFire, "RIRIDE", written, std::nullopt},
        {"the third record numbered 4", EfileKind::IrsFire, "RIRIDE", recordThreeAsFour, "Index 3 not found"},
        {"no F record at the end", EfileKind::IrsFire, "RIRIDE", EfileFireFile("TABBC"), "F-Rec not found"},
        {"a payer without its C record", EfileKind::IrsFire, "RIRIDE", EfileFireFile("TABCABF"), "A-Rec Count <> C-Rec Count"},
        {"a sequence number that is no number", EfileKind::IrsFire, "RIRIDE",
         EfileFireFile("TA") + std::string(499, 'B') + "00000x03" + std::string(241, ' ') + "\r\n" +
             EfileFireRecord('C', 4) + EfileFireRecord('F', 5),
         "Index 3 not found"},
        {"an empty file", EfileKind::IrsFire, "RIRIDE", "", std::nullopt},
        {"an intact wage file", EfileKind::SsaEfw2, "W2REPORT.TXT", w2, std::nullopt},
        {"a wage file with LF line ends", EfileKind::SsaEfw2, "W2REPORT", w2Lf, std::nullopt},
        {"a wage file without RF", EfileKind::SsaEfw2, "W2REPORT.TXT", "RA\r\nRE\r\nRT\r\n", "RF-Rec not found"},
        {"a wage file with an RE too many", EfileKind::SsaEfw2, "W2REPORT.TXT", "RA\r\nRE\r\nRE\r\nRT\r\nRF\r\n",
         "RE Count <> RT Count"},
        {"an intact correction file", EfileKind::SsaEfw2c, "W2CREPORT.TXT", w2c, std::nullopt},
        {"a correction file ending in RF", EfileKind::SsaEfw2c, "W2CREPORT.TXT", "RCA\r\nRCE\r\nRCT\r\nRF\r\n", "RCF-Rec not found"},
        {"a correction file without RCT", EfileKind::SsaEfw2c, "W2CREPORT.TXT", "RCA\r\nRCE\r\nRCF\r\n", "RCE Count <> RCT Count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder_.File(c.file);
        const std::string side = SideFileName(path);
        // Cases reuse file names, and W2REPORT and W2REPORT.TXT even share one side name. A copy
        // left from an earlier case would spoil the check that a corrupt file gets none. Removing
        // a file that is not there is no error.
        std::filesystem::remove(side);
        EfileWriteBytes(path, c.contents);
        if (c.reason) {
            ExpectCorrupt(path, *c.reason);
            EXPECT_THROW(form.VerifyExistingTransmittal(path, c.kind), platform::EAbort);
            EXPECT_FALSE(std::filesystem::exists(side));
        } else {
            form.VerifyExistingTransmittal(path, c.kind);
            EXPECT_EQ(EfileReadBytes(side), c.contents);
        }
        // The file has to keep its bytes whether it passed or not, so this stands outside the
        // branches.
        EXPECT_EQ(EfileReadBytes(path), c.contents);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        EXPECT_FALSE(Hourglass());
    }
}

TEST_F(TaxChildEfileTest, NoCheckWithoutAFileOrForAStateFileAndAnUnreadableFileStopsTheRun) {
    TTaxChild& form = OpenNec();
    // The name is used for three states in turn: missing, corrupt but skipped for a state run, and
    // still corrupt on disk when the later parts run.
    const std::string riride = folder_.File("RIRIDE");

    // No file: nothing to check, nothing made.
    form.VerifyExistingTransmittal(riride, EfileKind::IrsFire);
    EXPECT_FALSE(std::filesystem::exists(folder_.File("RIRIDE.DO_NOT_FILE")));

    // A state file is not checked, even a corrupt one.
    EfileWriteBytes(riride, EfileFireFile("TAB"));
    const std::string w2 = folder_.File("W2REPORT");
    EfileWriteBytes(w2, "RA\r\nRE\r\n");
    // For the wage file the state comes from the window's own field. The federal file takes it
    // from the options dialog, which is why the dialog is set up separately below.
    form.SetEfileStateCode("WV");
    form.VerifyExistingTransmittal(w2, EfileKind::SsaEfw2);
    EXPECT_FALSE(std::filesystem::exists(folder_.File("W2REPORT.DO_NOT_FILE")));
    MakeOptionsDialog();
    options_->ReportOnlyState(0);
    options_->UpdateEFileState();
    // Without a state in the dialog the next call would check the corrupt file and stop, so the
    // setup is proved first.
    ASSERT_FALSE(options_->EfileState().empty());
    form.VerifyExistingTransmittal(riride, EfileKind::IrsFire);
    EXPECT_FALSE(std::filesystem::exists(folder_.File("RIRIDE.DO_NOT_FILE")));
    // The state of a W-2 run says nothing about the correction file.
    ExpectCorrupt(w2, "RCF-Rec not found");
    // The state set on the window is still "WV" here, yet the same file is checked when it is
    // taken as a correction file.
    EXPECT_THROW(form.VerifyExistingTransmittal(w2, EfileKind::SsaEfw2c), platform::EAbort);

    // A file that cannot be read: the reading error, and the run stops.
    options_->IncludeAllStates();
    // The state choice has to be undone first, or the check would be skipped for the unreadable
    // path as well.
    options_->UpdateEFileState();
    const std::string unreadable = folder_.File("STUCK");
    // A directory under the file's name exists but cannot be read as a file, which gives a reading
    // error without depending on access rights.
    std::filesystem::create_directories(unreadable);
    dialogs_.ExpectMessageBox("Cannot read file \"" + unreadable + "\". Is a directory.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    EXPECT_THROW(form.VerifyExistingTransmittal(unreadable, EfileKind::IrsFire), platform::EAbort);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_FALSE(std::filesystem::exists(folder_.File("STUCK.DO_NOT_FILE")));
    EXPECT_FALSE(Hourglass());
}

// Cancel in the progress window of the check (as soon as it shows): the
// run stops silently, and the file and its earlier side copy stay as they
// were, with nothing left beside them.
TEST_F(TaxChildEfileTest, CancelWhileTheExistingFileIsCheckedLeavesItAsItWas) {
    TTaxChild& form = OpenNec();
    // A folder of its own lets the test list the whole contents at the end without meeting other
    // tests' files.
    const platform::testing::TempDir folder;
    const std::string riride = EfileWriteNecRiride(dialogs_, *window_, folder.Path().string());
    const std::string written = EfileReadBytes(riride);
    const std::string side = SideFileName(riride);
    // The earlier side copy has contents the check could not produce from this file, so any
    // replacement would be noticed.
    EfileWriteBytes(side, "the side copy of an earlier run\r\n");
    bool pressed = false;
    std::string text;
    // The check blocks this function, so the click has to come from the event loop. A timer with
    // interval 0 fires whenever the loop has nothing else to do and so finds the progress window
    // as soon as it is visible.
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        // The window is found by its object name, since the test holds no pointer to it.
        // Visibility is asked as well, because a window can exist before it is shown.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != QLatin1String(platform::ui::LongOperation::kObjectName.data()) ||
                !window->isVisible())
                continue;
            // The timer is stopped before the click, so events handled during the click cannot
            // start a second search and press again.
            canceller.stop();
            pressed = true;
            // The text is copied now, because the window may be gone once Cancel is pressed.
            if (auto* label = window->findChild<QLabel*>(QStringLiteral("Text"))) text = label->text().toStdString();
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("bCancel")), Qt::LeftButton);
            return;
        }
    });
    canceller.start(0);
    EXPECT_THROW(form.VerifyExistingTransmittal(riride, EfileKind::IrsFire), platform::EAbort);
    ASSERT_TRUE(pressed) << "the check shows its progress";
    EXPECT_EQ(text, "Checking " + riride);
    EXPECT_EQ(EfileReadBytes(riride), written);
    EXPECT_EQ(EfileReadBytes(side), "the side copy of an earlier run\r\n");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"RIRIDE", "RIRIDE.DO_NOT_FILE"})) << "no side copy under way left";
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_FALSE(Hourglass());
}

// The check of a file read in pieces of any size gives the answer and the
// side copy of the check of its whole text: a CR LF cut between two pieces
// is one line end, a record's sequence number field cut between two
// pieces is read whole.
TEST(ExistingTransmittalCheck, AFileReadInPiecesOfAnySizeChecksAsTheWholeText) {
    // The number starts at index 499, after 499 characters. With 243 blanks behind it this record
    // is 750 characters without its line end, longer than those of EfileFireRecord.
    const std::string record = std::string(499, 'B') + "00000002" + std::string(243, ' ');
    struct Case {
        const char* name;
        TransmittalKind kind;
        std::string text;
    };
    // Intact and corrupt texts are mixed because the pieces have to give the same answer in both
    // situations. The blank line counts as record 2: F carries 3, but the blank line itself has no
    // number and fails first.
    const Case cases[] = {
        {"intact, CR LF", TransmittalKind::Irs,
         "T" + std::string(498, ' ') + "00000001" + std::string(243, ' ') + "\r\n" + record + "\r\nF" +
             std::string(498, ' ') + "00000003\r\n"},
        {"intact, lone CRs and LFs, no last line end", TransmittalKind::Irs,
         "T" + std::string(498, ' ') + "00000001\r" + record + "\nF" + std::string(498, ' ') + "00000003"},
        {"a blank line among the records", TransmittalKind::Irs,
         "T" + std::string(498, ' ') + "00000001\r\n\r\nF" + std::string(498, ' ') + "00000003\r\n"},
        {"a record too short for its number", TransmittalKind::Irs,
         "T" + std::string(100, ' ') + "\r\nF" + std::string(498, ' ') + "00000002\r\n"},
        {"no F at the end", TransmittalKind::Irs, "T" + std::string(498, ' ') + "00000001\r\n" + record + "\r\n"},
        {"a wage file", TransmittalKind::W2, "RA\r\nRE\nRW\rRT\r\nRF"},
        {"a wage file without RT", TransmittalKind::W2, "RA\r\nRE\r\nRF\r\n"},
        {"a correction file", TransmittalKind::W2c, "RCA\r\nRCE\r\nRCT\r\nRCF\r\n"},
        {"a correction file ending in RF", TransmittalKind::W2c, "RCA\r\nRCE\r\nRCT\r\nRF\r\n"},
        {"empty", TransmittalKind::Irs, ""},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = SplitTransmittalLines(c.text);
        const std::optional<std::string> whole = CheckTransmittalLines(lines, c.kind);
        // For federal files the side copy is expected as joined lines with CR LF, for wage files
        // as the unchanged text. This holds for the corrupt cases too, since the scan fills the
        // text while it reads.
        const std::string wholeSide = c.kind == TransmittalKind::Irs ? JoinTransmittalLines(lines) : c.text;
        // Pieces of 1 cut every CR LF apart. Pieces of 500 and 501 end after the first and second
        // digit of the first record's number. 4096 is longer than any text here and feeds it
        // whole.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{500},
                                        std::size_t{501}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            TransmittalScan scan(c.kind);
            std::string side;
            // The last piece is shorter when the size does not divide the text, since substr stops
            // at the end. The empty text gets no Feed at all, so Finish alone has to give the
            // answer.
            for (std::size_t at = 0; at < c.text.size(); at += piece)
                scan.Feed(std::string_view(c.text).substr(at, piece), &side);
            // Finish takes the side text as well, because a last line without a line end is known
            // to be complete only there.
            EXPECT_EQ(scan.Finish(&side), whole);
            EXPECT_EQ(side, wholeSide);
        }
    }
    // These pick the blank-line and the too-short case by position, so adding a case before them
    // means changing the indices. They pin the actual reasons, where the loop only compares two
    // ways of reading.
    EXPECT_EQ(CheckTransmittalLines(SplitTransmittalLines(cases[2].text), TransmittalKind::Irs), "Index 2 not found");
    EXPECT_EQ(CheckTransmittalLines(SplitTransmittalLines(cases[3].text), TransmittalKind::Irs), "Index 1 not found");
}

// The file on the disk, read in blocks with a step before each and one at
// the end: its side copy takes its name only when the file is intact and
// the check was not cancelled.
TEST(ExistingTransmittalCheck, TheFileIsReadInBlocksAndAnIntactOneAloneGetsItsSideCopy) {
    const platform::testing::TempDir folder;
    const std::string file = folder.File("RIRIDE");
    const std::string side = SideFileName(file);
    // Two records of 507 characters and one LF make 1015 bytes. The LF and the missing last line
    // end make the side copy differ from the file.
    const std::string intact = "T" + std::string(498, ' ') + "00000001\nF" + std::string(498, ' ') + "00000002";
    EXPECT_EQ(CheckExistingTransmittal(file, TransmittalKind::Irs).Result, ExistingTransmittal::End::Missing);
    EXPECT_FALSE(std::filesystem::exists(side));

    EfileWriteBytes(file, intact);
    int steps = 0;
    // Starting below zero lets the first step report 0 bytes done and still pass the check that
    // progress grows each time.
    int64_t last = -1;
    const ExistingTransmittal read = CheckExistingTransmittal(
        file, TransmittalKind::Irs,
        [&](int64_t done, int64_t total) {
            ++steps;
            EXPECT_EQ(total, static_cast<int64_t>(intact.size()));
            EXPECT_GT(done, last);
            last = done;
            return true;
        },
        100);
    EXPECT_EQ(read.Result, ExistingTransmittal::End::Intact);
    // 1015 bytes are ten blocks of 100 and one of 15, so 11 steps and the closing one make 12.
    EXPECT_EQ(steps, 11 + 1) << "one step per block of 100 bytes, and the end";
    EXPECT_EQ(last, static_cast<int64_t>(intact.size()));
    EXPECT_EQ(EfileReadBytes(side), JoinTransmittalLines(SplitTransmittalLines(intact)));

    // Step 1 cancels before anything is read, step 4 in the middle, and step 12 at the closing
    // step, when all is read but the side copy has not yet taken its name.
    for (const int cancelAt : {1, 4, 12}) {
        SCOPED_TRACE(cancelAt);
        std::filesystem::remove(side);
        int step = 0;
        const ExistingTransmittal cancelled = CheckExistingTransmittal(
            file, TransmittalKind::Irs, [&](int64_t, int64_t) { return ++step < cancelAt; }, 100);
        EXPECT_EQ(cancelled.Result, ExistingTransmittal::End::Cancelled);
        // Once a step returns false no further step may be made.
        EXPECT_EQ(step, cancelAt);
        // Counting all entries also catches an unfinished copy under another name, which a look at
        // the side name alone would miss.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator{}), 1) << "the file alone";
    }

    // Only the last digit changes, so the second record reads 00000009 instead of 00000002 and the
    // fault turns up at the very end of the reading.
    EfileWriteBytes(file, intact.substr(0, intact.size() - 1) + "9");
    const ExistingTransmittal corrupt = CheckExistingTransmittal(file, TransmittalKind::Irs, {}, 100);
    EXPECT_EQ(corrupt.Result, ExistingTransmittal::End::Corrupt);
    EXPECT_EQ(corrupt.Reason, "Index 2 not found");
    EXPECT_FALSE(std::filesystem::exists(side));
}

// The side copy on the disk, whatever the file's line ends and wherever
// the blocks cut it: a file whose lines all end in CR LF gets its very
// bytes, which stay when a run then replaces the file; a line end of
// another kind found in any block, or a last line without its end, gives
// the lines joined with CR LF. A second check before any run leaves the
// folder as the first did.
TEST(ExistingTransmittalCheck, TheSideCopyOnTheDiskHoldsTheLinesEndedByCrLfWhereverTheBlocksCut) {
    // The three lines are 507 characters each, or 509 with CR LF. The block sizes further down are
    // worked out from these lengths, so a change here has to be carried over to them.
    const std::string t = "T" + std::string(498, ' ') + "00000001";
    const std::string b = std::string(499, 'B') + "00000002";
    const std::string f = "F" + std::string(498, ' ') + "00000003";
    struct Case {
        const char* name;
        TransmittalKind kind;
        std::string text;
    };
    const Case cases[] = {
        {"CR LF throughout", TransmittalKind::Irs, t + "\r\n" + b + "\r\n" + f + "\r\n"},
        {"an LF in the last line end", TransmittalKind::Irs, t + "\r\n" + b + "\r\n" + f + "\n"},
        {"a lone CR in the middle", TransmittalKind::Irs, t + "\r\n" + b + "\r" + f + "\r\n"},
        {"a lone CR at the very end", TransmittalKind::Irs, t + "\r\n" + b + "\r\n" + f + "\r"},
        {"no last line end", TransmittalKind::Irs, t + "\r\n" + b + "\r\n" + f},
        {"a wage file with LF line ends", TransmittalKind::W2, "RA\nRE\nRT\nRF"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = SplitTransmittalLines(c.text);
        const std::string expected = c.kind == TransmittalKind::Irs ? JoinTransmittalLines(lines) : c.text;
        // In the text with CR LF throughout, 509 cuts right after the first line end, 1016 just
        // before the second one, and 1017 between its CR and its LF. Blocks of 1 and 7 cut in many
        // places, and 4096 takes the whole file at once.
        for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{509}, std::size_t{1016},
                                        std::size_t{1017}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
            const platform::testing::TempDir folder;
            const std::string file = folder.File("RIRIDE");
            const std::string side = SideFileName(file);
            EfileWriteBytes(file, c.text);
            // Each turn starts with an outdated side copy, so the check has to replace it and not
            // merely create one.
            EfileWriteBytes(side, "the side copy of an earlier run\r\n");
            int steps = 0;
            // The step counts itself and is true each time, so the check is not cancelled.
            ASSERT_EQ(CheckExistingTransmittal(file, c.kind, [&steps](int64_t, int64_t) { return ++steps > 0; }, block)
                          .Result,
                      ExistingTransmittal::End::Intact);
            // The division rounds up: 1527 bytes in blocks of 1016 give (1527 + 1015) / 1016 = 2
            // blocks, and the closing step makes 3.
            EXPECT_EQ(steps, static_cast<int>((c.text.size() + block - 1) / block) + 1) << "one step a block";
            EXPECT_EQ(EfileReadBytes(side), expected);
            // The second check finds the side copy of the first already in place and has to end
            // with the same bytes and no extra file.
            ASSERT_EQ(CheckExistingTransmittal(file, c.kind, {}, block).Result, ExistingTransmittal::End::Intact);
            EXPECT_EQ(EfileReadBytes(side), expected);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                    std::filesystem::directory_iterator{}),
                      2)
                << "the file and its side copy alone";
            // A run replaces the file by a new one.
            {
                // The added line makes the new file differ from the old one, so a side copy that
                // changed along with the file would be noticed. The block ends the writer's life
                // before the side copy is read.
                platform::ReplacingFileWriter next(file);
                next.Write(c.text.data(), static_cast<int32_t>(c.text.size()));
                next.Write("MORE\r\n", 6);
                next.Commit();
            }
            EXPECT_EQ(EfileReadBytes(side), expected);
        }
    }
}

TEST(ExistingTransmittalCheck, LinesSplitAsATextFileReadsThemAndJoinWithCrLf) {
    struct Case {
        std::string_view text;
        std::vector<std::string> lines;
    };
    // An empty text has no lines, and a final line end does not start another one. A blank line in
    // the middle is kept, which matters because it counts when records are numbered.
    const Case cases[] = {
        {"", {}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB", {"A", "B"}},
        {"A\rB\r\n\r\nC", {"A", "B", "", "C"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitTransmittalLines(c.text), c.lines) << c.text;
    const std::vector<std::string> lines{"T1", "F2"};
    // The last line gets a CR LF as well, so splitting and joining a text without a final line end
    // makes it two characters longer.
    EXPECT_EQ(JoinTransmittalLines(lines), "T1\r\nF2\r\n");
}

TEST(ExistingTransmittalCheck, TheSideFileReplacesTheExtensionOfTheNameOnly) {
    struct Case {
        std::string_view file, side;
    };
    // A dot in a folder name is no extension, as "v1.2" shows for slashes and "Q.Y" for
    // backslashes. Both characters therefore have to count as separators on whatever platform the
    // test runs.
    const Case cases[] = {
        {"/data/IRS/RIRIDE", "/data/IRS/RIRIDE.DO_NOT_FILE"},
        {"/data/SSA/W2REPORT.TXT", "/data/SSA/W2REPORT.DO_NOT_FILE"},
        {"/data/v1.2/RIRIDE", "/data/v1.2/RIRIDE.DO_NOT_FILE"},
        {"C:\\Q.Y\\W2C.OUT", "C:\\Q.Y\\W2C.DO_NOT_FILE"},
    };
    for (const Case& c : cases) EXPECT_EQ(SideFileName(c.file), c.side) << c.file;
}

TEST(ExistingTransmittalCheck, EachAppendingKindOfRunChecksItsOwnFile) {
    EXPECT_EQ(TransmittalKindOf(EfileKind::IrsFire), TransmittalKind::Irs);
    EXPECT_EQ(TransmittalKindOf(EfileKind::SsaEfw2), TransmittalKind::W2);
    EXPECT_EQ(TransmittalKindOf(EfileKind::SsaEfw2c), TransmittalKind::W2c);
    // Having no kind is a valid answer: for such a run there is no existing file to check by these
    // rules.
    EXPECT_EQ(TransmittalKindOf(EfileKind::IrsAir), std::nullopt);
}

TEST(ExistingTransmittalCheck, TheCorruptMessageNamesTheFileAndTheReason) {
    const std::string text = CorruptTransmittalMessage("/out/RIRIDE", "F-Rec not found");
    // The text is cut at its last blank line, so all but the closing paragraph is compared
    // exactly. That paragraph is only searched for one phrase, which leaves its wording free to
    // change.
    EXPECT_EQ(text.substr(0, text.rfind("\r\n\r\n")),
              "Corrupt Transmittal:\r\n\r\n/out/RIRIDE\r\n\r\n[ F-Rec not found ]\r\n\r\n"
              "Do NOT submit the above transmittal.");
    EXPECT_NE(text.find("Technical Support"), std::string::npos);
}

} // namespace
} // namespace formkit::testing
