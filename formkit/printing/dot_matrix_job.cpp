// The dot-matrix print job of a form window (see dot_matrix_job.h).
#include "formkit/printing/dot_matrix_job.h"
#include "formkit/printing/dot_matrix_forms_walk.h"
#include "formkit/description/moved_up_lines.h"

#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "formkit/description/box_date_text.h"
#include "formkit/printing/dot_matrix_print_dialog.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/generic_printer.h"
#include "formkit/printing/raw_print_job_parts.h"
#include "formkit/description/state_line_id.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <QApplication>

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// The pictures of the 1096 page's amounts.
constexpr std::string_view kDotWithheldFormat = "00000000.00;(0000000.00)";
constexpr std::string_view kDotReportedFormat = "0000000000.00;(000000000.00)";
// The sample counts of the 1096 alignment.
constexpr int32_t kDotSampleCount = 9999;
constexpr int64_t kDotSampleAmountCents = 999999999;

// A width of 0 means no limit. Otherwise the front of the text is kept and the end is lost,
// counted in bytes.
std::string DotCut(std::string text, uint8_t width) {
    if (width > 0 && text.size() > width) text.resize(width);
    return text;
}

// The return's street with its apartment.
std::string DotStreetLine(const DotMatrixReturn& values) {
    // The trimmed copies serve the joined form: "12 Main St " with apartment "4" gives "12 Main St
    // #4". Without an apartment the column goes out as stored, its outer blanks included.
    const std::string street = platform::TrimStr(values.Text("Street"));
    const std::string apartment = platform::TrimStr(values.Text("Apartment"));
    return apartment.empty() ? values.Text("Street") : street + " #" + apartment;
}

// A foreign return keeps its city line ready made in Street3, so the city, state and ZIP columns
// are not read for it.
std::string DotCityLine(const DotMatrixReturn& values) {
    if (values.Flag("Foreign")) return values.Text("Street3");
    return datamodel::FormatCityStateZip32(values.Text("City"), values.Text("State"), values.Text("Zip"),
                                           values.Text("ZipExt"));
}

// Prints `text` at `column`; nothing for an empty text.
void DotPrint(TGenericPrinter& printer, int32_t column, std::string_view text) {
    if (!text.empty()) printer.PrintAt(column, text);
}

// Whether the value of `item` is there for its fixed word: a non-zero
// amount, or a text that prints something.
bool DotValueIsThere(const DotMatrixItem& item, const DotMatrixReturn& values) {
    // The three amount kinds are tested on the number itself, because DotMatrixItemText answers an
    // empty text for them and their fixed word would otherwise not print at all.
    switch (item.value) {
    case DotValue::Amount:
    case DotValue::AmountIfAny:
    case DotValue::Quantity:
        return values.Amount(item.field).Scaled() != 0;
    default:
        // Trimming makes a value of blanks count as absent, which matters for RightText, whose
        // padding turns an empty column into a run of blanks.
        return !platform::TrimStr(DotMatrixItemText(item, values)).empty();
    }
}

} // namespace

