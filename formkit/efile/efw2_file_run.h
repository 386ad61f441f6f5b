// The SSA wage file (EFW2) of a client's W-2 returns without a window: the
// submitter (RA) and employer (RE) records from the transmitter and client
// rows, then per reported W-2 its employee record (RW), its optional record
// (RO, only when one of its amounts is not zero) and a state record (RS)
// per state line with a FIPS code that the options leave in, and the
// closing records (RT, RU, RV, RF) written by the wage-file writer
// (efile/efw2_writer.h) into "W2REPORT.TXT" or a state's file in the
// chosen folder.
//
// The W-2 window's Electronic Reporting (efile_run.h) gathers the choices
// from TfmSelectDriveW2 and runs an Efw2FileRun; tests run WriteEfw2File.
//
//   Efw2FileRun run(inputs);   // the writer made, its file named
//   run.Open();                // held; an existing file's employers listed
//   run.Write();               // RA, RE, the walk, RF
//   run.Close();               // let go; an unfinished run leaves the
//                              // earlier file as it was
//
// A W-2 is reported when its Efile indicator (Mag) is set, it is not void
// and the options do not exclude it (by its two states and whether it is
// foreign). The run never changes a return; a Pennsylvania file posts its
// REV-1667 totals through the writer's services.
//
// Any thread that owns the tables (the writer's prompts need the user-
// interface thread).
#pragma once

#include "efile/efw2_w2_inputs.h"
#include "efile/efw2_writer.h"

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

// What the user chose in the SSA options dialog.
struct Efw2FileChoices {
    // Empty: the federal file; else the state of a state-only file.
    std::string EfileState;
    // The folder the file is written into.
    std::string Folder;
    bool Resubmission = false;
    std::string ResubmissionWFID;
    // Whether a W-2 of these states (foreign or not) is left out; empty:
    // none is.
    std::function<bool(std::string_view state1, std::string_view state2, bool foreign)> IsExcluded = {};
    // Whether a state line of `state` is left out; empty: only a blank
    // state is.
    std::function<bool(std::string_view state)> IsStateExcluded = {};
};

// What the file is written from.
struct Efw2FileInputs {
    // The client's W-2 returns (an open data set over its T0W2 table),
    // walked from the first; it stays on its last record.
    platform::TDataSet& Returns;
    // The client, transmitter, CSID and STATES tables of the data module.
    datamodel::TQLDM& Module;
    std::string ClientId;
    Efw2FileChoices Choices;
    efile::Efw2Services Services;
    // After each return walked (reported or not); may be empty.
    std::function<void()> ReturnWalked = {};
};

// A W-2 row's values as the writer's inputs take them; the state lines'
// FIPS codes and the client's state numbers are left empty (the run looks
// them up).
efile::Efw2W2Values Efw2W2ValuesOf(const platform::TDataSet& row);

// One run of the file (see the top of this file). The writer's errors (a
// refused amount, a file that cannot be written, a corrupt existing file)
// and platform::EAbort (a refusal the user has seen, a cancel in the
// existing-employers window) come from Open and Write.
class Efw2FileRun {
public:
    explicit Efw2FileRun(Efw2FileInputs inputs);
    ~Efw2FileRun();
    Efw2FileRun(const Efw2FileRun&) = delete;
    Efw2FileRun& operator=(const Efw2FileRun&) = delete;

    // The file the run writes.
    const std::string& FileName() const noexcept { return writer_->FileName; }
    efile::TMagW2& Writer() noexcept { return *writer_; }

    void Open();
    void Write();
    // Lets the file go; never raises.
    void Close() noexcept;

private:
    efile::Efw2RunChoices RunChoices() const;
    // The client's number for a state, looked up once per run.
    const std::string& StateNumber(const std::string& state);

    Efw2FileInputs inputs_;
    efile::Efw2TransmitterValues transmitter_;
    efile::Efw2ClientValues client_;
    std::unique_ptr<efile::TMagW2> writer_;
    StateFipsLookup fips_;
    std::map<std::string, std::string, std::less<>> stateNumbers_;
};

// Open, Write and Close of one run; answers the file written.
std::string WriteEfw2File(Efw2FileInputs inputs);

} // namespace formkit
