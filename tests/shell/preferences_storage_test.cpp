// Tests of the preferences storage: the defaults of an empty store, every
// reading rule and correction, the textual forms written, which groups a
// save writes, and round trips through the store's file.
#include "shell/preferences/preferences_storage.h"

#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/settings_errors.h"
#include "platform/settings/settings_store.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace shell {
namespace {

using datamodel::ProgramValues;
using platform::print::Printer;
using platform::print::PrinterList;
using platform::settings::SettingsKey;
using platform::settings::SettingsStore;
using platform::settings::SettingsValue;

// Index of 1099-NEC in the per-form offset arrays. The offset tests also count on index 0 being
// 1099-MISC and index 2 being 1099-DIV, so reordering the form types means changing them too.
constexpr int kForm1099Nec = 1;

// A settings store in a private temporary folder with two printers
// configured ("Office Laser" the default, hence selected), the program's
// values reset and its folders set as the main window sets them.
class PreferencesStorageTest : public ::testing::Test {
protected:
    // The folders are set before the first load because folder defaults are derived from them:
    // "C:\\QY" leads to "C:\\QY\\SCHEMA\\2024\\TEXT" for the text directory, and the drive "D" to
    // "D:\\".
    PreferencesStorageTest() {
        Program.AppFolder = "C:\\QY";
        Program.BackupFolder = "C:\\QY\\BACKUP";
        Program.PdfFolder = "C:\\QY\\PDF";
        Program.WindowsDrive = "D";
        OpenStore();
    }
    // The printer goes before the store its list was built from. The members are destroyed after
    // this body has run, so the temporary folder outlasts both.
    ~PreferencesStorageTest() override {
        printer_.reset();
        store_.reset();
    }

    // (Re)opens the store from its file, as the next run of the program.
    void OpenStore() {
        // The old pair is released before the new store is constructed, so here the file is not
        // held by two stores at once.
        printer_.reset();
        store_.reset();
        store_ = std::make_unique<SettingsStore>(folder_.File("settings.qys"));
        // Set again on each opening, so a test finds the same two printers whether or not the file
        // already held them.
        store_->CreateKey("Printers\\Office Laser").SetValue("Default", SettingsValue::OfString("1"));
        store_->CreateKey("Printers\\Label Writer");
        // The list is built from the store, so both printer keys have to exist by this point.
        printer_ = std::make_unique<Printer>(PrinterList(*store_));
    }

    // The section may itself contain a backslash, as in "Printer\\RA2024", to reach a nested key.
    // Other values in the section stay, which lets a test build up a section with several calls.
    void Put(const std::string& section, const std::string& name, const std::string& text) {
        store_->CreateKey("QUILLORY\\" + section).SetValue(name, SettingsValue::OfString(text));
    }
    // Returns nullopt when the key or the value is missing, which keeps "not written" apart from a
    // stored empty text. The tests of what a save writes depend on that difference.
    std::optional<std::string> Get(const std::string& section, const std::string& name) const {
        const SettingsKey* key = std::as_const(*store_).OpenKey("QUILLORY\\" + section);
        if (!key) return std::nullopt;
        const SettingsValue* value = key->FindValue(name);
        if (!value) return std::nullopt;
        // EXPECT rather than ASSERT, because the fatal form can be used only in functions that
        // return void. A value of another type fails the test, but the function still returns.
        EXPECT_TRUE(value->IsString()) << section << "\\" << name;
        return value->Text;
    }
    // Every value below the program's key as "Section|Name".
    std::set<std::string> StoredValues() const {
        std::set<std::string> names;
        const SettingsKey* root = std::as_const(*store_).OpenKey("QUILLORY");
        // Without the program's key the set stays empty. That is how a save that wrote nothing is
        // recognised.
        if (root) Collect(*root, "", names);
        return names;
    }
    // Walks the tree depth first and adds one entry per value: LaserForm in the key RA2024 below
    // Printer becomes "Printer\\RA2024|LaserForm". A key that holds no values and no subkeys with
    // values leaves no entry.
    static void Collect(const SettingsKey& key, const std::string& path, std::set<std::string>& names) {
        for (const auto& [name, value] : key.Values()) names.insert(path + "|" + name);
        for (const auto& sub : key.SubKeys()) {
            // The program's key has an empty path, so its direct subkeys get no leading backslash.
            Collect(*sub, path.empty() ? sub->Name() : path + "\\" + sub->Name(), names);
        }
    }

    // A fresh request asks for a full load and carries no prior-year callback. Tests that need
    // either of these build their own request and call LoadSettings directly.
    void Load() {
        LoadSettingsRequest request;
        LoadSettings(*store_, *printer_, Program, shell_, request);
    }
    // The section is passed on unchanged, which lets a test try names that match no group. The
    // default windows argument stands for no open windows, so no window positions are written.
    void Save(std::string_view section, const WindowsState& windows = {}) {
        SaveSettings(*store_, Program, section, shell_, windows);
    }

