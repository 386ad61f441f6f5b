// The W-9, W-9S and first B-notice print runs of a bulk TIN matching
// response (see bulk_tin_notices.h).
#include "formkit/files/bulk_tin_notices.h"

#include "datamodel/bulk_tin_response_file.h"
#include "datamodel/bulk_tin_response_notices.h"
#include "datamodel/bulk_tin_response_return_table.h"
#include "datamodel/bulk_tin_response_table.h"
#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/files/bulk_tin_printing.h"
#include "formkit/description/form_catalog.h"
#include "formkit/printing/form_image_placement.h"
#include "formkit/printing/form_printer.h"
#include "formkit/window/tax_child.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time_text.h"
#include "platform/print/metafile.h"
#include "platform/print/printer.h"
#include "platform/print/printer_canvas.h"
#include "platform/print/printer_description.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"
#include "shell/printer_choice.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

namespace formkit {
namespace {

constexpr int32_t kBulkTinNoticeLetterPaper = 1; // datamodel::SetPaperSize's letter
constexpr std::string_view kBulkTinPrintingComplete = "Printing complete";

std::string BulkTinNoticeField(const platform::TDataSet& data, std::string_view name) {
    const platform::TField* field = data.FindField(name);
    return field != nullptr && !field->IsNull() ? platform::TrimStr(field->AsString()) : std::string();
}

// One response row as the print run reads it.
struct BulkTinNoticeRow {
    std::string Recipient, TinType, Tin, ClientId, FormId, FormDesc, ResultCode, Description;
    int32_t BulkTinId = 0;
};

BulkTinNoticeRow ReadBulkTinNoticeRow(const platform::TDataSet& table) {
    BulkTinNoticeRow row;
    row.Recipient = BulkTinNoticeField(table, "RECIPIENT");
    row.TinType = BulkTinNoticeField(table, "TINTYPE");
    row.Tin = BulkTinNoticeField(table, "TIN");
    row.ClientId = BulkTinNoticeField(table, "CLIENTID");
    row.FormId = BulkTinNoticeField(table, "FORMID");
    row.FormDesc = BulkTinNoticeField(table, "FormDesc");
    row.ResultCode = BulkTinNoticeField(table, "RESULTCODE");
    row.Description = BulkTinNoticeField(table, "Description");
    const platform::TField* id = table.FindField("BULKTINID");
    row.BulkTinId = id != nullptr && !id->IsNull() ? id->AsInteger() : 0;
    return row;
}

datamodel::BulkTinNoticeKey BulkTinKeyOf(const BulkTinNoticeRow& row) {
    return datamodel::BulkTinNoticeKey{row.FormId, row.ClientId, row.BulkTinId, row.Tin};
}

// Puts the Client table back on the index and row it stood on, however the
// run ends: the client of a row is found on it.
class BulkTinClientKeeper {
public:
    explicit BulkTinClientKeeper(zod::TZODTable& client) : client_(client) {
        if (!client_.Active()) return;
        index_ = client_.GetIndexName();
        if (!client_.IsEmpty()) id_ = BulkTinNoticeField(client_, "Id");
    }
    ~BulkTinClientKeeper() {
        try {
            if (!client_.Active()) return;
            client_.SetIndexName(index_);
            if (id_) client_.Locate("Id", platform::Variant::FromString(*id_), {});
        } catch (const std::exception&) {
            // The row stays where the run left it.
        }
    }
    BulkTinClientKeeper(const BulkTinClientKeeper&) = delete;
    BulkTinClientKeeper& operator=(const BulkTinClientKeeper&) = delete;

private:
    zod::TZODTable& client_;
    std::string index_;
    std::optional<std::string> id_;
};

// Tells the window that a run prints, and that it ended.
class BulkTinPrintingScope {
public:
    explicit BulkTinPrintingScope(const BulkTinPrintContext& context) : context_(context) {
        if (context_.SetPrinting) context_.SetPrinting(true);
    }
    ~BulkTinPrintingScope() {
        if (context_.SetPrinting) context_.SetPrinting(false);
    }
    BulkTinPrintingScope(const BulkTinPrintingScope&) = delete;
    BulkTinPrintingScope& operator=(const BulkTinPrintingScope&) = delete;

private:
    const BulkTinPrintContext& context_;
};

// The print run's state over the rows.
class BulkTinNoticePrinter {
public:
    BulkTinNoticePrinter(const BulkTinPrintContext& context, const BulkTinNoticeServices& services,
                         const TaxChildFields& fields)
        : context_(context), services_(services), fields_(fields), tables_(context.DataModule) {
        loader_ = services.Loader ? services.Loader
                                  : FormImageLoader([&module = context.DataModule](std::string_view id,
                                                                                   platform::print::TMetafile& image) {
                                        return module.LoadFormOverlay(id, image);
                                    });
    }

