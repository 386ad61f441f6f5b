// What a form whose returns print pages by their detail rows
// (detail_page_sequence.h) gives the print job loop (form_print_job.h):
// the run's choice among the copies that offer two, asked before any copy
// prints; each return's rows loaded for the copy being printed, with the
// number of rows the return has and its name for the warning log; and
// the fill of each image of its pages; and, when the form has one of its
// own, the transmittal the summary box prints in place of the copies,
// drawn as the form's documents, pages and images. Made by the form's
// hooks (FormHooks::DetailPrinter) for one run, of the form window's Print
// Forms or of the print step without a window (return_print_step.h).
//
// The printing thread (the user-interface thread) only.
#pragma once

#include "formkit/printing/detail_page_sequence.h"
#include "formkit/description/form_image_tokens.h"

#include <cstdint>
#include <optional>
#include <string>

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel
namespace platform {
class TDataSet;
} // namespace platform
namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

class ReturnPrintChoices;
class TTaxChild;
struct FormDescription;

// What the printer of one run reads and asks: the form's returns (an open
// table of the active client), the client's values and the run's
// preferences, the dialog service and the status line; the caption the
// jobs' titles start with; and the form window the run was started in,
// whose own dialogs the form may show (nullptr: a run without a window).
struct DetailPrintContext {
    platform::TDataSet& Returns;
    const FormDescription& Form;
    datamodel::TQLDM& Module;
    const datamodel::ProgramValues& Program;
    platform::ui::Dialogs& Dialogs;
    datamodel::MainWindowServices& MainWindow;
    std::string Caption = {};
    TTaxChild* Window = nullptr;
};

// The current return as one copy prints it.
struct DetailPrintReturn {
    // The rows the return has (the master's own row included when it
    // takes one); the page sequence chooses its pages by them.
    int32_t Rows = 0;
    // The name the warning log gives the return.
    std::string Name;
};

// The print jobs of a form's own transmittal: documents (print jobs) of
// portrait or landscape pages, each image placed by its box and moved by
// the nudges. A document left open when the transmittal ends, normally or
// not, is ended all the same, so that the pages drawn print.
class TransmittalPages {
public:
    virtual ~TransmittalPages() = default;
    // Starts a document titled `title` (an open one is ended first).
    virtual void Begin(const std::string& title, bool landscape) = 0;
    virtual void NewPage() = 0;
    virtual void Play(const PageImage& image, const TokenValues& values) = 0;
    // Ends the open document, if any.
    virtual void End() = 0;
};

class DetailReturnPrinter {
public:
    virtual ~DetailReturnPrinter() = default;
    // Before the copies (and before a transmittal): the choice of the
    // copies that offer two (0 the first); std::nullopt ends the run
    // silently.
    virtual std::optional<int32_t> CopyChoice(const ReturnPrintChoices& choices) = 0;
    // Loads the current return's rows for the copy of `kind`.
    virtual DetailPrintReturn Load(const ReturnPrintChoices& choices, int32_t kind) = 0;
    // The fill of an image of fill number `fill` for the return loaded
    // last.
    virtual TokenValues Tokens(const ReturnPrintChoices& choices, uint8_t fill) = 0;
    // Whether the summary box prints the form's own transmittal
    // (PrintTransmittal) rather than the shared one.
    virtual bool HasTransmittal() const { return false; }
    // Prints the form's own transmittal on `pages`; answers the message
    // line's text after it (empty: none). A silent end is
    // platform::EAbort.
    virtual std::string PrintTransmittal(const ReturnPrintChoices& /*choices*/, TransmittalPages& /*pages*/) {
        return {};
    }
};

} // namespace formkit