    // Declared first and therefore destroyed last, after the store and the printer that work on a
    // file inside it. Keep the order of these three members.
    platform::testing::TempDir folder_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Printer> printer_;
    // GoogleTest constructs a new fixture for each test, so changes to these two objects do not
    // leak from one test into the next.
    ProgramValues Program;
    ShellSettings shell_;
};

// ---- Defaults -------------------------------------------------------------

struct BoolDefault {
    // Used in failure messages. It is the variable's name and not the stored one: PrefEnterIsTab
    // is stored as EnterIsTab in the section Desktop.
    const char* name;
    // A pointer to member, so the same row can set the variable in one ProgramValues object and
    // compare it in another, as the round trip does with its saved copy.
    bool ProgramValues::*variable;
    bool expected;
};

// Shared by the test of the defaults and by the round trip, which both start from the opposite of
// the expected value. A new Boolean preference needs a row here, or neither test notices when it
// is not loaded or not saved.
const BoolDefault kBoolDefaults[] = {
    {"PrefCustomLayout", &ProgramValues::PrefCustomLayout, false},
    {"PrefEnterIsTab", &ProgramValues::PrefEnterIsTab, true},
    {"PrefTaskBarMessage8X6", &ProgramValues::PrefTaskBarMessage8X6, false},
    {"PrefSSAApproved", &ProgramValues::PrefSSAApproved, true},
    {"PrefMAPIMail", &ProgramValues::PrefMAPIMail, false},
    {"PrefWEBMail", &ProgramValues::PrefWEBMail, true},
    {"PrefSuppressDashes", &ProgramValues::PrefSuppressDashes, false},
    {"PrefTruncateSSN", &ProgramValues::PrefTruncateSSN, false},
    {"PrefRealTimeMode", &ProgramValues::PrefRealTimeMode, true},
    {"PrefDupTINAlert", &ProgramValues::PrefDupTINAlert, false},
    {"PrefAutoSelect", &ProgramValues::PrefAutoSelect, true},
    {"PrefConfirmDeletes", &ProgramValues::PrefConfirmDeletes, true},
    {"PrefCapitalizeFirst", &ProgramValues::PrefCapitalizeFirst, true},
    {"PrefRepeatCSZ", &ProgramValues::PrefRepeatCSZ, false},
    {"PrefAscending", &ProgramValues::PrefAscending, true},
    {"PrefSuppressZero", &ProgramValues::PrefSuppressZero, true},
    {"PrefSuppressA", &ProgramValues::PrefSuppressA, false},
    {"PrefAutoMaticReturn", &ProgramValues::PrefAutoMaticReturn, false},
    {"PrefImpliedDecimal", &ProgramValues::PrefImpliedDecimal, false},
    {"PrefAutoInsert", &ProgramValues::PrefAutoInsert, false},
    {"PrefBackground", &ProgramValues::PrefBackground, true},
    {"PrefBackupReminder", &ProgramValues::PrefBackupReminder, true},
    {"PrefFormsDivision", &ProgramValues::PrefFormsDivision, true},
    {"PrefZipCodesDotCom", &ProgramValues::PrefZipCodesDotCom, true},
    {"PrefOkayToExit", &ProgramValues::PrefOkayToExit, true},
    {"PrefIntegratedBrowserDlg", &ProgramValues::PrefIntegratedBrowserDlg, true},
    {"PrefIntegratedBrowser", &ProgramValues::PrefIntegratedBrowser, true},
    {"PrefCheckForUpdates", &ProgramValues::PrefCheckForUpdates, true},
    {"PrefHintsEnabled", &ProgramValues::PrefHintsEnabled, true},
    {"PrefAdjustClipping", &ProgramValues::PrefAdjustClipping, true},
    {"PrefNewJobPerPage", &ProgramValues::PrefNewJobPerPage, false},
    {"PrefAutoRelease", &ProgramValues::PrefAutoRelease, true},
    {"PrefSuppressPrintSet", &ProgramValues::PrefSuppressPrintSet, false},
    {"PrefSuppressPrintDlg", &ProgramValues::PrefSuppressPrintDlg, false},
    {"PrefSuppressControlNumber", &ProgramValues::PrefSuppressControlNumber, true},
    {"PrefW24UPH", &ProgramValues::PrefW24UPH, false},
    {"PrefAutoDownload", &ProgramValues::PrefAutoDownload, true},
};

TEST_F(PreferencesStorageTest, EmptyStoreGivesEveryDefault) {
    // Start from the opposite of every default, so that a value the load
    // forgets shows.
    for (const BoolDefault& flag : kBoolDefaults) Program.*flag.variable = !flag.expected;
    // The 9 used here and below differs from each default checked after the load, so a variable
    // the load skips cannot pass by chance.
    Program.PrefHintShape = 9;
    Program.PrefHintCorner = 9;
    Program.PrefHintShowDelay = 9;
    Program.PrefHintHideDelay = 9;
    Program.PrefAccuwageFolder = Program.PrefImportFolder = Program.PrefLastSession = "old";
    Program.PrintMethod = "L";
    Program.PrefBatchSize = Program.PrefVReg = Program.PrefOHOffset = Program.PrefOVOffset = 9;
    Program.PrefW2Width = Program.PrefW2Offset = 9;
    Program.PrefTimeDelay = 9;
    Program.PrefRowOffsets.fill(9);
    Program.PrefColOffsets.fill(9);
    Program.PrefGDIRowOffsets.fill(9);
    Program.PrefGDIColOffsets.fill(9);
    // FromBits(15) switches on all four styles, so the style too starts different from its
    // default.
    shell_.BalloonHint = {1, "Arial", 20, 2, FontStyle::FromBits(15)};
    shell_.FocusColor = {5, 6, false};
    shell_.ShowBackground = false;

    // Nothing has been put below the program's key at this point, so what follows comes from
    // defaults alone.
    Load();

    for (const BoolDefault& flag : kBoolDefaults) EXPECT_EQ(Program.*flag.variable, flag.expected) << flag.name;
    EXPECT_EQ(Program.PrefHintShape, 0);
    EXPECT_EQ(Program.PrefHintCorner, 3);
    EXPECT_EQ(Program.PrefHintShowDelay, 1);
    EXPECT_EQ(Program.PrefHintHideDelay, 30);
    EXPECT_EQ(Program.PrefAccuwageFolder, "");
    EXPECT_EQ(Program.PrefImportFolder, "");
    EXPECT_EQ(Program.PrefLastSession, "");
    EXPECT_EQ(Program.PrefBackupFolder, "C:\\QY\\BACKUP");
    EXPECT_EQ(Program.PrefClientBackupFolder, "C:\\QY\\BACKUP");
    EXPECT_EQ(Program.PrefPdfOutputFolder, "C:\\QY\\PDF");
    EXPECT_EQ(Program.PrintMethod, "G");
    EXPECT_EQ(Program.PrefBatchSize, 1);
    EXPECT_EQ(Program.PrefVReg, 0);
    EXPECT_EQ(Program.PrefW2Width, 1);
    EXPECT_EQ(Program.PrefW2Offset, 3);
    EXPECT_EQ(Program.PrefOHOffset, 0);
    EXPECT_EQ(Program.PrefOVOffset, 0);
    EXPECT_EQ(Program.PrefTimeDelay, 10);
    // With no stored printer name, the six printer preferences fall back to the selected printer,
    // which is the default one set up in OpenStore.
    for (const std::string* printer :
         {&Program.PrefDotReportPrinter, &Program.PrefDotFormPrinter, &Program.PrefGDIReportPrinter,
          &Program.PrefGDIFormPrinter, &Program.PrefLaserReportPrinter, &Program.PrefLaserFormPrinter}) {
        EXPECT_EQ(*printer, "Office Laser");
    }
    // The next three defaults are built from the fixture's folders and drive; the text directory
    // also has the tax year 2024 in its path.
    EXPECT_EQ(Program.PrefDOSDirectory, "C:\\QY");
    EXPECT_EQ(Program.PrefTextDirectory, "C:\\QY\\SCHEMA\\2024\\TEXT");
    EXPECT_EQ(Program.PrefRIRIDEDirectory, "D:\\");
    for (int form = 0; form < datamodel::kOffsetFormCount; ++form) {
        EXPECT_EQ(Program.PrefRowOffsets[form], 0) << form;
        EXPECT_EQ(Program.PrefColOffsets[form], 0) << form;
        EXPECT_EQ(Program.PrefGDIRowOffsets[form], 0) << form;
        EXPECT_EQ(Program.PrefGDIColOffsets[form], 0) << form;
    }
    // Comparing with a default-constructed object would still pass if the struct's own defaults
    // were changed. The literal numbers after each comparison pin the actual values.
    EXPECT_EQ(shell_.BalloonHint, BalloonHintSettings{});
    EXPECT_EQ(shell_.BalloonHint.Color, -16777192);
    EXPECT_EQ(shell_.BalloonHint.FontColor, -16777208);
    EXPECT_EQ(shell_.FocusColor, FocusColorSettings{});
    EXPECT_EQ(shell_.FocusColor.BackgroundColor, 16776960);
    // The background shows only on a true-colour display, so this also depends on TrueColorDisplay
    // starting as true in a new ProgramValues.
    EXPECT_TRUE(shell_.ShowBackground);
}

// ---- Reading rules and corrections ----------------------------------------

struct ReadCase {
    // Shown through SCOPED_TRACE, so a failure inside the common loop names its case.
    const char* what;
    std::vector<std::array<const char*, 3>> stored; // section, value, text
    // Returns text whatever the variable's type, so that Booleans, bytes, integers and strings can
    // share one table and one comparison.
    std::function<std::string(const ProgramValues&)> loaded;
    std::string expected;
};

// Booleans and bytes widen to a 64-bit integer first, so true reads "1" and a byte of 255 reads
// "255" instead of being taken for a character.
std::string Num(int64_t value) { return std::to_string(value); }

// The loaded variable as text.
using PV = ProgramValues;
template <typename T>
std::function<std::string(const PV&)> Of(T PV::*variable) {
    // The member pointer is captured by value, because the returned function is kept in the static
    // table long after this call has ended.
    return [variable](const PV& program) {
        // The choice has to be made at compile time: Num does not accept a string, so an ordinary
        // if would not compile for string variables.
        if constexpr (std::is_same_v<T, std::string>) {
            return program.*variable;
        } else {
            return Num(program.*variable);
        }
    };
}

// Unreadable text is tried on variables whose default shows the fallback: "yes" for EnterIsTab
// gives its default 1, and empty text for SuppressDashes gives its default 0. In the same way
// 4294967296, which is 2 to the power 32, gives TimeDelay its default 10 and not the 0 that
// cutting to 32 bits would leave.
const std::vector<ReadCase>& ReadCases() {
    // Bytes are cut to their low 8 bits before a range is checked: W2Offset 260 is 256 + 4,
    // becomes 4, exceeds 3 and ends as 0. Corner has no such check, so 7 stays 7. The two mail
    // cases join both flags as text, MAPI first, so "01" means that only web mail is on.
    static const std::vector<ReadCase> cases = {
        {"Boolean 0", {{"Desktop", "EnterIsTab", "0"}}, Of(&PV::PrefEnterIsTab), "0"},
        {"Boolean 7 is true", {{"Desktop", "SuppressDashes", "7"}}, Of(&PV::PrefSuppressDashes), "1"},
        {"Boolean -1 is true", {{"Printer", "W24UPH", "-1"}}, Of(&PV::PrefW24UPH), "1"},
        {"Boolean not an integer", {{"Desktop", "EnterIsTab", "yes"}}, Of(&PV::PrefEnterIsTab), "1"},
        {"Boolean empty text", {{"Desktop", "SuppressDashes", ""}}, Of(&PV::PrefSuppressDashes), "0"},
        {"Boolean value names ignore case", {{"desktop", "enteristab", "0"}}, Of(&PV::PrefEnterIsTab), "0"},
        {"OkayToExit lives in Windows", {{"Windows", "OkayToExit", "0"}}, Of(&PV::PrefOkayToExit), "0"},
        {"OkayToExit not read from Desktop", {{"Desktop", "OkayToExit", "0"}}, Of(&PV::PrefOkayToExit), "1"},
        {"forms ordering is per year", {{"Desktop", "FormsDivision2024", "0"}}, Of(&PV::PrefFormsDivision), "0"},
        {"RealTimeMode set by hand", {{"Desktop", "RealTimeMode", "0"}}, Of(&PV::PrefRealTimeMode), "0"},
        {"customer layout", {{"Custom\\RA2024", "CustomLayout", "1"}}, Of(&PV::PrefCustomLayout), "1"},
        {"MAPI and web both on: web wins", {{"Desktop", "MAPIMail", "1"}, {"Desktop", "WEBMail", "1"}},
         [](const PV& program) { return Num(program.PrefMAPIMail) + Num(program.PrefWEBMail); }, "01"},
        {"MAPI alone stays on", {{"Desktop", "MAPIMail", "1"}, {"Desktop", "WEBMail", "0"}},
         [](const PV& program) { return Num(program.PrefMAPIMail) + Num(program.PrefWEBMail); }, "10"},
        {"byte keeps the low 8 bits", {{"Hints", "Shape", "257"}}, Of(&PV::PrefHintShape), "1"},
        {"byte 256 is 0", {{"Hints", "HideDelay", "256"}}, Of(&PV::PrefHintHideDelay), "0"},
        {"byte -1 is 255", {{"Hints", "ShowDelay", "-1"}}, Of(&PV::PrefHintShowDelay), "255"},
        {"byte corner above 3 is kept", {{"Hints", "Corner", "7"}}, Of(&PV::PrefHintCorner), "7"},
        {"byte not an integer", {{"Hints", "Corner", "x"}}, Of(&PV::PrefHintCorner), "3"},
        {"W2Width low byte", {{"Printer", "W2Width", "258"}}, Of(&PV::PrefW2Width), "2"},
        {"integer with blanks and sign", {{"Printer", "BatchSize", " +12"}}, Of(&PV::PrefBatchSize), "12"},
        {"integer in hexadecimal", {{"Printer", "BatchSize", "$1F"}}, Of(&PV::PrefBatchSize), "31"},
        {"integer with a fraction", {{"Printer", "TimeDelay", "1.5"}}, Of(&PV::PrefTimeDelay), "10"},
        {"integer beyond 32 bits", {{"Printer", "TimeDelay", "4294967296"}}, Of(&PV::PrefTimeDelay), "10"},
        {"negative nudge kept", {{"Printer", "OHOffset", "-20"}}, Of(&PV::PrefOHOffset), "-20"},
        {"VReg 75 stays", {{"Printer", "VReg", "75"}}, Of(&PV::PrefVReg), "75"},
        {"VReg 76 is 0", {{"Printer", "VReg", "76"}}, Of(&PV::PrefVReg), "0"},
        {"VReg -1 is 0", {{"Printer", "VReg", "-1"}}, Of(&PV::PrefVReg), "0"},
        {"W2Offset 3 stays", {{"Printer", "W2Offset", "3"}}, Of(&PV::PrefW2Offset), "3"},
        {"W2Offset 4 is 0", {{"Printer", "W2Offset", "4"}}, Of(&PV::PrefW2Offset), "0"},
        {"W2Offset 260 is byte 4, then 0", {{"Printer", "W2Offset", "260"}}, Of(&PV::PrefW2Offset), "0"},
        {"print method L with more text", {{"Printer", "ConfigLGD", "Laser"}}, Of(&PV::PrintMethod), "L"},
        {"print method D", {{"Printer", "ConfigLGD", "D"}}, Of(&PV::PrintMethod), "D"},
        {"print method lower-case l", {{"Printer", "ConfigLGD", "l"}}, Of(&PV::PrintMethod), "G"},
        {"print method empty", {{"Printer", "ConfigLGD", ""}}, Of(&PV::PrintMethod), "G"},
        {"print method unknown", {{"Printer", "ConfigLGD", "X"}}, Of(&PV::PrintMethod), "G"},
        {"print method leading blank", {{"Printer", "ConfigLGD", " L"}}, Of(&PV::PrintMethod), "G"},
        {"empty string stays empty", {{"Backup", "RA2024", ""}}, Of(&PV::PrefBackupFolder), ""},
        {"string kept with its blanks", {{"Accuwage", "RA2024", " C:\\AW "}}, Of(&PV::PrefAccuwageFolder), " C:\\AW "},
        {"client backup folder", {{"ClientBackup", "RA2024", "E:\\CB"}}, Of(&PV::PrefClientBackupFolder), "E:\\CB"},
        {"PDF folder", {{"RODURID", "RA2024", "E:\\PDF"}}, Of(&PV::PrefPdfOutputFolder), "E:\\PDF"},
        {"last session", {{"LastSession", "RA2024", "{GUID}"}}, Of(&PV::PrefLastSession), "{GUID}"},
        {"prior year's folder not taken", {{"Backup", "DU2023", "E:\\OLD"}},
         Of(&PV::PrefBackupFolder), "C:\\QY\\BACKUP"},
        {"text folder per year", {{"Import\\RA2024", "TextDirectory", "E:\\TXT"}},
         Of(&PV::PrefTextDirectory), "E:\\TXT"},
        {"printer installed", {{"Printer\\RA2024", "GDIForm", "Label Writer"}},
         Of(&PV::PrefGDIFormPrinter), "Label Writer"},
        {"printer compared without case, kept as stored", {{"Printer\\RA2024", "DotForm", "LABEL writer"}},
         Of(&PV::PrefDotFormPrinter), "LABEL writer"},
        {"printer since removed", {{"Printer\\RA2024", "LaserForm", "Old Printer"}},
         Of(&PV::PrefLaserFormPrinter), "Office Laser"},
        {"printer names are per year", {{"Printer", "LaserReport", "Label Writer"}},
         Of(&PV::PrefLaserReportPrinter), "Office Laser"},
        {"background off", {{"Desktop", "Background", "0"}}, Of(&PV::PrefBackground), "0"},
    };
    return cases;
}

TEST_F(PreferencesStorageTest, ReadingRulesAndCorrections) {
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.what);
        // DeleteKey reports false when there is nothing to delete, as before the first case, so
        // the second condition accepts a key that is simply absent. A key left behind ends the
        // test, because later cases would read its old values.
        ASSERT_TRUE(store_->DeleteKey("QUILLORY") || !store_->KeyExists("QUILLORY"));
        for (const auto& [section, name, text] : c.stored) Put(section, name, text);
        // The preferences themselves are not reset between cases, so this load has to replace what
        // the previous case left. The folders are set again to give folder defaults the same base
        // in each case.
        Program.AppFolder = "C:\\QY";
        Program.BackupFolder = "C:\\QY\\BACKUP";
        Program.PdfFolder = "C:\\QY\\PDF";
        Load();
        EXPECT_EQ(c.loaded(Program), c.expected);
    }
}