    // Finds the row's client (filling the filer's block) and looks up its
    // return; false when either is missing. `problem` says which.
    bool Prepare(const BulkTinNoticeRow& row, std::string& problem) {
        zod::TZODTable& client = context_.DataModule.Client();
        if (!client.Active()) client.Open();
        client.SetIndexName("CLIENT");
        const std::array<platform::Variant, 1> key = {platform::Variant::FromString(row.ClientId)};
        if (row.ClientId.empty() || !client.FindKey(key)) {
            problem = "Client ID \"" + row.ClientId + "\" not found";
            return false;
        }
        datamodel::TClientAddressRecord& filer = context_.DataModule.PrintBlocks().FilerAddress;
        context_.DataModule.GetFilerAddress40(filer, true);
        found_ = datamodel::LookUpBulkTinNoticeReturn(context_.DataModule, tables_, BulkTinKeyOf(row));
        if (!found_) {
            problem = "Recipient \"" + row.Recipient + "\" not found\r\non Form " + row.FormDesc + " for client \"" +
                      row.ClientId + "\"";
            return false;
        }
        tokens_ = BulkTinNoticeTokens{};
        tokens_.Filer = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
        tokens_.Telephone = BulkTinNoticeField(client, "Telephone");
        tokens_.Fax = BulkTinNoticeField(client, "Fax");
        tokens_.Recipient = found_->RecipientLines;
        tokens_.Account = found_->Account;
        tokens_.TaxpayerID = datamodel::FormatTIN(row.TinType, row.Tin);
        tokens_.ClientId = row.ClientId;
        tokens_.FormDesc = row.FormDesc;
        tokens_.BulkTinId = row.BulkTinId;
        tokens_.Tin = row.Tin;
        tokens_.Description = row.Description;
        tokens_.TrackingDigits = context_.TrackingDigits;
        tokens_.Now = platform::Now(services_.Clock);
        tokens_.Today = platform::Date(services_.Clock);
        return true;
    }

    // A job titled `title` on the printer in portrait on letter paper.
    std::unique_ptr<platform::print::PrinterCanvas> BeginJob(const std::string& title) {
        platform::print::Printer& printer = services_.Printer;
        printer.DeviceSettings().Orientation = platform::print::DMORIENT_PORTRAIT;
        datamodel::SetPaperSize(printer, kBulkTinNoticeLetterPaper);
        file_ = shell::PrintJobFile(services_.Program, shell::IsPdfPrinterSelected(printer), title);
        pagesOnJob_ = 0;
        return std::make_unique<platform::print::PrinterCanvas>(printer, file_, title);
    }

    void EndJob(platform::print::PrinterCanvas& canvas, BulkTinNoticeRun& run) {
        canvas.EndDoc();
        run.Files.push_back(file_);
    }

    // Whether the row's recipient is asked for a W-9S.
    bool TakesW9s(const BulkTinNoticeRow& row) const { return BulkTinTakesW9s(services_.Catalog, row.FormDesc); }

    // The W-9 (or both pages of the W-9S) of the prepared row.
    void DrawW9(platform::print::PrinterCanvas& canvas, const BulkTinNoticeRow& row) {
        if (TakesW9s(row)) {
            DrawPage(canvas, "W9S1", kNoticeFirstPagePlacement);
            DrawPage(canvas, "W9S2", kNoticeFirstPagePlacement);
        } else {
            DrawPage(canvas, "W9", kNoticeFirstPagePlacement);
        }
    }

    // The two pages of the first B-notice of the prepared row.
    void DrawBNotice(platform::print::PrinterCanvas& canvas) {
        DrawPage(canvas, "B11", kNoticeFirstPagePlacement);
        DrawPage(canvas, "B12", kNoticeSecondPagePlacement);
    }

