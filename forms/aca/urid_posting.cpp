// Posting the unique record IDs of an XREF file into the 1095 returns.

#include "forms/aca/urid_posting.h"

#include "datamodel/aca_file_names.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/window/form_dialogs.h"
#include "formkit/window/form_host.h"
#include "forms/aca/receipt_id_dialog.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/format.h"
#include "platform/datetime/date_time.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/variant/variant.h"
#include "shell/warning_log_window.h"

#include <QDialog>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace forms::aca {

namespace {

// The person key of a return without TIN: birth date (yyyy-mm-dd) and the
// upper-cased, trimmed name parts, separated by a character no name holds.
std::string UridPersonKey(std::string_view birthDate, std::string_view first, std::string_view middle,
                          std::string_view last, std::string_view suffix) {
    // Empty parts still add their separator, so a name cannot slide from one part into the next.
    // Birth date 1980-02-03 with first name Ann and last name Lee gives 1980-02-03, ANN, an empty
    // part, LEE and an empty part.
    std::string key(platform::TrimView(birthDate));
    for (std::string_view part : {first, middle, last, suffix}) {
        key += '\x01';
        key += platform::AnsiUpperCase(platform::TrimView(part));
    }
    return key;
}

std::string UridFieldText(zod::TZODQuery& query, std::string_view name) {
    const platform::TField& field = query.FieldByName(name);
    return field.IsNull() ? std::string() : platform::TrimStr(field.AsString());
}

// The zero-padded form must equal the birth date text of the XREF file, because the two are
// compared as plain strings within the person key. A null date gives an empty text.
std::string UridDateText(zod::TZODQuery& query, std::string_view name) {
    const platform::TField& field = query.FieldByName(name);
    if (field.IsNull()) return {};
    int year = 0;
    int month = 0;
    int day = 0;
    platform::DecodeDate(field.AsDateTime(), year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// The client's returns by TIN and by person, each key to its rows' counters.
struct UridReturnIndex {
    // Each key keeps a list rather than one counter, so that two returns under the same TIN are
    // seen as ambiguous instead of one silently replacing the other.
    std::unordered_map<std::string, std::vector<int32_t>> ByTin;
    std::unordered_map<std::string, std::vector<int32_t>> ByPerson;
};

// Reads the whole table once, so that matching a record is a hash lookup and not a query of its
// own. Leaves the query closed, ready for the caller's next statement.
UridReturnIndex ReadReturnIndex(zod::TZODQuery& query, std::string_view tableName, bool formB) {
    UridReturnIndex index;
    query.Close();
    query.ClearSQL();
    query.SetSQL(std::string("SELECT COUNTER, TIN, ") + (formB ? "BIRTHDATE, " : "") +
                 "FIRSTNAME, MIDDLEINITIAL, LASTNAME, SUFFIX FROM " + std::string(tableName));
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
        const int32_t counter = query.FieldByName("COUNTER").AsInteger();
        std::string tin = UridFieldText(query, "TIN");
        if (!tin.empty()) index.ByTin[tin].push_back(counter);
        // Returns that have a TIN are indexed by person as well. A file record without TIN can
        // therefore match such a return, and a namesake with the same birth date makes the match
        // ambiguous. For the other form ByPerson stays empty.
        if (formB)
            index.ByPerson[UridPersonKey(UridDateText(query, "BIRTHDATE"), UridFieldText(query, "FIRSTNAME"),
                                         UridFieldText(query, "MIDDLEINITIAL"), UridFieldText(query, "LASTNAME"),
                                         UridFieldText(query, "SUFFIX"))]
                .push_back(counter);
    }
    query.Close();
    return index;
}

// A file that cannot be opened gives no lines, which CheckXrefForPosting then refuses. Blank lines
// in the middle are kept so that record numbers stay true to the file, while a final line end adds
// no extra line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string> ReadXrefLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Runs the command from the receipt ID to the status message. Cancelling the receipt dialog, the
// file dialog or the confirmation returns before the meter starts and before any return is
// touched.
void RunPostUniqueRecordIds(const formkit::FormCommandContext& context, char form) {
    const formkit::TaxChildServices& services = context.services;
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    formkit::FormHost& main = services.MainWindow;
    // Without a window there is no log, and the warnings of the posting are then not shown.
    // Clearing it first keeps an earlier run's lines out of this one.
    shell::TfmErrorLog* log = context.window != nullptr ? &context.window->ErrorLog() : nullptr;
    if (log != nullptr) log->ClearAndClose();

    formkit::TfmReceiptID& receipts = formkit::FormDialog<formkit::TfmReceiptID>(services.Dialogs, formkit::TfmReceiptID::kObjectName,
                                                                          "receipt ID dialog");
    receipts.SetFormType(datamodel::ACAFormTypeText(std::string(1, form)));
    if (receipts.exec() != QDialog::Accepted) return;
    const std::string receiptId = receipts.ReceiptId();
    if (receiptId.empty()) return;

    platform::ui::FileRequest request;
    request.Title = "Locate XREF for Receipt ID: " + receiptId + ".csv";
    request.Folder = std::filesystem::path(receipts.XrefFile()).parent_path().string();
    // The second filter lets the user pick any XREF file of the form, for B "1095B*.csv", so the
    // choice may belong to another receipt. The check after reading catches that.
    request.Filter = receiptId + " (XREF) File|" + receiptId + ".csv|All 1095-" + std::string(1, form) +
                     " XREF Files|1095" + std::string(1, form) + "*.csv";
    request.FilterIndex = 1;
    request.FileMustExist = true;
    const std::optional<std::string> chosen = dialogs.AskOpenFile(request);
    if (!chosen) return;
    std::vector<std::string> lines = ReadXrefLines(*chosen);
    // The check returns nothing, so a refusal can only stop this routine by an exception. It comes
    // before the confirmation, so the user is only asked about a file that passed.
    CheckXrefForPosting(dialogs, *chosen, receiptId, form, lines);
    const std::string name = std::filesystem::path(*chosen).filename().string();
    if (!datamodel::ConfirmProceed(dialogs, platform::Format("%s is now ready for posting.", name))) return;

    // The name comes from the table the window has open. If the returns are not such a table, it
    // is built from form and client: form B and client ID "ABC" give "T5BMABC".
    const auto* table = dynamic_cast<const zod::TZODTable*>(&context.returns);
    const std::string tableName = table != nullptr ? table->GetTableName()
                                                   : "T5" + std::string(1, form) + "M" + services.Program.ActiveClientID;
    const int32_t total = static_cast<int32_t>(lines.size());
    // The return the window stands on, found again after the posting.
    std::optional<int32_t> remembered;
    if (const platform::TField* counter = context.returns.FindField("Counter");
        counter != nullptr && context.returns.Active() && !context.returns.IsEmpty())
        remembered = counter->AsInteger();
    // The cleanup sits in a destructor so that the meter and balloon also go away when the posting
    // throws. On success it runs last, after the log is shown. Refresh and Locate are guarded
    // because an exception leaving a destructor would end the program.
    struct Finish {
        const formkit::FormCommandContext& context;
        formkit::FormHost& main;
        std::optional<int32_t> remembered;
        ~Finish() {
            main.HideMeter();
            main.HideBalloon();
            try {
                context.returns.Refresh();
                if (remembered)
                    context.returns.Locate("Counter", platform::Variant::FromInteger(*remembered), {});
            } catch (...) {
                // The returns show again at the next move; the posting stands.
            }
        }
    } finish{context, main, remembered};
    UridPostingResult result;
    {
        // The inner block ends the wait cursor before the beep and the final message.
        const formkit::WaitCursor wait;
        main.StartMeter(total);
        main.AnnounceLongOperation("Posting Unique Record IDs...", name, 100, total);
        result = PostUniqueRecordIds(services.DataModule, tableName, form, lines,
                                     [&main](int32_t line) { main.SetMeterProgress(line + 1); });
    }
    if (log != nullptr)
        for (const std::string& warning : result.Warnings) log->AddWarning(warning);
    dialogs.Beep(platform::ui::DialogBeep::Default);
    main.ShowStatusMessage(kPostingComplete);
    if (log != nullptr && log->WarningCount() > 0) log->show();
}

} // namespace

// The posting reads fields 0 to 6 for form B (ID, TIN, birth date and four name parts), hence
// seven. Lowering this number would let it index past the end of a short record.
int32_t XrefMinimumFields(char form) noexcept { return form == 'B' ? 7 : 6; }

void CheckXrefForPosting(platform::ui::Dialogs& dialogs, const std::string& path, std::string_view receiptId,
                         char form, std::span<const std::string> lines) {
    // The first line is a heading and is never parsed, so a file needs at least two lines to hold
    // a record.
    if (lines.size() <= 1) datamodel::ErrorAbort(dialogs, path + "\r\n\r\nInvalid Format");
    const std::string name = std::filesystem::path(path).filename().string();
    std::vector<std::string> fields;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        datamodel::ParseCsvLine(lines[i], fields);
        const std::string receipt = fields.empty() ? std::string() : datamodel::TextBeforeBar(fields.front());
        // The number reported leaves out the heading: the second line of the file is record 1.
        // Since the receipt is tested before the column count, a blank line is reported as a
        // missing receipt ID.
        if (receipt != receiptId)
            datamodel::ErrorAbortFmt(dialogs, "XREF File = %s\r\n\r\nReceipt ID (%s) not found on record %u", name,
                                     std::string(receiptId), static_cast<uint32_t>(i));
        if (static_cast<int32_t>(fields.size()) < XrefMinimumFields(form))
            datamodel::ErrorAbortFmt(dialogs, "XREF File = %s\r\n\r\nBad column count record %u", name,
                                     static_cast<uint32_t>(i));
    }
}

