// The aggregate employee statements' run (see aggregate_run.h).
#include "forms/stockoption/aggregate_run.h"

#include "datamodel/tin_routines.h"
#include "engine/access/query.h"
#include "formkit/window/recipient_address.h"
#include "formkit/description/sql_text_literal.h"
#include "forms/stockoption/stock_hooks.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "report/report_printer.h"
#include "shell/intelligent_mail_barcode.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <cctype>
#include <utility>

namespace forms::stockoption {
namespace aggregate_run {
namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TextOf(const platform::TDataSet& data, std::string_view column) {
    const platform::TField* field = data.FindField(column);
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

// `text` padded with blanks or cut to `width`.
std::string Fixed(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// The condition that picks the returns of `tin`: the exact comparison, and
// the same TIN upper-cased against UPPER(TIN), which lets the engine find
// the rows through the table's case-insensitive TIN index instead of
// reading the whole table for every employee.
std::string TinCondition(const std::string& tin) {
    return "UPPER(TIN) = " + formkit::SqlTextLiteral(Upper(tin)) + " AND TIN = " + formkit::SqlTextLiteral(tin);
}

// Opens `query` on `sql`.
void Run(zod::TZODQuery& query, const std::string& sql) {
    query.Close();
    query.ClearSQL();
    query.SetSQL(sql);
    query.Open();
}

// The employee's five address lines of the return `data` is on: the
// recipient's block without its apartment line, then one pass that moves
// the next line into each empty one; upper case.
std::array<std::string, 5> EmployeeLines(const platform::TDataSet& data) {
    const formkit::TRecipientAddressRecord block =
        formkit::BuildRecipientAddress(formkit::AddressFieldsOf(data), true, false);
    std::array<std::string, 6> lines = block.Lines;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].empty()) std::swap(lines[i], lines[i + 1]);
    std::array<std::string, 5> upper;
    for (std::size_t i = 0; i < upper.size(); ++i) upper[i] = Upper(lines[i]);
    return upper;
}

} // namespace
} // namespace aggregate_run

std::optional<AggregateSort> AggregateSortOfIndex(std::string_view indexName) {
    if (indexName == "IX_TIN") return AggregateSort::TaxpayerId;
    if (indexName == "IX_NAMECONTROL") return AggregateSort::NameControl;
    if (indexName == "IX_NAME1") return AggregateSort::EmployeeName;
    return std::nullopt;
}

std::string NoEmployeesMessage(std::string_view noun) { return "There are no " + std::string(noun) + "s to report"; }

std::string AggregateFileName(std::string_view form, bool oneFile, std::string_view stamp,
                              std::string_view firstLine, int32_t counter) {
    std::string name = std::string(form) + "-";
    if (oneFile) {
        name += stamp;
    } else {
        std::string digits = std::to_string(counter);
        if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
        name += std::string(firstLine) + "-" + digits;
    }
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '&' && c != '-') c = ' ';
    return name;
}

