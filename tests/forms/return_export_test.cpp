// File > Export of a form window: the file against one worked out by hand,
// voids and zero amounts, a cancelled or failed run leaving the old file,
// and the export dialog as the 1099-NEC window sets it up.
#include "formkit/files/return_export.h"

#include "clients/export_options_dialog.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/files/return_export_file.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/formkit/progress_window_watch.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace formkit {
namespace return_export_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using Fields = std::vector<std::string>;

// Has to name the table that SetUp creates with CreateT0NETable, since Returns opens it by this
// name.
constexpr std::string_view kTable = "T0NE";

// One return: text columns, amounts in cents, flags, and the rest.
struct StoredReturn {
    std::string tin;
    std::string name;
    // Without a value the field is never set in the record, which is not the same as storing 0.
    std::optional<int64_t> nonemployeeCents;
    std::optional<int64_t> federalCents;
    bool isVoid = false;
    bool directSales = false;
    std::optional<int32_t> bulkTinId;
    std::optional<platform::TDateTime> w9Date;
};

class ReturnExportTest : public datamodel::testing::YearDatabaseTest {
protected:
    // The base class goes first, because the table is created in its year database. Exports get a
    // folder of their own, apart from the settings file, so a listing of it shows only what an
    // export left there.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "");
        exportFolder_ = folder_.File("EXPORT");
        std::filesystem::create_directories(exportFolder_);
        program_.ExportFolder = exportFolder_;
        store_ = std::make_unique<platform::settings::SettingsStore>(folder_.File("settings.qys"));
    }
    void TearDown() override {
        // Fails the test if an expected dialog never came. The exception is caught here so that
        // the store and the base class are still taken down.
        EXPECT_NO_THROW(dialogs_.Verify());
        // Closed before the base class takes down its part, because the settings file lies in the
        // fixture's folder.
        store_.reset();
        YearDatabaseTest::TearDown();
    }

    // Fills the table and hands it back open and on its first record, the place from which the
    // tests check that an export returns.
    zod::TZODTable& Returns(const std::vector<StoredReturn>& returns) {
        zod::TZODTable& table = Table(std::string(kTable));
        table.Open();
        for (const StoredReturn& r : returns) {
            table.Append();
            table.FieldByName("Id").SetAsString("C1");
            table.FieldByName("TIN").SetAsString(r.tin);
            table.FieldByName("Name1").SetAsString(r.name);
            // Currency fields count ten-thousandths, so cents are multiplied by 100: 123450 cents
            // are stored as 12345000, which the export writes as 1234.5.
            if (r.nonemployeeCents) table.FieldByName("Nonemployee").SetAsCurrency(*r.nonemployeeCents * 100);
            if (r.federalCents) table.FieldByName("Federal").SetAsCurrency(*r.federalCents * 100);
            table.FieldByName("Void").SetAsBoolean(r.isVoid);
            table.FieldByName("DirectSalesIndicator").SetAsBoolean(r.directSales);
            if (r.bulkTinId) table.FieldByName("BulkTinId").SetAsInteger(*r.bulkTinId);
            if (r.w9Date) table.FieldByName("W9Date").SetAsDateTime(*r.w9Date);
            // Every return has a note with a line break in it. The expected files show ? in that
            // column, so the break never splits a row.
            table.FieldByName("Notes").SetAsString("first\r\nsecond");
            table.Post();
        }
        table.First();
        return table;
    }

    // Three returns: a name with a comma and an empty federal amount; a void
    // one with an inner double quote; one with every kind of value.
    zod::TZODTable& ThreeReturns() {
        // Each row fills the members of StoredReturn by position. Only the second is void, and
        // only the third has the direct sales flag, a BulkTinId and a date.
        return Returns({
            {"123456789", "Doe, Jane", 123450, 0, false, false, std::nullopt, std::nullopt},
            {"987654321", "Al \"Ace\" Smith", 0, 1000, true, false, std::nullopt, std::nullopt},
            {"555", "Plain", 10000, 25, false, true, 7, platform::EncodeDate(2024, 3, 5)},
        });
    }

    ReturnExportRequest Request(const std::string& file) {
        ReturnExportRequest request;
        request.FileName = file;
        // The last name is not a column of the table. It must still get its heading and a ? in
        // each row, so that the columns stay in line.
        request.Fields = {"TIN", "Name1", "Nonemployee", "Federal", "DirectSalesIndicator",
                          "BulkTinId", "W9Date", "Notes", "NoSuchColumn"};
        request.ClientId = "C1";
        request.FormName = "1099-NEC";
        // Taken from the form's description, as the export finds the void flag by its role. The
        // switches for voids, zeros and the header keep their defaults unless a test sets them.
        request.VoidColumn = std::string(forms::misc_nec::kNecDescription.roles.voided);
        return request;
    }

    Fields FolderEntries() const { return qytest::FolderEntries(exportFolder_); }

    // The members are filled by position, so this list must follow their order in
    // ReturnExportServices. Show is left for each test to set.
    ReturnExportServices Services(platform::TDataSet& returns) {
        return ReturnExportServices{dialogs_,     mainWindow_, program_,  *store_, returns,
                                    forms::misc_nec::kNecDescription, "1099-NEC", "Form 1099-NEC", "C1"};
    }

    std::string exportFolder_;
    std::unique_ptr<platform::settings::SettingsStore> store_;
};