// The balloon hint and focus colour settings go to the shell's structures and not to
// ProgramValues. The stored numbers are plain decimal text, with a minus sign where needed.
TEST_F(PreferencesStorageTest, ComponentSettingsAreRead) {
    Put("Hints", "BColor", "255");
    Put("Hints", "FontName", "Tahoma");
    Put("Hints", "FontSize", "11");
    Put("Hints", "FontColor", "-16777201");
    // 9 is 8 + 1, the two bits that remain for StrikeOut and Bold, since 2 is Underline and 4 is
    // Italic.
    Put("Hints", "FontStyle", "9");
    Put("FocusColors", "BGColor", "65535");
    Put("FocusColors", "FGColor", "16711680");
    Put("FocusColors", "Active", "0");
    Load();
    EXPECT_EQ(shell_.BalloonHint.Color, 255);
    EXPECT_EQ(shell_.BalloonHint.FontName, "Tahoma");
    EXPECT_EQ(shell_.BalloonHint.FontSize, 11);
    EXPECT_EQ(shell_.BalloonHint.FontColor, -16777201);
    EXPECT_EQ(shell_.BalloonHint.Style, (FontStyle{.StrikeOut = true, .Bold = true}));
    // The braces follow the order of the struct's members: background colour, font colour, active
    // flag.
    EXPECT_EQ(shell_.FocusColor, (FocusColorSettings{65535, 16711680, false}));

    // Saving writes the same style bits back.
    Save("Desktop");
    // The hint's font style belongs to the Desktop group although it is stored in the section
    // Hints.
    EXPECT_EQ(Get("Hints", "FontStyle"), "9");
}