std::vector<std::string> AggregateWorkList(zod::TZODQuery& lookups, std::string_view table, AggregateSort sort,
                                           std::string_view noun) {
    using namespace aggregate_run;
    const std::string name(table);
    Run(lookups, "SELECT DISTINCT T1.TIN FROM " + name + " T1 WHERE T1.TIN <> \"\"");
    std::vector<std::string> tins;
    for (lookups.First(); !lookups.Eof(); lookups.Next()) tins.push_back(TextOf(lookups, "TIN"));
    lookups.Close();
    if (tins.empty()) throw platform::Exception(NoEmployeesMessage(noun));
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(tins.size());
    if (sort == AggregateSort::TaxpayerId) {
        for (std::string& tin : tins) keyed.emplace_back(Lower(tin), std::move(tin));
    } else {
        // The key of each TIN's first return.
        Run(lookups, "SELECT TIN, NAMECONTROL, NAME1 FROM " + name + " WHERE TIN <> \"\" ORDER BY TIN, COUNTER");
        std::map<std::string, std::string> keys;
        for (lookups.First(); !lookups.Eof(); lookups.Next()) {
            const std::string tin = TextOf(lookups, "TIN");
            if (keys.contains(tin)) continue;
            keys[tin] = sort == AggregateSort::NameControl ? Fixed(TextOf(lookups, "NameControl"), 4)
                                                           : Fixed(TextOf(lookups, "Name1"), 40);
        }
        lookups.Close();
        for (std::string& tin : tins) keyed.emplace_back(Lower(keys[tin] + tin), std::move(tin));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> ordered;
    ordered.reserve(keyed.size());
    for (auto& [key, tin] : keyed) ordered.push_back(std::move(tin));
    return ordered;
}

std::vector<AggregateEmployee> PrintAggregateStatements(const StockForm& form, const AggregateChoices& choices,
                                                        const StatementHeader& filer,
                                                        const AggregateRunServices& services) {
    using namespace aggregate_run;
    const std::vector<std::string> work =
        choices.onlyTin.empty() ? AggregateWorkList(services.lookups, services.table, choices.sort, services.noun)
                                : std::vector<std::string>{choices.onlyTin};
    StatementHeader header = filer;
    const report::ReportDefinition definition = MakeStatementReport(form, header);
    std::vector<AggregateEmployee> printed;
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (services.cancelled && services.cancelled()) break;
        if (i > 0 && services.pause) services.pause();
        const std::string& tin = work[i];
        const std::string tinCondition = TinCondition(tin);
        // The employee: the first return of the TIN.
        Run(services.lookups, "SELECT * FROM " + services.table + " WHERE " + tinCondition + " ORDER BY COUNTER");
        if (services.lookups.Eof()) {
            services.lookups.Close();
            if (services.step) services.step(i + 1, work.size());
            continue;
        }
        AggregateEmployee employee;
        employee.tin = tin;
        employee.counter = services.lookups.FieldByName("Counter").AsInteger();
        header.employee = EmployeeLines(services.lookups);
        employee.firstLine = header.employee[0];
        const std::string tinType = TextOf(services.lookups, "TINType");
        header.employeeTin =
            choices.truncateTins ? datamodel::TruncateTIN(tinType, tin) : datamodel::FormatTIN(tinType, tin);
        header.barcode.clear();
        if (!services.barcode.barcodeId.empty())
            shell::EncodeIntelligentMailBarcode(services.barcode.barcodeId, services.barcode.serviceType,
                                                services.barcode.mailerId, TextOf(services.lookups, "Zip"),
                                                TextOf(services.lookups, "ZipExt"),
                                                TextOf(services.lookups, "DeliveryPoint"),
                                                services.lookups.FieldByName("Foreign").AsBoolean(), header.barcode);
        services.lookups.Close();

        // The returns left to print, by grant date.
        // A flag never set counts as clear.
        const std::string unprinted = " WHERE " + tinCondition +
                                      " AND (VOID IS NULL OR VOID = FALSE) AND (PRINTED IS NULL OR PRINTED = FALSE)";
        Run(services.statement, "SELECT * FROM " + services.table + unprinted + " ORDER BY OPTIONGRANTED, COUNTER");
        header.totalShares = 0;
        for (services.statement.First(); !services.statement.Eof(); services.statement.Next()) {
            ++employee.returns;
            const platform::TField& shares = services.statement.FieldByName("SharesTransferred");
            if (!shares.IsNull()) header.totalShares += shares.AsFloat();
        }
        if (employee.returns > 0) {
            services.statement.First();
            report::ReportPrinter pages(definition, &services.statement);
            pages.GenerateAll();
            if (services.print) services.print(employee, pages);
            printed.push_back(employee);
            if (choices.markPrinted) {
                services.lookups.Close();
                services.lookups.ClearSQL();
                services.lookups.SetSQL("UPDATE " + services.table + " SET PRINTED = TRUE" + unprinted);
                services.lookups.ExecSQL();
            }
        }
        services.statement.Close();
        if (services.step) services.step(i + 1, work.size());
    }
    return printed;
}

} // namespace forms::stockoption
