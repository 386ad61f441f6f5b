// The preprinted drawer (preprinted_drawer.h): item texts, their places,
// and the drawing of a form window's current return.
#include "formkit/printing/preprinted_drawer.h"

#include "formkit/description/moved_up_lines.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/description/box_date_text.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_image_tokens.h"
#include "formkit/printing/form_printer.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/window/recipient_address.h"
#include "formkit/description/state_line_id.h"
#include "formkit/window/tax_child.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace formkit {
namespace {

// The mark of a set flag.
constexpr std::string_view kPreprintedMark = "X";
// The street line's room.
constexpr int kPreprintedStreetWidth = 40;
// A payer state number of this length moves to the long-ID column.
constexpr std::size_t kPreprintedLongIdLength = 15;

// Settles an item's copy choice against the "Fed Copy A" tick. The switch has no default, and the
// final return is reached just for a value outside the three enumerators.
bool PreprintedOnThisCopy(PreprintedCopy copy, bool fedCopyA) {
    switch (copy) {
    case PreprintedCopy::Every:
        return true;
    case PreprintedCopy::NotFedCopyA:
        return !fedCopyA;
    case PreprintedCopy::FedCopyA:
        return fedCopyA;
    }
    return false;
}

// The line `index` (from 1) of `lines`; empty out of range.
template <std::size_t N>
std::string PreprintedLineOf(const std::array<std::string, N>& lines, uint8_t index) {
    // Index 0, the default of an item that names no line, gives an empty text rather than wrapping
    // around in the subtraction.
    return index >= 1 && index <= N ? lines[index - 1U] : std::string();
}

// The columns of a data set's current record.
class DataSetPreprintedValues final : public PreprintedReturnValues {
public:
    // Keeps a reference, not a copy: the data set must outlive this object, and moving its current
    // record changes what the methods answer.
    explicit DataSetPreprintedValues(const platform::TDataSet& returns) : returns_(returns) {}

    std::string Text(std::string_view field) const override { return ReturnText(returns_, field); }
    bool Flag(std::string_view field) const override { return ReturnFlag(returns_, field); }
    platform::Currency Amount(std::string_view field) const override {
        // A missing column and a null both become zero, so the sums and zero tests of the drawer
        // need no case of their own for them.
        const platform::TField* column = returns_.FindField(field);
        if (column == nullptr || column->IsNull()) return platform::Currency{};
        return platform::Currency::FromScaled(column->AsCurrency());
    }
    platform::TDateTime Date(std::string_view field) const override { return ReturnDate(returns_, field); }

private:
    const platform::TDataSet& returns_;
};

// The length of the payer state ID number of state line `number`; 0 for
// a line the form lacks.
std::size_t PreprintedStateIdLength(std::span<const StateLineColumns> lines, std::string_view number,
                                    const PreprintedReturnValues& values) {
    // The length is taken from the value as Text gives it, which is what the long-ID column test
    // in PreprintedPlacements compares. A line that names no payer number column counts as 0.
    const StateLineColumns* line = StateLineNumbered(lines, number);
    return line != nullptr && !line->payerStateId.empty() ? values.Text(line->payerStateId).size() : 0;
}

} // namespace

