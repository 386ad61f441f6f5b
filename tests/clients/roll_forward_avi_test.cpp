// Tests of the progress window of long jobs, driven as a job and a person
// drive it: the caption and closing message of every kind (the counts, the
// beep, where the box opens), a Cancel confirmed with Yes (the job stops, no
// closing message, the working-on line keeps "Canceling..."), a Cancel
// answered No (the job runs on), the kind falling back to Import after
// every close, a window the user cannot close while a job runs, the bar and
// counts set back when the window shows again, the job scope that ends the
// display also on an error, and a picture of the window during a job.
#include "clients/roll_forward/roll_forward_avi.h"

#include "clients/roll_forward/roll_forward_avi_animation.h"
#include "clients/roll_forward/roll_forward_avi_job.h"
#include "platform/base/exception.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace clients {
namespace roll_forward_avi_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using platform::ui::FromQString;

constexpr std::string_view kConfirmCancel = "Okay to cancel this process?";

class RollForwardAviTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (avi_.isVisible()) avi_.FinishQuietly();
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    std::string Caption() const { return FromQString(avi_.windowTitle()); }

    // The closing message at the Cancel button, 15 pixels lower (imports,
    // exports, client backups).
    void ExpectMessageAtButton(std::string text) {
        const QPoint button = avi_.CancelButton().mapToGlobal(QPoint(0, 0));
        dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(DialogType::Information, std::move(text),
                                                                   DialogButtons::Ok, button.x(), button.y() + 15),
                                       DialogResult::Ok);
    }
    // The closing message 15 pixels right of and below the window's corner
    // (print-and-mail and master files).
    void ExpectMessageAtCorner(std::string text) {
        const QPoint corner = avi_.pos();
        dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(DialogType::Information, std::move(text),
                                                                   DialogButtons::Ok, corner.x() + 15,
                                                                   corner.y() + 15),
                                       DialogResult::Ok);
    }
    void ExpectConfirmCancel(DialogResult answer) {
        dialogs_.ExpectMessageBox(kConfirmCancel, "Confirm", DialogButtons::YesNo, DialogIcon::Question, answer);
    }
    // A click on Cancel from the event loop, as the job's next look at the
    // events finds it.
    void ClickCancelSoon() {
        QTimer::singleShot(0, &avi_, [this] { QTest::mouseClick(&avi_.CancelButton(), Qt::LeftButton); });
    }

    platform::ui::ScriptedDialogs dialogs_;
    TRollForwardAvi avi_{dialogs_};
};

struct KindCase {
    RollForwardKind kind;
    const char* caption;
    bool atButton;
    std::string message;
};

TEST_F(RollForwardAviTest, EachKindShowsItsCaptionAndClosingMessage) {
    const KindCase cases[] = {
        {RollForwardKind::Import, "Importing", true,
         "Import complete!\r\n\r\nTotal records imported = 1234\r\nTotal records excluded = 5"},
        {RollForwardKind::Export, "Exporting", true,
         "Export complete!\r\n\r\nTotal records exported = 1234\r\nTotal records excluded = 5"},
        {RollForwardKind::PrintAndMail, "Creating...", false,
         "Print and Mail file successfully created!\r\n\r\nTotal records exported = 1234\r\n"
         "Total records excluded = 5\r\n\r\n"
         "In order to transmit your file to Quillory's Print and Mail Dept., select\r\n"
         "\"Outsourcing Services => Print and Mail Service\" from the \"Module\" menu.\r\n\r\n"
         "IMPORTANT: If you ordered a 1-page or 2-page letter insert, be sure to\r\n"
         "create your letter using Microsoft Word and include it with your transmittal."},
        {RollForwardKind::ClientBackup, "Creating backup...", true,
         "Client backup file successfully created!\r\n\r\nTotal records exported = 1234\r\n"
         "Total records excluded = 5\r\n\r\nTo restore this backup, select \"Restore\" from the \"File\" menu."},
        {RollForwardKind::MasterFile, "Importing", false,
         "Master file has been successfully created!\r\n\r\nClick OK to create the detail file."},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.caption);
        avi_.SetResultKind(c.kind);
        avi_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&avi_));
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_TRUE(avi_.Animation().Playing());
        avi_.SetImportedCount(1200);
        avi_.CountImported(34);
        avi_.CountExcluded(5);
        if (c.atButton)
            ExpectMessageAtButton(c.message);
        else
            ExpectMessageAtCorner(c.message);
        const size_t beeps = dialogs_.Beeps().size();
        avi_.Finish();
        EXPECT_EQ(dialogs_.Beeps().size(), beeps + 1) << "a beep before the closing message";
        EXPECT_FALSE(avi_.isVisible());
        EXPECT_FALSE(avi_.Animation().Playing());
        EXPECT_EQ(avi_.ResultKind(), RollForwardKind::Import);
    }
}

