// The PDF printer's handling of a finished job (see pdf_output_printer.h).
#include "formkit/printing/pdf_output_printer.h"

#include "formkit/printing/pdf_output.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/pdf/pdf_files.h"
#include "platform/settings/settings_key.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_value.h"

#include <filesystem>

namespace formkit {
namespace {

// A null key, a missing value and a value of another kind all read as empty, so callers can skip
// the null check.
std::string StringValue(const platform::settings::SettingsKey* key, std::string_view name) {
    if (key == nullptr) return {};
    const platform::settings::SettingsValue* value = key->FindValue(name);
    return value != nullptr && value->IsString() ? value->Text : std::string();
}

} // namespace

PdfPrinterSettings ReadPdfPrinterSettings(const platform::settings::SettingsStore& store) {
    const platform::settings::SettingsKey* key =
        store.OpenKey(std::string(kPdfSettingsKey) + "\\" + std::string(kPdfSettingsSection));
    PdfPrinterSettings settings;
    // Just the string "1" switches this on; an integer 1 or the string "true" reads as off.
    settings.BypassSaveAs = StringValue(key, "BypassSaveAs") == "1";
    settings.OutputFile = StringValue(key, "OutputFile");
    settings.AddSecurity = StringValue(key, "AddSecurity") == "1";
    settings.UserPassword = StringValue(key, "UserPassword");
    if (key != nullptr) {
        const platform::settings::SettingsValue* combine = key->FindValue("CombinePDFs");
        // This setting counts when stored as an integer; a string "1" leaves the 0 of the default.
        if (combine != nullptr && combine->Kind == platform::settings::ValueKind::Integer)
            settings.CombinePdfs = combine->Integer;
    }
    return settings;
}

std::string PlacePdfJob(const PdfPrinterSettings& settings, const std::string& jobFile) {
    const bool secure = settings.AddSecurity && !settings.UserPassword.empty();
    // Protects the job file in place before it is placed, so it is protected even when it stays
    // where it is.
    if (secure) platform::pdf::ProtectPdfFile(jobFile, settings.UserPassword);
    // The last test keeps a job that already is the output file from being appended to itself and
    // then removed below.
    if (!settings.BypassSaveAs || settings.OutputFile.empty() || settings.OutputFile == jobFile) return jobFile;

    const std::string& target = settings.OutputFile;
    std::error_code ignored;
    if (settings.CombinePdfs != 0 && std::filesystem::exists(target, ignored)) {
        const std::string jobPassword = secure ? settings.UserPassword : std::string();
        // The stored password is tried on the existing file even when this job is not protected.
        const std::string targetPassword =
            platform::pdf::PdfOpensWith(target, settings.UserPassword) ? settings.UserPassword : std::string();
        platform::pdf::AppendPdfFile(target, jobFile, targetPassword, jobPassword);
        // Runs after the append has returned, so a raised error leaves the job file in place; a
        // failed removal is ignored.
        std::filesystem::remove(jobFile, ignored);
        return target;
    }
    platform::ReplaceFileWith(jobFile, target);
    return target;
}

} // namespace formkit
