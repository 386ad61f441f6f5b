// The Upload commands of the AIR transmission window: a 1094/1095 form-data
// file made elsewhere, or one of the three IRS test scenarios kept in the
// RESOURCES folder (a scenario is first copied, with the time in its name,
// into the SCENARIOS folder), becomes a new row of the transmission log
// Transmissions, ready to be manifested. Only the 1094 header is read: the
// form (B or C), the test scenario id (which makes the row a test, mode
// "T"), the tax year, the number of 1095 forms and the filer's name.
// Nothing is sent anywhere.
//
// Qt's user-interface thread (the prompts go through the Dialogs service).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {
class TQLDM;
struct ProgramValues;
} // namespace datamodel
namespace platform {
class Clock;
} // namespace platform
namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace forms::aca {

inline constexpr std::string_view kNotAnXmlFile = "Not an XML file";
inline constexpr std::string_view kUploadUpstreamNotFound = "1094/1095 upstream information not found";
inline constexpr std::string_view kRootNotXml = "Root node is not XML";
inline constexpr std::string_view kUploadedText = "Transmittal successfully uploaded!";
inline constexpr std::string_view kUploadFailedText = "Failed to upload transmittal!";
inline constexpr std::string_view kIdCaption = "Enter an ID for this Transmittal";
inline constexpr std::string_view kIdPrompt = "Transmittal ID (8 character maximum)";
inline constexpr int kMaxTransmittalIdLength = 8;

// What the upload reads of a form-data file's 1094 detail; texts trimmed
// and upper-cased.
struct AirUploadHeader {
    // 'B' or 'C'.
    char Form = 'C';
    std::string ScenarioId;
    std::string TaxYear;
    // 0 when missing or not a number.
    int32_t Forms = 0;
    std::string Filer;
    // "T" with a test scenario id, else "P".
    std::string Mode() const { return ScenarioId.empty() ? "P" : "T"; }
};

// The header of the form-data text `xmlText` (UTF-8). Text that is no XML
// raises platform::Exception with the parser's message; text without the
// XML declaration raises platform::Exception kRootNotXml; a document whose
// element name holds neither "Form109495BTransmittalUpstream" nor
// "Form109495CTransmittalUpstream" raises platform::Exception
// kUploadUpstreamNotFound.
AirUploadHeader ReadAirUploadHeader(std::string_view xmlText);

// The ID proposed for `path`: its file name without extension, cut before
// the first "_" ("ACME_1095C_2024.xml" -> "ACME").
std::string ProposedTransmittalId(std::string_view path);

// What an upload needs.
struct AirUploadServices {
    platform::ui::Dialogs& Dialogs;
    datamodel::TQLDM& DataModule;
    const datamodel::ProgramValues& Program;
    platform::Clock& Clock;
};

// Adds the row of `fileName`: for a scenario (`isScenario`), `fileName` is
// "SCEN01", "SCEN02" or "SCEN03", read from the RESOURCES folder and copied
// to the SCENARIOS folder as Name + "_" + mmddyyyyhhmmss + ".xml", ID the
// name; otherwise the file itself, with the ID asked for (1 to 8
// characters, proposed from the name; Cancel ends the upload without a
// row). Then "Transmittal successfully uploaded!". Answers whether a row
// was added. A missing file ("File not found: "), one that is no XML (the
// parser's message), or of another kind end in the error box and the
// silent abort (platform::EAbort) without a row.
bool UploadTransmittal(const AirUploadServices& services, const std::string& fileName, bool isScenario);

// "Upload Transmittal": the open dialog in the AIR folder; Cancel does
// nothing (false); a file not ending in ".xml" (any case) is refused with
// "Not an XML file"; else UploadTransmittal of it.
bool UploadOtherTransmittal(const AirUploadServices& services);

// "SCENARIO n" of "Upload Test": UploadTransmittal("SCEN0n", true) for n of
// 1 (1095-B), 2 and 3 (1095-C).
bool UploadTestScenario(const AirUploadServices& services, int number);

} // namespace forms::aca