namespace {

// The value of `item` as it is drawn, its fixed word aside.
std::string PreprintedValueText(const PreprintedItem& item, const PreprintedReturnValues& values,
                                const PreprintedContext& context) {
    // Each case gives the bare value; copy choice, client flag, fixed word and cutting are applied
    // by PreprintedItemText around it.
    switch (item.value) {
    case PreprintedValue::Text:
        return values.Text(item.field);
    case PreprintedValue::Amount: {
        const platform::Currency amount = values.Amount(item.field);
        // Without a showZero function the job's zero rules decide. With one, the job's rules are
        // left out altogether: a zero it declines ends here as empty text.
        if (item.showZero == nullptr) return FormatAmount(context.ZeroRules, item.format, amount);
        if (amount.Scaled() == 0 && !item.showZero(values)) return {};
        // Both rules are switched off so that a zero the item asked for is drawn even when the job
        // suppresses zeros. Non-zero amounts of such an item are formatted the same way.
        return FormatAmount(AmountZeroRules{.SuppressZero = false, .PrintCorrected = false}, item.format, amount);
    }
    case PreprintedValue::Mark:
        return values.Flag(item.field) ? std::string(kPreprintedMark) : std::string();
    case PreprintedValue::FilerLine:
        return PreprintedLineOf(context.Filer, item.index);
    case PreprintedValue::FilerPhone:
        return context.FilerTelephone;
    case PreprintedValue::FilerTin:
        return datamodel::FormatTIN(context.ClientTINType, context.ClientTIN, context.SuppressDashes);
    case PreprintedValue::RecipientTin: {
        const std::string type = values.Text("TINType");
        const std::string tin = values.Text("TIN");
        // Truncation takes precedence over the dash preference, which is passed on just for the
        // full number.
        return context.TruncateTINs ? datamodel::TruncateTIN(type, tin)
                                    : datamodel::FormatTIN(type, tin, context.SuppressDashes);
    }
    case PreprintedValue::RecipientLine:
        return PreprintedLineOf(context.Recipient, item.index);
    case PreprintedValue::StreetLine: {
        const std::string street = values.Text("Street");
        const std::string apartment = values.Text("Apartment");
        if (apartment.empty()) return street;
        // The cut applies to the joined text alone; a street without an apartment is returned
        // whole. A street of 36 characters with apartment "12" makes 36 + 2 + 2 = 40 and just
        // fits; a longer one loses its end.
        return datamodel::CopyLeft(street + " #" + apartment, kPreprintedStreetWidth);
    }
    case PreprintedValue::CityLine:
        // A foreign address takes its whole line from Street3, and the city, state and ZIP columns
        // are not read.
        if (values.Flag("Foreign")) return values.Text("Street3");
        return datamodel::FormatCityStateZip40(values.Text("City"), values.Text("State"), values.Text("Zip"),
                                               values.Text("ZipExt"));
    case PreprintedValue::TaxYear:
        return context.TaxYearText;
    case PreprintedValue::StateId:
        return StateIdText(StateLineNumbered(context.StateLines, item.field),
                           [&values](std::string_view column) { return values.Text(column); });
    case PreprintedValue::Date:
        return BoxDateText(values.Date(item.field), item.format);
    case PreprintedValue::ClientText:
        return context.ClientText ? context.ClientText(item.field) : std::string();
    case PreprintedValue::Quantity: {
        const platform::Currency amount = values.Amount(item.field);
        const std::size_t bar = item.format.find('|');
        // Scaled amounts count ten-thousandths. 12 is 120000, remainder 0, and takes the picture
        // before the bar; 12.5 is 125000, remainder 5000, and takes the one after it. A format
        // without a bar serves both.
        const bool whole = amount.Scaled() % 10000 == 0;
        const std::string_view picture = bar == std::string_view::npos ? item.format
                                         : whole                        ? item.format.substr(0, bar)
                                                                        : item.format.substr(bar + 1);
        return FormatAmount(context.ZeroRules, picture, amount);
    }
    case PreprintedValue::AmountIfAny: {
        const platform::Currency amount = values.Amount(item.field);
        // Zero is answered before the zero rules are consulted, so a job that prints zeros still
        // leaves this box empty.
        return amount.Scaled() == 0 ? std::string() : FormatAmount(context.ZeroRules, item.format, amount);
    }
    case PreprintedValue::MovedUpLine:
        return MovedUpLine(item.field, item.index, [&values](std::string_view column) { return values.Text(column); });
    case PreprintedValue::AmountSum: {
        platform::Currency sum{};
        for (std::size_t from = 0; from <= item.field.size();) {
            // The min turns "no further comma" into the end of the list, which lets the loop
            // finish; npos + 1 would wrap to 0 and start over. For "A,B" the passes take 0 to 1
            // and 2 to 3, then from is 4 and the loop ends. An empty list makes one pass that adds
            // nothing.
            const std::size_t comma = std::min(item.field.find(',', from), item.field.size());
            const std::string_view column = item.field.substr(from, comma - from);
            if (!column.empty()) sum = sum + values.Amount(column);
            from = comma + 1;
        }
        return FormatAmount(context.ZeroRules, item.format, sum);
    }
    case PreprintedValue::IsCode:
        // The column is trimmed but the format is not, and the comparison is exact, including
        // letter case.
        return platform::TrimStr(values.Text(item.field)) == item.format ? std::string("X") : std::string();
    case PreprintedValue::Token: {
        const std::optional<std::string> value = context.Token ? context.Token(item.field) : std::nullopt;
        if (!value) return {};
        if (item.format.empty()) return *value;
        // With a format the token is treated as a check box: its value is compared with the text
        // of a ticked box, and the format is what gets drawn. Other values of the token draw
        // nothing.
        return *value == CheckBoxText(true) ? std::string(item.format) : std::string();
    }
    case PreprintedValue::Tin: {
        const std::string tin = values.Text(item.field);
        // A blank column is answered here, so FormatTIN is not asked to format an empty number.
        return tin.empty() ? std::string() : datamodel::FormatTIN(item.format, tin, context.SuppressDashes);
    }
    }
    return {};
}

// Whether the value of `item` is there for its fixed word: a non-zero
// amount, or a text that draws something.
bool PreprintedValueIsThere(const PreprintedItem& item, const PreprintedReturnValues& values,
                            const PreprintedContext& context) {
    // Decides on the number itself for single amounts, because a zero that the job's rules would
    // print as text must not bring out the fixed word.
    switch (item.value) {
    case PreprintedValue::Amount:
    case PreprintedValue::AmountIfAny:
    case PreprintedValue::Quantity:
        return values.Amount(item.field).Scaled() != 0;
    case PreprintedValue::AmountSum: {
        // The sum has no single column to test, so it is formatted under rules that suppress zero
        // and checked for blankness. The rules are changed in a copy, leaving the caller's context
        // as it was. Columns of 5 and -5 add up to 0 and draw no word.
        PreprintedContext zeroless = context;
        zeroless.ZeroRules = AmountZeroRules{.SuppressZero = true, .PrintCorrected = false};
        return !platform::TrimView(PreprintedValueText(item, values, zeroless)).empty();
    }
    default:
        return !platform::TrimView(PreprintedValueText(item, values, context)).empty();
    }
}

} // namespace

