// The file work of Create Manifest: the form-data file gets its AIR
// request name, the manifest is written beside it, and the caller's row
// update runs, in an order that never leaves the log and the disk
// disagreeing. The manifest is written first (a refusal of missing data
// leaves nothing behind), then the form-data file is renamed, and only
// then is the row updated. A failed rename removes the manifest again; a
// failed row update renames the file back and removes the manifest; both
// say what happened in an error box and end with the silent abort.
// User-interface thread only.
#pragma once

#include "efile/air_manifest_writer.h"

#include <functional>
#include <string>

namespace platform {
class Clock;
} // namespace platform
namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace aca {

// What a new manifest names; the caller writes it into the row.
struct CreatedManifest {
    std::string NewName;      // the form-data file's request name
    std::string ManifestName; // the manifest's file name
    std::string ManifestPath; // folder + ManifestName
    std::string Guid;         // lower case, no braces
    std::string Digest;       // SHA-256 of the form-data file
    std::string TimeStamp;    // yyyy-mm-ddThh:mm:ssZ (UTC)
    long long Size = 0;       // bytes of the form-data file
};

struct ManifestJob {
    // The form-data file: its folder (with separator) and present name.
    std::string FilePath;
    std::string FileSpec;
    std::string TCC;
    // Every other value the manifest holds (the transmission ID, time
    // stamp, digest, size and file name are filled here).
    efile::AirManifestInput Manifest;
    // The tax year of the data module's current client row.
    std::string ClientTaxYear;
};

// Renames `from` to `to`; raises on failure.
using RenameFile = std::function<void(const std::string& from, const std::string& to)>;
void RenameOnDisk(const std::string& from, const std::string& to);

// Runs the job; `updateRow` writes the result into the log row and raises
// when it cannot. Answers what was made.
CreatedManifest CreateManifestFiles(platform::ui::Dialogs& dialogs, platform::Clock& clock, const ManifestJob& job,
                                    const std::function<void(const CreatedManifest&)>& updateRow,
                                    const RenameFile& rename = RenameOnDisk);

} // namespace aca
