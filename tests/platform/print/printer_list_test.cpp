// Tests of the installed printers: the PDF printer, printers configured in
// the settings store, the default printer, and the strict re-reading of a
// printer's description when it is opened.
#include "platform/print/printer_list.h"

#include "platform/print/printer_errors.h"

#include <gtest/gtest.h>

#include "print_test_folder.h"

namespace platform::print {
namespace {

using platform::settings::SettingsKey;
using platform::settings::SettingsStore;
using platform::settings::SettingsValue;

// A settings store of its own per test.
class PrinterListTest : public ::testing::Test {
protected:
    PrinterListTest()
        : store_(folder_.File("s.qys")) {}

    SettingsKey& Configure(const char* name) { return store_.CreateKey(std::string("Printers\\") + name); }
    static void Put(SettingsKey& key, const char* name, const char* text) {
        key.SetValue(name, SettingsValue::OfString(text));
    }

    print_test::FolderGuard folder_;
    SettingsStore store_;
};

TEST_F(PrinterListTest, ThePdfPrinterIsAlwaysThereAndIsTheDefaultWhenNothingIsConfigured) {
    PrinterList list(store_);
    ASSERT_EQ(list.Count(), 1);
    const PrinterDescription& pdf = list.At(0);
    EXPECT_EQ(pdf.Name, "RODURID");
    EXPECT_EQ(pdf.DriverName, "RODURID");
    EXPECT_EQ(pdf.PortName, "RODURID");
    EXPECT_EQ(pdf.DotsPerInchX, 600);
    EXPECT_EQ(pdf.DefaultPaper, DMPAPER_LETTER);
    EXPECT_EQ(pdf.Attributes, kPrinterAttributeQueued | kPrinterAttributeDefault);
    EXPECT_EQ(list.DefaultIndex(), 0);
    EXPECT_EQ(list.IndexOf("rodurid"), 0);
    EXPECT_EQ(list.IndexOf("Missing"), -1);
}

TEST_F(PrinterListTest, ConfiguredPrintersAreReadBack) {
    SettingsKey& laser = Configure("Office Laser");
    Put(laser, "Server", "\\\\PRINTSRV");
    Put(laser, "Share", "laser1");
    Put(laser, "Comment", "2nd floor");
    Put(laser, "Location", "Room 201");
    Put(laser, "Driver", "Generic PCL");
    Put(laser, "Port", "lpd://10.0.0.5/queue");
    Put(laser, "Default", "1");
    Put(laser, "Shared", "1");
    Put(laser, "Queued", "0");
    laser.SetValue("Direct", SettingsValue::OfInteger(1));
    laser.SetValue("ResolutionX", SettingsValue::OfInteger(1200));
    Put(laser, "ResolutionY", "600");
    Put(laser, "Paper", "LEGAL");
    Put(laser, "OffsetLeft", "100");
    Put(laser, "OffsetTop", "75");
    Put(laser, "MarginRight", "90");
    Put(laser, "MarginBottom", "80");
    Configure("Dot Matrix");

    PrinterList list(store_);
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"RODURID", "Office Laser", "Dot Matrix"}));
    // The user is shown the PDF printer for what it is; its name stays the
    // key its settings are stored under.
    EXPECT_EQ(list.Captions(), (std::vector<std::string>{"PDF file", "Office Laser", "Dot Matrix"}));
    EXPECT_EQ(PrinterCaption(" rodurid "), "PDF file");
    EXPECT_EQ(list.DefaultIndex(), 1);

    PrinterDescription expected;
    expected.Name = "Office Laser";
    expected.ServerName = "\\\\PRINTSRV";
    expected.ShareName = "laser1";
    expected.Comment = "2nd floor";
    expected.Location = "Room 201";
    expected.DriverName = "Generic PCL";
    expected.PortName = "lpd://10.0.0.5/queue";
    expected.Attributes = kPrinterAttributeDefault | kPrinterAttributeShared | kPrinterAttributeDirect;
    expected.DotsPerInchX = 1200;
    expected.DotsPerInchY = 600;
    expected.DefaultPaper = DMPAPER_LEGAL;
    expected.OffsetLeft = 100;
    expected.OffsetTop = 75;
    expected.MarginRight = 90;
    expected.MarginBottom = 80;
    EXPECT_EQ(list.At(1), expected);

    PrinterDescription plain;
    plain.Name = "Dot Matrix";
    EXPECT_EQ(list.At(2), plain);
    // The PDF printer gives up the default attribute.
    EXPECT_EQ(list.At(0).Attributes, kPrinterAttributeQueued);
}

