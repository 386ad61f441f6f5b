// The core of a form window's Electronic Reporting run: the FIRE writer of
// the form (made from the description's type-of-return code) and the walk
// over the client's returns that decides which return the run reports and
// hands each reported return's values to that writer, driven by the form's
// description (its FIRE amount codes by tax year, its own payee fields,
// its Pennsylvania amounts). The window's command (efile_run.h) wraps it
// in the dialogs, the messages and the file's life; the bench drives it on
// a table of its own.
//
// The walk reads returns and never changes them. A return with a negative
// amount is refused (unless the settings allow it or the form's record
// carries a sign: 1099-B, 1099-OID, 1099-Q) before anything of it
// reaches the writer: the error box names the return ("ID # n", its
// Counter) and the box, then the silent platform::EAbort ends the run.
// A return whose combined federal/state state has a row of the list of
// combined filing states without a code stops the run the same way, the
// box naming the return and the state.
// A correction run refuses the same way, before it hands over any return,
// when a return it would report is marked both CORR (G) and CORR (C): the
// box names the return ("ID # n", its name and TIN).
//
// One user-interface thread; the data set and the writer must outlive the
// walk.
#pragma once

#include "efile/fire_writer.h"
#include "efile/fire_writer_table.h"
#include "formkit/efile/pa_csv_record.h"
#include "platform/base/currency.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class TDataSet;
class TField;
} // namespace platform
namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

struct FormDescription;

// The writer of one form (efile/fire_writer_table.h) with its own B-record
// fields reachable by position and its special data.
class FireFormWriter {
public:
    // The writer of `returnTypeCode` ("A" 1099-MISC, "NE" 1099-NEC, "B"
    // 1099-B ...); nullptr for a code without a writer.
    static std::unique_ptr<FireFormWriter> Make(std::string_view returnTypeCode, efile::MagServices services);

    efile::TMagBase& Writer() noexcept { return *made_.writer; }
    const efile::TMagBase& Writer() const noexcept { return *made_.writer; }
    // The writer and its fields by position.
    const efile::FireFormWriterMade& Made() const noexcept { return made_; }
    // The text of the special data area; a form without one keeps it
    // aside, unwritten.
    std::string& SpecialData() noexcept { return made_.specialData != nullptr ? *made_.specialData : noSpecialData_; }

private:
    // Only Make builds one.
    struct MadeHere {};

public:
    FireFormWriter(MadeHere /*unused*/, efile::FireFormWriterMade made) : made_(std::move(made)) {}

private:
    efile::FireFormWriterMade made_;
    std::string noSpecialData_;
};

// The slot of Amounts (1-18) of a FIRE amount code ("1".."9", "A".."H",
// "J"); 0 for any other character.
std::size_t FireAmountSlot(char code) noexcept;

// The CF/SF code of a state whose row in the list of combined filing
// states holds no code.
inline constexpr int32_t kEfileWalkNoCfsfCode = -1;

// What the run knows before its walk: the client's values, the options
// the user chose and the look-ups of other tables.
struct EfileWalkSettings {
    // The client's tax year, as text and as a number.
    std::string TaxYear;
    int32_t TaxYearNumber = 0;
    std::string OfficeCode;
    std::string ClientTINType;
    // The client files combined federal/state (client CFSP).
    bool CombinedFederalState = false;
    // The chosen type of file: 0 originals, 1 Correction (G), 2 Correction
    // (C) (TfmSelectDrive's items).
    int32_t FileType = 0;
    // Whether a state line (state, foreign) is left out; empty: none is.
    std::function<bool(std::string_view state, bool foreign)> IsExcluded;
    // Whether a negative amount stops the run (the IRS records take none;
    // the Pennsylvania line writes it with its sign).
    bool RefuseNegativeAmounts = true;
    // The CF/SF code of a state (the CFSPPS table), 0 when it has none,
    // kEfileWalkNoCfsfCode when the table's row of the state holds no code
    // (the walk then stops at the return naming the state); empty: every
    // state 0.
    std::function<int32_t(std::string_view state)> CfsfCode;
    // The client's row, for the payee fields of the filer's own
    // (FireField::ofClient); nullptr: they read as clear.
    const platform::TDataSet* Client = nullptr;
    // The client's state ID number of a state, for the state lines whose
    // payer number the table does not hold (a run's cursor has none of the
    // window's calculated fields); empty: such a line has none.
    std::function<std::string(std::string_view state)> StateNumberOf;
};

class EfileReturnWalk {
public:
    // Binds the columns of `form` on `returns` (an open data set over the
    // form's return table) for `writer`; refusals are shown in `dialogs`.
    // The indicator and state columns the table lacks read as clear and
    // empty.
    EfileReturnWalk(const FormDescription& form, platform::TDataSet& returns, FireFormWriter& writer,
                    platform::ui::Dialogs& dialogs, EfileWalkSettings settings);
    ~EfileReturnWalk();
    EfileReturnWalk(const EfileReturnWalk&) = delete;
    EfileReturnWalk& operator=(const EfileReturnWalk&) = delete;

    // Whether the current return belongs to this run: e-filed, not void,
    // not every state line excluded (a form without state lines: the state
    // of the recipient's address not excluded), of the chosen type of file.
    bool Selected() const;
    // Hands the current return's values to the writer: amounts by code for
    // the client's tax year, indicators, the state lines (AddStateTotals,
    // the state and local tax withheld, each summed over the lines, of a
    // state file over that state's lines only, the special data) and the
    // CF/SF code; the writer's run state of a state-only file is added
    // to. A negative amount stops the run (see above) before any of it.
    void HandOver();
    // The Pennsylvania line's payee values of the current return after
    // HandOver.
    PaCsvPayee PaPayee() const;
    // The state income of this run's state lines of EfileState, summed
    // over the returns handed over (the writer keeps the count and tax).
    platform::Currency StateRunIncome() const noexcept { return stateRunIncome_; }

    // Walks `returns` from the first return to the end: `each` for every
    // return (reported or not), then HandOver and `write` for each
    // selected one. The data set stays on its last record. A correction
    // run first looks over every return and stops (the error box, then
    // platform::EAbort) at one marked both CORR (G) and CORR (C), before
    // anything reaches the writer.
    void Run(const std::function<void()>& each, const std::function<void()>& write);

private:
    struct Columns;
    // Whether the current return is reported by some run of these
    // settings: e-filed, not void, not every state line excluded.
    bool Reported() const;
    // Refuses a correction run when a return it would report carries both
    // correction marks; moves the data set.
    void CheckCorrectionMarks();
    // Refuses the current return when an amount it reports is negative.
    void CheckNegativeAmounts() const;
    // Stops the run at the current return when the state of a state-only
    // file requires a count (efile::FireRequiredCount) the return leaves
    // at 0: platform::Exception naming the return and the state's rule.
    void CheckRequiredCount() const;

    const FormDescription& form_;
    platform::TDataSet& returns_;
    FireFormWriter& writer_;
    platform::ui::Dialogs& dialogs_;
    EfileWalkSettings settings_;
    std::unique_ptr<Columns> columns_;
    platform::Currency stateRunIncome_;
    platform::Currency paIncome_;
    platform::Currency paTax_;
    // The payer's state number of each state line of the current return.
    std::vector<std::string> lineIds_;
};

} // namespace formkit