// The value kind decides what the item's other fields mean. `width` is a cut length for most texts
// but the line number for FilerLine, and `text` is the mark to print for Mark, MarkUnset and some
// Token items. The three amount kinds answer empty here, since PrintDotMatrixForm sends them
// through the printer's pictures.
std::string DotMatrixItemText(const DotMatrixItem& item, const DotMatrixReturn& values) {
    switch (item.value) {
    case DotValue::Text:
        return DotCut(values.Text(item.field), item.width);
    case DotValue::Amount:
        return {};
    case DotValue::Mark:
        return values.Flag(item.field) ? std::string(item.text) : std::string();
    case DotValue::FilerLine:
        if (item.width < 1 || item.width > values.Filer.size()) return {};
        return DotCut(values.Filer[item.width - 1U], 32);
    case DotValue::FilerPhone:
        return values.FilerPhone;
    case DotValue::FilerTin:
        return values.FilerTin;
    case DotValue::RecipientTin:
        return datamodel::FormatTIN(values.Text("TINType"), values.Text("TIN"), values.SuppressDashes);
    case DotValue::TaxYear:
        return values.TaxYear;
    case DotValue::StreetLine:
        return DotCut(DotStreetLine(values), item.width);
    case DotValue::CityLine:
        return DotCut(DotCityLine(values), item.width);
    case DotValue::StateId:
        return DotCut(StateIdText(StateLineNumbered(values.StateLines, item.field), values.Text), item.width);
    case DotValue::Date:
        // A form without Date items may leave the function unset, and calling an empty
        // std::function would throw.
        return values.Date ? BoxDateText(values.Date(item.field), item.format) : std::string();
    case DotValue::RightText: {
        // Right-aligned in exactly `width` characters, keeping the end of a text that is too long.
        // With width 6, "12" becomes four blanks and "12", and "1234567" becomes "234567". Unlike
        // in DotCut, a width of 0 gives an empty text.
        const std::string text = values.Text(item.field);
        if (text.size() >= item.width) return text.substr(text.size() - item.width);
        return std::string(item.width - text.size(), ' ') + text;
    }
    case DotValue::ClientText: {
        std::string text = values.ClientText ? values.ClientText(item.field) : std::string();
        // Cut from the front, so the last `width` characters stay; 0 keeps the whole text.
        if (item.width > 0 && text.size() > item.width) text.erase(0, text.size() - item.width);
        return text;
    }
    case DotValue::Quantity:
    case DotValue::AmountIfAny:
        return {};
    case DotValue::MovedUpLine:
        return MovedUpLine(item.field, item.width, values.Text);
    case DotValue::MarkUnset:
        // An unknown column reads false, so a misspelt field name makes this mark print on every
        // return.
        return values.Flag(item.field) ? std::string() : std::string(item.text);
    case DotValue::Token: {
        // An item without a `text` prints the token's value, cut to its width. With one it acts as
        // a check box: its `text` prints when the value equals the text of a ticked box, and any
        // other value prints nothing.
        const std::optional<std::string> value = values.Token ? values.Token(item.field) : std::nullopt;
        if (!value) return {};
        if (item.text.empty()) return DotCut(*value, item.width);
        return *value == CheckBoxText(true) ? std::string(item.text) : std::string();
    }
    }
    return {};
}

// Walks the lines and the items together in one forward pass, so form.items must be sorted by
// line, starting no lower than 1. An item out of order would hold the iterator and keep itself and
// all items behind it from printing.
void PrintDotMatrixForm(TGenericPrinter& printer, const DotMatrixForm& form, const DotMatrixReturn& values) {
    const bool corrected = printer.PrintCorrected;
    // The empty check comes first so that a form without a CORR (G) column does not look up a
    // nameless one.
    printer.PrintCorrected = !values.Roles.correctedG.empty() && values.Flag(values.Roles.correctedG);
    auto item = form.items.begin();
    for (uint16_t line = 1; line <= form.linesPerForm; ++line) {
        for (; item != form.items.end() && item->line == line; ++item) {
            if (item->when != nullptr && !item->when(values)) continue;
            // A literal takes precedence over the value kind: the fixed word prints if the value
            // is there, and the value itself does not. For quantities further down, a scaled value
            // divisible by 10000 is whole and takes `format`, any other takes `text` as its
            // picture: 30000 uses `format`, 25000 uses `text`.
            if (!item->literal.empty()) {
                if (DotValueIsThere(*item, values)) DotPrint(printer, item->column, item->literal);
            } else if (item->value == DotValue::Amount && item->showZero != nullptr)
                printer.PrintAmountAtEx(item->column, item->format, item->showZero(values), values.Amount(item->field));
            else if (item->value == DotValue::Amount)
                printer.PrintAmountAt(item->column, item->format, values.Amount(item->field));
            else if (item->value == DotValue::Quantity)
                printer.PrintAmountAt(item->column,
                                      values.Amount(item->field).Scaled() % 10000 == 0 ? item->format : item->text,
                                      values.Amount(item->field));
            else if (item->value == DotValue::AmountIfAny) {
                // Zero is left out here whatever the printer's zero setting is, whereas a plain
                // Amount hands its zero to the printer to decide.
                if (values.Amount(item->field).Scaled() != 0)
                    printer.PrintAmountAt(item->column, item->format, values.Amount(item->field));
            } else
                DotPrint(printer, item->column, DotMatrixItemText(*item, values));
        }
        // Blank lines need their line end too, or the next form on the sheet would start too high.
        printer.NewLine();
    }
    printer.PrintCorrected = corrected;
}

