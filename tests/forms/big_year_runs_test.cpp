// The 1099-NEC window of a client with a big year of returns runs each of
// its long runs to the end: Totals, Verify, the FIRE run, the per-form
// backup, the import of the FIRE run's own file, the control report and
// Print Forms of copy B (both to PDF), each started as a person starts it
// with its dialogs answered; and Cancel pressed in the middle of each
// leaves nothing behind. How long each run leaves the window's events
// waiting is measured by the benchmarks (bench/formkit/paced_run_bench.cpp
// and the benchmarks of the restore and of the check of an existing file),
// not here.
//
// The client holds 5,000 returns; QY_BIG_YEAR_RETURNS raises the count
// (50,000 is the big year of the benchmarks). The runs read the real clock
// here, since their progress is paced by it.
#include "tests/forms/long_runs_fixture.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/efile/efile_run.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/commands/form_file_commands.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/files/riride_import_dialog.h"
#include "formkit/efile/select_drive_dialog.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/files/text_import.h"
#include "datamodel/table_writers.h"
#include "platform/base/exception.h"
#include "platform/clock/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/long_operation.h"
#include "shell/printer_choice.h"
#include "shell/progress_window.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/many_nec_returns.h"
#include "tests/formkit/print_fonts_notice.h"
#include "tests/formkit/printed_file_notice_expectation.h"
#include "tests/formkit/progress_window_watch.h"
#include "tests/formkit/stored_returns.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/qt_modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kBigYearDefaultReturns = 5000;
constexpr int kBigYearPollMilliseconds = 20;

std::string ReadBigYearBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBigYearBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

int BigYearReturns() {
    const char* text = std::getenv("QY_BIG_YEAR_RETURNS");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : kBigYearDefaultReturns;
}

class BigYearRunsTest : public LongRunsTest {
protected:
    TTaxChild& OpenBigYear(int count) { return OpenWithReturns(count); }

    // Every prompt answered, and the window on its return.
    void ExpectTheWindowAnswered(TTaxChild& form) {
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "RECIPIENT 1") << "the window stays on its return";
    }
};

TEST_F(BigYearRunsTest, EachLongRunGoesToItsEnd) {
    const int count = BigYearReturns();
    const int voids = count / 50;
    TTaxChild& form = OpenBigYear(count);
    const std::string caption = platform::ui::FromQString(form.windowTitle());

    {
        SCOPED_TRACE("Totals");
        form.Fields().TotalsForSummary = true;
        form.TotalsCommand();
    }
    EXPECT_EQ(form.Fields().FormCount, count - voids);

    {
        SCOPED_TRACE("Verify");
        dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n1099-NEC - ACME\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        // The finished progress window, when the log has nothing to show.
        QTimer finished;
        QObject::connect(&finished, &QTimer::timeout, [] {
            auto* progress = dynamic_cast<shell::TqlProgress*>(QApplication::activeModalWidget());
            if (progress != nullptr && !progress->BlinkText().empty()) progress->bOK()->click();
        });
        finished.start(kBigYearPollMilliseconds);
        form.VerifyCommand();
    }
    form.ErrorLog().ClearAndClose();

    {
        SCOPED_TRACE("FIRE run");
        dialogs_.ExpectMessageBox(caption + " was successfully appended to transmittal\r\r" + program_.IrsFolder +
                                      "/RIRIDE\r\rYou can continue appending information returns to this "
                                      "transmittal.\rUpload your completed transmittal to the IRS FIRE System.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        PressCtrlE(form);
    }
    EXPECT_EQ(std::filesystem::file_size(program_.IrsFolder + "/RIRIDE") % 750, 0u);

    {
        SCOPED_TRACE("backup");
        dialogs_.ExpectFolder("Backup 1099-NEC", backupFolder_, backupFolder_);
        ExpectClosingMessage(dialogs_, clients::RollForwardKind::ClientBackup, count - voids, voids);
        BackupReturnsCommand(form);
    }
    EXPECT_TRUE(std::filesystem::exists(backupFolder_ + "/RA2024_ACME_1099-NEC.0NE"));

    {
        SCOPED_TRACE("RIRIDE import");
        ImportRiride(form);
    }
    EXPECT_EQ(form.RecordCount(), count + count - voids) << "the file's payees added";

    ExpectTheWindowAnswered(form);
}

// The control report printed at once (made and drawn page by page under
// the long-operation window) and Print Forms of copy B.
TEST_F(BigYearRunsTest, TheControlReportAndPrintFormsGoToTheirEnd) {
    TTaxChild& form = OpenBigYear(BigYearReturns());
    {
        SCOPED_TRACE("control report");
        PrintControlReport(form);
    }
    EXPECT_TRUE(std::filesystem::exists(
        shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_), "1099-NEC Control Report")));
    {
        SCOPED_TRACE("Print Forms");
        PrintCopyB(form);
    }
    ExpectTheWindowAnswered(form);
}

