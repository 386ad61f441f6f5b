// The PDF printer's settings as the print loops set them, and the
// distribution list of the protected files (see pdf_output.h).
#include "formkit/printing/pdf_output.h"

#include "datamodel/comma_text.h"
#include "datamodel/text_routines.h"
#include "platform/datetime/date_time_text.h"
#include "platform/settings/atomic_file.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/settings/settings_key.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_value.h"
#include "platform/text/trim.h"

#include <utility>

namespace formkit {
namespace {

// Puts the PDF printer's values into the settings store ahead of a print job and keeps the list of
// protected files. SetDocument comes first, since SetupPdfOutput copies its three texts into the
// settings and the list rows. SetupPdfOutput then runs per record, appending to the caller's
// `pdfIndex_` when the file is encrypted, and WritePdfIndex finally drains that list into a CSV
// file and a web page. The aggregate variant writes settings only and adds no row.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kPdfExtension = ".pdf";
constexpr std::string_view kCombineValue = "CombinePDFs";
constexpr int kPasswordWidth = 9;

constexpr std::string_view kPageHead =
    "<html><head><title>%s ENCRYPTED - CREATED %s</title></head><body><font face=\"Arial\" size=\"3\"><strong>FORM "
    "%s - CLIENT %s</strong></font><br><br>";
constexpr std::string_view kPageRowWithEmail =
    "<a href=\"%s\" target=\"_blank\"><font face=\"Arial\" size=\"2\">%s :: %s</font></a>&nbsp;&nbsp;<a "
    "href=\"mailto:%s\"><font face=\"Arial\" size=\"2\">%s</font></a><br>";
constexpr std::string_view kPageRow =
    "<a href=\"%s\" target=\"_blank\"><font face=\"Arial\" size=\"2\">%s :: %s</font></a><br>";
constexpr std::string_view kPageTail = "</body></html>";

// `pattern` with each "%s" replaced by the next of `values`.
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    auto next = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Inserted values are not scanned again, so a "%s" inside a client's name stays plain
        // text. Once the values run out, further placeholders are copied as they stand.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != values.end()) {
            text.append(*next++);
            ++i;
        } else {
            text.push_back(pattern[i]);
        }
    }
    return text;
}

std::string FileNamePart(std::string_view path) {
    // Either kind of slash separates, as a folder may hold both; a path with neither is returned
    // whole.
    const size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    // Every line gets an ending, the last one too.
    for (const std::string& line : lines) text.append(line).append(kLineEnd);
    return text;
}

} // namespace

std::string PdfFolderWithDelimiter(std::string_view folder) {
    std::string trimmed = platform::TrimStr(folder);
    // An empty folder stays empty, since a lone slash would turn a relative file name into one at
    // the root. An existing slash of either kind is kept.
    if (!trimmed.empty() && trimmed.back() != '/' && trimmed.back() != '\\') trimmed.push_back('/');
    return trimmed;
}

std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        // One pass over the source characters, so the ampersands of the entities it writes are not
        // escaped again.
        switch (c) {
        case '&': escaped.append("&amp;"); break;
        case '<': escaped.append("&lt;"); break;
        case '>': escaped.append("&gt;"); break;
        case '"': escaped.append("&quot;"); break;
        default: escaped.push_back(c); break;
        }
    }
    return escaped;
}

void PdfOutput::SetDocument(std::string clientName1, std::string formName, std::string applicationTitle) {
    author_ = std::move(clientName1);
    title_ = std::move(formName);
    creator_ = std::move(applicationTitle);
}

void PdfOutput::WriteString(std::string_view name, std::string_view value) {
    platform::settings::RegIniFile(settings_, kPdfSettingsKey).WriteString(kPdfSettingsSection, name, value);
}

