// The print-and-mail file and its 1095 variant (see print_and_mail_file.h).
#include "formkit/files/print_and_mail_file.h"

#include "clients/client_export_file.h"
#include "datamodel/comma_text.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "formkit/window/data_set_position_keeper.h"
#include "formkit/files/return_export_values.h"
#include "formkit/description/role_fields.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/datetime/number_text.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <array>
#include <exception>
#include <map>

namespace formkit {
namespace print_and_mail_file {
namespace {

// Turns a data set of returns into comma text for mailing, one form per run. Both writers look up
// their columns once, then walk the returns through ForEachMailedReturn, which skips void and
// printed rows and keeps the totals. A line is built by RowLine, which hands the columns to
// AddColumns and the reading of a present field to PrintAndMailValueText. The plain file repeats
// the filer's values, prepared beforehand by PrintAndMailFilerValues, on every return's line, so
// their order must match the header's. The ACA file leaves them out and first gathers the detail
// lines by GUID, to write them under their return.
constexpr std::array<std::string_view, 12> kFilerColumns = {
    "FilerName1", "FilerName2", "FilerStreet1", "FilerStreet2", "FilerForeign",   "FilerStreet3",
    "FilerCity",  "FilerState", "FilerZip",     "FilerZipExt",  "FilerTelephone", "FilerTaxpayerID"};
constexpr std::string_view kFormTypeColumn = "FormType";
constexpr std::string_view kUnknownValue = "?";
constexpr std::string_view kUnreadableAmount = "0.00";
constexpr std::string_view kSet = "X";
constexpr std::string_view kGuidColumn = "RGuid";


// A missing column and a null field both give empty text, so callers need not know which columns
// the table has.
std::string ClientText(const platform::TDataSet& client, std::string_view name) {
    const platform::TField* field = client.FindField(name);
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

// Trims before upper-casing, so " Main St " becomes "MAIN ST" and a value of blanks becomes empty.
std::string ClientUpper(const platform::TDataSet& client, std::string_view name) {
    return platform::AnsiUpperCase(platform::TrimView(ClientText(client, name)));
}

// A missing column or a null field counts as false; AsBoolean is reached only for a field that
// holds a value.
bool ClientFlag(const platform::TDataSet& client, std::string_view name) {
    const platform::TField* field = client.FindField(name);
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}

std::string Flag(bool set) { return set ? std::string(kSet) : std::string(); }


// The result has one entry per column, in the same order, with a null pointer for a name the data
// set lacks. AddColumns relies on this: it uses one index for both the field and its column name.
// The pointers stay the same while the rows move, so a single lookup serves the whole walk.
std::vector<const platform::TField*> FieldsOf(const platform::TDataSet& rows, std::span<const std::string> columns) {
    std::vector<const platform::TField*> fields;
    fields.reserve(columns.size());
    for (const std::string& column : columns) fields.push_back(rows.FindField(column));
    return fields;
}

// Adds the values of `fields` on the current row; with `amountsUnknown`
// float and currency columns write "?" (the detail lines).
// A column the data set lacks takes the request's calculated value.
struct CalculatedColumns {
    // Must be set whenever `request` is, because AddColumns dereferences it for a calculated
    // value. The default object has a null request, and missing columns then write "?".
    const platform::TDataSet* rows = nullptr;
    std::span<const std::string> columns = {};
    const PrintAndMailRequest* request = nullptr;
};

// The order of the tests matters: a missing column is offered to the request's Calculated function
// first, even on detail lines, and only without one becomes "?". With amountsUnknown set, a line
// with a present string, a calculated column and a present currency field gets the text, the
// calculated value and "?". Every field adds exactly one value, so the columns stay under their
// headers.
void AddColumns(datamodel::CommaTextLine& line, const std::vector<const platform::TField*>& fields,
                const datamodel::ProgramValues& program, bool amountsUnknown, const CalculatedColumns& calculated) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const platform::TField* field = fields[i];
        // The null test comes first because a missing column has no type to ask for; it is
        // therefore not an amount.
        const bool amount = field != nullptr && (field->DataType() == platform::ftFloat ||
                                                 field->DataType() == platform::ftCurrency);
        if (field == nullptr && calculated.request != nullptr && calculated.request->Calculated &&
            i < calculated.columns.size())
            line.Add(calculated.request->Calculated(*calculated.rows, calculated.columns[i]));
        else if (field == nullptr || (amountsUnknown && amount))
            line.Add(kUnknownValue);
        else
            line.Add(PrintAndMailValueText(*field, program));
    }
}

// The line of the current row in `line`: the form name, `filerValues`,
// then the values of `fields` (AddColumns).
std::string_view RowLine(datamodel::CommaTextLine& line, std::string_view formName,
                         std::span<const std::string> filerValues, const std::vector<const platform::TField*>& fields,
                         const datamodel::ProgramValues& program, bool amountsUnknown,
                         const CalculatedColumns& calculated = {}) {
    // Callers reuse one line object for all rows, so the previous row's values must go first. The
    // returned view is taken from `line`; write or copy it before the next call.
    line.Clear();
    line.Add(formName);
    for (const std::string& value : filerValues) line.Add(value);
    AddColumns(line, fields, program, amountsUnknown, calculated);
    return line.Text();
}

// Runs `write` on each return of `returns` that is neither void nor
// printed by `roles` and counts it processed; the others count as
// excluded. A step that answers false cancels the run.
template <typename WriteReturn>
void ForEachMailedReturn(platform::TDataSet& returns, const RoleColumns& roles, FormFileTotals& totals,
                         const FormFileStep& step, WriteReturn&& write) {
    // Starts at the first row wherever the cursor stood, and does not put the cursor back. The
    // step runs before the row is handled, so it sees the totals of the rows already finished: on
    // the third row Processed plus Excluded is 2. An empty data set never calls the step.
    for (returns.First(); !returns.Eof(); returns.Next()) {
        if (step && !step(totals)) {
            totals.Cancelled = true;
            return;
        }
        // A return that is both void and printed still counts once as excluded.
        if (IsVoidRow(returns, roles.voided) || RoleFlag(returns, roles.printed)) {
            ++totals.Excluded;
            continue;
        }
        // Counted only after the write returns, so a write that raises leaves the return out of
        // Processed.
        write();
        ++totals.Processed;
    }
}

void WriteHeader(clients::ExportFileWriter& file, const std::vector<std::string>& header) {
    file.WriteLine(datamodel::CommaText(header));
}

// May raise when a field cannot be read; PrintAndMailValueText catches that and picks the
// fallback.
std::string ReadableValue(const platform::TField& field, const datamodel::ProgramValues& program) {
    using namespace platform;
    switch (field.DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
        return AnsiUpperCase(TrimView(field.AsString()));
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
    case ftDate:
    case ftDateTime:
        return ReturnExportValueText(field, false);
    case ftFloat:
        return FloatToStr(field.AsFloat());
    case ftCurrency: {
        // The currency value is a whole number of ten-thousandths: 12345000 stands for 1234.5 and
        // prints as "1,234.50". The zero test on the whole number is exact, so a stored 1 (0.0001)
        // is not suppressed and prints as "0.00".
        const int64_t amount = field.AsCurrency();
        if (amount == 0 && program.PrefSuppressZero && !program.PrintCorrected) return {};
        // The format pads to 20 characters, and the trim takes the padding off again.
        return TrimStr(Format("%20.2n", static_cast<long double>(amount) / 10000.0L));
    }
    default:
        return std::string(kUnknownValue);
    }
}

} // namespace
} // namespace print_and_mail_file

