// The grid columns found once (see offer_grid_columns.h).
#include "forms/aca/offer_grid_columns.h"

#include "datamodel/text_routines.h"
#include "forms/aca/aca_codes.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/text/trim.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace forms::aca {
namespace {

// The column's text trimmed. A null column reads as empty: it is read
// once, without asking first whether it is null (each asking reads the
// record's field again). A short text column is read straight into a
// buffer on the stack, as its text accessor reads it but without the
// accessor's buffer on the heap: a run reads 39 of these for each
// employee.
constexpr int kStackTextSize = 256;

std::string_view TrimmedView(std::string_view text) {
    // Every character up to the blank counts as blank, as TrimStr has it.
    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    std::size_t start = 0;
    while (start < end && static_cast<unsigned char>(text[start]) <= ' ') ++start;
    return text.substr(start, end - start);
}

std::string ColumnsText(const platform::TField* field) {
    if (field == nullptr) return {};
    const platform::TFieldType type = field->DataType();
    if ((type == platform::ftString || type == platform::ftFixedChar) && field->DataSize() < kStackTextSize) {
        // Zeroed as far as the field reaches, as the accessor's buffer is.
        char buffer[kStackTextSize + 1];
        std::memset(buffer, 0, static_cast<std::size_t>(field->DataSize()) + 1);
        if (!field->GetData(buffer)) return {};
        const std::size_t limit = static_cast<std::size_t>(field->Size());
        return std::string(TrimmedView(std::string_view(buffer, strnlen(buffer, limit))));
    }
    return std::string(TrimmedView(field->AsString()));
}

} // namespace

OfferGridColumns::OfferGridColumns(const platform::TDataSet& employees) {
    for (std::size_t row = 0; row < rows_.size(); ++row)
        rows_[row] = {employees.FindField(GridColumn(row, 'C')), employees.FindField(GridColumn(row, 'P')),
                      employees.FindField(GridColumn(row, 'H')), employees.FindField(GridColumn(row, 'Z'))};
    name_ = {employees.FindField("FirstName"), employees.FindField("MiddleInitial"), employees.FindField("LastName"),
             employees.FindField("Suffix")};
}

OfferGrid OfferGridColumns::Read() const {
    OfferGrid grid;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const RowFields& fields = rows_[row];
        grid[row].Code = ColumnsText(fields.code);
        // A null cost reads as 0.
        grid[row].Cost = fields.cost != nullptr ? fields.cost->AsCurrency() : 0;
        grid[row].SafeHarbor = ColumnsText(fields.safeHarbor);
        grid[row].Zip = ColumnsText(fields.zip);
    }
    return grid;
}

std::string OfferGridColumns::EmployeeName() const {
    return platform::TrimStr(datamodel::JoinWithBlanks(ColumnsText(name_[0]), ColumnsText(name_[1]),
                                                       ColumnsText(name_[2]), ColumnsText(name_[3])));
}

OfferAndCoverageRows OfferGridColumns::Load() const {
    // The columns read straight into the rows, as Read reads them.
    OfferAndCoverageRows rows;
    std::array<int64_t, 13> costs{};
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const RowFields& fields = rows_[row];
        rows[row].OfferCode = ColumnsText(fields.code);
        costs[row] = fields.cost != nullptr ? fields.cost->AsCurrency() : 0;
        rows[row].SafeHarborCode = ColumnsText(fields.safeHarbor);
        rows[row].ZipCode = ColumnsText(fields.zip);
    }
    bool conflict = false;
    DistributeEmployeeCosts(rows, costs, conflict);
    if (conflict) throw EOfferConflict(OfferConflictText(EmployeeName()));
    return rows;
}

} // namespace forms::aca
