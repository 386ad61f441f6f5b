// Tests of the client/state distribution, run from the client management
// window as a person does (the form chosen in the dialog, the year box,
// the save dialog scripted): the file against one worked out by hand (a
// return naming one state twice counts twice, void returns and all-void
// clients left out, the year filter, a client without its Client row,
// state values holding quotes, the totals line), the forms offered only
// when they have tables, the extension of the chosen file type, the
// refusals (an open form window, no states), an old file kept when the
// save fails, the selection of return tables by prefix, and a picture of
// the dialog.
#include "clients/client_state_distribution.h"
#include "clients/client_state_distribution_command.h"
#include "clients/client_state_distribution_dialog.h"

#include "shell/hint_text.h"
#include "tests/clients/client_reports_window_fixture.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>

namespace clients::testing {
namespace client_state_distribution_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;

class ClientStateDistributionTest : public ClientReportsWindowTest {
protected:
    // 1099-R returns of five clients (ACME, QUOT and VOID of 2024, BETA of
    // 2023, GONE without a Client row) and one 1099-NEC table.
    void StoreReturnsByHand() {
        AddFilers({{"ACME", "Acme Widgets", "EIN", "123456789"},
                   {"BETA", "Beta, Inc.", "EIN", "223456789", "2023"},
                   {"QUOT", "Quote Co", "EIN", "323456789"},
                   {"VOID", "All Void", "EIN", "423456789"}});
        StoreCurrent("T009", "ACME",
                     {{false, "CA", "CA"}, {false, "CA", "NY"}, {false, "NY", ""}, {true, "TX", "TX"}, {false, "", ""}});
        StoreCurrent("T009", "BETA", {{false, "OR", ""}});
        StoreCurrent("T009", "GONE", {{false, "FL", ""}});
        StoreCurrent("T009", "QUOT", {{false, "O'", "\"Z"}});
        StoreCurrent("T009", "VOID", {{true, "WA", ""}});
        StoreCurrent("T0NE", "ACME", {{false, "CA", ""}});
    }

    // Answers the form dialog once it shows: notes the items offered,
    // chooses `form`, sets the year box and clicks OK (or Cancel).
    void ChooseForm(std::string form, bool yearOnly, bool ok = true) {
        qytest::AnswerNextModal([this, form = std::move(form), yearOnly, ok](QWidget* modal) {
            auto* dialog = dynamic_cast<TfmClientStateDistribution*>(modal);
            ASSERT_NE(dialog, nullptr);
            windowHiddenMeanwhile_ = !window_->isVisible();
            offered_.clear();
            for (QRadioButton* item : dialog->FormItems())
                if (item->isEnabled()) offered_.push_back(FromQString(item->text()));
            for (QRadioButton* item : dialog->FormItems())
                if (FromQString(item->text()) == form) QTest::mouseClick(item, Qt::LeftButton);
            if (dialog->YearBox().isChecked() != yearOnly) QTest::mouseClick(&dialog->YearBox(), Qt::LeftButton);
            QTest::mouseClick(ok ? &dialog->OkButton() : &dialog->CancelButton(), Qt::LeftButton);
        });
    }

    void ExpectSaved(const std::string& defaultName, const std::string& chosen, int32_t filterIndex,
                     const std::string& written) {
        dialogs_.ExpectSaveFile(kDistributionSaveTitle, program_.ExportFolder, defaultName, kDistributionSaveFilter,
                                chosen, filterIndex);
        dialogs_.ExpectMessageBox(std::string(kDistributionSaved) + written, kDistributionCaption, DialogButtons::Ok,
                                  DialogIcon::Information, DialogResult::Ok);
    }