    void Stamp(const BulkTinNoticeRow& row, bool w9, bool bNotice) {
        const datamodel::BulkTinNoticeStamp stamp = w9 && bNotice ? datamodel::BulkTinNoticeStamp::W9AndBNotice
                                                    : w9          ? datamodel::BulkTinNoticeStamp::W9
                                                                  : datamodel::BulkTinNoticeStamp::BNotice;
        datamodel::StampBulkTinNoticeDates(context_.DataModule, tables_, BulkTinKeyOf(row), stamp);
        if (services_.RefreshFormWindows) services_.RefreshFormWindows();
    }

private:
    void DrawPage(platform::print::PrinterCanvas& canvas, std::string_view id, const ImagePlacement& placement) {
        if (pagesOnJob_++ > 0) canvas.NewPage();
        const TokenValues values = [this](std::string_view token) { return BulkTinNoticeTokenValue(tokens_, token); };
        ReplayFormImage(loader_, canvas, id, PlaceFormImage(fields_, placement, canvas.ClipRect()), values);
    }

    const BulkTinPrintContext& context_;
    const BulkTinNoticeServices& services_;
    const TaxChildFields& fields_;
    datamodel::BulkTinReturnTables tables_;
    FormImageLoader loader_;
    std::optional<datamodel::BulkTinNoticeReturn> found_;
    BulkTinNoticeTokens tokens_;
    std::string file_;
    int32_t pagesOnJob_ = 0;
};

bool BulkTinCodeChosen(const W9NoticeChoice& choice, std::string_view code) {
    return std::find(choice.Codes.begin(), choice.Codes.end(), code) != choice.Codes.end();
}

void RunSelectedBulkTinNotice(const BulkTinPrintContext& context, const W9NoticeChoice& choice,
                              BulkTinNoticePrinter& printer, BulkTinNoticeRun& run) {
    const BulkTinNoticeRow row = ReadBulkTinNoticeRow(context.Responses.Table());
    std::string problem;
    if (!printer.Prepare(row, problem)) datamodel::ErrorAbort(context.Dialogs, problem);
    const bool w9s = printer.TakesW9s(row);
    const std::string w9Title = (w9s ? "Form W-9S - " : "Form W-9 - ") + row.Recipient;
    {
        const std::unique_ptr<platform::print::PrinterCanvas> canvas = printer.BeginJob(w9Title);
        printer.DrawW9(*canvas, row);
        printer.EndJob(*canvas, run);
    }
    ++run.FormsPrinted;
    context.MainWindow.ShowTrayMessage(kBulkTinPrintingComplete, w9Title);
    const bool bNotice = choice.FirstBNotice && datamodel::FormHasBNotice(row.FormDesc);
    if (bNotice) {
        const std::string title = "First B-Notice - " + row.Recipient;
        const std::unique_ptr<platform::print::PrinterCanvas> canvas = printer.BeginJob(title);
        printer.DrawBNotice(*canvas);
        printer.EndJob(*canvas, run);
        ++run.FormsPrinted;
        context.MainWindow.ShowTrayMessage(kBulkTinPrintingComplete, title);
    }
    printer.Stamp(row, true, bNotice);
}

void RunBulkTinNoticeBatch(const BulkTinPrintContext& context, const W9NoticeChoice& choice,
                           BulkTinNoticePrinter& printer, BulkTinNoticeRun& run) {
    const std::string title = std::string("Form W9") + (choice.FirstBNotice ? " and First B-Notice" : "") + " - " +
                              std::filesystem::path(context.LoadedFileName).filename().string();
    context.MainWindow.ShowTrayMessage(title, "Printing " + title);
    zod::TZODTable& table = context.Responses.Table();
    const std::unique_ptr<platform::print::PrinterCanvas> canvas = printer.BeginJob(title);
    for (table.First(); !table.Eof(); table.Next()) {
        // Paint and timers; the user's Cancel comes through CancelRequested,
        // which lets the report window's input alone through.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (context.CancelRequested && context.CancelRequested()) {
            context.MainWindow.ShowTrayMessage(title, "Job aborted");
            run.Aborted = true;
            break;
        }
        const BulkTinNoticeRow row = ReadBulkTinNoticeRow(table);
        const bool wantW9 = BulkTinPlaceholderTin(row.Tin) || BulkTinCodeChosen(choice, row.ResultCode);
        const bool wantNotice = choice.FirstBNotice && row.ResultCode == "3" && datamodel::FormHasBNotice(row.FormDesc);
        if (!wantW9 && !wantNotice) continue;
        std::string problem;
        if (!printer.Prepare(row, problem)) continue;
        if (wantW9) {
            printer.DrawW9(*canvas, row);
            ++run.FormsPrinted;
        }
        if (wantNotice) {
            printer.DrawBNotice(*canvas);
            ++run.FormsPrinted;
        }
        printer.Stamp(row, wantW9, wantNotice);
    }
    if (run.FormsPrinted > 0) printer.EndJob(*canvas, run);
    if (!run.Aborted)
        context.MainWindow.ShowTrayMessage(title, run.FormsPrinted > 0 ? "Total forms printed = " +
                                                                             std::to_string(run.FormsPrinted)
                                                                       : std::string("Nothing to print?"));
}

} // namespace

