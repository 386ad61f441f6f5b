// What a form filed through the IRS AIR system gives its AIR run: the run
// itself (the Electronic Reporting command calls it), its form code, the
// client columns of its jurat, and the document of its reportable returns.
// The run asks, checks, saves, logs and tells; the form only fills its
// writer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace efile {
class TAirFormWriter;
struct AirWriterServices;
struct TCorrectedSubmissionInfoGrp;
} // namespace efile
namespace platform {
class TDataSet;
} // namespace platform
namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

struct FormDescription;
class TTaxChild;

// The client columns that keep the jurat signer's PIN and title of a
// form's transmittal (the form's AIR filing data).
struct AirJuratColumns {
    std::string_view Pin;
    std::string_view Title;
};

// What the form's writer is made from.
struct AirWriteRequest {
    const FormDescription& form;
    // The returns, walked first to last on a cursor of the run's own; the
    // active client's row, positioned.
    zod::TZODTable& returns;
    const platform::TDataSet& client;
    const efile::AirWriterServices& services;
    // The chosen folder, the build's filing mode ("P" or "T"), whether the
    // transmittal is signed and today as "YYYY-MM-DD".
    std::string folder;
    std::string mode;
    bool sign = false;
    std::string today;
    // Called before each reportable return is written (the run notes it
    // for the window) and after each row walked (progress).
    std::function<void(const platform::TDataSet& row)> writing = {};
    std::function<void()> walked = {};
    // A corrected transmittal (the form's transmittal step said so): the
    // receipt ID of the transmission it corrects followed by "|1", and the
    // payer read from that transmission's file; empty and nullptr
    // otherwise.
    std::string receipt = {};
    const efile::TCorrectedSubmissionInfoGrp* correctedSubmission = nullptr;
    // The window the run is for.
    TTaxChild* window = nullptr;
};

struct AirFilingSteps {
    // The form's AIR run, which the Electronic Reporting command calls with
    // these steps; nullptr: the form is not filed through AIR yet.
    void (*run)(TTaxChild& window, const AirFilingSteps& steps) = nullptr;
    // "1095-B" or "1095-C": the file name's form and the logged form.
    std::string_view formCode = {};
    // The client columns of the jurat signer's PIN and title.
    AirJuratColumns jurat = {};
    // The writer with its document filled (transmittal and every
    // reportable return), not yet saved; a failed check shows its box and
    // raises platform::EAbort.
    std::unique_ptr<efile::TAirFormWriter> (*write)(const AirWriteRequest& request) = nullptr;
    // The form's own transmittal data, asked after the contact telephone
    // and before the returns are counted (the 1095-C's 1094-C); false ends
    // the run (the form told why). It sets `corrected` for a transmittal
    // that corrects an earlier transmission: no return is counted or
    // written, and the receipt ID of the transmission corrected is asked
    // among those of form letter `correctionLetter`. nullptr: no such data,
    // and the telephone is asked after the count.
    bool (*transmittal)(TTaxChild& window, bool& corrected) = nullptr;
    std::string_view correctionLetter = {};
};

} // namespace formkit
