// The settings the PDF printer ("RODURID") reads before each job, as the
// form windows' print loops set them: one PDF file per recipient,
// optionally protected with the recipient's TIN, the one file of the
// 3921/3922 aggregate statements, and the distribution list of the
// protected files with its web page.
//
// The settings live in the current user's settings store, key "Software",
// section "RODURID": string values "BypassSaveAs", "OutputFile", "Level",
// "Author", "Title", "Creator", "Producer", "AddSecurity", "UserPassword",
// and the integer value "CombinePDFs" (non-zero: the printer appends to
// the output file instead of replacing it).
//
// Qt's user-interface thread only (the print loops'); the store and the
// lists must outlive the PdfOutput.
#pragma once

#include "platform/datetime/date_time.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace formkit {

inline constexpr std::string_view kPdfSettingsKey = "Software";
inline constexpr std::string_view kPdfSettingsSection = "RODURID";
inline constexpr std::string_view kPdfUnknownRecipient = "UNKNOWN";
inline constexpr std::string_view kPdfIndexHeader = "OUTPUT,RECIPIENT,ACCOUNT,EMAIL,FORM,FILER";

// The print job the settings are for: the loop ends the job of the
// previous recipient and begins the next one around a change of file.
struct PdfJobControl {
    std::function<bool()> InJob = {};
    std::function<void()> EndJob = {};
    std::function<void()> BeginJob = {};
};

// The values of one recipient's row of the distribution list.
struct PdfIndexRecipient {
    // FirstName + " " + LastName for W-2, W-2C, 1095-B and 1095-C; Name1
    // for the other forms.
    std::string Name;
    // Control for those four forms, Account for the others; empty when
    // the table has neither.
    std::string Account;
    std::string Email;
};

class PdfOutput {
public:
    // `pdfIndex` is the main window's distribution list (header and rows
    // of comma text).
    PdfOutput(platform::settings::SettingsStore& settings, std::vector<std::string>& pdfIndex)
        : settings_(settings), pdfIndex_(pdfIndex) {}

    // What the document properties say: the client's Name1 (Author), the
    // form's name (Title), the application's title (Creator).
    void SetDocument(std::string clientName1, std::string formName, std::string applicationTitle);

    // Before each record of a print loop. Nothing happens unless `enabled`.
    // With `perRecipient` the output file is `folder` + the trimmed
    // recipient name + ".pdf"; a name that cannot be a file name writes to
    // "UNKNOWN.pdf", appended. With `encrypted` the file is protected with
    // the TIN zero-filled on the left to 9 characters, and a row for the
    // recipient is added to the distribution list. `combine` appends to the
    // output file. The settings reach the store's file; a store that cannot
    // be written raises its file layer's error.
    void SetupPdfOutput(bool enabled, bool perRecipient, std::string_view recipientName, std::string_view tin,
                        std::string_view folder, bool encrypted, bool combine,
                        const PdfIndexRecipient& recipient = {}, const PdfJobControl& job = {});

    // The 3921/3922 aggregate statements: one file `folder` + `fileName` +
    // ".pdf", protected with `password` unless every employee shares the one
    // combined file (SetCombinePdfs).
    void SetupPdfOutputAggregate(bool enabled, std::string_view folder, std::string_view fileName,
                                 std::string_view password);

    // Empties the distribution list (a new run begins).
    void ClearIndex() noexcept { pdfIndex_.clear(); }

    void SetCombinePdfs(bool value) noexcept { combinePdfs_ = value; }
    bool CombinePdfs() const noexcept { return combinePdfs_; }

    // After a PDF run: only when `enabled` and `encrypted`, the list holds
    // lines and `folder` is not blank, writes the list as folder + client
    // + "_" + form + ".csv" and its web page as ... + ".html" (every text
    // taken from the list is escaped for HTML), each through a temporary
    // file. The list is emptied in every case it was looked at, also when
    // writing fails (whose error then passes on).
    void WritePdfIndex(bool enabled, bool encrypted, std::string_view form, std::string_view client,
                       std::string_view folder, platform::TDateTime now);

private:
    void WriteString(std::string_view name, std::string_view value);

    platform::settings::SettingsStore& settings_;
    std::vector<std::string>& pdfIndex_;
    std::string author_;
    std::string title_;
    std::string creator_;
    bool combinePdfs_ = false;
};

// The folder `folder` trimmed, with a trailing path delimiter (unless
// empty).
std::string PdfFolderWithDelimiter(std::string_view folder);

// `text` with "&", "<", ">" and double quotes written as HTML entities.
std::string HtmlEscaped(std::string_view text);

} // namespace formkit