TEST_F(PrinterListTest, UnreadableValuesTakeTheirDefaultsWhenListing) {
    SettingsKey& odd = Configure("Odd");
    Put(odd, "ResolutionX", "0");
    Put(odd, "ResolutionY", "lots");
    Put(odd, "Paper", "A4");
    Put(odd, "OffsetLeft", "-5");
    odd.SetValue("Comment", SettingsValue::OfBinary({1, 2}));
    Put(odd, "Default", "yes"); // not an integer: the default 0
    PrinterList list(store_);
    const PrinterDescription& p = list.At(list.IndexOf("odd"));
    EXPECT_EQ(p.DotsPerInchX, 300);
    EXPECT_EQ(p.DotsPerInchY, 300);
    EXPECT_EQ(p.DefaultPaper, DMPAPER_LETTER);
    EXPECT_EQ(p.OffsetLeft, 0);
    EXPECT_EQ(p.Comment, "");
    EXPECT_EQ(list.DefaultIndex(), 0);
}

TEST_F(PrinterListTest, TheFirstDefaultWinsAndAPdfKeyAdjustsThePdfPrinter) {
    Put(Configure("A"), "Default", "1");
    Put(Configure("B"), "Default", "1");
    SettingsKey& pdf = Configure("rodurid");
    Put(pdf, "ResolutionX", "300");
    Put(pdf, "Comment", "adjusted");
    PrinterList list(store_);
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"RODURID", "A", "B"}));
    EXPECT_EQ(list.At(0).DotsPerInchX, 300);
    EXPECT_EQ(list.At(0).Comment, "adjusted");
    EXPECT_EQ(list.DefaultIndex(), 1);
    EXPECT_FALSE(list.At(2).Attributes & kPrinterAttributeDefault);

    Put(pdf, "Default", "1");
    list.Refresh();
    EXPECT_EQ(list.DefaultIndex(), 0);
    EXPECT_FALSE(list.At(1).Attributes & kPrinterAttributeDefault);
}

TEST_F(PrinterListTest, OpeningReadsTheStoreAgainAndFailsLikeTheSpooler) {
    SettingsKey& laser = Configure("Laser");
    Put(laser, "Comment", "first");
    PrinterList list(store_);

    PrinterConnection connection = list.Open("LASER");
    Put(laser, "Comment", "changed since listing");
    PrinterDescription now = connection.ReadDescription();
    EXPECT_EQ(now.Name, "Laser");
    EXPECT_EQ(now.Comment, "changed since listing");
    EXPECT_FALSE(now.Attributes & kPrinterAttributeDefault);
    EXPECT_TRUE(list.Open("RODURID").ReadDescription().Attributes & kPrinterAttributeDefault);

    laser.SetValue("Driver", SettingsValue::OfBinary({0}));
    try {
        connection.ReadDescription();
        FAIL() << "no exception";
    } catch (const EPrinterError& e) {
        EXPECT_EQ(e.ErrorCode(), kErrorInvalidData);
        EXPECT_STREQ(e.what(), "The data is invalid.");
    }

    store_.DeleteKey("Printers\\Laser");
    for (const char* name : {"Laser", "Never Installed", "", "A\\B"}) {
        try {
            list.Open(name);
            ADD_FAILURE() << "no exception for " << name;
        } catch (const EPrinterError& e) {
            EXPECT_EQ(e.ErrorCode(), kErrorInvalidPrinterName);
            EXPECT_STREQ(e.what(), "The printer name is invalid.");
        }
    }
    EXPECT_THROW(connection.ReadDescription(), EPrinterError);
}

} // namespace
} // namespace platform::print
