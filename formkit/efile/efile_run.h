// The Electronic Reporting command of a form window (File > "Electronic
// Reporting...", Ctrl+E, and the main window's Electronic Reporting
// button). The run goes by the form's kind of e-file (its description's
// filing choices):
//
// FIRE, for a form whose description lists FIRE amount codes: the
// client's returns written (fire_file_step.h) to the IRS FIRE file "RIRIDE" in the folder the
// user chose (each run appends the client as a further payer), to one
// state's file in the IRS layout, or, for the state "PA" on a form with
// Pennsylvania amounts, to Pennsylvania's comma-separated upload file.
//
// Order of the run: the refusals (a form not yet filed in the client's tax
// year, a client without a TIN, nothing to report or the missing-TIN
// question answered No), the options dialog (Cancel ends silently), the
// check of an existing federal file, then the walk (efile_return_walk.h)
// with the payer, payee and closing records, and the closing message.
// While the file is written a progress window with Cancel holds the rest
// of the program's input (platform/widgets/long_operation.h); Cancel
// stops the run before the next return, silently, leaving the earlier file
// as it was and no file of the run beside it. The run never changes a
// return; its only database write is the Pennsylvania totals row of a "PA"
// run. A run that fails leaves the earlier file as it was, byte for byte,
// and a federal run then says so with our support number; the error itself
// then passes on to the command's guard.
//
// EFW2 and EFW2C (the SSA wage files): the same refusals, without the
// missing-TIN question, then the SSA options dialog. The run checks an
// existing federal file as a FIRE run does and writes the client's W-2s
// (efw2_file_run.h) into "W2REPORT.TXT" or the state file of the one state
// the dialog left in, or appends its W-2cs (efw2c_file_run.h) to the
// corrections file, under the same progress window, tray messages and
// closing boxes in the SSA's words. AIR (the ACA file) ends with
// "Electronic Reporting of Form <name> to the IRS ACA system is not
// available for this form yet".
//
// Qt's user-interface thread only.
#pragma once

#include <string_view>

namespace formkit {

class TTaxChild;

// The support telephone number the failed run's error box gives.
inline constexpr std::string_view kEfileSupportTelephone = "1-800-555-0199";

// Runs the command on `window`. A FIRE form without FIRE amount codes, or
// without a writer of its type of return, is refused with a message.
void ElectronicReportingCommand(TTaxChild& window);

} // namespace formkit
