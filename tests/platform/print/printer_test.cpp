// Tests of the printer object: selection, device settings that take effect
// only on re-selection, and the page geometry of letter and legal paper
// (legal laid out as letter on a printer that takes no legal paper).
#include "platform/print/printer.h"

#include "platform/print/printer_errors.h"

#include <gtest/gtest.h>

#include "print_test_folder.h"

namespace platform::print {
namespace {

using platform::settings::SettingsKey;
using platform::settings::SettingsStore;
using platform::settings::SettingsValue;

class PrinterTest : public ::testing::Test {
protected:
    PrinterTest()
        : store_(folder_.File("s.qys")) {
        SettingsKey& laser = store_.CreateKey("Printers\\Laser");
        laser.SetValue("ResolutionX", SettingsValue::OfInteger(300));
        laser.SetValue("ResolutionY", SettingsValue::OfInteger(300));
        laser.SetValue("OffsetLeft", SettingsValue::OfInteger(50));
        laser.SetValue("OffsetTop", SettingsValue::OfInteger(40));
        laser.SetValue("MarginRight", SettingsValue::OfInteger(30));
        laser.SetValue("MarginBottom", SettingsValue::OfInteger(20));
        store_.CreateKey("Printers\\Legal Tray").SetValue("Paper", SettingsValue::OfString("Legal"));
    }

    print_test::FolderGuard folder_;
    SettingsStore store_;
};

TEST_F(PrinterTest, StartsOnTheDefaultPrinterWithItsGeometry) {
    Printer printer{PrinterList(store_)};
    EXPECT_EQ(printer.PrinterIndex(), 0);
    EXPECT_EQ(printer.SelectedName(), "RODURID");
    EXPECT_EQ(printer.DotsPerInchX(), 600);
    EXPECT_EQ(printer.PhysicalWidth(), 5100);
    EXPECT_EQ(printer.PhysicalHeight(), 6600);
    EXPECT_EQ(printer.PageWidth(), 5100);
    EXPECT_EQ(printer.PhysicalOffsetX(), 0);
}

TEST_F(PrinterTest, SelectionGivesThePrintableAreaAndOffsets) {
    Printer printer{PrinterList(store_)};
    printer.SetPrinterIndex(printer.Printers().IndexOf("laser"));
    EXPECT_EQ(printer.SelectedName(), "Laser");
    EXPECT_EQ(printer.PhysicalWidth(), 2550);
    EXPECT_EQ(printer.PhysicalHeight(), 3300);
    EXPECT_EQ(printer.PhysicalOffsetX(), 50);
    EXPECT_EQ(printer.PhysicalOffsetY(), 40);
    EXPECT_EQ(printer.PageWidth(), 2550 - 50 - 30);
    EXPECT_EQ(printer.PageHeight(), 3300 - 40 - 20);

    printer.SetPrinterIndex(printer.Printers().IndexOf("Legal Tray"));
    EXPECT_EQ(printer.PaperSize(), DMPAPER_LEGAL);
    EXPECT_EQ(printer.DeviceSettings().PaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(printer.PhysicalHeight(), 4200);

    printer.SetPrinterIndex(-1);
    EXPECT_EQ(printer.SelectedName(), "RODURID");
    EXPECT_THROW(printer.SetPrinterIndex(3), EPrinterError);
    EXPECT_THROW(printer.SetPrinterIndex(-2), EPrinterError);
    EXPECT_EQ(printer.SelectedName(), "RODURID");
}

TEST_F(PrinterTest, DeviceSettingsTakeEffectOnReselectionAndResetOnANewSelection) {
    Printer printer{PrinterList(store_)};
    printer.SetPrinterIndex(printer.Printers().IndexOf("Laser"));
    printer.DeviceSettings().PaperSize = DMPAPER_LEGAL;
    printer.DeviceSettings().Fields |= DM_PAPERSIZE;
    EXPECT_EQ(printer.PhysicalHeight(), 3300);
    printer.Reselect();
    EXPECT_EQ(printer.PaperSize(), DMPAPER_LEGAL);
    EXPECT_EQ(printer.PhysicalHeight(), 4200);
    EXPECT_EQ(printer.PageHeight(), 4200 - 40 - 20);

    printer.SetPrinterIndex(printer.PrinterIndex());
    EXPECT_EQ(printer.PaperSize(), DMPAPER_LETTER);
    EXPECT_EQ(printer.DeviceSettings().Fields, 0u);

    printer.DeviceSettings().PaperSize = 9; // not a paper this system lays out
    printer.Reselect();
    EXPECT_EQ(printer.PaperSize(), DMPAPER_LETTER);
}

// A printer that takes no legal paper keeps printing on letter when the
// settings ask for legal, its own default included.
TEST_F(PrinterTest, APrinterWithoutLegalPaperLaysLegalSettingsOutAsLetter) {
    SettingsKey& office = store_.CreateKey("Printers\\Letter Only");
    office.SetValue("LetterOnly", SettingsValue::OfInteger(1));
    office.SetValue("Paper", SettingsValue::OfString("Legal"));
    Printer printer{PrinterList(store_)};
    printer.SetPrinterIndex(printer.Printers().IndexOf("Letter Only"));
    EXPECT_TRUE(printer.Selected().LetterOnly);
    EXPECT_EQ(printer.PaperSize(), DMPAPER_LETTER);
    printer.DeviceSettings().PaperSize = DMPAPER_LEGAL;
    printer.DeviceSettings().Fields |= DM_PAPERSIZE;
    printer.Reselect();
    EXPECT_EQ(printer.PaperSize(), DMPAPER_LETTER);
    EXPECT_EQ(printer.PhysicalHeight(), 3300);
    EXPECT_EQ(printer.DeviceSettings().PaperSize, DMPAPER_LEGAL) << "the settings stand as asked";

    printer.SetPrinterIndex(printer.Printers().IndexOf("Legal Tray"));
    EXPECT_FALSE(printer.Selected().LetterOnly);
    EXPECT_EQ(printer.PaperSize(), DMPAPER_LEGAL);
}

TEST_F(PrinterTest, RefreshKeepsTheSelectionByNameOrFallsBackToTheDefault) {
    Printer printer{PrinterList(store_)};
    printer.SetPrinterIndex(printer.Printers().IndexOf("Legal Tray"));
    store_.CreateKey("Printers\\Another");
    printer.Refresh();
    EXPECT_EQ(printer.SelectedName(), "Legal Tray");
    EXPECT_EQ(printer.Printers().Count(), 4);
    store_.DeleteKey("Printers\\Legal Tray");
    printer.Refresh();
    EXPECT_EQ(printer.SelectedName(), "RODURID");
}

} // namespace
} // namespace platform::print