// A clock whose ticks run 100 ms on at every read (its wall-clock times are
// the system's): a run's progress is due at every step and lets the events
// through at once, so that a Cancel pressed as soon as the window shows
// meets the run still under way however fast the machine runs it.
class RacingClock final : public platform::Clock {
public:
    uint32_t GetTickCount() override { return ticks_ += 100; }
    void Sleep(uint32_t milliseconds) override { platform::SystemClock().Sleep(milliseconds); }
    platform::SystemTime LocalTime() override { return platform::SystemClock().LocalTime(); }
    platform::SystemTime UniversalTime() override { return platform::SystemClock().UniversalTime(); }
    int64_t PerformanceCounter() override { return static_cast<int64_t>(ticks_ += 100) * 1000; }
    int64_t PerformanceFrequency() override { return 1000000; }

private:
    uint32_t ticks_ = 0;
};

// Presses Cancel in the first long-operation window that shows while it
// lives (whose text starts with `text`, when given), as a person does once
// the run is under way: at the first turn of the event loop the run lets
// through.
class LongOperationCanceller {
public:
    explicit LongOperationCanceller(std::string text = {}) : text_(std::move(text)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() != QLatin1String(platform::ui::LongOperation::kObjectName.data()) ||
                    !window->isVisible())
                    continue;
                auto* label = window->findChild<QLabel*>(QStringLiteral("Text"));
                if (!text_.empty() && (label == nullptr || !label->text().startsWith(QString::fromStdString(text_))))
                    continue;
                auto* cancel = window->findChild<QPushButton*>(QStringLiteral("bCancel"));
                if (cancel == nullptr) continue;
                timer_.stop();
                pressed_ = true;
                QTest::mouseClick(cancel, Qt::LeftButton);
                return;
            }
        });
        timer_.start(0);
    }
    bool Pressed() const noexcept { return pressed_; }

private:
    std::string text_;
    QTimer timer_;
    bool pressed_ = false;
};

