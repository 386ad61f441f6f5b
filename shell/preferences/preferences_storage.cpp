// Loading and saving the user's preferences: every section and value the
// main window keeps in the settings store, in the order they are read and
// written, with their defaults and corrections.
#include "shell/preferences/preferences_storage.h"

#include "datamodel/form_registry.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "platform/base/exception.h"
#include "platform/base/float_text.h"
#include "platform/base/logon_user_name.h"
#include "platform/datetime/number_text.h"
#include "platform/print/printer.h"
#include "platform/settings/reg_ini_file.h"

#include <array>

namespace shell {
namespace {

using datamodel::ProgramValues;
using platform::settings::RegIniFile;
using platform::settings::SettingsStore;

// The group of SaveSettings that writes a Boolean preference.
enum class SavedWith : uint8_t { Desktop, Windows, Never };

// One row of the Boolean table. The member pointer lets LoadSettings and WriteDesktop walk the
// same rows, so a row marked Desktop is both loaded and saved without further code. Group matters
// to saving alone: rows marked Windows or Never are still read, but WriteDesktop skips them, and a
// Windows row needs its own line in WriteWindows.
struct BoolPreference {
    std::string_view Section;
    std::string_view Name;
    bool ProgramValues::*Variable;
    bool Default;
    SavedWith Group;
};

// The value name of the forms-division switch carries the tax year.
constexpr std::string_view kFormsDivisionPrefix = "FormsDivision";
// With the year in the name, each tax year has a switch of its own, and a year without a stored
// value starts from the table's default.
constexpr std::string_view kFormsDivisionKey = quillory::kJoined<kFormsDivisionPrefix, quillory::kTaxYear>;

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
    {"Desktop", kFormsDivisionKey, &ProgramValues::PrefFormsDivision, true, SavedWith::Desktop},
    {"Desktop", "ZipCodesDotCom", &ProgramValues::PrefZipCodesDotCom, true, SavedWith::Desktop},
    {"Windows", "OkayToExit", &ProgramValues::PrefOkayToExit, true, SavedWith::Windows},
    {"Desktop", "IntegratedBrowserDlg", &ProgramValues::PrefIntegratedBrowserDlg, true, SavedWith::Desktop},
    {"Desktop", "IntegratedBrowser", &ProgramValues::PrefIntegratedBrowser, true, SavedWith::Desktop},
    {"Desktop", "CheckForUpdates", &ProgramValues::PrefCheckForUpdates, true, SavedWith::Desktop},
}};

// The Boolean printer preferences after the printer names, in order.
struct PrinterBoolean {
    // The name of a value in section "Printer"; unlike BoolPreference there is no section or save
    // group, because loading and WriteDesktop treat every row alike.
    std::string_view Name;
    bool ProgramValues::*Variable;
    bool Default;
};
// ReadPrinterPreferences and WriteDesktop both loop over this table, so a new row is loaded and
// saved at once.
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
constexpr std::string_view kPrinterSectionPrefix = "Printer\\";
// Printer names are kept per year, while the other printer values sit in plain "Printer" and are
// shared between years.
constexpr std::string_view kPrinterYearSection = quillory::kJoined<kPrinterSectionPrefix, kYearTag>;
// The section of the text import folder.
constexpr std::string_view kImportSectionPrefix = "Import\\";
constexpr std::string_view kImportYearSection = quillory::kJoined<kImportSectionPrefix, kYearTag>;
// Walked three times: to read the names, to replace those that are not installed, and to save
// them.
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
// The position in this table ties a text to its array: ReadOffsets collects the values by index
// and stores them by the same index.
constexpr std::array<OffsetArray, 4> kOffsetArrays{{
    {"RowOffset", &ProgramValues::PrefRowOffsets},
    {"ColOffset", &ProgramValues::PrefColOffsets},
    {"GDIRowOffset", &ProgramValues::PrefGDIRowOffsets},
    {"GDIColOffset", &ProgramValues::PrefGDIColOffsets},
}};
// Serves as the default when a value is missing and as the replacement text when writing a form's
// offsets fails. It must stay parsable with '.' as the decimal separator, or forms without stored
// offsets would count as bad.
constexpr std::string_view kDefaultOffsetText = "0.00";