// The span views a constant with static lifetime, so callers may keep it.
std::span<const std::string_view> PrintAndMailFilerColumns() { return print_and_mail_file::kFilerColumns; }

// The order here must stay that of RowLine: form name, filer values, form's own filer columns,
// window columns. The extra 1 in the reserve is for "FormType"; with one client column and five
// window columns the header has 12 + 1 + 5 + 1 = 19 names.
std::vector<std::string> PrintAndMailHeader(const PrintAndMailChoices& form, std::span<const std::string> columns) {
    using namespace print_and_mail_file;
    std::vector<std::string> header;
    header.reserve(kFilerColumns.size() + form.clientColumns.size() + columns.size() + 1);
    header.emplace_back(kFormTypeColumn);
    for (std::string_view column : kFilerColumns) header.emplace_back(column);
    for (const PrintAndMailClientColumn& own : form.clientColumns) header.emplace_back(own.header);
    header.insert(header.end(), columns.begin(), columns.end());
    return header;
}

std::vector<std::string> PrintAndMailFilerValues(const platform::TDataSet& client, const PrintAndMailChoices& form,
                                                 std::string_view telephone, bool suppressDashes) {
    using namespace print_and_mail_file;
    // These twelve values stand in the order of kFilerColumns, and nothing checks that they agree;
    // a change to one list needs the same change in the other. The telephone is written as the
    // caller passes it.
    std::vector<std::string> values = {
        ClientUpper(client, "Name1"),   ClientUpper(client, "Name2"), ClientUpper(client, "Street1"),
        ClientUpper(client, "Street2"), Flag(ClientFlag(client, "Foreign")),
        ClientUpper(client, "Street3"), ClientUpper(client, "City"),  ClientUpper(client, "State"),
        ClientUpper(client, "Zip"),     ClientUpper(client, "ZipExt"), std::string(telephone),
        datamodel::FormatTIN(ClientText(client, "TINType"), ClientText(client, "TIN"), suppressDashes),
    };
    // A flag column gives "X" when its column or its alternative is true; the alternative is asked
    // only when it is named. Other columns are passed on as they are stored, neither trimmed nor
    // upper-cased.
    for (const PrintAndMailClientColumn& own : form.clientColumns) {
        if (own.flag)
            values.push_back(
                Flag(ClientFlag(client, own.column) || (!own.orColumn.empty() && ClientFlag(client, own.orColumn))));
        else
            values.push_back(ClientText(client, own.column));
    }
    return values;
}