// Posts all records in one transaction, so an exception leaves no return changed. Records that
// match no return or several are not errors: they become warnings and the rest is still posted.
UridPostingResult PostUniqueRecordIds(datamodel::TQLDM& module, std::string_view tableName, char form,
                                      std::span<const std::string> lines,
                                      const std::function<void(int32_t line)>& progress) {
    const bool formB = form == 'B';
    zod::TZODQuery& query = module.ZODWorkQuery();
    UridPostingResult result;
    // Started outside the try block, so a failed start does not lead to a rollback of a
    // transaction that was never opened.
    module.StartTransaction();
    try {
        // The index must be complete before the UPDATE text is set, because both use the module's
        // one work query.
        const UridReturnIndex index = ReadReturnIndex(query, tableName, formB);
        query.ClearSQL();
        query.SetSQL("UPDATE " + std::string(tableName) +
                     " SET CORRECTEDRECORDID = :URID, MAG = FALSE, PRINTED = TRUE WHERE COUNTER = :COUNTER");
        // Prepared once, then executed for each record with new parameter values.
        query.Prepare();
        std::vector<std::string> fields;
        // Gives `rows` an empty list to point at, so a record without a match needs no null test.
        static const std::vector<int32_t> kNone;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (progress) progress(static_cast<int32_t>(i));
            datamodel::ParseCsvLine(lines[i], fields);
            // Keeps the field accesses below within bounds even if a caller did not run
            // CheckXrefForPosting first. Such a line is passed over without a warning.
            if (static_cast<int32_t>(fields.size()) < XrefMinimumFields(form)) continue;
            std::string digits = fields[1];
            // Reduces the file's TIN to its digits, so "123-45-6789" is looked up as "123456789".
            datamodel::KeepDigits(digits);
            digits = platform::TrimStr(digits);
            const std::vector<int32_t>* rows = &kNone;
            // A record with a TIN is matched by TIN alone: if that is not found, the name is not
            // tried. A record without one is matched by person on form B and stays unmatched on
            // the other form.
            if (!digits.empty()) {
                if (const auto found = index.ByTin.find(digits); found != index.ByTin.end()) rows = &found->second;
            } else if (formB) {
                const auto found = index.ByPerson.find(UridPersonKey(fields[2], fields[3], fields[4], fields[5], fields[6]));
                if (found != index.ByPerson.end()) rows = &found->second;
            }
            // Only a single match is posted. With two returns under one key there is no telling
            // which one the ID belongs to, so neither is changed and the warning gives the count.
            if (rows->size() != 1) {
                std::string warning = rows->empty() ? platform::Format(kNotPostedNoMatch, fields[0])
                                                    : platform::Format(kNotPostedMatches, fields[0],
                                                                       static_cast<uint32_t>(rows->size()));
                // The warning log keeps a line once; so does the result.
                if (std::find(result.Warnings.begin(), result.Warnings.end(), warning) == result.Warnings.end())
                    result.Warnings.push_back(std::move(warning));
                continue;
            }
            // The whole first field is stored as the ID, not just the receipt part before the bar
            // that the check compares.
            query.ParamByName("URID").SetAsString(fields[0]);
            query.ParamByName("COUNTER").SetAsInteger(rows->front());
            query.ExecSQL();
            // Counts records, not returns. If two records match the same return, both are counted
            // and the later ID stays.
            ++result.Posted;
        }
        query.UnPrepare();
        query.ClearSQL();
        // The commit is inside the try block, so a failure here is rolled back as well.
        module.Commit();
    } catch (...) {
        // After the rollback the exception goes on to the caller, so neither the count nor the
        // warnings gathered so far are returned.
        module.Rollback();
        query.Close();
        throw;
    }
    return result;
}

// The letter passed on picks the table name, the file filter, the field minimum and whether
// matching by person is used.
void RunPostUniqueRecordIds1095B(const formkit::FormCommandContext& context) { RunPostUniqueRecordIds(context, 'B'); }
void RunPostUniqueRecordIds1095C(const formkit::FormCommandContext& context) { RunPostUniqueRecordIds(context, 'C'); }

} // namespace forms::aca