// FromBits and Bits must undo each other for 0 to 15. That alone would hold for any assignment of
// bits to styles, so the last two lines fix the places of Italic and Underline, on which stored
// numbers depend.
TEST_F(PreferencesStorageTest, FontStyleBits) {
    for (int32_t bits = 0; bits < 16; ++bits) EXPECT_EQ(FontStyle::FromBits(bits).Bits(), bits);
    // 0x7F is 127, of which only the low four bits are kept: 8 + 4 + 2 + 1 = 15.
    EXPECT_EQ(FontStyle::FromBits(0x7F).Bits(), 15); // other bits are not styles
    EXPECT_EQ(FontStyle::FromBits(4), FontStyle{.Italic = true});
    EXPECT_EQ(FontStyle::FromBits(2), FontStyle{.Underline = true});
}

// ShowBackground is worked out during the load from the stored preference and the kind of display;
// both have to be true. Changing either one afterwards needs another load to take effect here.
TEST_F(PreferencesStorageTest, BackgroundShowsOnlyOnTrueColourDisplays) {
    struct Case {
        bool trueColor;
        const char* background;
        bool shows;
    };
    for (const Case c : {Case{true, "1", true}, Case{true, "0", false}, Case{false, "1", false}}) {
        Put("Desktop", "Background", c.background);
        // Must be set before the load, which reads it to decide whether the background shows.
        Program.TrueColorDisplay = c.trueColor;
        Load();
        EXPECT_EQ(shell_.ShowBackground, c.shows) << c.trueColor << c.background;
    }
}