// ClientID and FormID follow the chosen fields without being asked for.
constexpr std::string_view kHeader =
    "TIN,Name1,Nonemployee,Federal,DirectSalesIndicator,BulkTinId,W9Date,Notes,NoSuchColumn,ClientID,FormID\r\n";

TEST_F(ReturnExportTest, WritesTheFileWorkedOutByHand) {
    struct Case {
        const char* what;
        bool includeVoids;
        bool hideZero;
        bool header;
        std::string expected;
        int32_t exported;
        int32_t excluded;
        // The form's void role.
        std::string voidColumn = "Void";
    };
    // The comma puts the name in quotes. The federal amount of 0 prints as 0, a flag that isn't
    // set prints as nothing, a BulkTinId never stored prints as 0, and a date never stored stays
    // empty.
    const std::string doe = "123456789,\"Doe, Jane\",1234.5,0,,0,,?,?,C1,1099-NEC\r\n";
    // Hiding zeros empties the federal amount only; the 0 of BulkTinId stays, because it is not an
    // amount.
    const std::string doeHidden = "123456789,\"Doe, Jane\",1234.5,,,0,,?,?,C1,1099-NEC\r\n";
    // Inner double quotes are doubled and the whole name is quoted. The 1000 cents of federal tax
    // print as 10, without decimals.
    const std::string ace = "987654321,\"Al \"\"Ace\"\" Smith\",0,10,,0,,?,?,C1,1099-NEC\r\n";
    const std::string aceHidden = "987654321,\"Al \"\"Ace\"\" Smith\",,10,,0,,?,?,C1,1099-NEC\r\n";
    // A set flag prints as X, 25 cents as 0.25, and the date as month, day and year with leading
    // zeros.
    const std::string plain = "555,Plain,100,0.25,X,7,03/05/2024,?,?,C1,1099-NEC\r\n";
    // The last two rows change the void column. With an empty name nothing is left out although
    // voids are not included, so the count is 3 and 0; with DirectSalesIndicator the third return
    // drops out and the void one stays.
    const Case cases[] = {
        {"voids left out", false, false, true, std::string(kHeader) + doe + plain, 2, 1},
        {"voids included", true, false, true, std::string(kHeader) + doe + ace + plain, 3, 0},
        {"zero amounts hidden", true, true, true, std::string(kHeader) + doeHidden + aceHidden + plain, 3, 0},
        {"no header", false, false, false, doe + plain, 2, 1},
        {"a form without a void role", false, false, false, doe + ace + plain, 3, 0, ""},
        {"void named otherwise", false, false, false, doe + ace, 2, 1, "DirectSalesIndicator"},
    };
    platform::TDataSet& returns = ThreeReturns();
    // Moves off the first record, so that returning to the starting record can be told apart from
    // merely going to the top.
    returns.Next();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one file name, so each run after the first must also replace the file of
        // the run before.
        const std::string file = exportFolder_ + "/nec.csv";
        ReturnExportRequest request = Request(file);
        request.IncludeVoids = c.includeVoids;
        request.HideZeroAmounts = c.hideZero;
        request.IncludeHeader = c.header;
        request.VoidColumn = c.voidColumn;
        const ReturnExportTotals totals = WriteReturnExport(returns, request, dialogs_);
        EXPECT_EQ(qytest::ReadFileBytes(file), c.expected);
        EXPECT_EQ(totals.Exported, c.exported);
        EXPECT_EQ(totals.Excluded, c.excluded);
        EXPECT_FALSE(totals.Cancelled);
        EXPECT_EQ(returns.FieldByName("TIN").AsString(), "987654321") << "back on the record it stood on";
    }
}