// Out-of-range integers wrap and are not clamped: a stored 300 becomes 44, and -1 becomes 255. A
// range check on the result therefore sees the wrapped number.
uint8_t ReadByte(const RegIniFile& ini, std::string_view section, std::string_view name, uint8_t defaultValue) {
    // The low eight bits of the stored integer, whatever its range.
    return static_cast<uint8_t>(ini.ReadInteger(section, name, defaultValue));
}

// The print methods: laser, dot matrix, computer-drawn (the default).
std::string PrintMethodOf(std::string_view text) {
    // The first character decides and case matters: "Laser" gives "L", but "laser" falls through
    // to "G". The empty test comes first so that text[0] is read from a non-empty text.
    if (!text.empty() && (text[0] == 'D' || text[0] == 'G' || text[0] == 'L')) return std::string(1, text[0]);
    return "G";
}

// Turns a failure to get the printer list into "not installed", so that loading the preferences
// carries on without one.
bool IsInstalledPrinter(platform::print::Printer& printers, std::string_view name) {
    try {
        return printers.Printers().IndexOf(name) >= 0;
    } catch (const platform::Exception&) {
        // No printer list to be had: the name falls back to the selected
        // printer's, as for a removed printer.
        return false;
    }
}

void ReadDownloadDirectory(SettingsStore& store, ProgramValues& program) {
    // The browser's download folder lives outside the program's own key;
    // a missing key is only read, never created.
    constexpr std::string_view kBrowserKey = "Software\\Microsoft";
    if (!store.KeyExists(kBrowserKey)) return;
    RegIniFile browser(store, kBrowserKey);
    // A missing value leaves the folder empty, so the next LoadSettings on the same program values
    // looks again.
    program.PrefDownloadDirectory = browser.ReadString("Internet Explorer", "Download Directory", "");
}

// Fills the printer and import values as stored, with out-of-range numbers and removed printers
// still in them; CorrectPrinterPreferences has to follow. AppFolder and WindowsDrive must already
// be set, because they form the default folders.
void ReadPrinterPreferences(const RegIniFile& ini, ProgramValues& program, platform::print::Printer& printers) {
    program.PrintMethod = PrintMethodOf(ini.ReadString("Printer", "ConfigLGD", "G"));
    program.PrefAdjustClipping = ini.ReadBool("Printer", "AdjustClipping", true);
    program.PrefNewJobPerPage = ini.ReadBool("Printer", "NewJobPerPage", false);
    program.PrefBatchSize = ini.ReadInteger("Printer", "BatchSize", 1);
    program.PrefVReg = ini.ReadInteger("Printer", "VReg", 0);
    program.PrefW2Width = ReadByte(ini, "Printer", "W2Width", 1);
    // Wrapped to a byte before it is checked: a stored 259 arrives as 3 and passes the later range
    // test.
    program.PrefW2Offset = ReadByte(ini, "Printer", "W2Offset", 3);
    program.PrefOHOffset = ini.ReadInteger("Printer", "OHOffset", 0);
    program.PrefOVOffset = ini.ReadInteger("Printer", "OVOffset", 0);
    for (const PrinterName& printer : kPrinterNames) {
        // The selected printer may change between the reads.
        const std::string selected = datamodel::GetCurrentPrinterName(printers);
        // Without a stored name the printer selected at this moment is taken, so on a first load
        // the values normally all name that printer.
        program.*printer.Variable = ini.ReadString(kPrinterYearSection, printer.Name, selected);
    }
    for (const PrinterBoolean& flag : kPrinterBooleans) {
        program.*flag.Variable = ini.ReadBool("Printer", flag.Name, flag.Default);
    }
    program.PrefTimeDelay = ini.ReadInteger("Printer", "TimeDelay", 10);
    program.PrefDOSDirectory = ini.ReadString("Import", "DOSDirectory", program.AppFolder);
    // With an AppFolder of C:\Prog the default is C:\Prog\SCHEMA\, then the tax year, then \TEXT.
    // AppFolder is expected without a trailing backslash, since one is added here.
    program.PrefTextDirectory =
        ini.ReadString(kImportYearSection, "TextDirectory", program.AppFolder + "\\SCHEMA\\" + std::string(quillory::kTaxYear) + "\\TEXT");
    program.PrefRIRIDEDirectory = ini.ReadString("Import", "RIRIDEDirectory", program.WindowsDrive + ":\\");
}

