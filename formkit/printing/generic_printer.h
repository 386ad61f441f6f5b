// TGenericPrinter: plain text for preprinted continuous forms, line by
// line at character columns, sent as a raw job to the printer's RawSink
// (platform/print/raw_sink.h) past any drawing layer. The dot-matrix runs
// of the form windows fill their forms, transmittals and alignment records
// through it; TLaserPrinter (laser_printer.h) adds the laser printer's
// language on top.
//
// Lines end with CR LF. Column is 1-based; Line is 0-based within the page
// of PageLength() = LinesPerPage x FormsPerPage lines and wraps to 0 when it
// reaches it. Positioning only ever moves right: a target column at or left
// of the current one adds no blanks, the text follows where the head is.
// LeftMargin is subtracted from every target column.
//
// Failures: opening the printer and starting a job end the operation
// through datamodel::ErrorAbort (an error box, then the silent
// platform::EAbort) with the error text followed by "(Opening Printer)" or
// "(Starting Job)". Every write, the end of a job and an abort are checked
// too: a failed write or end drops the job (nothing of it is printed or
// left in a print folder) and ends through ErrorAbort with "(Writing Job)"
// or "(Ending Job)"; an abort that could not drop the job reports
// "(Aborting Job)". The error text is "(Error <n>) <system text>".
//
// No Qt. One thread (the user-interface thread); one printer object per
// print run.
#pragma once

#include "formkit/description/form_amounts.h"
#include "platform/base/currency.h"
#include "platform/print/raw_sink.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::print {
class Printer;
} // namespace platform::print

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

class TGenericPrinter {
public:
    // Opens the printer selected in `printer` (the caller selected it by
    // its preference) for raw output: its description through
    // datamodel::GetPrinterInfo (which reports its own errors), then its
    // sink by its port. A sink that cannot be opened ends through
    // ErrorAbort("(Error <n>) <text>(Opening Printer)").
    TGenericPrinter(platform::ui::Dialogs& dialogs, platform::print::Printer& printer);
    // Prints into `sink` (tests, and callers that opened the sink
    // themselves).
    TGenericPrinter(platform::ui::Dialogs& dialogs, std::unique_ptr<platform::print::RawSink> sink);
    // Drops a job still open (nothing of it is printed).
    virtual ~TGenericPrinter();
    TGenericPrinter(const TGenericPrinter&) = delete;
    TGenericPrinter& operator=(const TGenericPrinter&) = delete;

    // Zero amounts print nothing (callers copy PrefSuppressZero in).
    bool SuppressZeros = false;
    // The form being printed is a corrected return: zero amounts print
    // even when suppressed (callers copy Program.PrintCorrected in).
    bool PrintCorrected = false;
    // 1-based column where the next byte lands; 0 before the first job.
    int32_t Column = 0;
    int32_t LinesPerPage = 66;
    int32_t FormsPerPage = 1;
    // 0-based line within the current page.
    int32_t Line = 0;
    // Columns subtracted from every target column.
    int32_t LeftMargin = 0;

    int32_t PageLength() const noexcept { return LinesPerPage * FormsPerPage; }

    // Starts a job titled `name`; Column := 1 and Line := 0 whatever the
    // result. Failure: ErrorAbort(text + "(Starting Job)").
    void StartJob(std::string_view name);
    // Ends the job: its bytes are complete at the printer. Failure: the job
    // is dropped, then ErrorAbort(text + "(Ending Job)").
    void EndJob();
    // Drops the job, if one is open.
    void AbortJob();
    // Whether a job is open.
    bool Printing() const noexcept;

    // Writes the bytes of `text`; Column advances by their count.
    void Write(std::string_view text);
    // CR LF; Column := 1; Line advances and wraps at PageLength().
    void NewLine();
    void NextLine() { NewLine(); }
    // `count` line ends; nothing for 0 or less.
    void SkipLines(int32_t count);
    // Line ends up to the top of the next form (a whole form at its top).
    void NextForm();
    // Blanks up to `column` - LeftMargin.
    void TabTo(int32_t column);
    // Blanks up to `column` - LeftMargin, then `text`.
    void PrintAt(int32_t column, std::string_view text);
    void PrintLnAt(int32_t column, std::string_view text);
    // `amount` written with the picture `format` (form_amounts.h) with its
    // leading zeros blanked; nothing when it is 0, SuppressZeros is set
    // and PrintCorrected is not.
    void PrintAmountAt(int32_t column, std::string_view format, platform::Currency amount);
    // As PrintAmountAt, then a line end (also when nothing was printed).
    void PrintAmountLnAt(int32_t column, std::string_view format, platform::Currency amount);
    // As PrintAmountAt, except that a zero amount prints exactly when
    // `showZero` is set (SuppressZeros and PrintCorrected do not count).
    void PrintAmountAtEx(int32_t column, std::string_view format, bool showZero, platform::Currency amount);
    void PrintAmountLnAtEx(int32_t column, std::string_view format, bool showZero, platform::Currency amount);

protected:
    // Sends `bytes` of the open job without moving Column (the laser
    // printer's commands): into the sink's put area when they fit, else
    // through its Write. A failure drops the job and ends through
    // ErrorAbort(text + "(Writing Job)").
    void SendBytes(std::string_view bytes) {
        if (!sink_->TryPut({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) WriteToSink(bytes);
    }
    platform::ui::Dialogs& Dialogs() noexcept { return dialogs_; }
    platform::print::RawSink& Sink() noexcept { return *sink_; }

private:
    // Drops the open job and reports `error` + `where` through ErrorAbort.
    [[noreturn]] void Fail(const std::string& error, std::string_view where);
    // SendBytes through the sink's Write.
    void WriteToSink(std::string_view bytes);
    // The shown amount's text, written into one buffer kept for the job
    // with the picture last read (a job's boxes mostly share one).
    void PrintAmountText(int32_t column, std::string_view format, platform::Currency amount);

    platform::ui::Dialogs& dialogs_;
    std::unique_ptr<platform::print::RawSink> sink_;
    AmountPicture picture_;
    std::string amountText_;
};

} // namespace formkit
