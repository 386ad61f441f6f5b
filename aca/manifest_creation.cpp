// The file work of Create Manifest, with the undo of a failed step.
#include "aca/manifest_creation.h"

#include "datamodel/aca_file_names.h"
#include "datamodel/message_routines.h"
#include "platform/base/exception.h"
#include "platform/clock/clock.h"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace aca {
namespace {

// Carries out the manifest job as a small transaction over the manifest, the name of the form-data
// file and the caller's row. Everything that depends on the file's content is worked out under its
// old name, before the first change on disk. The same rename function serves forwards and, with
// its arguments swapped, for the undo. ErrorText takes the reason from the caught exception before
// the clean-up starts, and RemoveQuietly ignores its own errors, so a failing clean-up cannot hide
// the first cause.
std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

void RenameOnDisk(const std::string& from, const std::string& to) {
    std::error_code error;
    // std::filesystem::rename may replace an existing target without complaint, so a taken name is
    // refused beforehand.
    if (std::filesystem::exists(to, error)) throw platform::Exception("The file " + to + " already exists");
    std::filesystem::rename(from, to, error);
    if (error) throw platform::Exception(error.message());
}

CreatedManifest CreateManifestFiles(platform::ui::Dialogs& dialogs, platform::Clock& clock, const ManifestJob& job,
                                    const std::function<void(const CreatedManifest&)>& updateRow,
                                    const RenameFile& rename) {
    const std::string oldPath = job.FilePath + job.FileSpec;
    CreatedManifest made;
    made.NewName = datamodel::RequestFileName(clock, job.Manifest.FormType, job.TCC);
    made.ManifestName = datamodel::ManifestFileName(made.NewName);
    made.ManifestPath = job.FilePath + made.ManifestName;
    // Asking for the size doubles as the test that the file is there, so a missing file ends the
    // job before anything is written.
    std::error_code sizeError;
    made.Size = static_cast<long long>(std::filesystem::file_size(oldPath, sizeError));
    if (sizeError) datamodel::ErrorAbort(dialogs, "File not found: \r\n\r\n" + oldPath);
    made.Guid = datamodel::NewGuidText();
    made.Digest = datamodel::FileSHA256(oldPath);
    made.TimeStamp = datamodel::TimeStampZ(clock);

    // The caller's input is const and is copied; the values set below come from the same
    // CreatedManifest that updateRow receives, so the manifest and the row agree.
    efile::AirManifestInput input = job.Manifest;
    input.UniqueTransmissionId = datamodel::UniqueTransmissionId(made.Guid, job.TCC);
    input.TimeStamp = made.TimeStamp;
    input.Digest = made.Digest;
    input.FileSize = made.Size;
    input.DocumentFileName = made.NewName;
    efile::WriteAirManifest(dialogs, job.FilePath, made.ManifestName, job.ClientTaxYear, input);

    const std::string newPath = job.FilePath + made.NewName;
    try {
        rename(oldPath, newPath);
    } catch (...) {
        const std::string why = ErrorText(std::current_exception());
        RemoveQuietly(made.ManifestPath);
        datamodel::ErrorAbort(dialogs, "Failed to Manifest!\r\n\r\nThe transmittal " + oldPath +
                                           " could not be renamed to " + made.NewName + ": " + why +
                                           "\r\n\r\nThe transmittal and its log entry are unchanged");
    }
    try {
        updateRow(made);
    } catch (...) {
        const std::string why = ErrorText(std::current_exception());
        // Starts as the message for a successful undo and is replaced only if renaming back throws
        // as well. The manifest is removed in either case.
        std::string undo = "The transmittal keeps its name " + job.FileSpec;
        try {
            rename(newPath, oldPath);
        } catch (...) {
            undo = "The transmittal could not be given back its name " + job.FileSpec + " and is now " + newPath;
        }
        RemoveQuietly(made.ManifestPath);
        datamodel::ErrorAbort(dialogs, "Failed to Manifest!\r\n\r\nThe transmission log could not be updated: " +
                                           why + "\r\n\r\n" + undo);
    }
    return made;
}

} // namespace aca