// Runs after ReadPrinterPreferences and changes the values in memory, not the store. A later save
// of the Desktop group writes the corrected values back.
void CorrectPrinterPreferences(ProgramValues& program, platform::print::Printer& printers) {
    // The byte is unsigned, so an upper bound is enough. A bad value becomes 0, not the read
    // default of 3: a stored 4 ends up as 0.
    if (program.PrefW2Offset > 3) program.PrefW2Offset = 0;
    // Valid values are 0 to 75, both ends included; -1 and 76 both become 0.
    if (program.PrefVReg < 0 || program.PrefVReg > 75) program.PrefVReg = 0;
    for (const PrinterName& printer : kPrinterNames) {
        std::string& name = program.*printer.Variable;
        // The selected printer is asked for again for each name that is not found, and the
        // replacement itself is not checked against the list.
        if (!IsInstalledPrinter(printers, name)) name = datamodel::GetCurrentPrinterName(printers);
    }
}

// Reads four texts per form, one from each offset section, and stores them together once all four
// have been parsed.
void ReadOffsets(const RegIniFile& ini, ProgramValues& program) {
    for (int form = 0; form < datamodel::kOffsetFormCount; ++form) {
        const std::string_view formName = datamodel::FormTypes[static_cast<size_t>(form)].FormName;
        std::array<long double, kOffsetArrays.size()> values{};
        bool allNumbers = true;
        for (size_t i = 0; i < kOffsetArrays.size(); ++i) {
            const std::string text = ini.ReadString(kOffsetArrays[i].Section, formName, kDefaultOffsetText);
            // The separator is fixed to '.', matching OffsetText, so that stored offsets do not
            // depend on the regional settings. The loop goes on after a bad text, and the flag
            // remembers it.
            if (!platform::TryStrToFloat(text, values[i], '.')) allNumbers = false;
        }
        // One bad text voids the whole form's offsets, never the others'.
        if (!allNumbers) values.fill(0);
        // Storing after the check keeps a form's offsets consistent: with texts "0.25", "x", "1"
        // and "0" the form gets four zeros, not a mixture.
        for (size_t i = 0; i < kOffsetArrays.size(); ++i) {
            (program.*kOffsetArrays[i].Variable)[static_cast<size_t>(form)] = values[i];
        }
    }
}

// Clears the reload-custom-only request however the load ends.
class ReloadRequestReset {
public:
    explicit ReloadRequestReset(LoadSettingsRequest& request) : request_(request) {}
    // Runs on the early return of a custom-only reload and when an exception leaves LoadSettings,
    // so a request is not carried over into the next load.
    ~ReloadRequestReset() { request_.ReloadCustomOnly = false; }
    // A copy would clear the flag a second time, at the end of its own life.
    ReloadRequestReset(const ReloadRequestReset&) = delete;
    ReloadRequestReset& operator=(const ReloadRequestReset&) = delete;

private:
    // Not owned; the request must outlive this object, which holds because LoadSettings gets it
    // from its caller.
    LoadSettingsRequest& request_;
};

void WriteOffsets(RegIniFile& ini, const ProgramValues& program) {
    for (int form = 0; form < datamodel::kOffsetFormCount; ++form) {
        const std::string_view formName = datamodel::FormTypes[static_cast<size_t>(form)].FormName;
        // The try block sits inside the loop, so trouble with one form does not stop the forms
        // after it.
        try {
            for (const OffsetArray& offsets : kOffsetArrays) {
                ini.WriteString(offsets.Section, formName,
                                OffsetText((program.*offsets.Variable)[static_cast<size_t>(form)]));
            }
        } catch (const platform::Exception&) {
            // A form whose values cannot be written gets the neutral text;
            // a failure here goes to the caller.
            for (const OffsetArray& offsets : kOffsetArrays)
                ini.WriteString(offsets.Section, formName, kDefaultOffsetText);
        }
    }
}

