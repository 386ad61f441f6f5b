// The returns of a form read from its engine table for Totals and Verify: a
// VerifyReturnSource over an open zod::TZODTable that binds the columns
// every walk reads (the form's void role, Summary, TIN, Counter and the
// bound amount columns) once and looks any other up by name. Every record
// read is a real move of the table, and the source's step (when it has
// one) runs once for each. The walk goes from the first
// record to the last in the table's current index order, with the table's
// data-aware controls suspended while the source lives after Begin; it
// leaves the table on its last record (the caller restores the position).
//
// Engine errors (a failed read, an unknown column) propagate as the data
// set's exceptions. A source told to count a master/detail form's rows
// answers each return's count through a second table. One thread: the table's own.
#pragma once

#include "formkit/description/form_verify.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TField;
} // namespace platform
namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

class TableReturnSource final : public VerifyReturnSource {
public:
    // `table` must be open and outlive the source; `voidColumn` is the
    // form's void role (empty: the form has none, and no return is void);
    // `step`, when set, runs each time Next reaches a record; `tinColumn` is
    // the column Tin reads.
    TableReturnSource(zod::TZODTable& table, std::string_view voidColumn, std::function<void()> step = {},
                      std::string_view tinColumn = "TIN");
    ~TableReturnSource() override;
    TableReturnSource(const TableReturnSource&) = delete;
    TableReturnSource& operator=(const TableReturnSource&) = delete;

    // Binds the columns by name (EDatabaseError "Field 'X' not found" for
    // an unknown one) and moves to the first record.
    void Begin(std::span<const std::string_view> amountFields) override;
    bool Next() override;
    bool IsVoid() const override;
    bool IsSummary() const override;
    std::string Tin() const override;
    int64_t Amount(std::size_t index) const override;
    // Counter raises "Field 'Counter' not found" on a table without one.
    int32_t Counter() const override;
    bool Flag(std::string_view field) const override;
    std::string Text(std::string_view field) const override;
    int64_t AmountOf(std::string_view field) const override;
    bool HasDate(std::string_view field) const override;
    // With CountDetailRows: the rows of `details` whose link is the
    // current return's key.
    std::optional<int32_t> DetailRows() const override;

    // Counts each return's detail rows in `details` (an open table of the
    // block's rows, on an index whose first field is the link; it must
    // outlive the source), the return's key read from `masterKey`.
    void CountDetailRows(zod::TZODTable& details, std::string_view masterKey);

private:
    zod::TZODTable& table_;
    std::string voidColumn_;
    std::string tinColumn_;
    std::function<void()> step_;
    bool controlsDisabled_ = false;
    bool started_ = false;
    platform::TField* void_ = nullptr;
    platform::TField* summary_ = nullptr;
    platform::TField* tin_ = nullptr;
    platform::TField* counter_ = nullptr;
    std::vector<platform::TField*> amounts_;
    zod::TZODTable* details_ = nullptr;
    std::string masterKey_;
};

} // namespace formkit
