// The dot-matrix job of a form placed by items (see dot_matrix_lines_job.h).
#include "formkit/printing/dot_matrix_lines_job.h"

#include "formkit/printing/dot_matrix_forms_walk.h"
#include "formkit/printing/dot_matrix_print_dialog.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/generic_printer.h"
#include "formkit/printing/raw_print_job_parts.h"
#include "formkit/window/recipient_address.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <QApplication>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// `pattern` with its "%s" replaced by `value`.
std::string DotLinesFormat(std::string_view pattern, std::string_view value) {
    // Only the first "%s" is replaced, and a pattern without one comes back unchanged. "Preparing
    // Transmittal %s" with "W-3" gives "Preparing Transmittal W-3".
    std::string text(pattern);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// The text of `field` in `texts`, if it is there.
const DotSampleText* SampleTextOf(std::span<const DotSampleText> texts, std::string_view field) {
    const auto found =
        std::find_if(texts.begin(), texts.end(), [field](const DotSampleText& text) { return text.field == field; });
    // The result points into the caller's span, so it is valid only as long as the form's constant
    // data behind that span.
    return found != texts.end() ? &*found : nullptr;
}

bool Listed(std::span<const std::string_view> fields, std::string_view field) {
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

} // namespace

// One iterator moves forward through the items while the line counter runs, so the items must be
// sorted by row. An item whose row is lower than the current line never matches and holds back
// every item after it; items at row `lines` or beyond are not printed.
void PrintDotLines(TGenericPrinter& printer, std::span<const FormItem> items, const FormItemValues& values,
                   int32_t lines) {
    auto item = items.begin();
    for (int32_t line = 0; line < lines; ++line) {
        for (; item != items.end() && static_cast<int32_t>(item->row) == line; ++item) {
            const auto column = static_cast<int32_t>(item->column);
            switch (item->value) {
            case ItemValue::Amount:
            case ItemValue::AmountNonZero: {
                const platform::Currency amount = FormItemAmount(*item, values);
                // A zero AmountNonZero item sends nothing at all, while a zero Amount item still
                // goes to the printer, whose SuppressZeros setting has the last word.
                if (item->value == ItemValue::AmountNonZero && amount == platform::Currency()) break;
                printer.PrintAmountAt(column, item->format, amount);
                break;
            }
            default: {
                const std::string text = FormItemText(*item, values);
                if (text.empty()) break;
                // A LongText that fills its width starts one column further left: with width 10 at
                // column 20, a text of 10 characters prints from column 19, one of 9 characters
                // from column 20.
                const bool moveLeft = item->value == ItemValue::LongText && text.size() >= item->width;
                printer.PrintAt(moveLeft ? column - 1 : column, text);
                break;
            }
            }
        }
        // The line is ended even when no item printed on it, so a form always takes exactly
        // `lines` lines and the next one starts at the same place on its own form.
        printer.NewLine();
    }
}

// Starts from the filer's values and replaces the readers of the return's columns. The new readers
// hold `form` by reference, so the form must outlive the returned record.
FormItemValues DotLinesSample(const DotMatrixLinesForm& form, FormItemValues filer) {
    FormItemValues sample = std::move(filer);
    // A copy of the filer's reader, because the Text reader set below outlives this local record
    // and must carry its own.
    const auto client = sample.ClientText;
    sample.Text = [&form, client](std::string_view field) {
        // A fixed sample text wins over a filer's column listed for the same field. A field in
        // neither list reads as empty.
        if (const DotSampleText* text = SampleTextOf(form.sampleTexts, field)) return std::string(text->text);
        if (const DotSampleText* text = SampleTextOf(form.sampleClientTexts, field))
            return client ? client(text->text) : std::string();
        return std::string();
    };
    sample.Amount = [&form](std::string_view field) {
        // Every amount column not listed in sampleZeros reads the same value: a sampleCents of 100
        // gives 1.00, and a listed column gives 0.00.
        return platform::Currency::FromCents(Listed(form.sampleZeros, field) ? 0 : form.sampleCents);
    };
    sample.Flag = [&form](std::string_view field) { return Listed(form.sampleFlags, field); };
    // The address is read through the sample's own Text, so this must come after that reader is
    // replaced; otherwise the block would be built from the values passed in.
    AddressFields fields;
    fields.Street = sample.Text("Street");
    fields.Street2 = sample.Text("Street2");
    fields.City = sample.Text("City");
    fields.State = sample.Text("State");
    fields.Zip = sample.Text("Zip");
    fields.ZipExt = sample.Text("ZipExt");
    const TRecipientAddressRecord street = BuildStreetAddress(fields, {}, {});
    for (std::size_t line = 0; line < sample.Address.size(); ++line) sample.Address[line] = street.Lines[line];
    return sample;
}

FormItemValues DotLinesTransmittalSample(const DotMatrixLinesForm& form, FormItemValues filer) {
    FormItemValues sample = std::move(filer);
    // Unlike the form's sample, a field without a sample text falls back to the filer's column of
    // the same name, and to an empty text when there is no client reader.
    sample.Text = [&form, client = sample.ClientText](std::string_view field) {
        if (const DotSampleText* text = SampleTextOf(form.transmittalSampleTexts, field))
            return std::string(text->text);
        return client ? client(field) : std::string();
    };
    sample.Amount = [&form](std::string_view) { return platform::Currency::FromCents(form.transmittalSampleCents); };
    // Without a client flag reader every flag reads as false instead of calling an empty function.
    sample.Flag = [client = sample.ClientFlag](std::string_view field) { return client && client(field); };
    return sample;
}

namespace {

void DotLinesTransmittalJob(TDotMatrixDlg& dialog, DotLinesJobSource& source) {
    TGenericPrinter& printer = source.Printer;
    const std::string name(source.Form.transmittalName);
    dialog.SetStatusText(DotLinesFormat(kDotLinesPreparingTransmittal, name));
    // The transmittal is a full page of its own. RunDotLinesJob sets both values again before the
    // forms, which have their own page size.
    printer.LinesPerPage = 66;
    printer.FormsPerPage = 1;
    // The totals first: their walk is not part of the job.
    const FormItemValues values = dialog.AlignChecked()
                                      ? DotLinesTransmittalSample(source.Form, source.Filer())
                                      : source.Transmittal();
    printer.StartJob(name + " " + source.ClientId);
    {
        // The guard lives only in this block, so it is released on success and on an exception
        // alike, before the last status text is set.
        RawJobBusy busy(dialog, source.SetWindowPrinting);
        try {
            const std::span<const FormItem> items = source.Form.transmittal;
            // The items are sorted by row, so the last one gives the lines needed: a last row of
            // 57 prints 58 lines. NextForm then leaves the rest of the page. The empty case is
            // tested first because back() needs an item.
            PrintDotLines(printer, items, values, items.empty() ? 0 : static_cast<int32_t>(items.back().row) + 1);
            printer.NextForm();
        } catch (...) {
            // The job is dropped before the exception goes on to the caller, so EndJob below is
            // not reached for a broken page.
            printer.AbortJob();
            throw;
        }
    }
    printer.EndJob();
    dialog.SetStatusText(DotLinesFormat(kDotLinesTransmittalPrinting, name));
    // Comes after the completion text on purpose: with Alignment checked its message replaces that
    // text, otherwise it does nothing.
    dialog.AnnounceAlignment();
}

// Prints one sample form into the job RunDotLinesJob has already started, and ends or aborts that
// job itself. No return is read for it.
void DotLinesAlignmentJob(TDotMatrixDlg& dialog, DotLinesJobSource& source) {
    TGenericPrinter& printer = source.Printer;
    {
        RawJobBusy busy(dialog, source.SetWindowPrinting);
        ReturnControlsOff controls(source.Returns);
        // Every box shows, its zeros included.
        printer.SuppressZeros = false;
        try {
            PrintDotLines(printer, source.Layout.items, DotLinesSample(source.Form, source.Filer()),
                          source.Form.linesPerForm);
        } catch (...) {
            // The setting is put back on this path as well as on the normal one, since the printer
            // object is the caller's and would otherwise keep printing zeros.
            printer.SuppressZeros = source.SuppressZeros;
            printer.AbortJob();
            throw;
        }
        printer.SuppressZeros = source.SuppressZeros;
    }
    printer.EndJob();
    dialog.AnnounceAlignment();
}

// The name of the current return in the run's message.
std::string DotLinesStatusName(const DotLinesJobSource& source) {
    std::string name;
    for (std::string_view field : source.Form.statusName) {
        const std::string part = platform::TrimStr(ReturnText(source.Returns, field));
        // Blank columns add no separator, so the texts "A", "" and "B" give "A B".
        if (part.empty()) continue;
        if (!name.empty()) name += ' ';
        name += part;
    }
    return name;
}

void DotLinesFormsWalk(TDotMatrixDlg& dialog, DotLinesJobSource& source) {
    // The callbacks read `source` anew at each call, so the message and the values printed are
    // those of the record the table stands on at that moment.
    PrintDotMatrixForms(dialog, {.printer = source.Printer,
                                 .returns = source.Returns,
                                 .roles = source.Roles,
                                 .matches = source.Matches,
                                 .setWindowPrinting = source.SetWindowPrinting,
                                 .statusText = [&source] { return "Printing " + DotLinesStatusName(source); },
                                 .printOne =
                                     [&source] {
                                         PrintDotLines(source.Printer, source.Layout.items, source.CurrentReturn(),
                                                       source.Form.linesPerForm);
                                     },
                                 .warning = source.Warning});
}

} // namespace

// Summary and Forms are tested separately: when both are checked, the transmittal is finished as
// its own job before the forms' job starts.
void RunDotLinesJob(TDotMatrixDlg& dialog, DotLinesJobSource& source) {
    dialog.ClearStatusText();
    TGenericPrinter& printer = source.Printer;
    if (dialog.SummaryChecked()) DotLinesTransmittalJob(dialog, source);
    if (!dialog.FormsChecked()) return;
    // The form's filter before the job: its Cancel ends the run.
    if (!dialog.AlignChecked() && source.BeforeWalk && !source.BeforeWalk()) throw platform::EAbort();
    printer.LinesPerPage = source.Form.linesPerForm;
    printer.FormsPerPage = source.Form.formsPerPage;
    printer.StartJob(source.Caption);
    if (dialog.AlignChecked()) {
        DotLinesAlignmentJob(dialog, source);
        return;
    }
    DotLinesFormsWalk(dialog, source);
}

} // namespace formkit