// ---- Print offsets --------------------------------------------------------

TEST_F(PreferencesStorageTest, OffsetTextsAreRead) {
    struct Case {
        const char* text;
        long double value;
    };
    // The expected values carry the L suffix because they are compared exactly: where long double
    // is wider than double, 0.01 and 0.01L are different numbers. Surrounding blanks, a leading
    // plus, a missing leading zero and an exponent are all accepted.
    const Case cases[] = {{"0.5", 0.5L},   {"-1.25", -1.25L}, {" 2 ", 2.0L},
                          {"1E-2", 0.01L}, {"0.00", 0.0L},    {"+.5", 0.5L}};
    for (const Case& c : cases) {
        // The value is named after the form, while the loaded offset is found by the form's index.
        // This checks that the two are matched correctly.
        Put("GDIColOffset", "1096", c.text);
        Load();
        EXPECT_EQ(Program.PrefGDIColOffsets[datamodel::kFormType1096], c.value) << c.text;
    }
}

TEST_F(PreferencesStorageTest, BadOffsetZeroesOnlyThatFormsFourOffsets) {
    // Three neighbouring forms get good offsets, so the ones before and after the damaged form
    // show that the zeroing does not spread.
    for (const char* form : {"1099-MISC", "1099-NEC", "1099-DIV"}) {
        Put("RowOffset", form, "0.25");
        Put("ColOffset", form, "-0.5");
        Put("GDIRowOffset", form, "1.5");
        Put("GDIColOffset", form, "2");
    }
    // Replaces one good text out of four. The other three of this form remain readable in the
    // store, yet are expected to load as 0.
    Put("RowOffset", "1099-NEC", "abc");
    Load();
    // Collects a form's four offsets in the order row, column, GDI row, GDI column, so that one
    // comparison covers them together.
    const auto offsetsOf = [this](int form) {
        return std::vector<long double>{Program.PrefRowOffsets[form], Program.PrefColOffsets[form],
                                        Program.PrefGDIRowOffsets[form], Program.PrefGDIColOffsets[form]};
    };
    EXPECT_EQ(offsetsOf(kForm1099Nec), (std::vector<long double>{0, 0, 0, 0}));
    EXPECT_EQ(offsetsOf(0), (std::vector<long double>{0.25L, -0.5L, 1.5L, 2}));
    EXPECT_EQ(offsetsOf(2), (std::vector<long double>{0.25L, -0.5L, 1.5L, 2}));

    // Any of the four voids the form; a comma is not a decimal point.
    Put("RowOffset", "1099-NEC", "0.25");
    // The row offset is readable again, which leaves this as the only bad text of the form.
    Put("GDIColOffset", "1099-NEC", "1,5");
    Load();
    EXPECT_EQ(offsetsOf(kForm1099Nec), (std::vector<long double>{0, 0, 0, 0}));
}

// The text is rounded at the 15th significant digit, so 2/3 ends in 7, and it carries no trailing
// zeros: 100 stays "100". The tiny binary error of 0.1 lies beyond the 15th digit and does not
// appear.
TEST_F(PreferencesStorageTest, OffsetTextHasUpTo15SignificantDigits) {
    struct Case {
        long double value;
        const char* text;
    };
    const Case cases[] = {{0.5L, "0.5"}, {0, "0"}, {-1.25L, "-1.25"}, {100, "100"},
                          {0.1L, "0.1"}, {1.0L / 3, "0.333333333333333"}, {-2.0L / 3, "-0.666666666666667"}};
    for (const Case& c : cases) EXPECT_EQ(OffsetText(c.value), c.text);
}

TEST_F(PreferencesStorageTest, OffsetsAreSavedPerFormName) {
    Program.PrefRowOffsets[0] = 0.5L;
    Program.PrefColOffsets[kForm1099Nec] = -1.25L;
    // One third has no finite decimal form, so the saved text checked below is the value cut to 15
    // digits.
    Program.PrefGDIRowOffsets[datamodel::kFormType1095C] = 1.0L / 3;
    Save("Desktop");
    EXPECT_EQ(Get("RowOffset", "1099-MISC"), "0.5");
    EXPECT_EQ(Get("ColOffset", "1099-NEC"), "-1.25");
    EXPECT_EQ(Get("GDIRowOffset", "1095-C"), "0.333333333333333");
    // This offset was not set by the test. A zero is still written out, so a save replaces an
    // older nonzero value in the store.
    EXPECT_EQ(Get("GDIColOffset", "W-2G"), "0");
    // Goes through the whole table of form types, so a form added there without its four saved
    // offsets fails here.
    for (const char* section : {"RowOffset", "ColOffset", "GDIRowOffset", "GDIColOffset"}) {
        for (const datamodel::TFormTypeInfo& form : datamodel::FormTypes) {
            EXPECT_TRUE(Get(section, std::string(form.FormName)).has_value()) << section << " " << form.FormName;
        }
    }
}

// ---- Which groups a save writes -------------------------------------------

