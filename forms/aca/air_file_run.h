// The Electronic Reporting command of a form filed through the IRS AIR
// system (the 1095-B and 1095-C): the refusals, the form's own transmittal
// data where it has some (the 1095-C's 1094-C, with the receipt ID of the
// transmission a corrected 1094-C corrects), the "XML Output Options "
// dialog, the form-data file written by the form's steps (air_filing.h) on
// a cursor of the run's own, saved, put on the clipboard and logged as a
// new row of Transmissions, and the closing box. A failed check leaves no file and no
// row and the window on the return it failed on. The returns' indicators
// are never changed. Qt's user-interface thread only.
#pragma once

namespace formkit {

class TTaxChild;
struct AirFilingSteps;

void AirReportingRun(TTaxChild& window, const AirFilingSteps& steps);

} // namespace formkit