std::string PreprintedItemText(const PreprintedItem& item, const PreprintedReturnValues& values,
                               const PreprintedContext& context) {
    if (!PreprintedOnThisCopy(item.copy, context.FedCopyA)) return {};
    // The function is tested before the call because calling an empty std::function throws;
    // without one, the item is drawn as if the flag were clear.
    if (!item.unlessClientFlag.empty() && context.ClientFlag && context.ClientFlag(item.unlessClientFlag)) return {};
    std::string text = item.literal.empty()                              ? PreprintedValueText(item, values, context)
                       : PreprintedValueIsThere(item, values, context) ? std::string(item.literal)
                                                                         : std::string();
    // Applies to a fixed word as well as to a value. The length test matters, since resize would
    // pad a shorter text with null characters.
    if (item.maxLength != 0 && text.size() > item.maxLength) text.resize(item.maxLength);
    return text;
}

std::vector<PreprintedPlacement> PreprintedPlacements(const PreprintedForm& form, const PreprintedReturnValues& values,
                                                      const PreprintedContext& context) {
    std::vector<PreprintedPlacement> placements;
    placements.reserve(form.items.size());
    for (const PreprintedItem& item : form.items) {
        // Asked first, so an item meant for another kind of return is dropped before its value is
        // read.
        if (item.when != nullptr && !item.when(values)) continue;
        std::string text = PreprintedItemText(item, values, context);
        // Trimming is just for the test: a text that is kept goes on with its spaces, and they
        // count in the centring and length rules below.
        if (platform::TrimView(text).empty()) continue;
        float column = item.column;
        // Exactly 15 characters move the item, neither 14 nor 16, and an item with longIdColumn 0
        // stays at its own column.
        if (item.value == PreprintedValue::StateId && item.longIdColumn != 0 &&
            PreprintedStateIdLength(context.StateLines, item.field, values) == kPreprintedLongIdLength)
            column = item.longIdColumn;
        // The casts to signed keep a text wider than its field from wrapping around. A 2-character
        // text in a field of 5 moves right by (5 - 2) / 2 = 1; a 7-character text in a field of 4
        // moves by -3 / 2 = -1, one column to the left.
        if (item.centredIn != 0)
            column += static_cast<float>((static_cast<int32_t>(item.centredIn) - static_cast<int32_t>(text.size())) / 2);
        int32_t fontSize = item.fontSize != 0 ? item.fontSize : form.fontSize;
        // Comes after the normal choice because it overrides the item's own size as well as the
        // form's. The length is that of the final text, after any cut.
        if (item.longTextLength != 0 && text.size() > item.longTextLength) fontSize = item.longFontSize;
        placements.push_back(PreprintedPlacement{
            .Text = std::move(text),
            .Column = column,
            .Line = item.line,
            .FontSize = fontSize,
        });
    }
    return placements;
}

