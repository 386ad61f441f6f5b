// The per-record step of the form window's file runs (the per-form
// backup) on the progress window of clients/, drawn at the meter's pace
// (meter_pace.h) instead of at every record. The run shows its exact count
// once more when it ends.
//
// Qt's user-interface thread only; the job and the pace must outlive the
// step.
#pragma once

#include "formkit/files/form_text_file.h"

namespace clients {
class ProgressJob;
} // namespace clients

namespace formkit {

class MeterPace;

// A file run's step: when the pace is due, pending events run (the
// job's NextRecord) and the window shows the rows done and left out so
// far; answers false once the user cancelled.
FormFileStep PacedFileStep(clients::ProgressJob& job, MeterPace& pace);

} // namespace formkit