TEST_F(PreferencesStorageTest, SaveWritesExactlyTheNamedGroups) {
    Program.SessionGuid = "{SESSION}";
    Program.CurrentDatabaseFile = "C:\\QY\\2024DATA\\RA2024.zod";
    // Both parts are filled in, so the Windows group has a window position and a last form to
    // write.
    const WindowsState windows{StateCodesWindowState{10, 20, true}, datamodel::kFormType1095B};

    struct Case {
        const char* section;
        std::vector<const char*> written;
        // Samples of what belongs to other groups, not a complete list.
        std::vector<const char*> notWritten;
    };
    // A section can be split between groups: Import|RA2024 is written with Desktop, but
    // Import|DOSDirectory with Import. The star covers Desktop, Windows and Import, but not
    // LastSession. Group names are compared exactly, so "desktop" and "Desktop " write nothing.
    const Case cases[] = {
        {"LastSession",
         {"LastSession|RA2024"},
         {"Desktop|EnterIsTab", "Windows|OkayToExit", "Import|DOSDirectory", "Database|RA2024"}},
        {"Desktop",
         {"Desktop|EnterIsTab", "Desktop|MAPIMail", "Desktop|CheckForUpdates", "Hints|Enabled", "Hints|HideDelay",
          "Accuwage|RA2024", "Import|RA2024", "Hints|BColor", "Hints|FontStyle", "FocusColors|Active",
          "Printer|ConfigLGD", "Printer|OVOffset", "Printer\\RA2024|LaserForm", "Printer|AutoDownload",
          "Printer|TimeDelay", "RowOffset|1095-C", "GDIColOffset|1099-MISC"},
         {"Desktop|RealTimeMode", "Windows|OkayToExit", "LastSession|RA2024", "Backup|RA2024", "Import|DOSDirectory",
          "Custom\\RA2024|CustomLayout"}},
        {"Windows",
         {"Windows|OkayToExit", "StateInfo|Left", "StateInfo|Top", "StateInfo|Visible",
          "LocateClient\\LastForm|RA2024"},
         {"Desktop|EnterIsTab", "Import|DOSDirectory", "LocateClient|Width", "LocateClient|ClientOnLine"}},
        {"Import",
         {"Import|DOSDirectory", "Import\\RA2024|TextDirectory", "Import|RIRIDEDirectory", "Database|RA2024",
          "Backup|RA2024", "ClientBackup|RA2024", "RODURID|RA2024"},
         {"Desktop|EnterIsTab", "Windows|OkayToExit", "Import|RA2024", "Accuwage|RA2024"}},
        {"*",
         {"Desktop|EnterIsTab", "Windows|OkayToExit", "Import|DOSDirectory", "Database|RA2024", "StateInfo|Left"},
         {"LastSession|RA2024", "Desktop|RealTimeMode"}},
        {"desktop", {}, {"Desktop|EnterIsTab"}},
        {"Desktop ", {}, {"Desktop|EnterIsTab"}},
        {"", {}, {"Desktop|EnterIsTab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // Clears what the previous case wrote, which would otherwise count as written by this one.
        // The result is ignored because the key does not exist before the first case.
        store_->DeleteKey("QUILLORY");
        // This has to differ from the backup folder with its closing backslash, for which the
        // Import group would leave TextDirectory out.
        Program.PrefTextDirectory = "E:\\TXT";
        Save(c.section, windows);
        const std::set<std::string> stored = StoredValues();
        for (const char* name : c.written) EXPECT_TRUE(stored.contains(name)) << name;
        for (const char* name : c.notWritten) EXPECT_FALSE(stored.contains(name)) << name;
        // Cases that name no written value go further than the samples: nothing at all may be
        // stored below the program's key.
        if (c.written.empty()) {
            EXPECT_TRUE(stored.empty());
        }
    }
}

TEST_F(PreferencesStorageTest, WindowsGroupWritesTheOpenWindowsOnly) {
    // The client and the filter are filled in so that a save that wrote them would show up in the
    // exact comparison below.
    Program.ActiveClientID = "C042";
    Program.ClientListFilter = "State = 'NY'";
    Save("Windows");
    // Without open windows only the exit flag is written; no empty or zero window positions are
    // stored in their place.
    EXPECT_EQ(StoredValues(), (std::set<std::string>{"Windows|OkayToExit"}));

    // A window can lie partly off the screen to the left, so a negative position must survive. The
    // last form -1 is written as it stands, and is not treated as absent.
    Save("Windows", WindowsState{StateCodesWindowState{-5, 40, false}, -1});
    EXPECT_EQ(Get("StateInfo", "Left"), "-5");
    EXPECT_EQ(Get("StateInfo", "Top"), "40");
    EXPECT_EQ(Get("StateInfo", "Visible"), "0");
    // The client management window writes its own values; the form window
    // it reopens comes from the main window's list.
    EXPECT_EQ(Get("LocateClient\\LastForm", "RA2024"), "-1");
    EXPECT_EQ(Get("LocateClient", "ClientOnLine"), std::nullopt);
}

TEST_F(PreferencesStorageTest, TextFolderEqualToBackupFolderIsNotSaved) {
    // Stored beforehand to show that skipping the save leaves the old value alone; it is neither
    // overwritten nor deleted.
    Put("Import\\RA2024", "TextDirectory", "E:\\KEEP");
    // The fixture's backup folder plus a closing backslash, the one spelling that holds back the
    // save.
    Program.PrefTextDirectory = "C:\\QY\\BACKUP\\";
    Save("Import");
    EXPECT_EQ(Get("Import\\RA2024", "TextDirectory"), "E:\\KEEP");

    // Differs in case and lacks the closing backslash, so it counts as another folder and replaces
    // the stored one.
    Program.PrefTextDirectory = "c:\\qy\\backup"; // compared exactly
    Save("Import");
    EXPECT_EQ(Get("Import\\RA2024", "TextDirectory"), "c:\\qy\\backup");
}

// The load turns MAPI mail off in the variables. The store takes on the corrected pair when
// Desktop is saved.
TEST_F(PreferencesStorageTest, MailCorrectionIsSavedBack) {
    Put("Desktop", "MAPIMail", "1");
    Put("Desktop", "WEBMail", "1");
    Load();
    Save("Desktop");
    EXPECT_EQ(Get("Desktop", "MAPIMail"), "0");
    EXPECT_EQ(Get("Desktop", "WEBMail"), "1");
}

TEST_F(PreferencesStorageTest, RealTimeModeIsHonouredButNeverWritten) {
    Put("Desktop", "RealTimeMode", "0");
    Load();
    EXPECT_FALSE(Program.PrefRealTimeMode);
    // The variable now differs from the stored "0", so a save that wrote it would change the store
    // to "1".
    Program.PrefRealTimeMode = true;
    Save("*");
    EXPECT_EQ(Get("Desktop", "RealTimeMode"), "0");
}

// ---- Round trips ----------------------------------------------------------

TEST_F(PreferencesStorageTest, EverythingSavedIsReadBackByTheNextRun) {
    // With each flag opposite to its default, one that is not saved or not read back returns as
    // the default and fails the comparison. The exceptions are set just below.
    for (const BoolDefault& flag : kBoolDefaults) Program.*flag.variable = !flag.expected;
    // Exactly one mail flag may be on here. With both on, the load would switch MAPI mail off and
    // the round trip could not match.
    Program.PrefMAPIMail = true;
    Program.PrefWEBMail = false;
    Program.PrefRealTimeMode = true; // never written: comes back as the default
    Program.PrefCustomLayout = false; // written by the print dialog only
    Program.PrefHintShape = 1;
    Program.PrefHintCorner = 2;
    Program.PrefHintShowDelay = 0;
    Program.PrefHintHideDelay = 255;
    Program.PrefAccuwageFolder = "E:\\AW";
    Program.PrefImportFolder = "E:\\IMP";
    Program.PrefBackupFolder = "E:\\BK";
    Program.PrefClientBackupFolder = "E:\\CBK";
    Program.PrefPdfOutputFolder = "E:\\PDF";
    Program.PrintMethod = "D";
    // Batch sizes are not limited to a range, so a negative one has to come back unchanged.
    Program.PrefBatchSize = -7;
    // The highest value the load accepts; 76 would come back as 0.
    Program.PrefVReg = 75;
    Program.PrefW2Width = 200;
    Program.PrefW2Offset = 2;
    Program.PrefOHOffset = -16;
    Program.PrefOVOffset = 16;
    Program.PrefDotReportPrinter = "Label Writer";
    // This name is not among the two printers created in OpenStore, yet it must come back as
    // saved. A printer that has been removed is instead replaced by the selected one.
    Program.PrefDotFormPrinter = "RODURID";
    Program.PrefGDIReportPrinter = "Office Laser";
    Program.PrefGDIFormPrinter = "Label Writer";
    Program.PrefLaserReportPrinter = "RODURID";
    Program.PrefLaserFormPrinter = "Label Writer";
    Program.PrefTimeDelay = 0;
    Program.PrefDOSDirectory = "E:\\DOS";
    // The closing backslash is part of the value and must be kept.
    Program.PrefTextDirectory = "E:\\TXT\\";
    Program.PrefRIRIDEDirectory = "F:\\";
    for (int form = 0; form < datamodel::kOffsetFormCount; ++form) {
        // Eighths and quarters have short exact decimal forms: form 3 gives 0.375 and -0.75. The
        // GDI offsets below use tenths and fractions such as -1/3, which lose digits when written.
        Program.PrefRowOffsets[form] = form / 8.0L;
        Program.PrefColOffsets[form] = -form / 4.0L;
        Program.PrefGDIRowOffsets[form] = form * 0.1L;
        Program.PrefGDIColOffsets[form] = -1.0L / (form + 1);
    }
    // The byte E9 lies outside ASCII and checks that the file keeps such characters in a name.
    shell_.BalloonHint = {12345, "Tahoma \xE9", 14, -16777201, FontStyle{.Underline = true, .Italic = true}};
    shell_.FocusColor = {255, 65280, false};
    // Copies are taken now because both objects are replaced by fresh ones before the load.
    const ProgramValues saved = Program;
    const ShellSettings savedShell = shell_;

    Save("*");
    // Reopening makes the values come from the file and not from the memory of the store that
    // saved them.
    OpenStore();
    // Fresh variables, so nothing can match merely because it was left over. Only two folders are
    // set again, since the preferences that default from the other two are stored.
    Program = ProgramValues{};
    Program.AppFolder = "C:\\QY";
    Program.BackupFolder = "C:\\QY\\BACKUP";
    shell_ = ShellSettings{};
    Load();

    for (const BoolDefault& flag : kBoolDefaults) {
        // Not in the store, so it is not part of the round trip; its default is checked after the
        // loop.
        if (flag.variable == &ProgramValues::PrefRealTimeMode) continue;
        EXPECT_EQ(Program.*flag.variable, saved.*flag.variable) << flag.name;
    }
    EXPECT_TRUE(Program.PrefRealTimeMode);
    EXPECT_EQ(Program.PrefHintShape, 1);
    EXPECT_EQ(Program.PrefHintCorner, 2);
    EXPECT_EQ(Program.PrefHintShowDelay, 0);
    EXPECT_EQ(Program.PrefHintHideDelay, 255);
    EXPECT_EQ(Program.PrefAccuwageFolder, saved.PrefAccuwageFolder);
    EXPECT_EQ(Program.PrefImportFolder, saved.PrefImportFolder);
    EXPECT_EQ(Program.PrefBackupFolder, saved.PrefBackupFolder);
    EXPECT_EQ(Program.PrefClientBackupFolder, saved.PrefClientBackupFolder);
    EXPECT_EQ(Program.PrefPdfOutputFolder, saved.PrefPdfOutputFolder);
    EXPECT_EQ(Program.PrintMethod, "D");
    EXPECT_EQ(Program.PrefBatchSize, -7);
    EXPECT_EQ(Program.PrefVReg, 75);
    EXPECT_EQ(Program.PrefW2Width, 200);
    EXPECT_EQ(Program.PrefW2Offset, 2);
    EXPECT_EQ(Program.PrefOHOffset, -16);
    EXPECT_EQ(Program.PrefOVOffset, 16);
    EXPECT_EQ(Program.PrefDotReportPrinter, "Label Writer");
    EXPECT_EQ(Program.PrefDotFormPrinter, "RODURID");
    EXPECT_EQ(Program.PrefGDIReportPrinter, "Office Laser");
    EXPECT_EQ(Program.PrefGDIFormPrinter, "Label Writer");
    EXPECT_EQ(Program.PrefLaserReportPrinter, "RODURID");
    EXPECT_EQ(Program.PrefLaserFormPrinter, "Label Writer");
    EXPECT_EQ(Program.PrefTimeDelay, 0);
    EXPECT_EQ(Program.PrefDOSDirectory, "E:\\DOS");
    EXPECT_EQ(Program.PrefTextDirectory, "E:\\TXT\\");
    EXPECT_EQ(Program.PrefRIRIDEDirectory, "F:\\");
    for (int form = 0; form < datamodel::kOffsetFormCount; ++form) {
        // 15 significant digits: exact for eighths and quarters, within
        // the written precision otherwise.
        EXPECT_EQ(Program.PrefRowOffsets[form], saved.PrefRowOffsets[form]) << form;
        EXPECT_EQ(Program.PrefColOffsets[form], saved.PrefColOffsets[form]) << form;
        // EXPECT_NEAR works on doubles, hence the casts. For values below 10, rounding to 15
        // significant digits is off by at most 5e-15, which is within the tolerance.
        EXPECT_NEAR(static_cast<double>(Program.PrefGDIRowOffsets[form]),
                    static_cast<double>(saved.PrefGDIRowOffsets[form]), 1e-14)
            << form;
        EXPECT_NEAR(static_cast<double>(Program.PrefGDIColOffsets[form]),
                    static_cast<double>(saved.PrefGDIColOffsets[form]), 1e-14)
            << form;
    }
    EXPECT_EQ(shell_.BalloonHint, savedShell.BalloonHint);
    EXPECT_EQ(shell_.FocusColor, savedShell.FocusColor);
}

TEST_F(PreferencesStorageTest, ValuesAreWrittenInTheirTextForms) {
    Program.PrefEnterIsTab = false;
    Program.PrefSSAApproved = true;
    Program.PrefHintShape = 1;
    Program.PrefBatchSize = -3;
    Program.PrefW2Width = 255;
    // An empty text is stored as an empty value. The check below tells this from a missing value,
    // for which Get returns nullopt.
    Program.PrefAccuwageFolder = "";
    Program.PrefGDIColOffsets[0] = -1.25L;
    Save("Desktop");
    EXPECT_EQ(Get("Desktop", "EnterIsTab"), "0");
    EXPECT_EQ(Get("Desktop", "SSAApproved"), "1");
    EXPECT_EQ(Get("Hints", "Shape"), "1");
    EXPECT_EQ(Get("Printer", "BatchSize"), "-3");
    EXPECT_EQ(Get("Printer", "W2Width"), "255");
    EXPECT_EQ(Get("Accuwage", "RA2024"), "");
    EXPECT_EQ(Get("GDIColOffset", "1099-MISC"), "-1.25");
    // The shell's settings are still at their defaults here, and they are written all the same.
    // Negative colours are stored as signed decimal numbers.
    EXPECT_EQ(Get("Hints", "BColor"), "-16777192");
    EXPECT_EQ(Get("FocusColors", "BGColor"), "16776960");

    Program.SessionGuid = "{A-B}";
    // Needs a save of its own, because the Desktop group does not include the session.
    Save("LastSession");
    EXPECT_EQ(Get("LastSession", "RA2024"), "{A-B}");
}

// ---- The main window's state, partial loads and failures -------------------

TEST_F(PreferencesStorageTest, ReloadCustomOnlyReadsTheSwitchAndClearsTheRequest) {
    Put("Custom\\RA2024", "CustomLayout", "1");
    // The stored "0" contradicts the variable set in the next line, so a partial load that read
    // too much would be seen.
    Put("Desktop", "EnterIsTab", "0");
    Program.PrefEnterIsTab = true;
    LoadSettingsRequest request;
    request.ReloadCustomOnly = true;
    bool priorYearAsked = false;
    // Present so that the test can tell whether a partial load reaches the prior-year step.
    request.SetPriorYearDatabaseFile = [&](const std::string&) { priorYearAsked = true; };
    LoadSettings(*store_, *printer_, Program, shell_, request);
    EXPECT_TRUE(Program.PrefCustomLayout);
    EXPECT_TRUE(Program.PrefEnterIsTab);
    EXPECT_FALSE(priorYearAsked);
    // The load resets the flag in the caller's request. Using the same request again therefore
    // gives a full load, as the next call shows.
    EXPECT_FALSE(request.ReloadCustomOnly);

    LoadSettings(*store_, *printer_, Program, shell_, request);
    EXPECT_FALSE(Program.PrefEnterIsTab);
}

TEST_F(PreferencesStorageTest, PriorYearDatabaseIsPassedTrimmedOnlyWhenAsked) {
    Put("Database", "DU2023", "  C:\\QY23\\DU2023.zod \t");
    std::vector<std::string> passed;
    LoadSettingsRequest request;
    // Supplying the callback is how a caller asks for the prior year's database file.
    request.SetPriorYearDatabaseFile = [&](const std::string& file) { passed.push_back(file); };
    LoadSettings(*store_, *printer_, Program, shell_, request);
    EXPECT_EQ(passed, std::vector<std::string>{"C:\\QY23\\DU2023.zod"});

    // The callback is left empty. Calling an empty std::function throws, so the load has to test
    // for it first.
    LoadSettingsRequest known; // the main window has one already
    LoadSettings(*store_, *printer_, Program, shell_, known);
    EXPECT_EQ(passed.size(), 1U);
}

TEST_F(PreferencesStorageTest, BrowserDownloadFolderIsReadOnlyWhileUnset) {
    Load();
    // With no stored folder the variable stays empty, so a later load tries again.
    EXPECT_EQ(Program.PrefDownloadDirectory, "");
    EXPECT_FALSE(store_->KeyExists("Software\\Microsoft")); // reading creates nothing

    // This key lies outside the program's own key, where the browser keeps its settings.
    store_->CreateKey("Software\\Microsoft\\Internet Explorer")
        .SetValue("Download Directory", SettingsValue::OfString("E:\\Downloads"));
    Load();
    EXPECT_EQ(Program.PrefDownloadDirectory, "E:\\Downloads");

    // A folder that is already set wins over the browser's, so a later load must not replace it.
    Program.PrefDownloadDirectory = "E:\\Mine";
    Load();
    EXPECT_EQ(Program.PrefDownloadDirectory, "E:\\Mine");
}

TEST_F(PreferencesStorageTest, NonStringValueStopsTheLoadWhereItStands) {
    // The three values are read in the order EnterIsTab, DupTINAlert, ConfirmDeletes. The test
    // puts the bad one in the middle to show both sides of the stop.
    Put("Desktop", "EnterIsTab", "0");
    // The type is wrong here, not the text. Unreadable text falls back to the default, but a value
    // that is not a string raises an exception.
    store_->CreateKey("QUILLORY\\Desktop").SetValue("DupTINAlert", SettingsValue::OfInteger(1));
    Put("Desktop", "ConfirmDeletes", "0");
    LoadSettingsRequest request;
    request.ReloadCustomOnly = false;
    // Opposite to the stored "0", so it can stay true only if the load did not get that far.
    Program.PrefConfirmDeletes = true;
    // There is no rollback: what was read before the exception stays in the variables, so a caller
    // that catches it holds a mix of new and old values.
    EXPECT_THROW(LoadSettings(*store_, *printer_, Program, shell_, request), platform::settings::ERegistryException);
    EXPECT_FALSE(Program.PrefEnterIsTab);    // read before the bad value
    EXPECT_TRUE(Program.PrefConfirmDeletes); // after it: unchanged

    // The same rule for the partial load, whose single switch is stored as binary data here. If
    // the flag stayed set after the exception, the next load with this request would be partial
    // again.
    request.ReloadCustomOnly = true;
    store_->CreateKey("QUILLORY\\Custom\\RA2024").SetValue("CustomLayout", SettingsValue::OfBinary({1}));
    EXPECT_THROW(LoadSettings(*store_, *printer_, Program, shell_, request), platform::settings::ERegistryException);
    EXPECT_FALSE(request.ReloadCustomOnly); // cleared also when the load raises
}

TEST_F(PreferencesStorageTest, SaveReachesTheFile) {
    Program.PrefEnterIsTab = false;
    Save("Desktop");
    // A second store reads the file while the first is still open, so the data has to be on disk
    // when SaveSettings returns, not when the store is closed.
    SettingsStore reopened(folder_.File("settings.qys"));
    const SettingsKey* desktop = std::as_const(reopened).OpenKey("QUILLORY\\Desktop");
    // ASSERT, because the lines below use the pointer and would crash on null.
    ASSERT_NE(desktop, nullptr);
    ASSERT_NE(desktop->FindValue("EnterIsTab"), nullptr);
    EXPECT_EQ(desktop->FindValue("EnterIsTab")->Text, "0");
}

} // namespace
} // namespace shell
