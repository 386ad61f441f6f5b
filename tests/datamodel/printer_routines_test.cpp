// Tests of the printer helpers: the printer description, the failures that
// end the operation through the error window, the selected printer's name
// and the paper size.
#include "datamodel/printer_routines.h"

#include "platform/base/exception.h"
#include "platform/print/printer.h"
#include "platform/print/printer_description.h"
#include "platform/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace datamodel {
namespace {

using platform::print::DMPAPER_LEGAL;
using platform::print::DMPAPER_LETTER;
using platform::print::Printer;
using platform::print::PrinterList;
using platform::settings::SettingsKey;
using platform::settings::SettingsStore;
using platform::settings::SettingsValue;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// Removes the test's settings folder after the store's final flush.
struct PrinterRoutinesFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("qy-printer-routines-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ~PrinterRoutinesFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

class PrinterRoutinesTest : public ::testing::Test {
protected:
    PrinterRoutinesTest() : store_((folder_.path / "s.qys").string()) {
        SettingsKey& laser = store_.CreateKey("Printers\\Office Laser");
        laser.SetValue("Comment", SettingsValue::OfString("2nd floor"));
        laser.SetValue("Location", SettingsValue::OfString("Room 201"));
        laser.SetValue("Driver", SettingsValue::OfString("Generic PCL"));
        laser.SetValue("Port", SettingsValue::OfString("lpd://10.0.0.5/q"));
        laser.SetValue("Share", SettingsValue::OfString("laser1"));
        laser.SetValue("Shared", SettingsValue::OfString("1"));
        laser.SetValue("Direct", SettingsValue::OfString("1"));
        store_.CreateKey("Printers\\Remote").SetValue("Server", SettingsValue::OfString("\\\\PRINTSRV"));
        printer_ = std::make_unique<Printer>(PrinterList(store_));
    }

    PrinterRoutinesFolder folder_;
    SettingsStore store_;
    std::unique_ptr<Printer> printer_;
    platform::ui::ScriptedDialogs dialogs_;
};

TEST_F(PrinterRoutinesTest, DescribesTheNamedPrinterAndSelectsIt) {
    TPrinterInfo info;
    info.Reserved = 77;
    GetPrinterInfo(dialogs_, *printer_, "office laser", info);
    EXPECT_EQ(info.PrinterIndex, 1);
    EXPECT_EQ(info.PrinterName, "Office Laser");
    EXPECT_EQ(info.ServerName, "LOCAL");
    EXPECT_EQ(info.ShareName, "laser1");
    EXPECT_EQ(info.Comment, "2nd floor");
    EXPECT_EQ(info.Location, "Room 201");
    EXPECT_EQ(info.DriverName, "Generic PCL");
    EXPECT_EQ(info.PortName, "lpd://10.0.0.5/q");
    EXPECT_FALSE(info.IsDefault);
    EXPECT_TRUE(info.IsShared);
    EXPECT_FALSE(info.IsQueued);
    EXPECT_TRUE(info.IsDirect);
    EXPECT_EQ(info.Reserved, 77);
    EXPECT_EQ(GetCurrentPrinterName(*printer_), "Office Laser");

    GetPrinterInfo(dialogs_, *printer_, "Remote", info);
    EXPECT_EQ(info.ServerName, "\\\\PRINTSRV");
    EXPECT_EQ(info.Location, "");
    dialogs_.Verify();
}

TEST_F(PrinterRoutinesTest, AnUnknownNameDescribesTheDefaultPrinter) {
    TPrinterInfo info;
    GetPrinterInfo(dialogs_, *printer_, "Office Laser", info); // another printer selected first
    GetPrinterInfo(dialogs_, *printer_, "No Such Printer", info);
    EXPECT_EQ(info.PrinterIndex, 0);
    EXPECT_EQ(info.PrinterName, "RODURID");
    EXPECT_TRUE(info.IsDefault);
    EXPECT_TRUE(info.IsQueued);
    EXPECT_EQ(GetCurrentPrinterName(*printer_), "RODURID");
    dialogs_.Verify();
}

TEST_F(PrinterRoutinesTest, FailuresEndTheOperationThroughTheErrorWindow) {
    struct Case {
        const char* what;
        std::function<void(SettingsStore&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"printer removed since the list was read",
         [](SettingsStore& store) { store.DeleteKey("Printers\\Office Laser"); },
         "(Error 1801) The printer name is invalid. (Zelm.GetPrinterInfo)."},
        {"description cannot be read",
         [](SettingsStore& store) {
             store.OpenKey("Printers\\Office Laser")->SetValue("Port", SettingsValue::OfBinary({1}));
         },
         "(Error 13) The data is invalid. (GetPrinter)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printer_->Refresh();
        c.breakIt(store_);
        dialogs_.ExpectMessageBox(c.message, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        TPrinterInfo info;
        EXPECT_THROW(GetPrinterInfo(dialogs_, *printer_, "Office Laser", info), platform::EAbort);
        EXPECT_EQ(info.PrinterName, "");
        dialogs_.Verify();
        store_.CreateKey("Printers\\Office Laser").DeleteValue("Port");
    }
}

TEST_F(PrinterRoutinesTest, SetPaperSizeChangesTheSelectedPrintersPaper) {
    struct Case {
        int32_t size;
        int16_t paper;
        int32_t pageHeight; // at 600 dots per inch
    };
    const Case cases[] = {{0, DMPAPER_LEGAL, 8400}, {1, DMPAPER_LETTER, 6600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        printer_->SetPrinterIndex(0);
        printer_->DeviceSettings().PaperSize = c.size == 0 ? DMPAPER_LETTER : DMPAPER_LEGAL;
        printer_->Reselect();
        printer_->DeviceSettings().Fields = 0;
        SetPaperSize(*printer_, c.size);
        EXPECT_EQ(printer_->DeviceSettings().PaperSize, c.paper);
        EXPECT_EQ(printer_->DeviceSettings().Fields, platform::print::DM_PAPERSIZE);
        EXPECT_EQ(printer_->PaperSize(), c.paper); // re-selected: in effect at once
        EXPECT_EQ(printer_->PageHeight(), c.pageHeight);
    }
}

TEST_F(PrinterRoutinesTest, SetPaperSizeOfAnyOtherValueChangesNothing) {
    printer_->SetPrinterIndex(0);
    SetPaperSize(*printer_, 0);
    printer_->DeviceSettings().Fields = 0;
    for (int32_t size : {2, -1, 5}) {
        SetPaperSize(*printer_, size);
        EXPECT_EQ(printer_->DeviceSettings().PaperSize, DMPAPER_LEGAL);
        EXPECT_EQ(printer_->DeviceSettings().Fields, 0u);
        EXPECT_EQ(printer_->PaperSize(), DMPAPER_LEGAL);
    }
}

} // namespace
} // namespace datamodel
