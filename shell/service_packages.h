// The packages sent to our filing services (Module > Outsourcing
// Services): what each kind of package is (the file the user chooses, the
// folder the open dialog starts in, its title and filter, the archive's
// extension, the service's mailbox and the e-mail's subject and text), the
// merge of several print-and-mail files into one batch, and packing a file
// into its password-protected archive beside it.
//
// Print-and-mail files (written by the form windows into PMailFolder) are
// named <code>_<customer code>_<client id>.txt, the code being the form's
// three characters ("0NE" for 1099-NEC); their first line is a header and
// every further line one return.
//
// No Qt and no windows: the main window's commands
// (main_window_service_packages.cpp) ask, show and deliver. Any thread.
#pragma once

#include "datamodel/transmittal_folders.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace shell {

// The kinds of package, one per command of the Outsourcing Services
// submenu that packs a file.
enum class ServicePackageKind : uint8_t { IrsEFile, SsaW2, SsaW2c, TinMatching, PrintAndMail };

// What a kind of package is made of.
struct ServicePackageInfo {
    ServicePackageKind Kind;
    // The transmittal folder the open dialog starts in; none: PMailFolder.
    std::optional<datamodel::TransmittalFolderKind> Folder;
    // The name put into the open dialog's title.
    std::string_view TitleName;
    // The open dialog's filter (print and mail: PrintMailFilter()).
    std::string_view Filter;
    // The archive's extension, with its dot.
    std::string_view ArchiveExtension;
    // The kind as BuildServiceSubject takes it.
    std::string_view SubjectKind;
    // The service's mailbox.
    std::string_view Mailbox;
    // The open dialog lets the user choose several files.
    bool SeveralFiles;
};

// The description of `kind`.
const ServicePackageInfo& ServicePackage(ServicePackageKind kind);

// The open dialog's title of `kind`: "Locate the <name> transmittal to be
// processed...".
std::string ServiceDialogTitle(ServicePackageKind kind);

// The open dialog's filter for print-and-mail files: first "Click to select
// file(s) for processing..." with the mask "~~~.~~~" (which matches
// nothing), then per form "<label> (<code>_ files)" with "<code>_*.txt".
const std::string& PrintMailFilter();

// The subject of a service e-mail: the last 4 characters of `alias` (the
// product alias "RA2024" gives the tax year), followed by the service's
// name for `kind` "I" (IRS e-file), "W2", "W2C", "T" (TIN matching) or "P"
// (print and mail); any other kind adds nothing.
std::string BuildServiceSubject(std::string_view kind, std::string_view alias);

// The text of the e-mail that carries a package of `kind`, lines ended by
// LF.
std::string ServiceMessageBody(ServicePackageKind kind);

// The technical-support e-mail: its subject ("RA2024 Technical Support")
// and text (lines ended by LF).
std::string SupportMessageSubject();
std::string SupportMessageBody();

// The archive of `kind` for the file `path`: the same folder and name with
// the kind's extension in place of the file's own (RIRIDE gives
// RIRIDE.IRS, 0NE_..._BATCH00042.tx~ gives 0NE_..._BATCH00042.PM).
std::string ServiceArchivePath(std::string_view path, ServicePackageKind kind);

// Packs the file `path` into `archivePath` as its one entry (deflated at
// level 1, no Zip64, encrypted with the current-year database's password),
// replacing an older archive of that name whole; a failure leaves the
// older archive as it was and nothing half-written. Raises
// platform::EZipError naming the file for a file that is missing or
// cannot be read, and platform::EInOutError for an archive that cannot be
// written.
void PackServiceFile(const std::string& path, const std::string& archivePath);

// The message of print-and-mail files of different forms chosen together.
inline constexpr std::string_view kMixedPrintMailKinds = "Do not combine multiple file types in the same transmittal";

// Whether every name in `paths` (their file names) begins with the same 3
// characters, as files of one form do.
bool SamePrintMailKind(std::span<const std::string> paths);

// The lines of the file `path`. Raises platform::EFOpenError or
// platform::EInOutError naming the file when it cannot be opened or read.
std::vector<std::string> ReadServiceFileLines(const std::string& path);

// Several print-and-mail files merged into one batch.
struct PrintMailMerge {
    // The merged file: in the first file's folder, named as the first
    // file up to and including its second "_", then "COLLECTION.tx~" for
    // the 1095 codes (5BM, 5BD, 5CM, 5CD) and otherwise "BATCH", the batch
    // number in 5 digits and ".tx~".
    std::string Path;
    // The first file's lines, then those of every further file without its
    // first (header) line, in the order given.
    std::vector<std::string> Lines;
    // The stored counter + 1; the counter is advanced only when
    // AdvancesCounter (not for the 1095 codes, whose batch is always the
    // collection).
    int32_t BatchNumber = 0;
    bool AdvancesCounter = false;
    // What the confirmation reports: the files merged and the returns
    // (the merged lines without the header).
    int32_t Clients = 0;
    int32_t Returns = 0;
};

// Merges the files `paths`, whose lines are `fileLines` (same order), with
// the batch counter standing at `storedCounter`. A pure function: nothing
// is read or written. Raises platform::Exception kMixedPrintMailKinds when
// the names do not all begin alike, and platform::Exception for fewer than
// two files or a count of lines that differs from that of the names.
PrintMailMerge MergePrintMailFiles(std::span<const std::string> paths,
                                   std::span<const std::vector<std::string>> fileLines, int32_t storedCounter);

// Writes `lines` (each ended by CR LF) to `path` through a temporary file
// renamed over it when complete; a failure leaves no file of that name
// behind that was not there before. Raises platform::EInOutError naming
// the file.
void WriteServiceFileLines(const std::string& path, std::span<const std::string> lines);

// The confirmation of a merged batch: "Total Clients = N", CR LF, "Total
// Returns = M", CR LF CR LF, "Proceed?".
std::string PrintMailMergeQuestion(const PrintMailMerge& merge);
inline constexpr std::string_view kPrintMailMergeCaption = "Print and Mail Collection";

// Tells the user `text` in a message box captioned `caption` with the
// information icon and an OK button (what the service and support commands
// say about a draft that did not reach the mail program).
void InformServiceUser(platform::ui::Dialogs& dialogs, std::string text, std::string caption);

} // namespace shell