void DrawPreprintedPlacements(FormPrinter& printer, const PreprintedForm& form,
                              std::span<const PreprintedPlacement> placements, int32_t slot) {
    // Tracks the size last given to the printer, so the font is set again just when it changes.
    // With a form size of 10 and placements of 10, 8 and 10 points, it is set three times: 10, 8,
    // 10. The printer keeps the last placement's size afterwards.
    int32_t fontSize = form.fontSize;
    printer.SetPrinterFont(fontSize);
    printer.SetFormSlot(static_cast<float>(slot));
    printer.SetSlotHeight(form.slotHeight);
    for (const PreprintedPlacement& placement : placements) {
        if (placement.FontSize != fontSize) {
            fontSize = placement.FontSize;
            printer.SetPrinterFont(fontSize);
        }
        printer.PrintTextAt(placement.Text, placement.Column, placement.Line);
    }
}

bool DrawPreprintedReturn(TTaxChild& window, FormPrinter& printer, const TGDIDlg& dialog, int32_t slot,
                          const std::function<void()>& beforeDrawing) {
    const PreprintedForm* form = window.Description().printing.preprinted;
    if (form == nullptr) return false;
    datamodel::TQLDM& module = window.Services().DataModule;
    const datamodel::ProgramValues& program = window.Services().Program;
    const platform::TDataSet& client = module.Client();

    PreprintedContext context;
    // Declared outside the branch because filer may point to it until its lines are copied into
    // the context.
    datamodel::TClientAddressRecord fourLines;
    const datamodel::TClientAddressRecord* filer = &module.PrintBlocks().FilerAddress;
    if (form->filerBlock == PreprintedFilerBlock::FourLines) {
        // Fills the local record, so the job's shared five-line block stays intact for whatever
        // else reads it.
        module.GetFilerAddress40(fourLines, false);
        filer = &fourLines;
    }
    context.Filer = {filer->Line1, filer->Line2, filer->Line3, filer->Line4, filer->Line5};
    context.FilerTelephone = module.GetFilerTelephoneLine(true);
    context.ClientTINType = ReturnText(client, "TINType");
    context.ClientTIN = ReturnText(client, "TIN");
    // Must come before the lines are read: the block is kept in the window, and this call fills it
    // for the current return.
    window.BuildRecipientAddress(false, false);
    context.Recipient = window.RecipientAddress().Lines;
    context.FedCopyA = dialog.IsFedCopyA();
    context.TruncateTINs = dialog.TruncateTINsOfCopy();
    context.SuppressDashes = program.PrefSuppressDashes;
    context.TaxYearText = dialog.TaxYearText();
    context.ZeroRules = ZeroRulesOf(program);
    context.StateLines = StateLineColumnsOf(window.Description());
    // This function and ClientFlag below hold the client data set by reference; they live in the
    // local context and so end with this call. They read the client's columns, while the values
    // object further down reads the return's.
    context.ClientText = [&client](std::string_view column) { return ReturnText(client, column); };
    context.Token = FormRecordTokens(window, dialog);
    context.ClientFlag = [&client](std::string_view column) { return ReturnFlag(client, column); };

    const DataSetPreprintedValues values(window.GetDataSet());
    // All texts are worked out before anything is drawn, so an error in reading the return comes
    // before beforeDrawing has run or the printer has been touched.
    const std::vector<PreprintedPlacement> placements = PreprintedPlacements(*form, values, context);
    // Tested ahead of beforeDrawing, so a return with nothing to draw does not set off the
    // caller's preparation.
    if (placements.empty()) return false;
    if (beforeDrawing) beforeDrawing();
    DrawPreprintedPlacements(printer, *form, placements, slot);
    return true;
}

} // namespace formkit