// Keeps the filer's own block, telephone, TIN, tax year and roles, and replaces the functions that
// read the return's columns with lookups in made-up values. The new functions hold their own text
// map and flag list, so these outlive this call.
DotMatrixReturn DotMatrixAlignmentSample(const DotMatrixForm& form, DotMatrixReturn filer, platform::TDateTime today) {
    static const std::string kName(32, 'X');
    // The transparent comparison lets the lookups below search by string_view without building a
    // string.
    std::map<std::string, std::string, std::less<>> texts{
        {"Name1", kName},     {"Name2", kName}, {"Street", kName}, {"Street2", kName},
        {"City", std::string(15, 'X')}, {"State", "XX"},  {"Zip", "XXXXX"},  {"ZipExt", "XXXX"},
    };
    // The form's texts replace the defaults of the same name, and a later duplicate replaces an
    // earlier one.
    for (const DotSampleText& own : form.alignmentTexts) texts.insert_or_assign(std::string(own.field), own.text);
    std::vector<std::string> flags;
    // Must be read before `filer` is moved from below.
    if (!filer.Roles.voided.empty()) flags.emplace_back(filer.Roles.voided);
    for (std::string_view flag : form.alignmentFlags) flags.emplace_back(flag);
    DotMatrixReturn sample = std::move(filer);
    // The form's own tokens the sample holds print its text; any other
    // token reads as the filer's.
    sample.Token = [texts, token = std::move(sample.Token)](std::string_view name) -> std::optional<std::string> {
        // A name without the leading "~" goes to the filer's function even when the map has a text
        // for it.
        if (const auto found = texts.find(name); found != texts.end() && name.starts_with('~')) return found->second;
        return token ? token(name) : std::nullopt;
    };
    // Moves the map, which is possible because the Token function above took its own copy; setting
    // the two in the other order would leave Token with an emptied map.
    sample.Text = [texts = std::move(texts)](std::string_view field) {
        const auto found = texts.find(field);
        return found != texts.end() ? found->second : std::string();
    };
    // The first entry for a field counts, and a field without one reads as zero.
    sample.Amount = [amounts = form.alignmentAmounts](std::string_view field) {
        for (const DotSampleAmount& amount : amounts)
            if (amount.field == field) return platform::Currency::FromCents(amount.cents);
        return platform::Currency();
    };
    sample.Flag = [flags = std::move(flags)](std::string_view field) {
        return std::find(flags.begin(), flags.end(), field) != flags.end();
    };
    // The empty check keeps a form without an alignment date from matching a nameless field; 0
    // stands for no date.
    sample.Date = [date = std::string(form.alignmentDate), today](std::string_view field) {
        return !date.empty() && field == date ? today : platform::TDateTime{0};
    };
    return sample;
}

void PrintDotMatrixTransmittal(TGenericPrinter& printer, const DotMatrixForm& form,
                               const DotMatrixTransmittal& values) {
    // Both branches fit the line to 40 characters, but a foreign client's parts go through a
    // different routine.
    const std::string cityLine =
        values.Foreign ? datamodel::FitCityStateZip40(values.Street3, values.ForeignState, values.PostalCode, {})
                       : datamodel::FormatCityStateZip40(values.City, values.State, values.Zip, {});
    const std::string tin = datamodel::FormatTIN(values.TINType, values.TIN, values.SuppressDashes);
    const bool corrected = printer.PrintCorrected;
    printer.PrintCorrected = values.Corrected;
    // Lines 1 to 13 of the page.
    for (int32_t line = 1; line <= 13; ++line) {
        // Lines without a case still get their line end below, which keeps the later ones on their
        // preprinted boxes.
        switch (line) {
        case 1: DotPrint(printer, 8, values.Name1); break;
        case 2: DotPrint(printer, 8, values.Name2); break;
        case 4: DotPrint(printer, 8, values.Street1); break;
        case 5: DotPrint(printer, 8, values.Street2); break;
        case 7: DotPrint(printer, 8, cityLine); break;
        case 9:
            DotPrint(printer, 8, values.Contact);
            DotPrint(printer, 35, platform::TrimStr(values.Telephone));
            break;
        case 11:
            // Cut to 27 because the fax starts at column 35: an address at column 8 then fills
            // columns 8 to 34.
            DotPrint(printer, form.emailColumn, DotCut(values.EMail, 27));
            DotPrint(printer, 35, platform::TrimStr(values.Fax));
            break;
        case 13:
            DotPrint(printer, values.TINType == "EIN" ? form.einTinColumn : form.otherTinColumn, tin);
            // Printed directly, so a count of 0 still shows.
            printer.PrintAt(38, std::to_string(values.FormCount));
            if (form.withheldOn1096) printer.PrintAmountAt(form.withheldColumn, kDotWithheldFormat, values.TaxWithheld);
            printer.PrintAmountAt(63, kDotReportedFormat, values.TotalReported);
            break;
        default: break;
        }
        printer.NewLine();
    }
    for (int32_t line = 14; line < form.typeBoxLine; ++line) printer.NewLine();
    printer.PrintAt(form.typeBoxColumn, "X");
    printer.NextForm();
    printer.PrintCorrected = corrected;
}

