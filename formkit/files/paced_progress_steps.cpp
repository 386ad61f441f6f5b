// The paced per-record step of the file runs with a progress window (see
// paced_progress_steps.h).
#include "formkit/files/paced_progress_steps.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "clients/roll_forward/roll_forward_avi_job.h"
#include "formkit/window/meter_pace.h"

namespace formkit {

FormFileStep PacedFileStep(clients::ProgressJob& job, MeterPace& pace) {
    return [&job, &pace](const FormFileTotals& sofar) {
        if (!pace.Due()) return !job.Window().Cancelled();
        if (!job.NextRecord()) return false;
        job.Window().SetImportedCount(sofar.Processed);
        job.Window().SetExcludedCount(sofar.Excluded);
        job.Window().SetPartsComplete(sofar.Processed + sofar.Excluded);
        return true;
    };
}

} // namespace formkit
