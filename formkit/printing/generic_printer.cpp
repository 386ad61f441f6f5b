// TGenericPrinter: dot-matrix text at character columns over a raw sink.
#include "formkit/printing/generic_printer.h"

#include "datamodel/message_routines.h"
#include "datamodel/printer_routines.h"
#include "formkit/description/form_amounts.h"
#include "platform/print/printer.h"
#include "platform/print/printer_errors.h"
#include "platform/print/raw_sink.h"

#include <stdexcept>

namespace formkit {
namespace {

using platform::print::EPrinterError;

// "(Error <n>) <system text>", as the system words a failed printer call.
std::string RawJobErrorText(const EPrinterError& error) {
    return "(Error " + std::to_string(error.ErrorCode()) + ") " + error.Message();
}

std::span<const uint8_t> RawJobBytes(std::string_view text) {
    // The span points into the caller's text and copies nothing, so it is good only as long as
    // that text lives.
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Line ends of skipped lines, sent in pieces of up to 32.
constexpr std::string_view kLineEnds =
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
// Blanks to move the head right, sent in pieces of this many.
constexpr std::string_view kBlanks = "                                                                ";

} // namespace

// Opens a raw sink on the currently selected printer, using the names GetPrinterInfo fills in. A
// failure is reported with the step at its end, as in "(Error 5) <text>(Opening Printer)".
TGenericPrinter::TGenericPrinter(platform::ui::Dialogs& dialogs, platform::print::Printer& printer)
    : dialogs_(dialogs) {
    const std::string name = printer.SelectedName();
    datamodel::TPrinterInfo info;
    datamodel::GetPrinterInfo(dialogs, printer, name, info);
    platform::print::PrinterDescription description;
    description.Name = info.PrinterName;
    description.PortName = info.PortName;
    description.DriverName = info.DriverName;
    try {
        sink_ = platform::print::OpenRawSink(description);
    } catch (const EPrinterError& error) {
        datamodel::ErrorAbort(dialogs, RawJobErrorText(error) + "(Opening Printer)");
    }
}

TGenericPrinter::TGenericPrinter(platform::ui::Dialogs& dialogs, std::unique_ptr<platform::print::RawSink> sink)
    : dialogs_(dialogs), sink_(std::move(sink)) {
    // The other methods use sink_ without testing it, so a null sink is refused here.
    if (!sink_) throw std::invalid_argument("TGenericPrinter needs a sink");
}

TGenericPrinter::~TGenericPrinter() {
    // A job still open at destruction is abandoned, not completed.
    if (sink_->Printing()) sink_->Abort();
}

void TGenericPrinter::Fail(const std::string& error, std::string_view where) {
    // The job is dropped before the error is reported, so ErrorAbort does not run with it still
    // open.
    sink_->Abort();
    datamodel::ErrorAbort(dialogs_, error + std::string(where));
}

void TGenericPrinter::StartJob(std::string_view name) {
    // Columns count from 1, lines from 0.
    Column = 1;
    Line = 0;
    try {
        sink_->StartDoc(name);
    } catch (const EPrinterError& error) {
        // Goes straight to ErrorAbort and not through Fail, because no job has started that would
        // need aborting.
        datamodel::ErrorAbort(dialogs_, RawJobErrorText(error) + "(Starting Job)");
    }
}

void TGenericPrinter::EndJob() {
    try {
        sink_->EndDoc();
    } catch (const EPrinterError& error) {
        Fail(RawJobErrorText(error), "(Ending Job)");
    }
}

void TGenericPrinter::AbortJob() {
    sink_->Abort();
    // The sink keeps a failed abort as text, to be read after the call; empty means there is
    // nothing to report.
    const std::string failure = sink_->AbortFailure();
    if (!failure.empty()) datamodel::ErrorAbort(dialogs_, failure + "(Aborting Job)");
}

bool TGenericPrinter::Printing() const noexcept { return sink_->Printing(); }

void TGenericPrinter::WriteToSink(std::string_view bytes) {
    try {
        sink_->Write(RawJobBytes(bytes));
    } catch (const EPrinterError& error) {
        Fail(RawJobErrorText(error), "(Writing Job)");
    }
}

void TGenericPrinter::Write(std::string_view text) {
    SendBytes(text);
    // Each byte counts as one column. Line ends therefore belong in NewLine or SkipLines, which
    // also keep Column and Line right.
    Column += static_cast<int32_t>(text.size());
}

void TGenericPrinter::NewLine() {
    SkipLines(1);
}

void TGenericPrinter::SkipLines(int32_t count) {
    // A line end is two bytes, so half the size is the number of lines in one piece: 70 lines go
    // out as 32, 32 and 6. A count of zero or less sends nothing.
    constexpr int32_t kMostAtOnce = static_cast<int32_t>(kLineEnds.size() / 2);
    while (count > 0) {
        const int32_t lines = count < kMostAtOnce ? count : kMostAtOnce;
        SendBytes(kLineEnds.substr(0, static_cast<size_t>(lines) * 2));
        Column = 1;
        for (int32_t i = 0; i < lines; ++i)
            if (++Line >= PageLength()) Line = 0;
        count -= lines;
    }
}

void TGenericPrinter::NextForm() {
    SkipLines(PageLength() - Line);
    Line = 0;
    Column = 1;
}

void TGenericPrinter::TabTo(int32_t column) {
    // With LeftMargin 2 and Column 5, a request for column 10 aims at 8 and sends 3 blanks. The
    // head never moves back: if the target is at or left of Column, nothing is sent and the text
    // follows directly. Write advances Column, which ends the loop.
    const int32_t target = column - LeftMargin;
    while (target > Column) {
        const auto count = static_cast<size_t>(target - Column);
        Write(kBlanks.substr(0, count < kBlanks.size() ? count : kBlanks.size()));
    }
}

void TGenericPrinter::PrintAt(int32_t column, std::string_view text) {
    TabTo(column);
    Write(text);
}

void TGenericPrinter::PrintLnAt(int32_t column, std::string_view text) {
    PrintAt(column, text);
    NewLine();
}

void TGenericPrinter::PrintAmountText(int32_t column, std::string_view format, platform::Currency amount) {
    // The picture is built again only when the format changes, so a run of amounts in one format
    // shares it.
    if (picture_.Format() != format) picture_ = AmountPicture(format);
    // AppendText adds to the string, so the last amount must be cleared out first.
    amountText_.clear();
    picture_.AppendText(amountText_, amount);
    PrintAt(column, amountText_);
}

void TGenericPrinter::PrintAmountAt(int32_t column, std::string_view format, platform::Currency amount) {
    // A suppressed zero sends nothing at all, not even the blanks up to its column, so Column
    // stays put. PrintCorrected overrides SuppressZeros.
    if (amount.Scaled() == 0 && SuppressZeros && !PrintCorrected) return;
    PrintAmountText(column, format, amount);
}

void TGenericPrinter::PrintAmountLnAt(int32_t column, std::string_view format, platform::Currency amount) {
    PrintAmountAt(column, format, amount);
    // The line ends even when the amount was suppressed, so the lines below keep their places on
    // the form.
    NewLine();
}

void TGenericPrinter::PrintAmountAtEx(int32_t column, std::string_view format, bool showZero,
                                      platform::Currency amount) {
    // Here the caller's showZero alone decides about zeros; SuppressZeros and PrintCorrected play
    // no part.
    if (amount.Scaled() == 0 && !showZero) return;
    PrintAmountText(column, format, amount);
}

void TGenericPrinter::PrintAmountLnAtEx(int32_t column, std::string_view format, bool showZero,
                                        platform::Currency amount) {
    PrintAmountAtEx(column, format, showZero, amount);
    NewLine();
}

} // namespace formkit
