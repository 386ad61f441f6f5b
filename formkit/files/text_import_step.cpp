// The text import's checking pass and store of lines into a return table
// (see text_import_step.h).
#include "formkit/files/text_import_step.h"

#include "engine/access/table.h"
#include "formkit/files/detail_rows.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "formkit/files/text_import.h"
#include "formkit/description/text_import_layout.h"
#include "formkit/files/text_import_layout_check.h"

#include "platform/text/ansi_case.h"

#include <exception>
#include <filesystem>
#include <span>
#include <fstream>
#include <system_error>
#include <string>
#include <vector>

namespace formkit {
namespace {

// Empties `returns` and the detail table `details` (when named); the
// table is open again on every way out.
void EraseReturns(zod::TZODTable& returns, const std::string& details) {
    // The outcome is kept in a flag so that the reopening below runs after success and failure
    // alike. Open stands outside the try, so an error of its own passes on as it is and is not
    // reported as a failed erase.
    bool erased = true;
    try {
        returns.Close();
        returns.EmptyTable();
        // The detail rows go second: when this call throws, the returns have already been emptied,
        // and the caller still gets ETextImportEraseFailed.
        if (!details.empty()) EmptyDetailRows(details);
    } catch (const std::exception&) {
        erased = false;
    }
    returns.Open();
    if (!erased) throw ETextImportEraseFailed();
}

} // namespace

bool IsRejectedLinesFile(std::string_view fileName) {
    // Either kind of slash ends the folder part: "C:\in/~append~.txt" is cut to "~append~.txt",
    // then upper-cased to match. A bare name is compared whole.
    const size_t slash = fileName.find_last_of("/\\");
    const std::string name = platform::AnsiUpperCase(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
    return name == kRejectedLinesFile;
}

std::string WriteRejectedLines(const std::string& importFile, const std::vector<std::string>& lines) {
    const size_t slash = importFile.find_last_of("/\\");
    // The slash stays with the folder, so "in/a.txt" gives "in/~APPEND~.TXT"; a name without a
    // folder gives a path relative to the current directory.
    const std::string path =
        (slash == std::string::npos ? std::string() : importFile.substr(0, slash + 1)) + std::string(kRejectedLinesFile);
    if (lines.empty()) {
        // With an error code, remove does not throw for a failed removal, and an absent file is no
        // error to it. The path returned may therefore name no file.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return path;
    }
    // Binary mode keeps Windows from turning the written CR LF into CR CR LF.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
    // Flushing first brings errors of buffered writes into the stream's state, so the one test
    // below covers opening, writing and flushing.
    out.flush();
    if (!out) throw platform::Exception("Unable to error log = " + path);
    return path;
}

ETextImportEraseFailed::ETextImportEraseFailed() : platform::Exception(std::string(kTextImportEraseFailed)) {}

const TextImportLayout& TextImportLayoutOf(const FormDescription& form, std::string_view formName) {
    const TextImportLayout* layout = form.files.textImport;
    if (layout == nullptr)
        throw platform::Exception("Form " + std::string(formName) + " returns cannot be imported from a text file");
    const std::vector<std::string> faults = TextImportLayoutFaults(*layout);
    if (!faults.empty())
        throw platform::Exception("The text import layout of Form " + std::string(formName) +
                                  " is faulty: " + faults.front());
    return *layout;
}

TextImportLineCheck FormTextImportLineCheck(const FormDescription& form, int32_t taxYear) {
    if (form.hooks == nullptr) return {};
    // The form is captured by reference and must outlive the returned function; the year is
    // copied.
    return [&form, taxYear](std::span<const std::string> fields) { form.hooks->CheckImportLine(fields, form, taxYear); };
}

void CheckTextImport(const std::string& fileName, const FormDescription& form, std::string_view formName,
                     std::string_view clientId, int32_t taxYear, TextImportCheck& check) {
    CheckTextImportFile(fileName, TextImportLayoutOf(form, formName), clientId, check,
                        TextImportContext{.TaxYear = taxYear}, FormTextImportLineCheck(form, taxYear));
}

TextImportCounts StoreTextImport(const std::string& fileName, const TextImportStepInputs& inputs) {
    // The layout is fetched before the erase, so a form with a missing or faulty layout raises
    // while the existing returns are still in place.
    const TextImportLayout& layout = TextImportLayoutOf(inputs.Form, inputs.FormName);
    if (inputs.EraseExisting) EraseReturns(inputs.Returns, inputs.DetailTable);
    // OnNewRecord stays empty, so a new return gets no start values from a window here.
    TextImportHooks hooks;
    hooks.IsCfspState = inputs.IsCfspState;
    hooks.LineRead = inputs.LineRead;
    hooks.Posted = inputs.Posted;
    hooks.Form = &inputs.Form;
    hooks.Rejected = inputs.Rejected;
    return ImportTextReturns(fileName, inputs.Returns, layout,
                             TextImportOptions{.Rollup = inputs.Rollup,
                                               .ClientLinesOnly = inputs.ClientLinesOnly,
                                               .ClientId = inputs.ClientId,
                                               .Roles = inputs.Form.roles,
                                               .TaxYear = inputs.TaxYear,
                                               .Client = inputs.Client,
                                               .SplitName = inputs.SplitName},
                             hooks);
}

} // namespace formkit
