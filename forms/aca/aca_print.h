// Printing the 1095-B and 1095-C returns: the pages of each copy by the
// number of rows a return has (aca_page_sequence.cpp), and the printer of
// one run (aca_print_return.cpp) that asks which IRS copy to print, loads
// each return's covered individuals into the form's rows and fills the
// images (aca_print_tokens.h).
//
// Constant data; the printer on the user-interface thread.
#pragma once

#include "formkit/printing/detail_page_sequence.h"
#include "formkit/printing/detail_return_printer.h"

#include <memory>
#include <string>
#include <string_view>

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel
namespace formkit {
class ReturnPrintChoices;
struct FormCommandContext;
} // namespace formkit
namespace platform {
class TDataSet;
} // namespace platform
namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace forms::aca {

extern const formkit::DetailPrintPages k1095BPages;
extern const formkit::DetailPrintPages k1095CPages;

// The IRS copy's question, and the answers that print forms ("1") and
// continuation sheets ("2").
inline constexpr std::string_view kIrsCopyCaption = "Indicate the IRS Copy to print:";
inline constexpr std::string_view kIrsCopyPrompt = "1=Form %s, 2=Continuation Sheet";

// The transmittal's texts.
inline constexpr std::string_view kTransmittalCaption = "ACA Transmittal 1094";
inline constexpr std::string_view kMountIrsFormText = "Mount IRS Form 1094-C %s";
inline constexpr std::string_view kTransmittalPrintingText = "Transmittal %s is now printing";

struct AcaClientValues;

// What the transmittal of one run reads and asks.
struct AcaTransmittalRun {
    platform::TDataSet& Returns;
    datamodel::TQLDM& Module;
    const datamodel::ProgramValues& Program;
    platform::ui::Dialogs& Dialogs;
    datamodel::MainWindowServices& MainWindow;
    // The window's caption, which the job's title starts with.
    std::string Caption;
    // The 1094-B (else the 1094-C).
    bool Responsible = false;
};

// Prints the 1094-B or 1094-C (see aca_transmittal_print.cpp); answers
// the message line's text, empty after a transmittal that is not the
// authoritative one (page 1 alone) or has no third page. A mount question
// answered No ends silently (platform::EAbort); Cancel on the job title
// is "Job aborted".
std::string PrintAcaTransmittal(const AcaTransmittalRun& run, const formkit::ReturnPrintChoices& choices,
                                formkit::TransmittalPages& pages);

// The active client as the images print it.
AcaClientValues AcaClientOf(const platform::TDataSet& client);

// Before Print Forms: without the client's ACA telephone number the user
// is sent to the client's contacts page ("ACA Contact Information
// Required"); false when the number is still missing afterwards.
bool AcaContactReady(const formkit::FormCommandContext& context);

// The printer of one print run of the 1095-B (`responsible`) or 1095-C
// returns of `context`, in their window or without one.
std::unique_ptr<formkit::DetailReturnPrinter> MakeAcaReturnPrinter(const formkit::DetailPrintContext& context,
                                                                    bool responsible);

} // namespace forms::aca