TEST_F(RollForwardAviTest, CancelConfirmedStopsTheJobWithoutClosingMessage) {
    ExpectConfirmCancel(DialogResult::Yes);
    int records = 0;
    {
        ProgressJob job(avi_, RollForwardKind::Import, "Importing clients.txt", 50);
        ClickCancelSoon();
        for (int i = 0; i < 50; ++i) {
            if (!job.NextRecord()) break;
            job.Step("Client ID C" + std::to_string(i));
            job.Window().CountImported();
            ++records;
        }
        EXPECT_TRUE(job.Cancelled());
        EXPECT_EQ(records, 0) << "the job stops at its first look at the events after the click";
        EXPECT_EQ(avi_.WorkingOn(), "Canceling...");
        EXPECT_EQ(FromQString(avi_.CancelButton().text()), "Wait");
        // The job's working-on text no longer replaces "Canceling...".
        avi_.SetWorkingOn("Client ID C2");
        EXPECT_EQ(avi_.WorkingOn(), "Canceling...");
        // A second click asks nothing again.
        QTest::mouseClick(&avi_.CancelButton(), Qt::LeftButton);
        job.Finish();
    }
    EXPECT_FALSE(avi_.isVisible());
    EXPECT_EQ(dialogs_.Prompts().size(), 2u) << "the confirmation (and its beep) only";
}

TEST_F(RollForwardAviTest, CancelAnsweredNoLeavesTheJobRunning) {
    ExpectConfirmCancel(DialogResult::No);
    int records = 0;
    {
        ProgressJob job(avi_, RollForwardKind::Export, "Exporting...", 20);
        EXPECT_EQ(Caption(), "Exporting...");
        ClickCancelSoon();
        while (records < 20 && job.NextRecord()) {
            job.Step();
            job.Window().CountImported();
            ++records;
        }
        EXPECT_FALSE(job.Cancelled());
        EXPECT_EQ(FromQString(avi_.CancelButton().text()), "Cancel");
        EXPECT_EQ(avi_.PartsComplete(), 20);
        ExpectMessageAtButton("Export complete!\r\n\r\nTotal records exported = 20\r\nTotal records excluded = 0");
        job.Finish();
    }
    EXPECT_EQ(records, 20);
}

TEST_F(RollForwardAviTest, NextShowWithoutKindIsAnImport) {
    avi_.SetResultKind(RollForwardKind::Export);
    avi_.show();
    EXPECT_EQ(Caption(), "Exporting");
    ExpectMessageAtButton("Export complete!\r\n\r\nTotal records exported = 0\r\nTotal records excluded = 0");
    avi_.Finish();

    avi_.show();
    EXPECT_EQ(Caption(), "Importing");
    ExpectMessageAtButton("Import complete!\r\n\r\nTotal records imported = 0\r\nTotal records excluded = 0");
    avi_.Finish();

    // A job that ends without its message falls back too.
    avi_.SetResultKind(RollForwardKind::ClientBackup);
    avi_.show();
    avi_.FinishQuietly();
    EXPECT_EQ(avi_.ResultKind(), RollForwardKind::Import);
}

TEST_F(RollForwardAviTest, UserCannotCloseTheWindowWhileAJobRuns) {
    avi_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&avi_));
    EXPECT_FALSE(avi_.CanClose());
    EXPECT_FALSE(avi_.windowFlags() & Qt::WindowCloseButtonHint) << "no close box in the title bar";
    EXPECT_TRUE(avi_.windowFlags() & Qt::WindowStaysOnTopHint);

    avi_.close();
    EXPECT_TRUE(avi_.isVisible()) << "the window system's close request";
    QTest::keyClick(&avi_, Qt::Key_Escape);
    EXPECT_TRUE(avi_.isVisible()) << "Escape";
    avi_.reject();
    EXPECT_TRUE(avi_.isVisible());

    ExpectMessageAtButton("Import complete!\r\n\r\nTotal records imported = 0\r\nTotal records excluded = 0");
    avi_.Finish();
    EXPECT_FALSE(avi_.isVisible());
    EXPECT_TRUE(avi_.CanClose());
}