// Covers far more than section "Desktop": the hints, focus colours, printer settings and print
// offsets are saved here too, and so are two year-specific folders.
void WriteDesktop(RegIniFile& ini, const ProgramValues& program, const ShellSettings& settings) {
    for (const BoolPreference& flag : kDesktopBooleans) {
        // The group test keeps RealTimeMode from being written at all and leaves OkayToExit to
        // WriteWindows.
        if (flag.Group == SavedWith::Desktop) ini.WriteBool(flag.Section, flag.Name, program.*flag.Variable);
    }
    ini.WriteBool("Hints", "Enabled", program.PrefHintsEnabled);
    ini.WriteInteger("Hints", "Shape", program.PrefHintShape);
    ini.WriteInteger("Hints", "Corner", program.PrefHintCorner);
    ini.WriteInteger("Hints", "ShowDelay", program.PrefHintShowDelay);
    ini.WriteInteger("Hints", "HideDelay", program.PrefHintHideDelay);
    ini.WriteString("Accuwage", kYearTag, program.PrefAccuwageFolder);
    // This folder belongs to the Desktop group although it lies in section "Import"; WriteImport
    // does not write it.
    ini.WriteString("Import", kYearTag, program.PrefImportFolder);

    const BalloonHintSettings& hint = settings.BalloonHint;
    ini.WriteInteger("Hints", "BColor", hint.Color);
    ini.WriteString("Hints", "FontName", hint.FontName);
    ini.WriteInteger("Hints", "FontSize", hint.FontSize);
    ini.WriteInteger("Hints", "FontColor", hint.FontColor);
    // The four style flags are packed into one integer, which LoadSettings unpacks with
    // FontStyle::FromBits.
    ini.WriteInteger("Hints", "FontStyle", hint.Style.Bits());
    const FocusColorSettings& focus = settings.FocusColor;
    ini.WriteInteger("FocusColors", "BGColor", focus.BackgroundColor);
    ini.WriteInteger("FocusColors", "FGColor", focus.ForegroundColor);
    ini.WriteBool("FocusColors", "Active", focus.Active);

    ini.WriteString("Printer", "ConfigLGD", program.PrintMethod);
    ini.WriteBool("Printer", "AdjustClipping", program.PrefAdjustClipping);
    ini.WriteBool("Printer", "NewJobPerPage", program.PrefNewJobPerPage);
    ini.WriteInteger("Printer", "BatchSize", program.PrefBatchSize);
    ini.WriteInteger("Printer", "VReg", program.PrefVReg);
    ini.WriteInteger("Printer", "W2Width", program.PrefW2Width);
    ini.WriteInteger("Printer", "W2Offset", program.PrefW2Offset);
    ini.WriteInteger("Printer", "OHOffset", program.PrefOHOffset);
    ini.WriteInteger("Printer", "OVOffset", program.PrefOVOffset);
    for (const PrinterName& printer : kPrinterNames) {
        ini.WriteString(kPrinterYearSection, printer.Name, program.*printer.Variable);
    }
    for (const PrinterBoolean& flag : kPrinterBooleans) ini.WriteBool("Printer", flag.Name, program.*flag.Variable);
    ini.WriteInteger("Printer", "TimeDelay", program.PrefTimeDelay);
    // Comes last, so an exception that escapes from the offsets finds the other Desktop values
    // already handed to the ini object.
    WriteOffsets(ini, program);
}

