// What the PDF printer ("RODURID") does with a finished print job, by the
// settings the print loops left in the store (pdf_output.h): the job's file
// becomes "OutputFile" when the save prompt is bypassed, protected with
// "UserPassword" when "AddSecurity" is "1", and appended to an existing
// output file when "CombinePDFs" is not 0. Without an output file the job
// stays where the print job wrote it.
//
// Any thread; the functions keep no state.
#pragma once

#include <cstdint>
#include <string>

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace formkit {

struct PdfPrinterSettings {
    bool BypassSaveAs = false;
    std::string OutputFile;
    bool AddSecurity = false;
    std::string UserPassword;
    int32_t CombinePdfs = 0;
};

// The printer's settings as stored; missing values read as the neutral
// ones (no bypass, no file, no security, no combining). Never raises.
PdfPrinterSettings ReadPdfPrinterSettings(const platform::settings::SettingsStore& store);

// Places the finished job `jobFile` as `settings` say and answers the file
// that holds the pages. An output file that is combined into keeps its own
// protection (it opens with the current password or none). Raises
// platform::pdf::EPdfError (EPdfPasswordError when the existing output file
// opens with neither) or platform::EInOutError; the output file is then
// left as it was.
std::string PlacePdfJob(const PdfPrinterSettings& settings, const std::string& jobFile);

} // namespace formkit
