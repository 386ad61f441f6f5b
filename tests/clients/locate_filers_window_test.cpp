// Tests of the filers-by-TIN list, driven as the form windows fill it and as
// a person uses it: the caption with the TIN, the rows (the registry's form
// name by the table's prefix or else the table name, the counter filled to
// ten digits), emptying the list, printing it on the report printer chosen
// in the printer setup (read back from the PDF) or nothing after Cancel,
// the tray message cleared by Close, and a picture of the window.
#include "clients/locate/locate_filers_window.h"

#include "datamodel/program_values.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/printer_choice.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace clients {
namespace locate_filers_window_test {
namespace {

using platform::ui::FromQString;
using Rows = std::vector<std::vector<std::string>>;
using Tray = std::pair<std::string, std::string>;

constexpr const char* kTin = "123456789";
constexpr const char* kTinCaption = "Filers Who Issued a (Non-Void) Return to TIN = 123456789";

struct Filer {
    std::string clientId;
    std::string tableName;
    int32_t counter;
    std::string taxpayerId;
};

// What a search across the clients finds for one TIN.
const std::vector<Filer> kFilers = {
    {"ACME", "T00AACME", 42, kTin},
    {"BETA", "TW2CBETA", 7, kTin},
    {"GAMMA", "T5CMGAMMA", 1234567890, kTin},
};

class LocateFilersWindowTest : public ::testing::Test {
protected:
    LocateFilersWindowTest() {
        program_.PdfFolder = pdfFolder_.Path().string();
        program_.PrintMethod = "L";
        program_.PrefLaserReportPrinter = "Office Laser";
        window_ = std::make_unique<TfmLocateFilers>(services_.Services(), program_, mainWindow_);
    }
    ~LocateFilersWindowTest() override {
        window_.reset();
        EXPECT_NO_THROW(services_.dialogs.Verify());
    }

    // Fills the list as the form windows do, and shows it.
    void FillAndShow(const std::vector<Filer>& filers) {
        window_->ClearFilers();
        window_->SetTIN(kTin);
        for (const Filer& filer : filers)
            window_->AddFiler(filer.clientId, filer.tableName, filer.counter, filer.taxpayerId);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    Rows ListRows() const {
        const QTableWidget& list = window_->FilerList();
        Rows rows;
        for (int row = 0; row < list.rowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < list.columnCount(); ++column)
                cells.push_back(FromQString(list.item(row, column)->text()));
            rows.push_back(std::move(cells));
        }
        return rows;
    }