void WriteWindows(RegIniFile& ini, const ProgramValues& program, const WindowsState& windows) {
    ini.WriteBool("Windows", "OkayToExit", program.PrefOkayToExit);
    // Without a state-codes position nothing is written, and the one stored earlier remains.
    if (windows.StateCodes) {
        ini.WriteInteger("StateInfo", "Left", windows.StateCodes->Left);
        ini.WriteInteger("StateInfo", "Top", windows.StateCodes->Top);
        ini.WriteBool("StateInfo", "Visible", windows.StateCodes->Visible);
    }
    // The form type is kept per year in a section of its own; when it is not set, the stored one
    // is left alone.
    if (windows.LastFormType) ini.WriteInteger("LocateClient\\LastForm", kYearTag, *windows.LastFormType);
}

void WriteImport(RegIniFile& ini, const ProgramValues& program) {
    ini.WriteString("Import", "DOSDirectory", program.PrefDOSDirectory);
    // A text folder equal to the backup folder is not stored, and any earlier stored value stays.
    // Both sides go through StripBackslash so that they are compared in the same form.
    if (datamodel::StripBackslash(program.PrefTextDirectory) != datamodel::StripBackslash(program.BackupFolder)) {
        ini.WriteString(kImportYearSection, "TextDirectory", program.PrefTextDirectory);
    }
    ini.WriteString("Import", "RIRIDEDirectory", program.PrefRIRIDEDirectory);
    // LoadSettings does not read this value back into CurrentDatabaseFile; from section "Database"
    // it takes the prior year's entry.
    ini.WriteString("Database", kYearTag, program.CurrentDatabaseFile);
    ini.WriteString("Backup", kYearTag, program.PrefBackupFolder);
    ini.WriteString("ClientBackup", kYearTag, program.PrefClientBackupFolder);
    ini.WriteString("RODURID", kYearTag, program.PrefPdfOutputFolder);
}

} // namespace

// Expects the program's folders, Windows drive and colour depth flag to be set beforehand, as they
// serve as defaults and as input to derived values. The steps build on each other: the Booleans
// come before ShowBackground, and reading the printers comes before correcting them.
void LoadSettings(SettingsStore& store, platform::print::Printer& printers, ProgramValues& program,
                  ShellSettings& settings, LoadSettingsRequest& request) {
    // Created first, so that the flag is cleared even if one of the reads below throws.
    const ReloadRequestReset resetRequest(request);
    // A folder already known is kept. This also runs on a custom-only reload, because the early
    // return comes later.
    if (program.PrefDownloadDirectory.empty()) ReadDownloadDirectory(store, program);

    RegIniFile ini(store, kPreferencesRootKey);
    program.PrefCustomLayout = ini.ReadBool(kCustomLayoutSection, kCustomLayoutValue, false);
    // On a custom-only reload the layout flag has just been refreshed, and every other preference
    // below keeps its value in memory.
    if (request.ReloadCustomOnly) return;

    // The callback is optional; calling an empty one would throw. An absent entry reaches it as
    // trimmed empty text.
    if (request.SetPriorYearDatabaseFile) {
        request.SetPriorYearDatabaseFile(datamodel::TrimStr(ini.ReadString("Database", kPriorYearTag, "")));
    }

    for (const BoolPreference& flag : kDesktopBooleans) {
        program.*flag.Variable = ini.ReadBool(flag.Section, flag.Name, flag.Default);
        // Mail goes one way only; the web wins.
        if (flag.Variable == &ProgramValues::PrefWEBMail && program.PrefMAPIMail && program.PrefWEBMail) {
            program.PrefMAPIMail = false;
        }
    }

    program.PrefHintsEnabled = ini.ReadBool("Hints", "Enabled", true);
    // These four go through ReadByte, so stored numbers above 255 wrap. WriteDesktop saves the
    // wrapped value.
    program.PrefHintShape = ReadByte(ini, "Hints", "Shape", 0);
    program.PrefHintCorner = ReadByte(ini, "Hints", "Corner", 3);
    program.PrefHintShowDelay = ReadByte(ini, "Hints", "ShowDelay", 1);
    program.PrefHintHideDelay = ReadByte(ini, "Hints", "HideDelay", 30);
    program.PrefAccuwageFolder = ini.ReadString("Accuwage", kYearTag, "");
    program.PrefImportFolder = ini.ReadString("Import", kYearTag, "");
    // The backup, client backup and PDF folders fall back to folders already in program, so those
    // must be filled in before the load.
    program.PrefBackupFolder = ini.ReadString("Backup", kYearTag, program.BackupFolder);
    program.PrefClientBackupFolder = ini.ReadString("ClientBackup", kYearTag, program.BackupFolder);
    program.PrefPdfOutputFolder = ini.ReadString("RODURID", kYearTag, program.PdfFolder);
    // SaveSettings stores SessionGuid under this name, so a load in a later run finds the earlier
    // session's identifier here.
    program.PrefLastSession = ini.ReadString("LastSession", kYearTag, "");

    BalloonHintSettings& hint = settings.BalloonHint;
    hint.Color = ini.ReadInteger("Hints", "BColor", kSystemColorInfoBackground);
    hint.FontName = ini.ReadString("Hints", "FontName", "MS Sans Serif");
    hint.FontSize = ini.ReadInteger("Hints", "FontSize", 8);
    hint.FontColor = ini.ReadInteger("Hints", "FontColor", kSystemColorWindowText);
    hint.Style = FontStyle::FromBits(ini.ReadInteger("Hints", "FontStyle", 0));

    FocusColorSettings& focus = settings.FocusColor;
    focus.BackgroundColor = ini.ReadInteger("FocusColors", "BGColor", kColorAqua);
    // The default 0 is black in the program's colour integers.
    focus.ForegroundColor = ini.ReadInteger("FocusColors", "FGColor", 0);
    focus.Active = ini.ReadBool("FocusColors", "Active", true);

    // Derived and not stored: PrefBackground keeps the user's choice even when the display cannot
    // show it, so a later save does not lose it.
    settings.ShowBackground = program.TrueColorDisplay && program.PrefBackground;

    ReadPrinterPreferences(ini, program, printers);
    CorrectPrinterPreferences(program, printers);
    ReadOffsets(ini, program);
}

