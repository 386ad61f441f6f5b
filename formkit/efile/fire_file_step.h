// The FIRE file of a client's returns without a window: the transmitter
// (T), payer (A), payee (B), end-of-payer (C), state totals (K) and end of
// transmission (F) records written from a return table, the client row,
// the transmitter row and the form's description to the IRS file "RIRIDE"
// in a folder (each run appends the client as a further payer), to one
// state's file in the IRS layout, or, for the state "PA" on a form with
// Pennsylvania amounts, to Pennsylvania's comma-separated upload file.
//
// The form window's Electronic Reporting (efile_run.h) gathers the choices
// from its options dialog and runs a FireFileRun; tests and other callers
// run WriteFireFile.
//
//   FireFileRun run(inputs);        // the writer made, its file named
//   run.Open();                     // the file opened (appended to)
//   run.Write();                    // T, A, the walk, C, K, F
//   run.Close();                    // let go; an unfinished run's file
//                                   // stays as it was before Open
//
// The run never changes a return; its only database write is the
// Pennsylvania totals row of a "PA" run.
//
// Any thread that owns the tables.
#pragma once

#include "efile/fire_writer.h"
#include "platform/base/exception.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace platform {
class TDataSet;
} // namespace platform

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

class FireFormWriter;
struct FormDescription;

// What the user chose for the file (the e-file options dialog's fields).
struct FireFileChoices {
    // The payment year of the T record.
    std::string ReportingYear;
    bool PriorYear = false;
    bool TestFile = false;
    // Empty: the federal file; a state's postal code: that state's file
    // ("PA" on a form with Pennsylvania amounts: the upload file).
    std::string EfileState;
    // The folder the file is written into.
    std::string Folder;
    // 0 originals, 1 Correction (G), 2 Correction (C).
    int32_t FileType = 0;
    // Whether a state line (state, foreign) is left out; empty: none is.
    std::function<bool(std::string_view state, bool foreign)> IsExcluded = {};
};

// What the file is written from.
struct FireFileInputs {
    const FormDescription& Form;
    std::string FormName;
    // The client's returns (an open data set over the form's table), walked
    // from the first; it stays on its last record.
    platform::TDataSet& Returns;
    // The client row, transmitter row, filer, state lists and the
    // Pennsylvania totals of the data module.
    datamodel::TQLDM& Module;
    std::string ClientId;
    FireFileChoices Choices;
    // The writer's services: its prompts and the main window's status; the
    // FIPS codes are the step's own (the module's state list).
    efile::MagServices Services;
    // Where a refused return is reported.
    platform::ui::Dialogs& Dialogs;
    // After each return walked (reported or not); may be empty.
    std::function<void()> ReturnWalked = {};
};

// A form the FIRE file does not take.
class EFireFileNotFiled : public platform::Exception {
public:
    explicit EFireFileNotFiled(std::string_view formName);
};

// One run of the file (see the top of this file). Raises
// EFireFileNotFiled from the constructor for a form without FIRE amounts or
// without a writer of its type of return; the writer's errors (a negative
// amount, a file that cannot be written, an existing file of another
// program) and platform::EAbort (a refusal the user has seen) from Open and
// Write.
class FireFileRun {
public:
    explicit FireFileRun(FireFileInputs inputs);
    ~FireFileRun();
    FireFileRun(const FireFileRun&) = delete;
    FireFileRun& operator=(const FireFileRun&) = delete;

    // The file the run writes (the federal or state file; a Pennsylvania
    // run's upload file is named after Write).
    const std::string& FileName() const;
    bool Pennsylvania() const noexcept { return pennsylvania_; }
    efile::TMagBase& Writer();

    // Opens the file (a Pennsylvania run writes at the end instead).
    void Open();
    // Writes the records; afterwards FileName is the file written.
    void Write();
    // Lets the file go; a run that did not finish leaves the earlier file
    // as it was. Never raises.
    void Close() noexcept;

private:
    class StateList;
    FireFileInputs inputs_;
    bool pennsylvania_ = false;
    std::unique_ptr<StateList> fips_;
    std::unique_ptr<StateList> cfspCodes_;
    std::unique_ptr<FireFormWriter> made_;
    std::string fileName_;
};

// Open, Write and Close of one run; answers the file written.
std::string WriteFireFile(FireFileInputs inputs);

} // namespace formkit