TEST_F(ReturnExportTest, OnlyTheChosenFieldsAndTheTrailingPair) {
    platform::TDataSet& returns = ThreeReturns();
    const std::string file = exportFolder_ + "/nec.csv";
    ReturnExportRequest request = Request(file);
    request.Fields = {"TIN", "Name1"};
    WriteReturnExport(returns, request, dialogs_);
    // The void return is missing although its void column isn't among the chosen fields: the
    // filter doesn't depend on the selection.
    EXPECT_EQ(qytest::ReadFileBytes(file), "TIN,Name1,ClientID,FormID\r\n123456789,\"Doe, Jane\",C1,1099-NEC\r\n"
                              "555,Plain,C1,1099-NEC\r\n");
}

TEST_F(ReturnExportTest, ACancelledRunLeavesTheOldFile) {
    platform::TDataSet& returns = ThreeReturns();
    const std::string file = exportFolder_ + "/nec.csv";
    qytest::WriteFileBytes(file, "old contents\r\n");
    int steps = 0;
    // The callback allows the first step and refuses the second, so the run stops with one return
    // exported.
    const ReturnExportTotals totals =
        WriteReturnExport(returns, Request(file), dialogs_, [&steps](const ReturnExportTotals&) { return ++steps < 2; });
    EXPECT_TRUE(totals.Cancelled);
    EXPECT_EQ(totals.Exported, 1);
    // A cancelled run must not touch the target; the new contents may take its place only after a
    // complete run.
    EXPECT_EQ(qytest::ReadFileBytes(file), "old contents\r\n");
    EXPECT_EQ(FolderEntries(), Fields{"nec.csv"}) << "no temporary file left behind";
}

TEST_F(ReturnExportTest, AFullDiskLeavesTheOldFileByteForByte) {
    platform::TDataSet& returns = ThreeReturns();
    const std::string file = exportFolder_ + "/nec.csv";
    const std::string old = "TIN\r\n000000001\r\n";
    qytest::WriteFileBytes(file, old);
    // The error box has to be scripted before the run that raises it.
    qytest::ExpectDiskFullError(dialogs_);
    EXPECT_TRUE(qytest::AbortsWithFileSizeLimit(20, [&] { WriteReturnExport(returns, Request(file), dialogs_); }));
    EXPECT_EQ(qytest::ReadFileBytes(file), old);
    EXPECT_EQ(FolderEntries(), Fields{"nec.csv"}) << "no temporary file left behind";
    // The table is back on its first record even though the run was aborted.
    EXPECT_EQ(returns.FieldByName("TIN").AsString(), "123456789");
}