// Writes one group, or the three main groups for "*". An unknown section name writes no values but
// still reaches UpdateFile.
void SaveSettings(SettingsStore& store, const ProgramValues& program, std::string_view section,
                  const ShellSettings& settings, const WindowsState& windows) {
    RegIniFile ini(store, kPreferencesRootKey);
    const bool all = section == "*";
    // Not part of "*": the session identifier is written when this section is asked for by name,
    // so saving all preferences leaves the stored one untouched.
    if (section == "LastSession") ini.WriteString("LastSession", kYearTag, program.SessionGuid);
    if (all || section == "Desktop") WriteDesktop(ini, program, settings);
    if (all || section == "Windows") WriteWindows(ini, program, windows);
    if (all || section == "Import") WriteImport(ini, program);
    ini.UpdateFile();
}

// Each flag is tested by its own mask, and other bits are ignored. A stored integer with extra
// bits therefore loses them at the next save.
FontStyle FontStyle::FromBits(int32_t bits) noexcept {
    FontStyle style;
    style.StrikeOut = (bits & kFontStyleStrikeOut) != 0;
    style.Underline = (bits & kFontStyleUnderline) != 0;
    style.Italic = (bits & kFontStyleItalic) != 0;
    style.Bold = (bits & kFontStyleBold) != 0;
    return style;
}

// The inverse of FromBits for the four known flags; a style with none of them set gives 0, the
// default used when loading.
int32_t FontStyle::Bits() const noexcept {
    return (StrikeOut ? kFontStyleStrikeOut : 0) | (Underline ? kFontStyleUnderline : 0) |
           (Italic ? kFontStyleItalic : 0) | (Bold ? kFontStyleBold : 0);
}

// Up to 15 significant digits with a fixed '.', the separator ReadOffsets parses with; changing
// one side alone would make stored fractions unreadable and zero the form's offsets.
std::string OffsetText(long double value) { return platform::FloatToTextGeneral(value, 15, '.'); }

} // namespace shell
