// The grid columns found once (see offer_grid_columns.h).
#include "forms/aca/offer_grid_columns.h"

#include "datamodel/text_routines.h"
#include "forms/aca/aca_codes.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <utility>

namespace forms::aca {
namespace {

// The column's text trimmed in place. A null column reads as empty: it is
// read once, without asking first whether it is null (each asking reads
// the record's field again).
std::string ColumnsText(const platform::TField* field) {
    if (field == nullptr) return {};
    std::string text = field->AsString();
    // Every character up to the blank counts as blank, as TrimStr has it.
    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    std::size_t start = 0;
    while (start < end && static_cast<unsigned char>(text[start]) <= ' ') ++start;
    text.erase(end);
    text.erase(0, start);
    return text;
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
    bool conflict = false;
    OfferAndCoverageRows rows = DistributeOfferAndCoverage(Read(), conflict);
    if (conflict) throw EOfferConflict(OfferConflictText(EmployeeName()));
    return rows;
}

} // namespace forms::aca