// Cancel in the middle of each run: nothing shown or written, no return
// changed, and the window on the return it was on.
TEST_F(BigYearRunsTest, CancelInTheMiddleOfARunLeavesNothingBehind) {
    const int count = BigYearReturns();
    TTaxChild& form = OpenBigYear(count);
    static RacingClock racing;
    clockInUse_ = &racing;

    {
        SCOPED_TRACE("Totals");
        const LongOperationCanceller canceller;
        form.TotalsCommand();
        EXPECT_TRUE(canceller.Pressed());
        EXPECT_EQ(form.Fields().FormCount, 0) << "no totals";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    {
        SCOPED_TRACE("Totals for the summary");
        const LongOperationCanceller canceller;
        form.Fields().TotalsForSummary = true;
        EXPECT_THROW(form.TotalsCommand(), platform::EAbort) << "the summary's run stops with it";
        EXPECT_TRUE(canceller.Pressed());
        EXPECT_FALSE(form.Fields().TotalsForSummary);
    }
    {
        SCOPED_TRACE("Verify");
        const LongOperationCanceller canceller;
        dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n1099-NEC - ACME\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        form.VerifyCommand();
        EXPECT_TRUE(canceller.Pressed());
        EXPECT_FALSE(form.ErrorLog().isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no finished window";
    }
    {
        SCOPED_TRACE("control report");
        const std::string file =
            shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_), "1099-NEC Control Report");
        const LongOperationCanceller canceller;
        PrintControlReport(form);
        EXPECT_TRUE(canceller.Pressed());
        EXPECT_FALSE(std::filesystem::exists(file)) << "no file of a cancelled report";
    }
    {
        SCOPED_TRACE("backup");
        const ProgressWindowWatch clicker(
            [](clients::TRollForwardAvi& progress) { QTest::mouseClick(&progress.CancelButton(), Qt::LeftButton); });
        dialogs_.ExpectFolder("Backup 1099-NEC", backupFolder_, backupFolder_);
        dialogs_.ExpectMessageBox("Okay to cancel this process?", "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                  DialogResult::Yes);
        BackupReturnsCommand(form);
        EXPECT_TRUE(clicker.Seen());
        EXPECT_FALSE(std::filesystem::exists(backupFolder_ + "/RA2024_ACME_1099-NEC.0NE")) << "no partial backup";
    }

    {
        SCOPED_TRACE("restore deleting the returns first");
        const std::string file = backupFolder_ + "/RA2024_OTHER_1099-NEC.0NE";
        WriteBigYearBytes(file, "TIN,NAME1\r\nKKKKKKKKK,\"ANN ARBOR\"\r\n");
        int heldWhenShown = -1;
        const ProgressWindowWatch clicker([&heldWhenShown](clients::TRollForwardAvi& progress) {
            heldWhenShown = StoredReturnCount(kLongRunsTable);
            QTest::mouseClick(&progress.CancelButton(), Qt::LeftButton);
        });
        const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "1099-NEC", "NE");
        dialogs_.ExpectOpenFile("Restore 1099-NEC", backupFolder_, "", setup.Filter, file);
        dialogs_.ExpectMessageBox(file + "\r\n\r\nOkay to restore?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox("Delete the 1099-NEC returns of this client before restoring?", "Confirm",
                                  DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox("Okay to cancel this process?", "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                  DialogResult::Yes);
        Choose(form, FileItem::Restore);
        EXPECT_TRUE(clicker.Seen());
        EXPECT_EQ(heldWhenShown, count) << "the progress shows before the returns are deleted";
    }
    {
        // The first run writes the file; the second one's check of it is
        // cancelled as soon as its progress shows.
        SCOPED_TRACE("the FIRE run's check of the existing file");
        const std::string riride = program_.IrsFolder + "/RIRIDE";
        dialogs_.ExpectMessageBox(platform::ui::FromQString(form.windowTitle()) +
                                      " was successfully appended to transmittal\r\r" + riride +
                                      "\r\rYou can continue appending information returns to this "
                                      "transmittal.\rUpload your completed transmittal to the IRS FIRE System.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        PressCtrlE(form);
        ASSERT_TRUE(std::filesystem::exists(riride));
        ASSERT_FALSE(std::filesystem::exists(riride + ".DO_NOT_FILE"));
        const std::string written = ReadBigYearBytes(riride);
        const LongOperationCanceller canceller("Checking " + riride);
        PressCtrlE(form);
        EXPECT_TRUE(canceller.Pressed()) << "the check shows its progress";
        EXPECT_EQ(ReadBigYearBytes(riride), written) << "the file as it was";
        EXPECT_FALSE(std::filesystem::exists(riride + ".DO_NOT_FILE")) << "no side copy of a cancelled check";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no closing box";
    }

    EXPECT_EQ(form.RecordCount(), count) << "no return added or removed";
    ExpectTheWindowAnswered(form);
}

} // namespace
} // namespace formkit::testing