// The order is fixed: end the running job, write the settings, flush them, begin the next job.
// Without `perRecipient` the job callbacks are not called and the output file is left blank.
void PdfOutput::SetupPdfOutput(bool enabled, bool perRecipient, std::string_view recipientName, std::string_view tin,
                               std::string_view folder, bool encrypted, bool combine,
                               const PdfIndexRecipient& recipient, const PdfJobControl& job) {
    if (!enabled) return;
    bool bypass = false;
    bool unknown = false;
    std::string output;
    std::string name = platform::TrimStr(recipientName);
    if (perRecipient) {
        if (!datamodel::IsValidFileName(name)) {
            name = std::string(kPdfUnknownRecipient);
            // Remembered for the combine value below: several recipients may fall back to the same
            // file.
            unknown = true;
        }
        output = PdfFolderWithDelimiter(folder) + name + std::string(kPdfExtension);
        bypass = true;
    }
    // The previous recipient's job must end while the settings still name its own file.
    if (bypass && job.InJob && job.InJob() && job.EndJob) job.EndJob();

    {
        platform::settings::RegIniFile ini(settings_, kPdfSettingsKey);
        ini.WriteString(kPdfSettingsSection, "BypassSaveAs", bypass ? "1" : "0");
        // Written even when empty, so that no path of an earlier recipient remains in the store.
        ini.WriteString(kPdfSettingsSection, "OutputFile", output);
        ini.WriteString(kPdfSettingsSection, "Level", "1");
        ini.WriteString(kPdfSettingsSection, "Author", author_);
        ini.WriteString(kPdfSettingsSection, "Title", title_);
        ini.WriteString(kPdfSettingsSection, "Creator", creator_);
        ini.WriteString(kPdfSettingsSection, "Producer", kPdfSettingsSection);
        if (encrypted) {
            ini.WriteString(kPdfSettingsSection, "AddSecurity", "1");
            // A TIN of "1234567" gives the password "001234567".
            ini.WriteString(kPdfSettingsSection, "UserPassword", datamodel::PadLeftZeros(kPasswordWidth, tin));
        } else {
            ini.WriteString(kPdfSettingsSection, "AddSecurity", "0");
            // Clears the password an earlier encrypted record may have left.
            ini.WriteString(kPdfSettingsSection, "UserPassword", "");
        }
    }
    if (encrypted && !name.empty()) {
        // The header must be the first entry, because WritePdfIndex skips entry 0 when it builds
        // the page.
        if (pdfIndex_.empty()) pdfIndex_.emplace_back(kPdfIndexHeader);
        datamodel::CommaTextLine row;
        // The fields follow the order of kPdfIndexHeader; WritePdfIndex reads output, recipient
        // and email back by position (0, 1 and 3), so a change here must be made there too.
        row.Add(output);
        row.Add(recipient.Name);
        row.Add(recipient.Account);
        row.Add(recipient.Email);
        row.Add(title_);
        row.Add(author_);
        pdfIndex_.emplace_back(row.Text());
    }
    // Gives 0, 1 or 2, and non-zero means append. The fallback file is appended to even without
    // `combine`, or each unnamed recipient would replace the one before.
    const int32_t combined = (unknown ? 1 : 0) + (combine ? 1 : 0);
    settings_.CreateKey(std::string(kPdfSettingsKey) + "\\" + std::string(kPdfSettingsSection))
        .SetValue(kCombineValue, platform::settings::SettingsValue::OfInteger(combined));
    // The values must be in the store's file before BeginJob, as the printer reads them for the
    // new job.
    settings_.Flush();

    if (bypass && job.BeginJob) job.BeginJob();
}

// Takes no job callbacks, so the caller handles the job itself. Author, Title, Creator and
// Producer keep whatever values the store already has.
void PdfOutput::SetupPdfOutputAggregate(bool enabled, std::string_view folder, std::string_view fileName,
                                        std::string_view password) {
    if (!enabled) return;
    {
        platform::settings::RegIniFile ini(settings_, kPdfSettingsKey);
        ini.WriteString(kPdfSettingsSection, "BypassSaveAs", "1");
        ini.WriteString(kPdfSettingsSection, "OutputFile",
                        PdfFolderWithDelimiter(folder) + platform::TrimStr(fileName) + std::string(kPdfExtension));
        // A combined file is shared by all employees, so security is off for it; the password
        // value is still written.
        ini.WriteString(kPdfSettingsSection, "AddSecurity", combinePdfs_ ? "0" : "1");
        ini.WriteString(kPdfSettingsSection, "Level", "1");
        ini.WriteString(kPdfSettingsSection, "UserPassword", password);
    }
    settings_.CreateKey(std::string(kPdfSettingsKey) + "\\" + std::string(kPdfSettingsSection))
        .SetValue(kCombineValue, platform::settings::SettingsValue::OfInteger(combinePdfs_ ? 1 : 0));
    settings_.Flush();
}

void PdfOutput::WritePdfIndex(bool enabled, bool encrypted, std::string_view form, std::string_view client,
                              std::string_view folder, platform::TDateTime now) {
    // Leaving here keeps the list as it was; it is emptied only by the swap below.
    if (!enabled || !encrypted || pdfIndex_.empty() || platform::TrimView(folder).empty()) return;
    std::vector<std::string> list;
    // Takes the rows out of the shared list before any file is written, so a failed write leaves
    // none behind for the next run.
    list.swap(pdfIndex_);
    // Folder "out", client "C1" and form "W-2" give "out/C1_W-2", to which the two extensions are
    // added.
    const std::string base = PdfFolderWithDelimiter(folder) + std::string(client) + "_" + std::string(form);
    // The CSV goes first: if it fails no page is written, and if the page fails the CSV is already
    // in place.
    platform::settings::WriteFileAtomically(base + ".csv", Joined(list));

    std::vector<std::string> page;
    page.push_back(Filled(kPageHead, {HtmlEscaped(form), platform::FormatDateTime("ddddd tt", now),
                                      HtmlEscaped(form), HtmlEscaped(client)}));
    // Starts at 1 to pass over the header line.
    for (size_t i = 1; i < list.size(); ++i) {
        std::vector<std::string> values = datamodel::SplitCommaText(list[i]);
        // Pads a short row with empty texts, so that the indexes below stay in range.
        values.resize(6);
        const std::string output = HtmlEscaped(values[0]);
        const std::string recipient = HtmlEscaped(values[1]);
        const std::string fileName = HtmlEscaped(FileNamePart(values[0]));
        const std::string email = HtmlEscaped(values[3]);
        // Without an address the row has no mail link; with one, the address fills both the link
        // and its visible text.
        if (!values[3].empty())
            page.push_back(Filled(kPageRowWithEmail, {output, recipient, fileName, email, email}));
        else
            page.push_back(Filled(kPageRow, {output, recipient, fileName}));
    }
    page.emplace_back(kPageTail);
    platform::settings::WriteFileAtomically(base + ".html", Joined(page));
}

} // namespace formkit
