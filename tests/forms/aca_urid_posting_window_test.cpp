// "Post Unique Receipt IDs (URID)..." of the 1095-C window driven as a
// person does: the File menu's item, the receipt ID dialog with the
// accepted transmission chosen, the XREF file dialog and the confirmation
// scripted. The matched employee (412-34-5678 in the file, 412345678 in the
// return) gets the unique record ID, loses Mag and gets Printed; the others
// stay as they were; two returns with one TIN are warned once in the
// warning log; "Posting complete" shows in the main window's message pane.
// A Cancel of the file dialog and a file of another transmission change
// nothing.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/table_writers.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "forms/aca/receipt_id_dialog.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"
#include "shell/warning_log_window.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The form type handed to Open for the 1095-C window, the same number aca_windows_test.cpp uses
// for it.
constexpr int kUridForm1095C = 33;
// Names the transmission, the XREF file (this text plus ".csv") and the start of each record ID.
// ExpectXrefDialog and the message box texts spell the same number out, so a change here has to be
// made there too.
constexpr const char* kUridReceipt = "1094C-24-00012345";

// One stored return as Rows reads it. Urid is empty both for a NULL column and for one holding
// only blanks.
struct UridRow {
    std::string Urid;
    bool Mag;
    bool Printed;
};

class UridPostingWindowTest : public TaxChildTest {
protected:
    // The lookup is emptied before the dialog goes, so that nothing can be handed a destroyed
    // widget. The dialog in turn goes before the base fixture's dm_, program_ and dialogs_, which
    // it was built on.
    ~UridPostingWindowTest() override {
        findForm_ = nullptr;
        receipts_.reset();
    }