// Catching here confines an unreadable value to its own column: an integer becomes "0", an amount
// "0.00", and text, Booleans and dates become empty, while the rest of the line is written as
// usual.
std::string PrintAndMailValueText(const platform::TField& field, const datamodel::ProgramValues& program) {
    try {
        return print_and_mail_file::ReadableValue(field, program);
    } catch (const std::exception&) {
        // A value that cannot be read writes the type's fallback.
        switch (field.DataType()) {
        case platform::ftFloat:
        case platform::ftCurrency:
            return std::string(print_and_mail_file::kUnreadableAmount);
        case platform::ftSmallint:
        case platform::ftInteger:
        case platform::ftWord:
            return "0";
        default:
            return {};
        }
    }
}

// Code "7" with the prefix "ABC" gives "007_ABC.txt". The result has no folder; the caller adds
// it.
std::string PrintAndMailFileName(const datamodel::ProgramValues& program, std::string_view returnTypeCode) {
    std::string name = datamodel::PadLeftZeros(3, returnTypeCode);
    name.append("_").append(program.PrintMailFilePrefix).append(".txt");
    return name;
}

FormFileTotals WritePrintAndMailFile(platform::TDataSet& returns, const PrintAndMailRequest& request,
                                     const datamodel::ProgramValues& program, platform::ui::Dialogs& dialogs,
                                     const FormFileStep& step) {
    using namespace print_and_mail_file;
    return WriteFormTextFile(returns, request.FileName, dialogs,
                             [&](clients::ExportFileWriter& file, FormFileTotals& totals) {
        if (request.WithHeader) WriteHeader(file, PrintAndMailHeader(request.Form, request.Columns));
        // Looked up once, before the walk; the fields read whichever row is current when a line is
        // built.
        const std::vector<const platform::TField*> fields = FieldsOf(returns, request.Columns);
        datamodel::CommaTextLine line;
        ForEachMailedReturn(returns, request.Roles, totals, step, [&] {
            file.WriteLine(RowLine(line, request.FormName, request.FilerValues, fields, program, false,
                                   {&returns, request.Columns, &request}));
        });
    });
}

// Reads all details into memory before the file is begun, so each return finds its lines by key
// instead of searching the details again. The step is not called during that reading; a cancel
// takes effect only once the returns are walked.
FormFileTotals WritePrintAndMailFileACA(platform::TDataSet& returns, platform::TDataSet& details,
                                        const PrintAndMailRequest& request, const datamodel::ProgramValues& program,
                                        platform::ui::Dialogs& dialogs, const FormFileStep& step) {
    using namespace print_and_mail_file;
    // The detail lines of each return, by its GUID, in the order the
    // details come.
    std::map<std::string, std::vector<std::string>> detailLines;
    {
        // Lives only for this block, around the walk that moves the cursor of `details`.
        DataSetPositionKeeper keeper(details);
        const std::vector<const platform::TField*> fields = FieldsOf(details, request.Columns);
        const platform::TField* guid = details.FindField(kGuidColumn);
        datamodel::CommaTextLine line;
        // Without an "RGuid" column no detail can be matched, so the loop does not start and the
        // map stays empty.
        for (details.First(); guid != nullptr && !details.Eof(); details.Next()) {
            // The line's text is copied into the map because `line` is cleared for the next row.
            // The key is trimmed here and at the lookup, so padding cannot keep a detail from its
            // return.
            detailLines[platform::TrimStr(guid->AsString())].emplace_back(
                RowLine(line, request.FormName, {}, fields, program, true, {&details, request.Columns, &request}));
        }
    }
    return WriteFormTextFile(returns, request.FileName, dialogs,
                             [&](clients::ExportFileWriter& file, FormFileTotals& totals) {
        // The lines of this variant are built with empty filer values, so the header must leave
        // out the filer columns too; PrintAndMailHeader would shift the names against the values.
        if (request.WithHeader) {
            std::vector<std::string> header{std::string(kFormTypeColumn)};
            header.insert(header.end(), request.Columns.begin(), request.Columns.end());
            WriteHeader(file, header);
        }
        const std::vector<const platform::TField*> fields = FieldsOf(returns, request.Columns);
        const platform::TField* guid = returns.FindField(kGuidColumn);
        datamodel::CommaTextLine line;
        // The totals count returns, not lines: a return with its own line and three details writes
        // four lines but adds one to Processed.
        ForEachMailedReturn(returns, request.Roles, totals, step, [&] {
            if (request.Form.returnLineBeforeDetails)
                file.WriteLine(
                    RowLine(line, request.FormName, {}, fields, program, false, {&returns, request.Columns, &request}));
            // A return without a GUID has no covered individuals.
            const std::string key = guid != nullptr ? platform::TrimStr(guid->AsString()) : std::string();
            // Details with a blank GUID were gathered under the empty key; this test keeps them
            // from being written under a return that has none.
            if (!key.empty())
                if (const auto found = detailLines.find(key); found != detailLines.end())
                    for (const std::string& detail : found->second) file.WriteLine(detail);
        });
    });
}

} // namespace formkit