std::optional<std::string> BulkTinNoticeTokenValue(const BulkTinNoticeTokens& values, std::string_view token) {
    std::optional<std::string> value;
    if (token == "~TID") {
        value = platform::FormatDateTime("mm/dd/yyyy hh:nn", values.Now) + " " + values.TrackingDigits;
    } else if (token == "~REF") {
        value = values.ClientId + "-" + values.FormDesc + "-" + std::to_string(values.BulkTinId);
    } else if (token == "~REASON") {
        value = BulkTinPlaceholderTin(values.Tin)
                    ? std::string("BAD OR MISSING TAXPAYER ID (TIN)")
                    : "** " + (values.Description.size() > 3 ? values.Description.substr(3) : std::string());
    } else {
        NoticeTokenValues notice;
        notice.Filer = values.Filer;
        notice.Telephone = values.Telephone;
        notice.Fax = values.Fax;
        notice.Recipient = values.Recipient;
        notice.Name1 = values.Recipient[0];
        notice.Account = values.Account;
        notice.TaxpayerID = values.TaxpayerID;
        notice.ClientId = values.ClientId;
        notice.FormName = values.FormDesc;
        notice.Today = values.Today;
        value = NoticeTokenValue(notice, token);
    }
    if (value) *value = platform::AnsiUpperCase(*value);
    return value;
}

bool BulkTinTakesW9s(const FormCatalog& catalog, std::string_view formDesc) {
    const FormDescription* form = catalog.ByType(datamodel::FindFormTypeByName(formDesc));
    return form != nullptr && form->efile.filing.w9s;
}

bool BulkTinPlaceholderTin(std::string_view tin) { return tin == "000000000" || tin == "123456789"; }

BulkTinNoticeRun RunBulkTinNotices(const BulkTinPrintContext& context, const BulkTinNoticeServices& services,
                                   const W9NoticeChoice& choice, const TaxChildFields& fields) {
    BulkTinNoticeRun run;
    zod::TZODTable& table = context.Responses.Table();
    if (table.IsEmpty()) return run;
    const BulkTinPrintingScope printing(context);
    const platform::TBookmark row = table.GetBookmark();
    const BulkTinClientKeeper clientKeeper(context.DataModule.Client());
    context.MainWindow.SetBusyCursor(true);
    const auto restore = [&] {
        table.EnableControls();
        if (table.BookmarkValid(row)) table.GotoBookmark(row);
        context.MainWindow.SetBusyCursor(false);
    };
    table.DisableControls();
    try {
        BulkTinNoticePrinter printer(context, services, fields);
        if (choice.SelectedOnly) {
            RunSelectedBulkTinNotice(context, choice, printer, run);
        } else {
            RunBulkTinNoticeBatch(context, choice, printer, run);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return run;
}

void PrintBulkTinNotices(const BulkTinPrintContext& context, const BulkTinNoticeServices& services) {
    context.MainWindow.ShowTrayMessage({}, {});
    zod::TZODTable& table = context.Responses.Table();
    if (table.IsEmpty()) return;
    std::optional<W9NoticeChoice> choice;
    if (services.AskOptions) {
        choice = services.AskOptions(context);
    } else {
        TfmW9Options dialog(context.Dialogs, services.OptionsHooks, context.Window);
        dialog.SetSelectedRecipient(BulkTinNoticeField(table, "RECIPIENT"));
        dialog.SetSelectedResponse(BulkTinNoticeField(table, "RESULTCODE") + BulkTinNoticeField(table, "TIN"));
        int x = -1;
        int y = -1;
        if (context.Window != nullptr) {
            const QRect frame = context.Window->frameGeometry();
            x = frame.left() > 60 ? frame.left() - 50 : frame.left();
            y = frame.top() + 50;
        }
        choice = AskW9Options(dialog, x, y);
    }
    if (!choice) return;
    TaxChildFields fields;
    SetupFormPrinter(services.Printer, context.Dialogs, services.Program, fields);
    RunBulkTinNotices(context, services, *choice, fields);
}

} // namespace formkit
