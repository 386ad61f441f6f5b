// The drop of a pending row after a failed one in an import: shared by the
// imports' passes, which need nothing else of the import scaffolding
// (import_run.h). Any thread that owns the data set.
#pragma once

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

// Drops a pending insert after a failed row; the failure is already
// counted.
void ImportCancelQuietly(platform::TDataSet& dataSet) noexcept;

} // namespace formkit
