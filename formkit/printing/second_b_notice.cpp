// The second B-notice print job (see second_b_notice.h) and TTaxChild's
// PrintSecondBNotice, which fills it from the window's current return.
#include "formkit/printing/second_b_notice.h"

#include "datamodel/data_module.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/printing/form_image_placement.h"
#include "formkit/window/tax_child.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/print/metafile.h"
#include "platform/print/printer.h"
#include "platform/print/printer_canvas.h"
#include "platform/print/printer_description.h"
#include "platform/text/trim.h"
#include "shell/printer_choice.h"

namespace formkit {
namespace {

constexpr int32_t kNoticeLetterPaper = 1; // datamodel::SetPaperSize's letter

// An empty column name, a column the data set lacks and a null value all give an empty string, so
// a caller can pass a role name that the form may leave blank. The name is tested first, so
// FindField is never asked for an empty one.
std::string NoticeRecordText(const platform::TDataSet& data, std::string_view name) {
    const platform::TField* field = name.empty() ? nullptr : data.FindField(name);
    return field != nullptr && !field->IsNull() ? platform::TrimStr(field->AsString()) : std::string();
}

} // namespace

// Only the name is trimmed: for an empty one the title keeps the space after its dash.
std::string SecondBNoticeTitle(std::string_view name1) { return "Second B-Notice - " + platform::TrimStr(name1); }

std::string PrintSecondBNoticeJob(platform::print::Printer& printer, const datamodel::ProgramValues& program,
                                  const TaxChildFields& fields, const FormImageLoader& loader,
                                  const NoticeTokenValues& values) {
    // One title serves both the file name and the print document, so the two agree.
    const std::string title = SecondBNoticeTitle(values.Name1);
    // Orientation and paper are set before the canvas is made on this printer, because both pages
    // are placed within the canvas's clip rectangle. This function does not put the former
    // settings back.
    printer.DeviceSettings().Orientation = platform::print::DMORIENT_PORTRAIT;
    datamodel::SetPaperSize(printer, kNoticeLetterPaper);
    const std::string file = shell::PrintJobFile(program, shell::IsPdfPrinterSelected(printer), title);
    platform::print::PrinterCanvas canvas(printer, file, title);
    // Holds `values` by reference, which is enough because both replays finish before this
    // function returns.
    const TokenValues tokens = [&values](std::string_view token) { return NoticeTokenValue(values, token); };
    ReplayFormImage(loader, canvas, "B21", PlaceFormImage(fields, kNoticeFirstPagePlacement, canvas.ClipRect()),
                    tokens);
    // Separates the two images; without it "B22" would be drawn over "B21".
    canvas.NewPage();
    ReplayFormImage(loader, canvas, "B22", PlaceFormImage(fields, kNoticeSecondPagePlacement, canvas.ClipRect()),
                    tokens);
    // Reached only when both images were replayed: an exception from either one skips it, and the
    // path is not returned.
    canvas.EndDoc();
    return file;
}

std::string TTaxChild::PrintSecondBNotice() {
    datamodel::TQLDM& module = services_.DataModule;
    const platform::TDataSet& returns = GetDataSet();
    const platform::TDataSet& client = module.Client();
    const datamodel::TClientAddressRecord& filer = module.PrintBlocks().FilerAddress;
    NoticeTokenValues values;
    // The address block is taken as it stands; nothing here fills it for the active client.
    values.Filer = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
    values.Telephone = NoticeRecordText(client, "Telephone");
    values.Fax = NoticeRecordText(client, "Fax");
    values.Recipient = recipientAddress_.Lines;
    values.Name1 = NoticeRecordText(returns, "Name1");
    // The account column differs between forms, so its name comes from the description; an empty
    // role gives an empty account.
    values.Account = NoticeRecordText(returns, form_.roles.account);
    values.TaxpayerID = datamodel::FormatTIN(NoticeRecordText(returns, "TINType"), NoticeRecordText(returns, "TIN"));
    values.ClientId = NoticeRecordText(client, "Id");
    values.FormName = formName_;
    values.Today = platform::Date(services_.Desktop.clock);
    // The loader borrows the data module and is used only during the call below.
    const FormImageLoader loader = [&module](std::string_view id, platform::print::TMetafile& image) {
        return module.LoadFormOverlay(id, image);
    };
    return PrintSecondBNoticeJob(services_.Desktop.printer, services_.Program, fields_, loader, values);
}

} // namespace formkit