    // Writes all rows through its own table handles and registers the receipt ID dialog before the
    // window opens, so the window finds everything in place. The employees are appended as Jane,
    // John, Ann, Ann, and the tests count on that order when they read Rows by position.
    TTaxChild& OpenWithEmployees() {
        Start();
        OpenStateLists();
        datamodel::CreateTransmissionsTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateALEGroupTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TaxYear").SetAsString("2024");
        client.FieldByName("Name1").SetAsString("HARBOR FOODS INC");
        client.Post();
        // The accepted transmission the XREF file belongs to.
        zod::TZODTable log;
        log.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        log.SetTableName("Transmissions");
        log.Open();
        log.Append();
        // The row's client, year and form are those of the window under test, and its status is
        // "A". FilePath ends in a slash, while the file dialog is expected to start in the same
        // folder without one.
        for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
                 {"Id", kClient}, {"FormType", "1094/1095C"}, {"TaxYear", "2024"}, {"TStatus", "A"},
                 {"FType", "P"}, {"ReceiptID", kUridReceipt}, {"FilePath", folder_.Path().string() + "/"},
                 {"FileSpec", "ACME_1095-C_2024.xml"}})
            log.FieldByName(field).SetAsString(value);
        log.Post();
        log.Close();
        // The employees: Jane, John, and Ann twice under one TIN.
        EXPECT_TRUE(dm_->EnsureFormTable("T5CM", kClient));
        // The handle is closed again before Open, so the window reads rows that are already
        // posted.
        zod::TZODTable returns;
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName(std::string("T5CM") + kClient);
        returns.Open();
        for (const auto& [tin, first, last] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"412345678", "JANE", "DOE"}, {"512345678", "JOHN", "ROE"}, {"612345678", "ANN", "LEE"},
                 {"612345678", "ANN", "LEE"}}) {
            returns.Append();
            returns.FieldByName("Id").SetAsString(kClient);
            returns.FieldByName("TIN").SetAsString(tin);
            returns.FieldByName("FirstName").SetAsString(first);
            returns.FieldByName("LastName").SetAsString(last);
            // Mag set and Printed clear is the opposite of what a posting leaves, so a posted
            // return differs from an untouched one in both flags as well as in its ID.
            returns.FieldByName("Mag").SetAsBoolean(true);
            returns.FieldByName("Printed").SetAsBoolean(false);
            returns.Post();
        }
        returns.Close();
        receipts_ = std::make_unique<TfmReceiptID>(*dm_, program_, dialogs_);
        receipts_->setObjectName(platform::ui::ToQString(TfmReceiptID::kObjectName));
        // The fixture is asked for a form by name and gets a plain pointer; receipts_ stays the
        // owner. Any other name gets null.
        findForm_ = [this](std::string_view name) -> QWidget* {
            return name == TfmReceiptID::kObjectName ? receipts_.get() : nullptr;
        };
        TTaxChild* opened = Open(kUridForm1095C);
        // A thrown error ends the test here; ASSERT_* cannot be used in a function that returns a
        // value.
        if (opened == nullptr) throw std::logic_error("no 1095-C window");
        return *opened;
    }

    // Writes the lines with CRLF ends in binary mode, so the bytes are the same on every platform.
    // The name is fixed by the receipt, and a second call in one test replaces the first file.
    std::string WriteXref(const std::vector<std::string>& lines) {
        const std::string path = (folder_.Path() / (std::string(kUridReceipt) + ".csv")).string();
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
        return path;
    }

    // File > "Post Unique Receipt IDs (URID)..." with the receipt chosen in
    // the receipt ID dialog.
    void ChoosePostUrid(TTaxChild& form) {
        QAction* item = form.findChild<QAction*>(QStringLiteral("muMainFilePostURID"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("Post Unique Receipt IDs (URID)..."));
        bool chosen = false;
        // The answer is set up before the item is triggered, because the modal dialog holds
        // trigger() until it closes. The handler therefore runs while `chosen` is still alive.
        qytest::AnswerNextModal([&](QWidget* modal) {
            ASSERT_EQ(modal, receipts_.get());
            auto* list = receipts_->findChild<QComboBox*>(QStringLiteral("cbReceiptID"));
            ASSERT_NE(list, nullptr);
            // Exactly one choice: the one Transmissions row that OpenWithEmployees logged.
            ASSERT_EQ(list->count(), 1);
            list->setCurrentIndex(0);
            chosen = true;
            receipts_->btnOKClick();
        });
        item->trigger();
        QApplication::processEvents();
        // Stays false when no dialog came up or when a check inside the handler ended it early.
        EXPECT_TRUE(chosen);
    }
    // Scripts the file dialog's one answer: a path is the file chosen, nullopt is Cancel. It has
    // to be called before ChoosePostUrid.
    void ExpectXrefDialog(std::optional<std::string> answer) {
        dialogs_.ExpectOpenFile("Locate XREF for Receipt ID: 1094C-24-00012345.csv", folder_.Path().string(), "",
                                "1094C-24-00012345 (XREF) File|1094C-24-00012345.csv|All 1095-C XREF "
                                "Files|1095C*.csv",
                                std::move(answer));
    }

    // Reads the stored rows through a query of its own, so a change that is only in the window's
    // buffer does not show. COUNTER order makes row 0 Jane, row 1 John and rows 2 and 3 the two
    // Anns.
    std::vector<UridRow> Rows() {
        zod::TZODQuery query;
        query.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        query.SetSQL(std::string("SELECT CORRECTEDRECORDID, MAG, PRINTED FROM T5CM") + kClient + " ORDER BY COUNTER");
        query.Open();
        std::vector<UridRow> rows;
        for (query.First(); !query.Eof(); query.Next()) {
            const platform::TField& urid = query.FieldByName("CORRECTEDRECORDID");
            rows.push_back({urid.IsNull() ? "" : platform::TrimStr(urid.AsString()), query.FieldByName("MAG").AsBoolean(),
                            query.FieldByName("PRINTED").AsBoolean()});
        }
        return rows;
    }

    platform::testing::TempDir folder_;
    std::unique_ptr<TfmReceiptID> receipts_;
};