TEST_F(RollForwardAviTest, ShowingAgainStartsFromZero) {
    // A cancelled job first.
    ExpectConfirmCancel(DialogResult::Yes);
    avi_.show();
    avi_.SetTotalParts(10);
    avi_.SetPartsComplete(7);
    avi_.SetImportedCount(7);
    avi_.SetExcludedCount(3);
    avi_.SetWorkingOn("Client ID ACME");
    QTest::mouseClick(&avi_.CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(avi_.Cancelled());
    avi_.Finish();

    avi_.show();
    EXPECT_FALSE(avi_.Cancelled());
    EXPECT_EQ(avi_.PartsComplete(), 0);
    EXPECT_EQ(avi_.ProgressBar().value(), 0);
    EXPECT_EQ(avi_.ImportedCount(), 0);
    EXPECT_EQ(avi_.ExcludedCount(), 0);
    EXPECT_EQ(avi_.WorkingOn(), "");
    EXPECT_EQ(FromQString(avi_.CancelButton().text()), "Cancel");
    avi_.SetWorkingOn("Client ID BETA");
    EXPECT_EQ(avi_.WorkingOn(), "Client ID BETA");
    avi_.FinishQuietly();
}

TEST_F(RollForwardAviTest, BarCountsPartsWithinItsTotal) {
    avi_.show();
    struct BarCase {
        int32_t total;
        int32_t parts;
        int32_t shown;
    };
    const BarCase cases[] = {{4, 2, 2}, {4, 4, 4}, {4, 9, 4}, {4, -1, 0}, {0, 3, 0}, {1000000, 999999, 999999}};
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " " + std::to_string(c.parts));
        avi_.SetTotalParts(c.total);
        avi_.SetPartsComplete(c.parts);
        EXPECT_EQ(avi_.PartsComplete(), c.shown);
        EXPECT_EQ(avi_.ProgressBar().value(), c.shown);
    }
    avi_.SetTotalParts(3);
    avi_.SetPartsComplete(0);
    for (int i = 0; i < 5; ++i) avi_.StepPart();
    EXPECT_EQ(avi_.PartsComplete(), 3);
    avi_.FinishQuietly();
}

TEST_F(RollForwardAviTest, JobScopeEndsTheDisplayAlsoOnAnError) {
    // An error leaving the job: the window closes without its message (the
    // error has its own box).
    EXPECT_THROW(
        {
            ProgressJob job(avi_, RollForwardKind::Export, "Exporting...", 3);
            job.Step();
            throw platform::EAbort();
        },
        platform::EAbort);
    EXPECT_FALSE(avi_.isVisible());
    EXPECT_EQ(avi_.ResultKind(), RollForwardKind::Import);

    // A job that forgets Finish still reports.
    {
        ProgressJob job(avi_, RollForwardKind::ClientBackup, {}, 2);
        EXPECT_EQ(Caption(), "Creating backup...");
        job.Window().CountImported(2);
        ExpectMessageAtButton("Client backup file successfully created!\r\n\r\nTotal records exported = 2\r\n"
                              "Total records excluded = 0\r\n\r\nTo restore this backup, select \"Restore\" from "
                              "the \"File\" menu.");
    }
    EXPECT_FALSE(avi_.isVisible());
}

TEST_F(RollForwardAviTest, PictureDuringAJob) {
    ProgressJob job(avi_, RollForwardKind::Import, "Importing clients.txt", 10);
    for (int i = 0; i < 4; ++i) job.Step("Client ID C" + std::to_string(i));
    shell::testing::ExpectWindowLooksRight(avi_, "roll_forward_avi");
    EXPECT_EQ(Caption(), "Importing clients.txt");
    EXPECT_TRUE(avi_.ProgressBar().isVisible());
    EXPECT_EQ(avi_.ProgressBar().value(), 4);
    EXPECT_EQ(avi_.ProgressBar().maximum(), 10);
    EXPECT_TRUE(avi_.Animation().isVisible());
    EXPECT_TRUE(avi_.CancelButton().isVisible());
    EXPECT_EQ(FromQString(avi_.CancelButton().text()), "Cancel");
    // The working-on line is laid out but not shown.
    EXPECT_FALSE(avi_.WorkingOnLabel().isVisible());
    EXPECT_FALSE(avi_.WorkingOnText().isVisible());
    EXPECT_EQ(FromQString(avi_.WorkingOnLabel().text()), "Working on: ");
    EXPECT_EQ(avi_.WorkingOn(), "Client ID C3");
    ExpectMessageAtButton("Import complete!\r\n\r\nTotal records imported = 0\r\nTotal records excluded = 0");
    job.Finish();
}

} // namespace
} // namespace roll_forward_avi_test
} // namespace clients
