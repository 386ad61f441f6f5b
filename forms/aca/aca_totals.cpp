// The 1095 windows' Totals texts (see aca_totals.h).
#include "forms/aca/aca_totals.h"

#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/files/detail_rows.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_detail.h"
#include "formkit/description/form_totals.h"
#include "formkit/window/tax_child_services.h"
#include "platform/base/format.h"
#include "platform/dataset/field.h"
#include "platform/variant/variant.h"

#include <array>
#include <string_view>

namespace forms::aca {
namespace {

// Produces the two texts of the Totals command. AcaTotalsMessage receives the returns' count and
// hash already worked out, has CountCoveredIndividuals add up the detail rows, and hands both to
// AcaTotalsTexts for formatting. The counting opens read-only tables of its own by name, so the
// cursor behind the window stays where it is.
constexpr std::string_view kResponsibleTotals =
    "Totals (Voids Excluded):\r\rResponsible Individuals = %d\rHash of SSN: %s\r\rCovered Individuals = %d\rHash "
    "of SSN: %s";
constexpr std::string_view kEmployeeTotals =
    "Totals (Voids Excluded):\r\rEmployees = %d\rHash of SSN: %s\r\rCovered Individuals = %d\rHash of SSN: %s";
constexpr std::string_view kResponsibleRecordLine = "Total Responsible Individuals = %d, Covered Individuals = %d";
constexpr std::string_view kEmployeeRecordLine = "Total Employees = %d, Covered Individuals = %d";

// A missing column and a null both read as an empty text, so callers need no check of their own.
std::string TotalsText(const platform::TDataSet& row, std::string_view column) {
    const platform::TField* field = row.FindField(column);
    return field == nullptr || field->IsNull() ? std::string() : field->AsString();
}

// An empty column name, a missing column and a null all read as false. A form that names no void
// column therefore has all its returns counted.
bool TotalsFlag(const platform::TDataSet& row, std::string_view column) {
    const platform::TField* field = column.empty() ? nullptr : row.FindField(column);
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}

} // namespace

// The arguments follow the order of the places in the text: count, hash, count, hash. The 64-bit
// hashes go in as text to match %s. With 2 returns, hash 300, 3 covered and hash 500, the 1095-C
// record line reads "Total Employees = 2, Covered Individuals = 3".
formkit::TotalsTexts AcaTotalsTexts(bool responsible, int32_t returns, int64_t returnHash,
                                    const AcaCoveredTotals& covered) {
    formkit::TotalsTexts texts;
    texts.message = platform::Format(responsible ? kResponsibleTotals : kEmployeeTotals, returns,
                                     std::to_string(returnHash), covered.count, std::to_string(covered.tinHash));
    texts.recordLine =
        platform::Format(responsible ? kResponsibleRecordLine : kEmployeeRecordLine, returns, covered.count);
    return texts;
}

AcaCoveredTotals CountCoveredIndividuals(const formkit::FormCommandContext& context) {
    AcaCoveredTotals totals;
    const auto* table = dynamic_cast<const zod::TZODTable*>(&context.returns);
    const formkit::DetailBlock* detail = context.form.detail;
    // Without a table to reopen by name, or a detail block in the form, the totals stay at 0 and
    // the message is still made.
    if (table == nullptr || detail == nullptr) return totals;
    zod::TZODTable returns;
    returns.SetDatabaseName(table->GetDatabaseName());
    returns.SetTableName(table->GetTableName());
    returns.SetReadOnly(true);
    returns.Open();
    zod::TZODTable rows;
    rows.SetDatabaseName(table->GetDatabaseName());
    rows.SetTableName(formkit::DetailTableName(context.form, context.services.Program.ActiveClientID));
    // The index is chosen before any range is set, because SetRange matches its key against the
    // columns of the active index; `masterKey` has to correspond to its first column.
    rows.SetIndexName(std::string(detail->index));
    rows.SetReadOnly(true);
    rows.Open();
    for (returns.First(); !returns.Eof(); returns.Next()) {
        // Skipping the void return here also leaves out its covered individuals, as the message's
        // "Voids Excluded" says.
        if (TotalsFlag(returns, context.form.roles.voided)) continue;
        const std::array key{platform::Variant::FromString(TotalsText(returns, detail->masterKey))};
        // The same key as both bounds narrows `rows` to the details of this one return; the next
        // return's range replaces it.
        rows.SetRange(key, key);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            ++totals.count;
            totals.tinHash += formkit::TinHashValue(TotalsText(rows, "TIN"));
        }
    }
    return totals;
}

std::optional<formkit::TotalsTexts> AcaTotalsMessage(const formkit::FormCommandContext& context,
                                                     const formkit::FormTotals& totals, bool responsible) {
    return AcaTotalsTexts(responsible, totals.formCount, totals.tinHash, CountCoveredIndividuals(context));
}

} // namespace forms::aca