    platform::testing::TempDir pdfFolder_;
    shell::testing::TestServices services_;
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow mainWindow_;
    std::unique_ptr<TfmLocateFilers> window_;
};

// The caption names the TIN; each row shows the client, the form the
// table's prefix names (or the table name for a prefix no form has), the
// taxpayer id and the counter filled to ten digits; ClearFilers empties the
// list for the next search.
TEST_F(LocateFilersWindowTest, ListsTheFilersUnderTheTinCaption) {
    EXPECT_EQ(FromQString(window_->windowTitle()), "Filers That Issued Returns to a TIN");
    std::vector<Filer> filers = kFilers;
    filers.push_back({"DELTA", "XYZ1DELTA", 0, "987654321"});
    filers.push_back({"EPS", "T00", 5, ""});
    FillAndShow(filers);
    EXPECT_EQ(FromQString(window_->windowTitle()), kTinCaption);
    EXPECT_EQ(ListRows(), (Rows{
                              {"ACME", "1099-MISC", kTin, "0000000042"},
                              {"BETA", "W-2C", kTin, "0000000007"},
                              {"GAMMA", "1095-C", kTin, "1234567890"},
                              {"DELTA", "XYZ1DELTA", "987654321", "0000000000"},
                              {"EPS", "T00", "", "0000000005"},
                          }));
    QTableWidget& list = window_->FilerList();
    std::vector<std::string> titles;
    for (int column = 0; column < list.columnCount(); ++column)
        titles.push_back(FromQString(list.horizontalHeaderItem(column)->text()));
    EXPECT_EQ(titles, (std::vector<std::string>{"Client ID", "Tax Form", "Taxpayer ID", "Assigned ID"}));

    // A click selects the whole row.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1, 2)).center());
    EXPECT_EQ(list.selectedItems().size(), 4);

    window_->ClearFilers();
    EXPECT_EQ(list.rowCount(), 0);
    window_->SetTIN("555443333");
    window_->AddFiler("ZED", "T006ZED", 3, "555443333");
    EXPECT_EQ(ListRows(), (Rows{{"ZED", "1099-INT", "555443333", "0000000003"}}));
    EXPECT_EQ(FromQString(window_->windowTitle()), "Filers Who Issued a (Non-Void) Return to TIN = 555443333");
}

// The print tool button: the report printer of the print method offered in
// the printer setup; Cancel prints nothing, OK prints the list under the
// caption and the tray names the printer; Close hides the tray message.
TEST_F(LocateFilersWindowTest, PrintsTheListOnTheReportPrinterChosenInTheSetup) {
    for (const char* name : {"Dots", "Office Laser"}) services_.store->CreateKey(std::string("Printers\\") + name);
    services_.printer->Refresh();
    const int laser = services_.printer->Printers().IndexOf("Office Laser");
    ASSERT_GE(laser, 0);
    platform::ui::PrinterSetupRequest setup;
    setup.Printers = services_.printer->Printers().Captions();
    setup.PrinterIndex = laser;
    setup.PaperSize = 1;
    const std::string pdf = shell::PrintJobFile(program_, false, kTinCaption);
    FillAndShow(kFilers);
    EXPECT_EQ(shell::Hint(window_->PrintButton()), "Print this list|");
    EXPECT_EQ(FromQString(window_->PrintButton().toolTip()), "Print this list");

    services_.dialogs.ExpectPrinterSetup(setup, std::nullopt);
    QTest::mouseClick(&window_->PrintButton(), Qt::LeftButton);
    ASSERT_NO_THROW(services_.dialogs.Verify());
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(mainWindow_.TrayMessages(), std::vector<Tray>{Tray{}});

    services_.dialogs.ExpectPrinterSetup(setup, platform::ui::PrinterSetupChoice{laser, 1, false});
    QTest::mouseClick(&window_->PrintButton(), Qt::LeftButton);
    ASSERT_NO_THROW(services_.dialogs.Verify());
    EXPECT_EQ(mainWindow_.TrayMessages().back(), (Tray{kTinCaption, "Now printing on Office Laser"}));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::string words;
    for (const test_pdf::Word& word : test_pdf::FirstPageWords(pdf)) words += word.Text + " ";
    for (const char* text : {"Filers", "Who", "(Non-Void)", "TIN", "=", "Client", "ID", "Tax", "Form", "Taxpayer",
                             "Assigned", "ACME", "1099-MISC", "0000000042", "BETA", "W-2C", "0000000007", "GAMMA",
                             "1095-C", "1234567890", kTin}) {
        EXPECT_NE(words.find(std::string(text) + " "), std::string::npos) << text << " in: " << words;
    }

    QTest::mouseClick(&window_->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(mainWindow_.TrayMessages().back(), Tray{});
}

TEST_F(LocateFilersWindowTest, Screenshot) {
    FillAndShow(kFilers);
    EXPECT_EQ(FromQString(window_->windowTitle()), kTinCaption);
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window_->FilerList().showGrid());
    EXPECT_EQ(window_->FilerList().selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(window_->PrintButton().icon().isNull());
    EXPECT_EQ(FromQString(window_->CloseButton().text()), "Close");
    shell::testing::ExpectWindowLooksRight(*window_, "locate_filers");
}

} // namespace
} // namespace locate_filers_window_test
} // namespace clients