TEST_F(ReturnExportTest, TheNecWindowsDialogExportsWhatTheUserChose) {
    platform::TDataSet& returns = ThreeReturns();
    const std::string file = exportFolder_ + "/nec.csv";
    ReturnExportServices services = Services(returns);
    // The answer is set up before ShowModal, because that call doesn't return until the dialog
    // closes. The lambda inside then plays the user while the dialog is open.
    services.Show = [&](clients::TfmExportOptions& dialog) {
        qytest::AnswerNextModal([&](QWidget* shown) {
            auto* options = dynamic_cast<clients::TfmExportOptions*>(shown);
            // A failed ASSERT leaves only this lambda, not the test.
            ASSERT_NE(options, nullptr);
            EXPECT_EQ(FromQString(options->windowTitle()), "Form 1099-NEC Export Options");
            EXPECT_TRUE(options->IncludeVoids().isEnabled());
            EXPECT_TRUE(options->IncludeHeader().isChecked());
            EXPECT_EQ(options->SelectedItems(),
                      (Fields{"TIN", "Name1", "Name2", "Street", "Street2", "City", "State", "Zip", "Federal",
                              "Nonemployee", "State1Income", "State1IncomeTax", "State2Income", "State2IncomeTax"}));
            const Fields available = options->AvailableItems();
            EXPECT_NE(std::find(available.begin(), available.end(), "Void"), available.end());
            EXPECT_EQ(std::find(available.begin(), available.end(), "TIN"), available.end()) << "already chosen";
            shell::testing::ExpectWindowLooksRight(*options, "return_export_options_1099nec");
            // The user keeps only TIN and Name1, includes voids, hides zeros.
            options->DstList().clearSelection();
            // Selects all rows but the first two. Of the 14 preset fields, the click on Exclude
            // then removes 12 and leaves TIN and Name1.
            for (int row = options->DstList().count() - 1; row >= 2; --row)
                options->DstList().item(row)->setSelected(true);
            QTest::mouseClick(&options->ExcludeBtn(), Qt::LeftButton);
            QTest::mouseClick(&options->IncludeVoids(), Qt::LeftButton);
            // No amount column is still chosen, so this switch leaves no trace in the file
            // expected below.
            options->SuppressZero().setChecked(true);
            QTest::mouseClick(&options->OKBtn(), Qt::LeftButton);
        });
        dialog.ShowModal();
    };
    // All dialogs of the run are scripted in the order they come: the save dialog with its
    // suggested name, the closing message, then the notice of the written file.
    dialogs_.ExpectSaveFile("Save Output As", exportFolder_, "RA2024 C1 1099-NEC",
                            clients::TfmExportOptions::kSaveFilter, file);
    // With voids included all three returns are exported and none is left out.
    formkit::testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::Export, 3, 0);
    qytest::ExpectOutputWritten(dialogs_, file);
    ExportRecords(services);

    EXPECT_EQ(qytest::ReadFileBytes(file), "TIN,Name1,ClientID,FormID\r\n123456789,\"Doe, Jane\",C1,1099-NEC\r\n"
                              "987654321,\"Al \"\"Ace\"\" Smith\",C1,1099-NEC\r\n555,Plain,C1,1099-NEC\r\n");
    platform::settings::RegIniFile ini(*store_, "QUILLORY");
    // The default "?" would show up if the entry were missing, so this proves that the list was
    // stored under the form's own key.
    EXPECT_EQ(ini.ReadString("Export\\RA2024\\1099-NEC", "DstList", "?"), "TIN,Name1") << "the lists are kept";
}

TEST_F(ReturnExportTest, CancelInTheProgressWindowKeepsTheOldFileAndReportsNothing) {
    platform::TDataSet& returns = ThreeReturns();
    const std::string file = exportFolder_ + "/nec.csv";
    qytest::WriteFileBytes(file, "old contents\r\n");
    ReturnExportServices services = Services(returns);
    services.Show = [&](clients::TfmExportOptions& dialog) {
        qytest::AnswerNextModal([&](QWidget* shown) {
            auto* options = dynamic_cast<clients::TfmExportOptions*>(shown);
            ASSERT_NE(options, nullptr);
            QTest::mouseClick(&options->OKBtn(), Qt::LeftButton);
        });
        dialog.ShowModal();
    };
    // A person clicks Cancel in the progress window as soon as it shows.
    const formkit::testing::ProgressWindowWatch clicker(
        [](clients::TRollForwardAvi& progress) { QTest::mouseClick(&progress.CancelButton(), Qt::LeftButton); });
    dialogs_.ExpectSaveFile("Save Output As", exportFolder_, "RA2024 C1 1099-NEC",
                            clients::TfmExportOptions::kSaveFilter, file);
    // The click on Cancel only asks; the Yes scripted here is what ends the run. No closing
    // message or file notice is scripted, unlike in the full run above.
    dialogs_.ExpectMessageBox("Okay to cancel this process?", "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::Yes);
    ExportRecords(services);

    // Shows that the progress window really appeared and that the run was stopped from there.
    EXPECT_TRUE(clicker.Seen());
    EXPECT_EQ(qytest::ReadFileBytes(file), "old contents\r\n");
    EXPECT_EQ(FolderEntries(), Fields{"nec.csv"}) << "no temporary file left behind";
}

} // namespace
} // namespace return_export_test
} // namespace formkit
