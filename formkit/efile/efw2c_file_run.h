// The SSA corrections file (EFW2C) of a client's W-2c returns without a
// window: the submitter (RCA) and employer (RCE) records from the
// transmitter and client rows, then per reported W-2c its corrected
// employee record (RCW) with the boxes it corrects (efile/w2c_corrections.h),
// its optional record (RCO, when one of its pairs differs) and a state
// record (RCS) per state line with a FIPS code that the options leave in and
// with a corrected amount, and the closing records (RCT,
// RCU, RCV, RCF), written by the corrections writer (efile/efw2c_writer.h)
// into the chosen folder's file; each run appends its employer.
//
// A W-2c is reported when its Efile indicator (Mag) is set, it is not void
// and the options do not exclude it. A state line is judged by its
// previously reported state, or, when that is blank (a W-2c that adds a
// state), by its correct state. The run never changes a return.
//
// Any thread that owns the tables (the writer's prompts need the user-
// interface thread).
#pragma once

#include "efile/efw2c_w2c_inputs.h"
#include "efile/efw2c_writer.h"
#include "formkit/efile/efw2_file_run.h"

#include "formkit/window/state_fips_lookup.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

// What the user chose in the corrections options dialog: the wage file's
// choices, without a state file (EfileState stays empty).
using Efw2cFileChoices = Efw2FileChoices;

// What the file is written from.
struct Efw2cFileInputs {
    // The client's W-2c returns (an open data set over its TW2C table),
    // walked from the first.
    platform::TDataSet& Returns;
    // The client, transmitter and STATES tables of the data module.
    datamodel::TQLDM& Module;
    std::string ClientId;
    Efw2cFileChoices Choices;
    efile::MagServices Services;
    // After each return walked (reported or not); may be empty.
    std::function<void()> ReturnWalked = {};
};

// A row's columns as the corrections inputs read them: texts trimmed,
// missing columns empty, false or zero.
class W2cRowValues : public efile::W2cValues {
public:
    explicit W2cRowValues(const platform::TDataSet& row) : row_(row) {}
    std::string Text(std::string_view column) const override;
    bool Flag(std::string_view column) const override;
    platform::Currency Amount(std::string_view column) const override;
    bool Filled(std::string_view column) const override;

private:
    const platform::TDataSet& row_;
};

// The state of W-2c state line `line` (1 or 2) of `w2c`: the previously
// reported one, or the correct one when that is blank; upper case.
std::string W2cLineState(const efile::W2cValues& w2c, int line);

// One run of the file. The writer's errors and platform::EAbort (a refusal
// the user has seen, a cancel in the existing-employers window) come from
// Open and Write.
class Efw2cFileRun {
public:
    explicit Efw2cFileRun(Efw2cFileInputs inputs);
    ~Efw2cFileRun();
    Efw2cFileRun(const Efw2cFileRun&) = delete;
    Efw2cFileRun& operator=(const Efw2cFileRun&) = delete;

    const std::string& FileName() const noexcept { return writer_->FileName; }
    void Open();
    void Write();
    // Lets the file go; never raises.
    void Close() noexcept;

private:

    Efw2cFileInputs inputs_;
    std::unique_ptr<efile::TMagW2C> writer_;
    StateFipsLookup fips_;
};

// Open, Write and Close of one run; answers the file written.
std::string WriteEfw2cFile(Efw2cFileInputs inputs);

} // namespace formkit