TEST_F(UridPostingWindowTest, PostsTheMatchedEmployeeAndWarnsOfTheOthers) {
    TTaxChild& form = OpenWithEmployees();
    // Jane's SSN has dashes here and none in her return. Ann's fits two returns and stands on two
    // lines with different errors; the last SSN fits nobody. John is not in the file.
    const std::string xref =
        WriteXref({"\"Unique Record ID\",SSN,First,M,Last,Suffix,\"AIR Error\",\"Err No.\"",
                   std::string(kUridReceipt) + "|1|1,412-34-5678,JANE,,DOE,,AIRSH100,1",
                   std::string(kUridReceipt) + "|1|3,612-34-5678,ANN,,LEE,,AIRSH100,1",
                   std::string(kUridReceipt) + "|1|3,612-34-5678,ANN,,LEE,,AIRMF3020,2",
                   std::string(kUridReceipt) + "|1|9,999-99-9999,NOBODY,,HERE,,AIRSH100,1"});
    ExpectXrefDialog(xref);
    dialogs_.ExpectMessageBox("1094C-24-00012345.csv is now ready for posting.\r\n\r\nOkay to proceed?", "Confirm",
                              DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    ChoosePostUrid(form);
    EXPECT_NO_THROW(dialogs_.Verify());
    const std::vector<UridRow> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Urid, std::string(kUridReceipt) + "|1|1");
    EXPECT_FALSE(rows[0].Mag);
    EXPECT_TRUE(rows[0].Printed);
    // John had no line and the Anns could not be told apart, so all three keep their start values.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Urid, "") << i;
        EXPECT_TRUE(rows[i].Mag) << i;
        EXPECT_FALSE(rows[i].Printed) << i;
    }
    const std::vector<std::string> warnings = form.ErrorLog().Lines();
    const auto count = [&warnings](const std::string& line) {
        return std::count(warnings.begin(), warnings.end(), line);
    };
    // Two lines of the file carry the ID ending in |1|3, yet the warning is expected once.
    EXPECT_EQ(count(std::string(kUridReceipt) + "|1|3: Not Posted. Found 2 matching recipients."), 1);
    EXPECT_EQ(count(std::string(kUridReceipt) + "|1|9: Not Posted. Failed to find a matching recipient."), 1);
    EXPECT_TRUE(form.ErrorLog().isVisible());
    shell::testing::SaveWindowPicture(form.ErrorLog(), "aca_1095C_urid_warnings");
    shell::testing::SaveWindowPicture(*window_, "aca_1095C_urid_posted");
    EXPECT_EQ(window_->MessagesPane().text(), QStringLiteral("Posting complete"));
}

TEST_F(UridPostingWindowTest, CancelAndAFileOfAnotherTransmissionChangeNothing) {
    TTaxChild& form = OpenWithEmployees();
    ExpectXrefDialog(std::nullopt);
    ChoosePostUrid(form);
    // The first record would match Jane, the second belongs to another receipt. The message counts
    // records without the header, so the third line is record 2. Jane staying unposted shows that
    // a bad record stops the whole file, not only its own line.
    const std::string xref = WriteXref({"\"Unique Record ID\",SSN,First,M,Last,Suffix",
                                        std::string(kUridReceipt) + "|1|1,412345678,JANE,,DOE,",
                                        "1094C-24-99999999|1|2,512345678,JOHN,,ROE,"});
    ExpectXrefDialog(xref);
    dialogs_.ExpectMessageBox("XREF File = 1094C-24-00012345.csv\r\n\r\nReceipt ID (1094C-24-00012345) not found "
                              "on record 2.",
                              "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    ChoosePostUrid(form);
    EXPECT_NO_THROW(dialogs_.Verify());
    for (const UridRow& row : Rows()) {
        EXPECT_EQ(row.Urid, "");
        EXPECT_TRUE(row.Mag);
        EXPECT_FALSE(row.Printed);
    }
}

TEST_F(UridPostingWindowTest, PostingReturnsToTheReturnShownBefore) {
    TTaxChild& form = OpenWithEmployees();
    // John's return is shown; the posting changes Jane's.
    ASSERT_TRUE(form.GetDataSet().Locate("TIN", platform::Variant::FromString("512345678"), {}));
    const std::string xref = WriteXref({"\"Unique Record ID\",SSN,First,M,Last,Suffix,\"AIR Error\",\"Err No.\"",
                                        std::string(kUridReceipt) + "|1|1,412-34-5678,JANE,,DOE,,AIRSH100,1"});
    ExpectXrefDialog(xref);
    dialogs_.ExpectMessageBox("1094C-24-00012345.csv is now ready for posting.\r\n\r\nOkay to proceed?", "Confirm",
                              DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    ChoosePostUrid(form);
    EXPECT_NO_THROW(dialogs_.Verify());
    // Jane is first in COUNTER order, so this proves the posting took place before the window's
    // position is checked.
    EXPECT_EQ(Rows().front().Urid, std::string(kUridReceipt) + "|1|1");
    // The window's data set has to stand on John again, although the posting wrote to another row
    // of the same table.
    EXPECT_EQ(form.GetDataSet().FieldByName("TIN").AsString(), "512345678");
    EXPECT_EQ(form.GetDataSet().FieldByName("FirstName").AsString(), "JOHN");
}

} // namespace
} // namespace formkit::testing
