// Loading and saving the user's preferences: every section and value the
// main window keeps in the settings store, in the order they are read and
// written, with their defaults and corrections.
#include "shell/preferences_storage.h"

#include "datamodel/form_registry.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "platform/base/exception.h"
#include "platform/base/float_text.h"
#include "platform/base/logon_user_name.h"
#include "platform/datetime/number_text.h"
#include "platform/print/current_printer.h"
#include "platform/settings/reg_ini_file.h"

#include <array>

namespace shell {
namespace {

using datamodel::Program;
using datamodel::ProgramValues;
using platform::settings::RegIniFile;
using platform::settings::SettingsStore;

// The group of SaveSettings that writes a Boolean preference.
enum class SavedWith : uint8_t { Desktop, Windows, Never };

// One row serves both directions: LoadSettings reads every row, while WriteDesktop writes only the
// rows of group Desktop. WriteWindows does not walk this table, so a new row of group Windows also
// needs its own write there.
struct BoolPreference {
    std::string_view Section;
    std::string_view Name;
    // A member pointer, applied as Program.*Variable. LoadSettings also compares it to recognise
    // the PrefWEBMail row, so the correction does not depend on the value's name.
    bool ProgramValues::*Variable;
    bool Default;
    // Affects saving only; a row marked Never is still read on each load.
    SavedWith Group;
};

// The Boolean preferences read one after the other at the start of a load,
// in reading order. MAPIMail and WEBMail are corrected after WEBMail.
constexpr std::array<BoolPreference, 27> kDesktopBooleans{{
    {"Desktop", "EnterIsTab", &ProgramValues::PrefEnterIsTab, true, SavedWith::Desktop},
    {"Desktop", "TaskBarMessage8X6", &ProgramValues::PrefTaskBarMessage8X6, false, SavedWith::Desktop},
    {"Desktop", "SSAApproved", &ProgramValues::PrefSSAApproved, true, SavedWith::Desktop},
    {"Desktop", "MAPIMail", &ProgramValues::PrefMAPIMail, false, SavedWith::Desktop},
    {"Desktop", "WEBMail", &ProgramValues::PrefWEBMail, true, SavedWith::Desktop},
    {"Desktop", "SuppressDashes", &ProgramValues::PrefSuppressDashes, false, SavedWith::Desktop},
    {"Desktop", "TruncateSSN", &ProgramValues::PrefTruncateSSN, false, SavedWith::Desktop},
    // Set by hand only: the program honours it but never writes it.
    {"Desktop", "RealTimeMode", &ProgramValues::PrefRealTimeMode, true, SavedWith::Never},
    {"Desktop", "DupTINAlert", &ProgramValues::PrefDupTINAlert, false, SavedWith::Desktop},
    {"Desktop", "AutoSelect", &ProgramValues::PrefAutoSelect, true, SavedWith::Desktop},
    {"Desktop", "ConfirmDeletes", &ProgramValues::PrefConfirmDeletes, true, SavedWith::Desktop},
    {"Desktop", "CapitalizeFirst", &ProgramValues::PrefCapitalizeFirst, true, SavedWith::Desktop},
    {"Desktop", "RepeatCSZ", &ProgramValues::PrefRepeatCSZ, false, SavedWith::Desktop},
    {"Desktop", "Ascending", &ProgramValues::PrefAscending, true, SavedWith::Desktop},
    {"Desktop", "SuppressZero", &ProgramValues::PrefSuppressZero, true, SavedWith::Desktop},
    {"Desktop", "SuppressA", &ProgramValues::PrefSuppressA, false, SavedWith::Desktop},
    {"Desktop", "AutoMaticReturn", &ProgramValues::PrefAutoMaticReturn, false, SavedWith::Desktop},
    {"Desktop", "ImpliedDecimal", &ProgramValues::PrefImpliedDecimal, false, SavedWith::Desktop},
    {"Desktop", "AutoInsert", &ProgramValues::PrefAutoInsert, false, SavedWith::Desktop},
    {"Desktop", "Background", &ProgramValues::PrefBackground, true, SavedWith::Desktop},
    {"Desktop", "BackupReminder", &ProgramValues::PrefBackupReminder, true, SavedWith::Desktop},
    {"Desktop", "FormsDivision2024", &ProgramValues::PrefFormsDivision, true, SavedWith::Desktop},
    {"Desktop", "ZipCodesDotCom", &ProgramValues::PrefZipCodesDotCom, true, SavedWith::Desktop},
    {"Windows", "OkayToExit", &ProgramValues::PrefOkayToExit, true, SavedWith::Windows},
    {"Desktop", "IntegratedBrowserDlg", &ProgramValues::PrefIntegratedBrowserDlg, true, SavedWith::Desktop},
    {"Desktop", "IntegratedBrowser", &ProgramValues::PrefIntegratedBrowser, true, SavedWith::Desktop},
    {"Desktop", "CheckForUpdates", &ProgramValues::PrefCheckForUpdates, true, SavedWith::Desktop},
}};

// The Boolean printer preferences after the printer names, in order.
struct PrinterBoolean {
    // The value name within section "Printer", which the loops over this table supply themselves.
    std::string_view Name;
    bool ProgramValues::*Variable;
    bool Default;
};
// The size is written out, so it must change with the rows: a surplus entry would hold a null
// member pointer, which the load and save loops would then dereference.
constexpr std::array<PrinterBoolean, 6> kPrinterBooleans{{
    {"AutoRelease", &ProgramValues::PrefAutoRelease, true},
    {"SuppressPrintSet", &ProgramValues::PrefSuppressPrintSet, false},
    {"SuppressPrintDlg", &ProgramValues::PrefSuppressPrintDlg, false},
    {"SuppressControlNumber", &ProgramValues::PrefSuppressControlNumber, true},
    {"W24UPH", &ProgramValues::PrefW24UPH, false},
    {"AutoDownload", &ProgramValues::PrefAutoDownload, true},
}};

// The printer of each print method and purpose, section "Printer\RA2024".
struct PrinterName {
    std::string_view Name;
    std::string ProgramValues::*Variable;
};
// Spelled out rather than built from kYearTag, so a change of that tag does not move this section.
// The printer switches stay in plain "Printer", outside the year's sub-key.
constexpr std::string_view kPrinterYearSection = "Printer\\RA2024";
// The load, the installed-printer check and the save all walk this table, so a row added here
// takes part in all three.
constexpr std::array<PrinterName, 6> kPrinterNames{{
    {"DotReport", &ProgramValues::PrefDotReportPrinter},
    {"DotForm", &ProgramValues::PrefDotFormPrinter},
    {"GDIReport", &ProgramValues::PrefGDIReportPrinter},
    {"GDIForm", &ProgramValues::PrefGDIFormPrinter},
    {"LaserReport", &ProgramValues::PrefLaserReportPrinter},
    {"LaserForm", &ProgramValues::PrefLaserFormPrinter},
}};

// The four print-offset arrays, one section each, value name the form's
// name.
struct OffsetArray {
    std::string_view Section;
    datamodel::FormOffsets ProgramValues::*Variable;
};
// ReadOffsets keeps its parsed values by index into this table, so entry i of its local array
// belongs to row i here.
constexpr std::array<OffsetArray, 4> kOffsetArrays{{
    {"RowOffset", &ProgramValues::PrefRowOffsets},
    {"ColOffset", &ProgramValues::PrefColOffsets},
    {"GDIRowOffset", &ProgramValues::PrefGDIRowOffsets},
    {"GDIColOffset", &ProgramValues::PrefGDIColOffsets},
}};
// Serves as the default on reading, where it parses to 0, and as the replacement text when a
// form's offsets cannot be written.
constexpr std::string_view kDefaultOffsetText = "0.00";

// The cast wraps modulo 256 instead of clamping: a stored 300 becomes 44 and -1 becomes 255. A
// range check on the result therefore sees the wrapped number, not the stored one.
uint8_t ReadByte(const RegIniFile& ini, std::string_view section, std::string_view name, uint8_t defaultValue) {
    // The low eight bits of the stored integer, whatever its range.
    return static_cast<uint8_t>(ini.ReadInteger(section, name, defaultValue));
}

// The print methods: laser, dot matrix, computer-drawn (the default).
std::string PrintMethodOf(std::string_view text) {
    // Only the first character counts, and case matters: "Laser" gives "L", but "laser" falls
    // through to "G". The empty test must come first, because text[0] on an empty view is
    // undefined.
    if (!text.empty() && (text[0] == 'D' || text[0] == 'G' || text[0] == 'L')) return std::string(1, text[0]);
    return "G";
}

// Turns every platform exception into "not installed", so a machine without a usable printer list
// does not abort the load in CorrectPrinterPreferences.
bool IsInstalledPrinter(std::string_view name) {
    try {
        return platform::print::CurrentPrinter().Printers().IndexOf(name) >= 0;
    } catch (const platform::Exception&) {
        // No printer list to be had: the name falls back to the selected
        // printer's, as for a removed printer.
        return false;
    }
}

void ReadDownloadDirectory(SettingsStore& store) {
    // The browser's download folder lives outside the program's own key;
    // a missing key is only read, never created.
    constexpr std::string_view kBrowserKey = "Software\\Microsoft";
    // Leaving here keeps PrefDownloadDirectory empty, so the next LoadSettings looks again.
    if (!store.KeyExists(kBrowserKey)) return;
    RegIniFile browser(store, kBrowserKey);
    // A missing value gives the empty text, which has the same effect as a missing key: the folder
    // counts as not yet known.
    Program.PrefDownloadDirectory = browser.ReadString("Internet Explorer", "Download Directory", "");
}

// Assigns straight into Program, one value at a time, so a read that raises leaves the earlier
// ones changed. Apart from the print method, values are stored here unchecked;
// CorrectPrinterPreferences has to run afterwards.
void ReadPrinterPreferences(const RegIniFile& ini) {
    Program.PrintMethod = PrintMethodOf(ini.ReadString("Printer", "ConfigLGD", "G"));
    Program.PrefAdjustClipping = ini.ReadBool("Printer", "AdjustClipping", true);
    Program.PrefNewJobPerPage = ini.ReadBool("Printer", "NewJobPerPage", false);
    Program.PrefBatchSize = ini.ReadInteger("Printer", "BatchSize", 1);
    Program.PrefVReg = ini.ReadInteger("Printer", "VReg", 0);
    Program.PrefW2Width = ReadByte(ini, "Printer", "W2Width", 1);
    Program.PrefW2Offset = ReadByte(ini, "Printer", "W2Offset", 3);
    Program.PrefOHOffset = ini.ReadInteger("Printer", "OHOffset", 0);
    Program.PrefOVOffset = ini.ReadInteger("Printer", "OVOffset", 0);
    for (const PrinterName& printer : kPrinterNames) {
        // The selected printer may change between the reads.
        const std::string selected = datamodel::GetCurrentPrinterName();
        // A missing value takes the selected printer's name at once. A stored name is taken as it
        // is, even if that printer is gone, until the correction step.
        Program.*printer.Variable = ini.ReadString(kPrinterYearSection, printer.Name, selected);
    }
    for (const PrinterBoolean& flag : kPrinterBooleans) {
        Program.*flag.Variable = ini.ReadBool("Printer", flag.Name, flag.Default);
    }
    Program.PrefTimeDelay = ini.ReadInteger("Printer", "TimeDelay", 10);
    // The defaults of the three import folders are built from AppFolder and WindowsDrive, so both
    // must be set before a load. With WindowsDrive "C" the last one becomes "C:\".
    Program.PrefDOSDirectory = ini.ReadString("Import", "DOSDirectory", Program.AppFolder);
    Program.PrefTextDirectory =
        ini.ReadString("Import\\RA2024", "TextDirectory", Program.AppFolder + "\\SCHEMA\\2024\\TEXT");
    Program.PrefRIRIDEDirectory = ini.ReadString("Import", "RIRIDEDirectory", Program.WindowsDrive + ":\\");
}

// Changes only the variables in Program. The store keeps the rejected values until a later save of
// the "Desktop" group overwrites them.
void CorrectPrinterPreferences() {
    // Tests the byte left by ReadByte: a stored 259 has become 3 and is kept, while 260 has become
    // 4 and is set to 0. Note that an out-of-range value gives 0, whereas a missing one gives the
    // default 3.
    if (Program.PrefW2Offset > 3) Program.PrefW2Offset = 0;
    // Both ends are valid: 0 and 75 stay, -1 and 76 become 0.
    if (Program.PrefVReg < 0 || Program.PrefVReg > 75) Program.PrefVReg = 0;
    for (const PrinterName& printer : kPrinterNames) {
        std::string& name = Program.*printer.Variable;
        // Each of the six names is checked on its own, so one removed printer does not disturb the
        // other choices.
        if (!IsInstalledPrinter(name)) name = datamodel::GetCurrentPrinterName();
    }
}

// Handles one form at a time: read four texts, parse them, then assign all four. For "0.5", "abc",
// "0.00" and "1" the second fails to parse, so the form gets 0 in all four arrays and not a
// mixture.
void ReadOffsets(const RegIniFile& ini) {
    for (int form = 0; form < datamodel::kOffsetFormCount; ++form) {
        const std::string_view formName = datamodel::FormTypes[static_cast<size_t>(form)].FormName;
        // Collected locally first, so a read that raises midway leaves this form's old offsets
        // whole, though earlier forms already have their new ones.
        std::array<long double, kOffsetArrays.size()> values{};
        bool allNumbers = true;
        for (size_t i = 0; i < kOffsetArrays.size(); ++i) {
            const std::string text = ini.ReadString(kOffsetArrays[i].Section, formName, kDefaultOffsetText);
            // The decimal point is fixed to match what OffsetText writes. The loop goes on after a
            // failure; whatever the remaining texts give is overwritten by the fill below.
            if (!platform::TryStrToFloat(text, values[i], '.')) allNumbers = false;
        }
        // One bad text voids the whole form's offsets, never the others'.
        if (!allNumbers) values.fill(0);
        for (size_t i = 0; i < kOffsetArrays.size(); ++i) {
            (Program.*kOffsetArrays[i].Variable)[static_cast<size_t>(form)] = values[i];
        }
    }
}

// Clears the reload-custom-only request however the load ends.
class ReloadRequestReset {
public:
    // Keeps a reference, so the request must outlive this object; in LoadSettings it is the
    // caller's own.
    explicit ReloadRequestReset(LoadSettingsRequest& request) : request_(request) {}
    // Runs on the early return, on the normal end and while an exception unwinds, so a custom-only
    // request never carries over to the next load.
    ~ReloadRequestReset() { request_.ReloadCustomOnly = false; }
    ReloadRequestReset(const ReloadRequestReset&) = delete;
    ReloadRequestReset& operator=(const ReloadRequestReset&) = delete;

private:
    LoadSettingsRequest& request_;
};

// Goes through the forms in the same order and under the same value names as ReadOffsets, so each
// text returns to the array element it came from.
void WriteOffsets(RegIniFile& ini) {
    for (int form = 0; form < datamodel::kOffsetFormCount; ++form) {
        const std::string_view formName = datamodel::FormTypes[static_cast<size_t>(form)].FormName;
        // The try covers a single form. If the third write fails, the two values already written
        // are replaced as well, so the form is not left with half of its offsets; the loop then
        // goes on to the next form.
        try {
            for (const OffsetArray& offsets : kOffsetArrays) {
                ini.WriteString(offsets.Section, formName,
                                OffsetText((Program.*offsets.Variable)[static_cast<size_t>(form)]));
            }
        } catch (const platform::Exception&) {
            // A form whose values cannot be written gets the neutral text;
            // a failure here goes to the caller.
            for (const OffsetArray& offsets : kOffsetArrays)
                ini.WriteString(offsets.Section, formName, kDefaultOffsetText);
        }
    }
}

// Writes the variables as they stand, without range checks, since corrections happen on loading.
// Besides the "Desktop" section it covers hints, focus colours, printers and print offsets, so
// saving this group touches many sections.
void WriteDesktop(RegIniFile& ini, const ShellSettings& settings) {
    for (const BoolPreference& flag : kDesktopBooleans) {
        // Passes over RealTimeMode, which is never written, and OkayToExit, which WriteWindows
        // handles.
        if (flag.Group == SavedWith::Desktop) ini.WriteBool(flag.Section, flag.Name, Program.*flag.Variable);
    }
    ini.WriteBool("Hints", "Enabled", Program.PrefHintsEnabled);
    ini.WriteInteger("Hints", "Shape", Program.PrefHintShape);
    ini.WriteInteger("Hints", "Corner", Program.PrefHintCorner);
    ini.WriteInteger("Hints", "ShowDelay", Program.PrefHintShowDelay);
    ini.WriteInteger("Hints", "HideDelay", Program.PrefHintHideDelay);
    ini.WriteString("Accuwage", kYearTag, Program.PrefAccuwageFolder);
    // Shares section "Import" with WriteImport but is saved with the Desktop group; saving
    // "Import" alone does not store this folder.
    ini.WriteString("Import", kYearTag, Program.PrefImportFolder);

    // These values come from the caller's ShellSettings, not from Program. The caller must fill it
    // from the components first, or the struct's defaults replace what the user had stored.
    const BalloonHintSettings& hint = settings.BalloonHint;
    ini.WriteInteger("Hints", "BColor", hint.Color);
    ini.WriteString("Hints", "FontName", hint.FontName);
    ini.WriteInteger("Hints", "FontSize", hint.FontSize);
    ini.WriteInteger("Hints", "FontColor", hint.FontColor);
    ini.WriteInteger("Hints", "FontStyle", hint.Style.Bits());
    const FocusColorSettings& focus = settings.FocusColor;
    ini.WriteInteger("FocusColors", "BGColor", focus.BackgroundColor);
    ini.WriteInteger("FocusColors", "FGColor", focus.ForegroundColor);
    ini.WriteBool("FocusColors", "Active", focus.Active);

    ini.WriteString("Printer", "ConfigLGD", Program.PrintMethod);
    ini.WriteBool("Printer", "AdjustClipping", Program.PrefAdjustClipping);
    ini.WriteBool("Printer", "NewJobPerPage", Program.PrefNewJobPerPage);
    ini.WriteInteger("Printer", "BatchSize", Program.PrefBatchSize);
    ini.WriteInteger("Printer", "VReg", Program.PrefVReg);
    ini.WriteInteger("Printer", "W2Width", Program.PrefW2Width);
    ini.WriteInteger("Printer", "W2Offset", Program.PrefW2Offset);
    ini.WriteInteger("Printer", "OHOffset", Program.PrefOHOffset);
    ini.WriteInteger("Printer", "OVOffset", Program.PrefOVOffset);
    // Names replaced by CorrectPrinterPreferences are written here too, so after a load and a
    // Desktop save the store no longer names the removed printer.
    for (const PrinterName& printer : kPrinterNames) {
        ini.WriteString(kPrinterYearSection, printer.Name, Program.*printer.Variable);
    }
    for (const PrinterBoolean& flag : kPrinterBooleans) ini.WriteBool("Printer", flag.Name, Program.*flag.Variable);
    ini.WriteInteger("Printer", "TimeDelay", Program.PrefTimeDelay);
    WriteOffsets(ini);
}

void WriteWindows(RegIniFile& ini, const WindowsState& windows) {
    ini.WriteBool("Windows", "OkayToExit", Program.PrefOkayToExit);
    // An absent state writes nothing, so the position and visibility stored earlier stay in place.
    if (windows.StateCodes) {
        ini.WriteInteger("StateInfo", "Left", windows.StateCodes->Left);
        ini.WriteInteger("StateInfo", "Top", windows.StateCodes->Top);
        ini.WriteBool("StateInfo", "Visible", windows.StateCodes->Visible);
    }
    if (windows.ClientList) {
        const ClientListWindowState& list = *windows.ClientList;
        ini.WriteInteger("LocateClient", "Width", list.Width);
        ini.WriteInteger("LocateClient", "Height", list.Height);
        ini.WriteString("LocateClient", "Index", list.IndexName);
        ini.WriteString("LocateClient", "ClientOnLine", Program.ActiveClientID);
        ini.WriteString("LocateClient", "UserName", platform::LogonUserName());
        ini.WriteString("LocateClient", "Filter", Program.ClientListFilter);
        ini.WriteBool("LocateClient", "StayOnTop", list.StayOnTop);
        ini.WriteInteger("LocateClient\\LastForm", kYearTag, list.LastFormType);
    }
}

void WriteImport(RegIniFile& ini) {
    ini.WriteString("Import", "DOSDirectory", Program.PrefDOSDirectory);
    // When the text folder equals the backup folder, the write is skipped and whatever the store
    // held before remains. Both sides go through StripBackslash, so a trailing backslash alone
    // does not make them differ.
    if (datamodel::StripBackslash(Program.PrefTextDirectory) != datamodel::StripBackslash(Program.BackupFolder)) {
        ini.WriteString("Import\\RA2024", "TextDirectory", Program.PrefTextDirectory);
    }
    ini.WriteString("Import", "RIRIDEDirectory", Program.PrefRIRIDEDirectory);
    // Stored under this year's tag, whereas LoadSettings reads only the prior year's tag from
    // section "Database"; the current file is not restored by a load.
    ini.WriteString("Database", kYearTag, Program.CurrentDatabaseFile);
    ini.WriteString("Backup", kYearTag, Program.PrefBackupFolder);
    ini.WriteString("ClientBackup", kYearTag, Program.PrefClientBackupFolder);
    ini.WriteString("RODURID", kYearTag, Program.PrefPdfOutputFolder);
}

} // namespace

// The order matters: the custom-layout switch comes before the early return, the Booleans before
// the background decision, and the printer values before their correction. Program's folders and
// TrueColorDisplay must be set beforehand, as they serve as defaults and input.
void LoadSettings(SettingsStore& store, ShellSettings& settings, LoadSettingsRequest& request) {
    // Declared first so that the flag is cleared even when the download-folder read or the opening
    // of the key raises.
    const ReloadRequestReset resetRequest(request);
    // Stands before the custom-only return, so that short reload can fill an empty download folder
    // too.
    if (Program.PrefDownloadDirectory.empty()) ReadDownloadDirectory(store);

    RegIniFile ini(store, kPreferencesRootKey);
    Program.PrefCustomLayout = ini.ReadBool(kCustomLayoutSection, kCustomLayoutValue, false);
    if (request.ReloadCustomOnly) return;

    // Called before the remaining preferences are read, so the callback still sees their previous
    // values in Program. Without a stored value it receives an empty text.
    if (request.SetPriorYearDatabaseFile) {
        request.SetPriorYearDatabaseFile(datamodel::TrimStr(ini.ReadString("Database", kPriorYearTag, "")));
    }

    // The mail correction relies on MAPIMail standing before WEBMail in the table. With "MAPIMail"
    // stored as "1" and no "WEBMail" value, the latter defaults to true and MAPI is switched off;
    // MAPI stays on only when "WEBMail" is stored as "0".
    for (const BoolPreference& flag : kDesktopBooleans) {
        Program.*flag.Variable = ini.ReadBool(flag.Section, flag.Name, flag.Default);
        // Mail goes one way only; the web wins.
        if (flag.Variable == &ProgramValues::PrefWEBMail && Program.PrefMAPIMail && Program.PrefWEBMail) {
            Program.PrefMAPIMail = false;
        }
    }

    Program.PrefHintsEnabled = ini.ReadBool("Hints", "Enabled", true);
    Program.PrefHintShape = ReadByte(ini, "Hints", "Shape", 0);
    Program.PrefHintCorner = ReadByte(ini, "Hints", "Corner", 3);
    Program.PrefHintShowDelay = ReadByte(ini, "Hints", "ShowDelay", 1);
    Program.PrefHintHideDelay = ReadByte(ini, "Hints", "HideDelay", 30);
    Program.PrefAccuwageFolder = ini.ReadString("Accuwage", kYearTag, "");
    Program.PrefImportFolder = ini.ReadString("Import", kYearTag, "");
    // Both backup folders fall back to the same BackupFolder, but they are separate values and may
    // differ once stored.
    Program.PrefBackupFolder = ini.ReadString("Backup", kYearTag, Program.BackupFolder);
    Program.PrefClientBackupFolder = ini.ReadString("ClientBackup", kYearTag, Program.BackupFolder);
    Program.PrefPdfOutputFolder = ini.ReadString("RODURID", kYearTag, Program.PdfFolder);
    // SaveSettings stores SessionGuid under this same value, so this variable keeps the text found
    // at load time, even after the current session has been saved.
    Program.PrefLastSession = ini.ReadString("LastSession", kYearTag, "");

    BalloonHintSettings& hint = settings.BalloonHint;
    hint.Color = ini.ReadInteger("Hints", "BColor", kSystemColorInfoBackground);
    hint.FontName = ini.ReadString("Hints", "FontName", "MS Sans Serif");
    hint.FontSize = ini.ReadInteger("Hints", "FontSize", 8);
    hint.FontColor = ini.ReadInteger("Hints", "FontColor", kSystemColorWindowText);
    hint.Style = FontStyle::FromBits(ini.ReadInteger("Hints", "FontStyle", 0));

    FocusColorSettings& focus = settings.FocusColor;
    focus.BackgroundColor = ini.ReadInteger("FocusColors", "BGColor", kColorAqua);
    focus.ForegroundColor = ini.ReadInteger("FocusColors", "FGColor", 0);
    focus.Active = ini.ReadBool("FocusColors", "Active", true);

    // Must follow the Boolean loop, which sets PrefBackground. It is derived anew on each full
    // load, while a custom-only reload leaves it as it was.
    settings.ShowBackground = Program.TrueColorDisplay && Program.PrefBackground;

    ReadPrinterPreferences(ini);
    // Has to follow the reads directly above, as it judges the values they have just put into
    // Program.
    CorrectPrinterPreferences();
    ReadOffsets(ini);
}

void SaveSettings(SettingsStore& store, std::string_view section, const ShellSettings& settings,
                  const WindowsState& windows) {
    RegIniFile ini(store, kPreferencesRootKey);
    const bool all = section == "*";
    // Not part of "*": a caller that wants the session stored must ask for "LastSession" by name,
    // in a call of its own.
    if (section == "LastSession") ini.WriteString("LastSession", kYearTag, Program.SessionGuid);
    if (all || section == "Desktop") WriteDesktop(ini, settings);
    if (all || section == "Windows") WriteWindows(ini, windows);
    if (all || section == "Import") WriteImport(ini);
    // Reached for an unknown section name as well, but not when one of the writers raises, because
    // the exception leaves the function first.
    ini.UpdateFile();
}

// The inverse of Bits for the four known bits: 12 is 4 + 8 and gives italic and bold. A stored 17
// gives strike-out only, and the next Desktop save writes it back as 1.
FontStyle FontStyle::FromBits(int32_t bits) noexcept {
    FontStyle style;
    style.StrikeOut = (bits & kFontStyleStrikeOut) != 0;
    style.Underline = (bits & kFontStyleUnderline) != 0;
    style.Italic = (bits & kFontStyleItalic) != 0;
    style.Bold = (bits & kFontStyleBold) != 0;
    return style;
}

// Each flag contributes its own bit, so the result lies between 0 and 15; underline with bold
// gives 2 + 8 = 10.
int32_t FontStyle::Bits() const noexcept {
    return (StrikeOut ? kFontStyleStrikeOut : 0) | (Underline ? kFontStyleUnderline : 0) |
           (Italic ? kFontStyleItalic : 0) | (Bold ? kFontStyleBold : 0);
}

// The fixed "." keeps the stored text independent of regional settings and readable by
// ReadOffsets. Digits beyond the fifteenth are lost, so a long double need not come back exactly.
std::string OffsetText(long double value) { return platform::FloatToTextGeneral(value, 15, '.'); }

} // namespace shell
