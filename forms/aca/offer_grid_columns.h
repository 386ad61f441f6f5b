// The 52 grid columns and the name columns of a 1095-C employee table,
// found once in a data set so that a run over many employees (the AIR
// file, printing) reads each row's grid without looking its columns up
// again, and LoadOfferAndCoverage over the current row.
//
// The data set outlives the object and keeps its fields while it lives;
// the thread that owns the data set.
#pragma once

#include "forms/aca/offer_grid.h"

#include <array>

namespace platform {
class TDataSet;
class TField;
} // namespace platform

namespace forms::aca {

class OfferGridColumns {
public:
    explicit OfferGridColumns(const platform::TDataSet& employees);

    // The grid of the current row.
    OfferGrid Read() const;
    // The current employee's name parts joined by blanks.
    std::string EmployeeName() const;
    // LoadOfferAndCoverage of the current row (EOfferConflict names the
    // employee).
    OfferAndCoverageRows Load() const;

private:
    struct RowFields {
        const platform::TField* code = nullptr;
        const platform::TField* cost = nullptr;
        const platform::TField* safeHarbor = nullptr;
        const platform::TField* zip = nullptr;
    };
    std::array<RowFields, 13> rows_{};
    std::array<const platform::TField*, 4> name_{};
};

} // namespace forms::aca
