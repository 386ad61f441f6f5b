// The process-wide values of the program: the program folders and the
// current database file, the session's GUID, the active client and the
// file-name prefixes built from it, a few run flags, and the preference
// variables (Pref...) with PrintMethod. The program start makes one
// instance per run and hands it by reference to what reads or writes it
// (the main window, the data module, the preference storage, the Help
// menu); the main window sets the folders and loads the preferences while
// it is created. Tests make their own.
//
// Initial values: folders and names empty, flags as the program starts,
// and every preference at the default that an empty settings store gives
// (those whose default is a folder or a printer are empty until the
// preferences are loaded).
//
// One user-interface thread reads and writes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {

// The number of form types the four print-offset arrays hold, indexed by
// form-type number (0 "1099-MISC" ... 30 "W3", 31 "1096", 32 "1095-B",
// 33 "1095-C").
inline constexpr int32_t kOffsetFormCount = 34;
using FormOffsets = std::array<long double, kOffsetFormCount>;

// The telephone number of technical support that error messages give.
inline constexpr std::string_view kSupportTelephoneNumber = "1-800-555-0142";

struct ProgramValues {
    // --- Program folders (full paths without a final separator) ---
    std::string AppFolder;       // folder of the program file; what ships with it, read-only
    // The user's data folder: everything the program writes lies below it
    // (the working folders from DataFolder on, except UserGuideFolder and
    // ResourcesFolder, and "VOV.INI").
    std::string UserDataFolder;
    std::string WindowsFolder;   // the system's own folder
    std::string WindowsDrive;    // drive letter of WindowsFolder, "C" when unknown
    std::string SystemFolder;    // the system's library folder
    std::string DataFolder;      // UserDataFolder + "\" + kYearDataFolder
    std::string BackupFolder;    // UserDataFolder + "\BACKUP"
    std::string PdfFolder;       // UserDataFolder + "\PDF"
    std::string ExportFolder;    // UserDataFolder + "\EXPORT"
    std::string PMailFolder;     // UserDataFolder + "\PMAIL"
    std::string TempFolder;      // UserDataFolder + "\TEMP"
    std::string UserGuideFolder; // AppFolder + "\USERGUIDE"
    std::string ResourcesFolder; // AppFolder + "\RESOURCES"
    std::string IrsFolder;       // UserDataFolder + "\IRS"
    std::string AirFolder;       // UserDataFolder + "\AIR"
    std::string ScenariosFolder; // UserDataFolder + "\SCENARIOS"
    std::string SsaW2Folder;     // UserDataFolder + "\SSA_W2"
    std::string SsaW2cFolder;    // UserDataFolder + "\SSA_W2C"
    std::string BulkTinFolder;   // UserDataFolder + "\BULK_TIN"
    // Full path of the current-year database file.
    std::string CurrentDatabaseFile;
    // Full path of the prior-year database file, read when data is carried
    // forward.
    std::string PriorYearDatabaseFile;

    // --- This run ---
    // This run's GUID in braces (38 characters), made once at start.
    std::string SessionGuid;
    // The screen shows more than 256 colours.
    bool TrueColorDisplay = true;
    // The printer fonts have not been sent yet in this run.
    bool LaserFontsPending = true;
    // No backup is offered at exit (a failed client release, a backup made).
    bool SkipBackupReminder = false;
    // Results of the installation check.
    bool InstalledProgram = false;
    bool ServerInstallation = false;
    // The return the form windows stand on is a CORR (G) correction: set
    // from it each time its calculated fields are computed; the printing
    // then prints zero amounts.
    bool PrintCorrected = false;

    // --- The active client ---
    // Id of the active client, empty when none.
    std::string ActiveClientID;
    // "RA2024_" + ActiveClientID + "_": output files of the active client.
    std::string ClientFilePrefix;
    // Customer code + "_" + ActiveClientID: print-and-mail file names.
    std::string PrintMailFilePrefix;
    // The client list's current filter text.
    std::string ClientListFilter;

    // --- Preferences (the settings store is their master copy) ---
    bool PrefCustomLayout = false;
    bool PrefEnterIsTab = true;
    bool PrefTaskBarMessage8X6 = false;
    bool PrefSSAApproved = true;
    bool PrefMAPIMail = false;
    bool PrefWEBMail = true;
    bool PrefSuppressDashes = false;
    bool PrefTruncateSSN = false;
    bool PrefRealTimeMode = true;
    bool PrefDupTINAlert = false;
    bool PrefAutoSelect = true;
    bool PrefConfirmDeletes = true;
    bool PrefCapitalizeFirst = true;
    bool PrefRepeatCSZ = false;
    bool PrefAscending = true;
    bool PrefSuppressZero = true;
    bool PrefSuppressA = false;
    bool PrefAutoMaticReturn = false;
    bool PrefImpliedDecimal = false;
    bool PrefAutoInsert = false;
    bool PrefBackground = true;
    bool PrefBackupReminder = true;
    bool PrefFormsDivision = true;
    bool PrefZipCodesDotCom = true;
    bool PrefOkayToExit = true;
    bool PrefIntegratedBrowserDlg = true;
    bool PrefIntegratedBrowser = true;
    bool PrefCheckForUpdates = true;

    // Balloon hints: shape 0 round, 1 rectangle; corner 0..3; delays in
    // seconds. Bytes keep the low 8 bits of the stored integer.
    bool PrefHintsEnabled = true;
    uint8_t PrefHintShape = 0;
    uint8_t PrefHintCorner = 3;
    uint8_t PrefHintShowDelay = 1;
    uint8_t PrefHintHideDelay = 30;

    std::string PrefAccuwageFolder;
    std::string PrefImportFolder;
    std::string PrefBackupFolder;       // default BackupFolder
    std::string PrefClientBackupFolder; // default BackupFolder
    std::string PrefPdfOutputFolder;    // default PdfFolder
    std::string PrefLastSession;        // SessionGuid of the previous run
    std::string PrefDownloadDirectory;  // the browser's download folder

    // "L" laser, "D" dot matrix, "G" computer-drawn: at most one character.
    std::string PrintMethod = "G";
    bool PrefAdjustClipping = true;
    bool PrefNewJobPerPage = false;
    int32_t PrefBatchSize = 1;
    int32_t PrefVReg = 0; // 0..75
    uint8_t PrefW2Width = 1;
    uint8_t PrefW2Offset = 3; // 0..3
    int32_t PrefOHOffset = 0;
    int32_t PrefOVOffset = 0;
    // Printer names per print method; default the selected printer.
    std::string PrefDotReportPrinter;
    std::string PrefDotFormPrinter;
    std::string PrefGDIReportPrinter;
    std::string PrefGDIFormPrinter;
    std::string PrefLaserReportPrinter;
    std::string PrefLaserFormPrinter;
    bool PrefAutoRelease = true;
    bool PrefSuppressPrintSet = false;
    bool PrefSuppressPrintDlg = false;
    bool PrefSuppressControlNumber = true;
    bool PrefW24UPH = false;
    bool PrefAutoDownload = true;
    int32_t PrefTimeDelay = 10;

    std::string PrefDOSDirectory;    // default AppFolder
    std::string PrefTextDirectory;   // default AppFolder + "\SCHEMA\<tax year>\TEXT"
    std::string PrefRIRIDEDirectory; // default WindowsDrive + ":\"

    // Print offsets per form type, in inches.
    FormOffsets PrefRowOffsets{};
    FormOffsets PrefColOffsets{};
    FormOffsets PrefGDIRowOffsets{};
    FormOffsets PrefGDIColOffsets{};
};

} // namespace datamodel