namespace {

void DotTransmittalJob(TDotMatrixDlg& dialog, DotMatrixJobSource& source) {
    TGenericPrinter& printer = source.Printer;
    dialog.SetStatusText(kDotPreparingTransmittal);
    // The transmittal is one form filling a whole 66-line page, unlike the returns, whose sizes
    // RunDotMatrixJob sets afresh before each forms job.
    printer.LinesPerPage = 66;
    printer.FormsPerPage = 1;
    const bool alignment = dialog.AlignChecked();
    // The totals first: their walk must not decide the page's zeros.
    const DotMatrixTransmittal values = source.Transmittal(alignment);
    // Opened after the values are read, so a failure while totalling leaves no job to drop.
    printer.StartJob("1096 " + source.ClientId);
    {
        // Scoped to end before EndJob, and also when an exception leaves the block.
        RawJobBusy busy(dialog, source.SetWindowPrinting);
        try {
            PrintDotMatrixTransmittal(printer, source.Form, values);
        } catch (...) {
            // The rethrow passes over EndJob, so a dropped job is not ended as well.
            printer.AbortJob();
            throw;
        }
    }
    printer.EndJob();
    dialog.SetStatusText(kDotTransmittalPrinting);
    dialog.AnnounceAlignment();
}

// Expects the job to be open already, and closes it through either EndJob or AbortJob.
void DotAlignmentJob(TDotMatrixDlg& dialog, DotMatrixJobSource& source) {
    TGenericPrinter& printer = source.Printer;
    {
        RawJobBusy busy(dialog, source.SetWindowPrinting);
        ReturnControlsOff controls(source.Returns);
        // Lets the sample's zero amounts print, so that their positions can be checked on the
        // paper; both ways out put the source's setting back.
        printer.SuppressZeros = false;
        try {
            DotMatrixReturn sample = DotMatrixAlignmentSample(source.Form, source.SampleFiler(),
                                                              source.Today ? source.Today() : platform::TDateTime{0});
            // The form's hooks work the sample's tokens out of its values;
            // what they leave reads as the sample's own texts, then the
            // filer's.
            if (source.SampleToken)
                sample.Token = [&source, &sample, own = sample.Token](std::string_view token) {
                    // `own` is a copy of the earlier function, since calling sample.Token here
                    // would re-enter this one. For the same reason SampleToken must not ask the
                    // sample for the token it is working out.
                    std::optional<std::string> value = source.SampleToken(sample, token);
                    // An empty text counts as an answer; the fallback is used for std::nullopt
                    // alone.
                    if (!value && own) value = own(token);
                    return value;
                };
            PrintDotMatrixForm(printer, source.Form, sample);
        } catch (...) {
            printer.SuppressZeros = source.SuppressZeros;
            printer.AbortJob();
            throw;
        }
        printer.SuppressZeros = source.SuppressZeros;
    }
    printer.EndJob();
    dialog.AnnounceAlignment();
}

void DotFormsWalk(TDotMatrixDlg& dialog, DotMatrixJobSource& source) {
    platform::TDataSet& returns = source.Returns;
    // The lambdas hold references to locals and to `source`, which is sound because the walk
    // finishes before this call returns. CurrentReturn is called anew for each return, so it reads
    // the record the walk stands on.
    PrintDotMatrixForms(dialog, {.printer = source.Printer,
                                 .returns = returns,
                                 .roles = source.Roles,
                                 .matches = {},
                                 .setWindowPrinting = source.SetWindowPrinting,
                                 .statusText = [&returns] { return std::string(kDotPrinting) + ReturnText(returns, "Name1"); },
                                 .printOne = [&] { PrintDotMatrixForm(source.Printer, source.Form, source.CurrentReturn()); },
                                 .warning = source.Warning});
}

} // namespace

void RunDotMatrixJob(TDotMatrixDlg& dialog, DotMatrixJobSource& source) {
    dialog.ClearStatusText();
    TGenericPrinter& printer = source.Printer;
    // Summary takes precedence over the forms, and its job sets its own page size and opens
    // itself.
    if (dialog.SummaryChecked()) {
        DotTransmittalJob(dialog, source);
        return;
    }
    if (!dialog.FormsChecked()) return;
    // Set before the job starts, as the walk works out the rest of the last sheet from both: with
    // 22 lines and 3 forms to a page, 4 returns leave one form on the second sheet, and 2 x 22 =
    // 44 lines are skipped.
    printer.LinesPerPage = source.Form.linesPerForm;
    printer.FormsPerPage = source.Form.formsPerPage;
    // One job serves whichever path follows, and that path ends or drops it.
    printer.StartJob(source.Caption);
    if (dialog.AlignChecked()) {
        DotAlignmentJob(dialog, source);
        return;
    }
    DotFormsWalk(dialog, source);
}

} // namespace formkit