    bool windowHiddenMeanwhile_ = false;
    std::vector<std::string> offered_;
};

TEST_F(ClientStateDistributionTest, FileMatchesTheCountsWorkedOutByHand) {
    StoreReturnsByHand();
    struct Case {
        const char* how;
        bool yearOnly;
        std::string chosen;
        int32_t filterIndex;
        std::string written;
        std::string defaultName;
        std::vector<std::string> lines;
    };
    const std::string out = folder_.File("dist");
    const std::vector<Case> cases = {
        {"reporting year only, text file type",
         true,
         out + "1",
         2,
         out + "1.txt",
         "2024 1099-R State Distribution",
         {R"("CLIENT ID",NAME,1099-R,"""Z",CA,NY,O',TOTAL)", R"(ACME,"ACME WIDGETS",4,,3,2,,5)",
          R"(QUOT,"QUOTE CO",1,1,,,1,2)", R"(,TOTALS,5,1,3,2,1,7)"}},
        {"all years, csv file type",
         false,
         out + "2",
         1,
         out + "2.csv",
         "1099-R State Distribution",
         {R"("CLIENT ID",NAME,1099-R,"""Z",CA,FL,NY,O',OR,TOTAL)", R"(ACME,"ACME WIDGETS",4,,3,,2,,,5)",
          R"(BETA,"BETA, INC.",1,,,,,,1,1)", R"(,,1,,,1,,,,1)", R"(QUOT,"QUOTE CO",1,1,,,,1,,2)",
          R"(,TOTALS,7,1,3,1,2,1,1,9)"}},
        {"extension typed",
         true,
         out + "3.dat",
         2,
         out + "3.dat",
         "2024 1099-R State Distribution",
         {R"("CLIENT ID",NAME,1099-R,"""Z",CA,NY,O',TOTAL)", R"(ACME,"ACME WIDGETS",4,,3,2,,5)",
          R"(QUOT,"QUOTE CO",1,1,,,1,2)", R"(,TOTALS,5,1,3,2,1,7)"}},
    };
    MakeWindow();
    ASSERT_TRUE(Action("acStateDistribution").isEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ChooseForm("1099-R", c.yearOnly);
        ExpectSaved(c.defaultName, c.chosen, c.filterIndex, c.written);
        Action("acStateDistribution").trigger();
        dialogs_.Verify();
        EXPECT_EQ(offered_, (std::vector<std::string>{"1099-NEC", "1099-R"}));
        EXPECT_TRUE(windowHiddenMeanwhile_);
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(FileText(c.written), CrLfLines(c.lines));
        ASSERT_FALSE(explored_.empty());
        EXPECT_EQ(explored_.back(), std::filesystem::path(c.written).parent_path().string());
        ASSERT_FALSE(mainWindow_.TrayMessages().empty());
        EXPECT_EQ(mainWindow_.TrayMessages().back(), (std::pair<std::string, std::string>{"", ""}));
        EXPECT_FALSE(mainWindow_.BusyCursor());
    }
    EXPECT_NE(std::find(mainWindow_.TrayMessages().begin(), mainWindow_.TrayMessages().end(),
                        std::pair<std::string, std::string>{"Preparing...", "2024 1099-R State Distribution"}),
              mainWindow_.TrayMessages().end());
}

TEST_F(ClientStateDistributionTest, RefusalsAndNothingToReport) {
    AddFilers({{"ACME", "Acme Widgets", "EIN", "123456789"}});
    MakeWindow();

    // An open form window.
    formWindows_ = {"W-2 - Acme Widgets", "1099-R - Acme Widgets"};
    ExpectErrorBox(dialogs_, "Please close Form \"W-2 - Acme Widgets\" and try again.");
    Action("acStateDistribution").trigger();
    dialogs_.Verify();
    formWindows_.clear();

    // No return table of any of the forms.
    StoreCurrent("T004", "ACME", {{false, "CA", ""}}); // 1099-A: not offered
    dialogs_.ExpectMessageBox(kDistributionNoStates, kDistributionCaption, DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    Action("acStateDistribution").trigger();
    dialogs_.Verify();

    // Tables, but no state on a non-void return; then Cancel in the dialog.
    StoreCurrent("T0NE", "ACME", {{false, "", ""}, {true, "CA", "NY"}});
    ChooseForm("1099-NEC", true);
    dialogs_.ExpectMessageBox(kDistributionNoStates, kDistributionCaption, DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    Action("acStateDistribution").trigger();
    dialogs_.Verify();
    EXPECT_EQ(offered_, (std::vector<std::string>{"1099-NEC"}));
    ChooseForm("1099-NEC", true, false);
    Action("acStateDistribution").trigger();
    dialogs_.Verify();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(mainWindow_.BusyCursor());
}

// A save that fails and a save that is cancelled leave an old file as it
// was, and leave no other file behind.
TEST_F(ClientStateDistributionTest, AnOldFileSurvivesAFailedOrCancelledSave) {
    AddFilers({{"ACME", "Acme Widgets", "EIN", "123456789"}});
    StoreCurrent("T0NE", "ACME", {{false, "CA", ""}});
    const std::string target = folder_.File("saved.csv");
    std::filesystem::create_directories(target);
    std::ofstream(target + "/keep.txt") << "old";
    const std::string oldFile = folder_.File("old.csv");
    std::ofstream(oldFile, std::ios::binary) << "old contents";
    MakeWindow();
    const auto entries = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.File("")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = entries();

    ChooseForm("1099-NEC", true);
    dialogs_.ExpectSaveFile(kDistributionSaveTitle, program_.ExportFolder, "2024 1099-NEC State Distribution",
                            kDistributionSaveFilter, target, 1);
    ExpectErrorBox(dialogs_, std::string(kDistributionWriteFailed) + ".");
    Action("acStateDistribution").trigger();
    dialogs_.Verify();
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(FileText(target + "/keep.txt"), "old");

    ChooseForm("1099-NEC", true);
    dialogs_.ExpectSaveFile(kDistributionSaveTitle, program_.ExportFolder, "2024 1099-NEC State Distribution",
                            kDistributionSaveFilter, std::nullopt, 1);
    Action("acStateDistribution").trigger();
    dialogs_.Verify();
    EXPECT_EQ(FileText(oldFile), "old contents");
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(mainWindow_.BusyCursor());
}

TEST(ClientStateDistributionTables, ReturnTablesAreChosenByTheFormsPrefix) {
    const std::vector<std::string> tables = {"T009ZED", "T009", "T009A",  "t009LOW", "T0NEACME", "T00AACME",
                                             "Client",  "T009 ", "T0W2X", "T0W2Y",   "TW2CX",    "T00BQ"};
    struct Case {
        std::string prefix;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{"T009", {"T009A", "T009ZED"}}, Case{"T0W2", {"T0W2X", "T0W2Y"}},
                          Case{"TW2C", {"TW2CX"}}, Case{"T001", {}}, Case{"", {}}}) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(DistributionTablesOf(tables, c.prefix), c.expected);
    }
    // Dialog order: 1099-B, -DIV, -INT, -K, -MISC, -NEC, -OID, -R, W-2.
    EXPECT_EQ(CountDistributionTables(tables), (std::array<int32_t, 9>{1, 0, 0, 0, 1, 1, 0, 2, 2}));
}

TEST_F(ClientStateDistributionTest, Screenshot) {
    TfmClientStateDistribution dialog;
    const std::array<bool, 9> enabled{false, true, false, false, true, true, false, true, true};
    dialog.SetForms(kDistributionForms, enabled);
    dialog.show();
    EXPECT_EQ(FromQString(dialog.windowTitle()), " Client/State Distribution ");
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(FromQString(dialog.FormGroup().title()), " Select a Form ");
    ASSERT_EQ(dialog.FormItems().size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(FromQString(dialog.FormItems()[i]->text()), kDistributionForms[i]);
        EXPECT_EQ(dialog.FormItems()[i]->isEnabled(), enabled[i]) << i;
    }
    // Three columns: the fourth item starts the second row.
    EXPECT_EQ(dialog.FormItems()[3]->x(), dialog.FormItems()[0]->x());
    EXPECT_GT(dialog.FormItems()[3]->y(), dialog.FormItems()[0]->y());
    EXPECT_EQ(FromQString(dialog.YearBox().text()), "Reporting year 2024 only");
    EXPECT_TRUE(dialog.YearBox().isChecked());
    EXPECT_EQ(shell::Hint(dialog.YearBox()), "Remove the checkmark for ALL reporting years|");
    EXPECT_EQ(dialog.YearFilter(), "2024");
    EXPECT_FALSE(dialog.OkButton().isEnabled());
    shell::testing::ExpectWindowLooksRight(dialog, "client_state_distribution");
    QTest::mouseClick(dialog.FormItems()[4], Qt::LeftButton);
    EXPECT_TRUE(dialog.OkButton().isEnabled());
    QTest::mouseClick(&dialog.YearBox(), Qt::LeftButton);
    EXPECT_EQ(dialog.YearFilter(), "");
    shell::testing::ExpectWindowLooksRight(dialog, "client_state_distribution_chosen");
    QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ChosenForm(), "1099-MISC");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace client_state_distribution_test
} // namespace clients::testing
