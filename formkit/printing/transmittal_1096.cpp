// The transmittal form 1096 (see transmittal_1096.h) and TTaxChild's
// Print1096: from its image on plain paper when the print dialog's "Info
// Copy" box is checked, else onto a preprinted 1096.
#include "formkit/printing/transmittal_1096.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/description/form_amounts.h"
#include "formkit/printing/form_image_placement.h"
#include "formkit/window/form_image_replay.h"
#include "formkit/printing/form_printer.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/window/tax_child.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"
#include "platform/print/metafile.h"
#include "platform/text/trim.h"

#include <string>

namespace formkit {
namespace {

// The part after the semicolon is for negative amounts: one digit gives way to the parentheses.
// 1234.5 becomes 0000001234.50, and -1234.5 becomes (000001234.50).
constexpr std::string_view kTransmittalTaxFormat = "0000000000.00;(000000000.00)";
// Two digits wider than the tax format in both parts, for the larger reported total.
constexpr std::string_view kTransmittalTotalFormat = "000000000000.00;(00000000000.00)";

// A missing column or a null gives an empty string. The text is not trimmed here, so a printing
// routine that needs it trimmed must do so itself.
std::string TransmittalClientText(const platform::TDataSet& client, std::string_view name) {
    const platform::TField* field = client.FindField(name);
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

// A missing column or a null counts as false, so a client without the Foreign column is printed
// with a domestic address.
bool TransmittalClientFlag(const platform::TDataSet& client, std::string_view name) {
    const platform::TField* field = client.FindField(name);
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}

} // namespace

// The rows are not evenly spaced (3.5 lines from the first to the second, 3.25 from the second to
// the third), so each has its own position rather than a computed one. The first row leaves the
// switch and shares the final return, which also answers for a value outside the enumeration.
float TransmittalTypeBoxLine(TransmittalTypeBoxRow row) noexcept {
    switch (row) {
    case TransmittalTypeBoxRow::First:
        break;
    case TransmittalTypeBoxRow::Second:
        return 28.25F;
    case TransmittalTypeBoxRow::Third:
        return 31.5F;
    }
    return 24.75F;
}

// Fills only what comes from the client, the filer block, the program and the clock. The form
// count, both amounts and the return type code belong to the batch being printed, and the caller
// must set them afterwards, as Print1096 does.
TransmittalTokenValues TransmittalValuesOf(const platform::TDataSet& client, const datamodel::TClientAddressRecord& filer,
                                           const datamodel::ProgramValues& program, platform::Clock& clock) {
    TransmittalTokenValues values;
    values.CorrectedReturns = TransmittalClientFlag(client, "CorrectedReturns");
    values.Today = platform::DateToStr(platform::Date(clock));
    values.Filer = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
    values.Name1 = TransmittalClientText(client, "Name1");
    values.Name2 = TransmittalClientText(client, "Name2");
    values.Street1 = TransmittalClientText(client, "Street1");
    values.Street2 = TransmittalClientText(client, "Street2");
    values.Street3 = TransmittalClientText(client, "Street3");
    // Domestic and foreign address parts are both copied whatever this flag says; the choice
    // between them is left to the printing.
    values.Foreign = TransmittalClientFlag(client, "Foreign");
    values.City = TransmittalClientText(client, "City");
    values.State = TransmittalClientText(client, "State");
    values.Zip = TransmittalClientText(client, "Zip");
    values.ZipExt = TransmittalClientText(client, "ZipExt");
    values.ForeignState = TransmittalClientText(client, "MMREFForeignState");
    values.PostalCode = TransmittalClientText(client, "MMREFPostalCode");
    values.Contact = TransmittalClientText(client, "ContactForQuestions");
    values.Telephone = TransmittalClientText(client, "TelephoneForQuestions");
    values.EMail = TransmittalClientText(client, "EMail");
    values.Fax = TransmittalClientText(client, "Fax");
    values.TINType = TransmittalClientText(client, "TINType");
    values.TIN = TransmittalClientText(client, "TIN");
    values.ZeroRules = ZeroRulesOf(program);
    return values;
}

// Prints only the data, since the form's own text is already on the paper. Positions are a column
// and a line, and fractional lines such as 8.5 are used throughout. Moving one value means
// changing its pair here; the image route does not use these numbers.
void Print1096Preprinted(FormPrinter& printer, const TransmittalTokenValues& values, bool suppressDashes,
                         float typeBoxColumn, TransmittalTypeBoxRow row) {
    // Font and slot are chosen before the first text, so everything below is printed under the
    // same settings.
    printer.SetPrinterFont(10);
    printer.SetFormSlot(0);
    printer.PrintTextAt(values.Name1, 10, 8.5F);
    printer.PrintTextAt(values.Name2, 10, 9.5F);
    printer.PrintTextAt(values.Street1, 10, 11.5F);
    printer.PrintTextAt(values.Street2, 10, 12.5F);
    // A foreign address takes Street3 where a domestic one has the city, with the foreign state
    // and postal code and no zip extension. For a domestic address Street3 is not printed at all.
    const std::string cityLine =
        values.Foreign ? datamodel::FitCityStateZip40(values.Street3, values.ForeignState, values.PostalCode, "")
                       : datamodel::FormatCityStateZip40(values.City, values.State, values.Zip, values.ZipExt);
    printer.PrintTextAt(cityLine, 10, 14.5F);
    printer.PrintTextAt(values.Contact, 10, 16.5F);
    // Trimmed here because the client's text was copied with its blanks.
    printer.PrintTextAt(platform::TrimStr(values.Telephone), 35, 16.5F);
    printer.PrintTextAt(values.EMail, 8, 18.5F);
    printer.PrintTextAt(platform::TrimStr(values.Fax), 35, 18.5F);
    // The number goes in one of two places on the same line: column 22 for exactly "SSN", column 8
    // for any other type, an empty one included.
    const float tinColumn = values.TINType == "SSN" ? 22.0F : 8.0F;
    printer.PrintTextAt(datamodel::FormatTIN(values.TINType, values.TIN, suppressDashes), tinColumn, 20.5F);
    printer.PrintTextAt(std::to_string(values.FormCount), 38, 20.5F);
    printer.PrintAmountAt(kTransmittalTaxFormat, values.TaxWithheld, 47, 20.5F);
    printer.PrintAmountAt(kTransmittalTotalFormat, values.TotalReported, 64, 20.5F);
    // The mark's column comes from the caller and its line from the form's description, so
    // together they pick one return type box.
    printer.PrintTextAt("X", typeBoxColumn, TransmittalTypeBoxLine(row));
}

// Draws on a canvas the caller has already opened. Unlike the B-notice job it neither starts a
// page nor ends the document, so both stay with the caller. The flag changes only which image is
// loaded; placement and tokens are the same for the two.
void Print1096FromImage(platform::print::PrinterCanvas& canvas, const FormImageLoader& loader,
                        const TaxChildFields& fields, const TransmittalTokenValues& values, bool substituteCopy) {
    const TokenValues tokens = [&values](std::string_view token) { return TransmittalTokenValue(values, token); };
    ReplayFormImage(loader, canvas, substituteCopy ? "1096IRS" : "1096",
                    PlaceFormImage(fields, kTransmittalPlacement, canvas.ClipRect()), tokens);
}

void TTaxChild::Print1096(FormPrinter& printer, const TGDIDlg& dialog, int32_t formCount,
                          platform::Currency taxWithheld, platform::Currency totalReported, float typeBoxColumn) {
    datamodel::TQLDM& module = services_.DataModule;
    TransmittalTokenValues values =
        TransmittalValuesOf(module.Client(), module.PrintBlocks().FilerAddress, services_.Program, services_.Desktop.clock);
    // Completes the values before the route is chosen, because the count and both amounts are
    // needed on preprinted paper too.
    values.FormCount = formCount;
    values.TaxWithheld = taxWithheld;
    values.TotalReported = totalReported;
    values.ReturnTypeCode = fields_.ReturnTypeCode;
    // With the box unchecked the method ends here and no form image is loaded. The type box column
    // and row matter only on this route.
    if (!dialog.InfoCopyChecked()) {
        Print1096Preprinted(printer, values, services_.Program.PrefSuppressDashes, typeBoxColumn,
                            form_.totals.transmittalTypeBoxRow);
        return;
    }
    // Borrows the data module by reference; the loader does not outlive this call.
    const FormImageLoader loader = [&module](std::string_view id, platform::print::TMetafile& image) {
        return module.LoadFormOverlay(id, image);
    };
    Print1096FromImage(printer.Canvas(), loader, fields_, values, dialog.SubstituteCopy());
}

} // namespace formkit
