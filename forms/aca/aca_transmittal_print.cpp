// The 1094-B and 1094-C transmittals the summary box of the 1095 print
// dialogs prints (see aca_print.h): the signer's job title asked and kept
// with the client (upper case), the number of returns with the 1094
// indicator counted, and the pages drawn: the 1094-B on one page; the
// 1094-C's first page, its monthly information on page 2 when this is
// the authoritative transmittal, and the other members of the aggregated
// group on page 3 when the filer is one. The information copy is one
// portrait document; the IRS copy is landscape, each page a document of
// its own after the user confirms that the IRS form is mounted. A
// transmittal that ends early (not the authoritative one, or no group)
// prints its pages without the message line's "now printing".
#include "forms/aca/aca_print.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/return_print_choices.h"
#include "forms/aca/aca_codes.h"
#include "forms/aca/aca_print_tokens.h"
#include "forms/aca/aca_transmittal_tokens.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"

#include <array>
#include <memory>
#include <string>

namespace forms::aca {
namespace {

using formkit::ReturnFlag;
using formkit::ReturnText;

constexpr formkit::PageImage TransmittalImage(std::string_view id, double width, double height, double left,
                                              double top) {
    return {id, {width, height, left, top}, 0};
}

// Info Copy checked (portrait), then the IRS copy (landscape).
constexpr formkit::PageImage k1094B[] = {TransmittalImage("1094B", 8, 5, 0.25, 0.5),
                                         TransmittalImage("1094BIRS", 10, 3.5, 0.5, 1.58333)};
constexpr formkit::PageImage k1094C[3][2] = {
    {TransmittalImage("1094C", 8, 10, 0.25, 0.5), TransmittalImage("1094CIRS", 10, 7, 0.5, 0.625)},
    {TransmittalImage("1094CP2", 8, 10, 0.25, 0.5), TransmittalImage("1094CP2IRS", 10, 6.5, 0.5, 1.5)},
    {TransmittalImage("1094CP3", 8, 10, 0.25, 0.5), TransmittalImage("1094CP3IRS", 10, 5, 0.5, 1.75)},
};

int32_t TransmittalInteger(const platform::TDataSet& row, std::string_view field) {
    const platform::TField* found = row.FindField(field);
    return found == nullptr || found->IsNull() ? 0 : found->AsInteger();
}

// The returns of the transmittal: not void, with the 1094 indicator.
int32_t Count1094(const platform::TDataSet& returns) {
    const auto* table = dynamic_cast<const zod::TZODTable*>(&returns);
    if (table == nullptr) return 0;
    zod::TZODTable rows;
    rows.SetDatabaseName(table->GetDatabaseName());
    rows.SetTableName(table->GetTableName());
    rows.SetReadOnly(true);
    rows.Open();
    int32_t count = 0;
    for (rows.First(); !rows.Eof(); rows.Next())
        if (!ReturnFlag(rows, "Void") && ReturnFlag(rows, "Summary")) ++count;
    return count;
}

// The signer's job title, asked and kept with the client in upper case;
// Cancel ends the run with "Job aborted".
std::string AskJobTitle(datamodel::TQLDM& module, platform::ui::Dialogs& dialogs) {
    platform::TDataSet& client = module.Client();
    const std::optional<std::string> answer =
        dialogs.AskText({std::string(kTransmittalCaption), "Enter your job title:", ReturnText(client, "A94Title")});
    if (!answer) datamodel::ErrorAbort(dialogs, "Job aborted");
    const std::string title = platform::AnsiUpperCase(platform::TrimStr(*answer));
    client.Edit();
    try {
        client.FieldByName("A94Title").SetAsString(title);
        client.Post();
    } catch (...) {
        client.Cancel();
        throw;
    }
    return title;
}

Aca1094Values TransmittalCommon(const AcaTransmittalRun& run, std::string title) {
    const platform::TDataSet& client = run.Module.Client();
    Aca1094Values values;
    values.Client = AcaClientOf(client);
    values.Contact = ReturnText(client, "ACAContact");
    values.AcaTelephone = ReturnText(client, "ACATelephone");
    values.Title = std::move(title);
    values.FormCount = Count1094(run.Returns);
    values.SuppressDashes = run.Program.PrefSuppressDashes;
    return values;
}

// The client's 1094-C data: its T94C row, the designated government
// entity of its client row, and the other members of its group.
Aca1094CValues Transmittal1094C(const AcaTransmittalRun& run, Aca1094Values common, bool info) {
    Aca1094CValues values;
    values.Common = std::move(common);
    values.Marks = info ? formkit::DetailRowMarks{} : formkit::DetailRowMarks{.Checked = "X", .Unchecked = ""};
    const platform::TDataSet& client = run.Module.Client();
    values.DName1 = ReturnText(client, "DName1");
    values.DName2 = ReturnText(client, "DName2");
    values.DEIN = ReturnText(client, "DEIN");
    values.DStreet1 = ReturnText(client, "DStreet1");
    values.DStreet2 = ReturnText(client, "DStreet2");
    values.DCity = ReturnText(client, "DCity");
    values.DState = ReturnText(client, "DState");
    values.DZip = ReturnText(client, "DZip");
    values.DZipExt = ReturnText(client, "DZipExt");
    values.DContact = ReturnText(client, "DGEContact");
    values.DTelephone = ReturnText(client, "DTelephone");
    const auto* table = dynamic_cast<const zod::TZODTable*>(&run.Returns);
    if (table != nullptr) {
        zod::TZODTable data;
        data.SetDatabaseName(table->GetDatabaseName());
        data.SetTableName("T94C");
        data.SetReadOnly(true);
        data.Open();
        const std::string id = platform::AnsiUpperCase(platform::TrimStr(run.Program.ActiveClientID));
        for (data.First(); !data.Eof(); data.Next()) {
            if (platform::AnsiUpperCase(ReturnText(data, "Id")) != id) continue;
            values.Corrected = ReturnFlag(data, "Corrected");
            values.Dge = ReturnFlag(data, "DGE");
            values.ATran = ReturnFlag(data, "ATran");
            values.TotalAle = TransmittalInteger(data, "TotalALE");
            values.MGroup = ReturnFlag(data, "MGroup");
            values.Qom = ReturnFlag(data, "QOM");
            values.Om98 = ReturnFlag(data, "OM98");
            for (std::size_t row = 0; row < kMonthPrefixes.size(); ++row) {
                const std::string month(kMonthPrefixes[row]);
                Aca1094CMonth& line = values.Months[row];
                line.MecYes = ReturnFlag(data, month + "MECY");
                line.MecNo = ReturnFlag(data, month + "MECN");
                line.FullTime = TransmittalInteger(data, month + "FTC");
                line.Total = TransmittalInteger(data, month + "TEC");
                line.Aggregated = ReturnFlag(data, month + "AGI");
            }
            break;
        }
    }
    platform::TDataSet& members = run.Module.ALEGroup();
    if (members.Active()) {
        std::size_t at = 0;
        for (members.First(); !members.Eof() && at < values.Members.size(); members.Next(), ++at) {
            values.Members[at] = {ReturnText(members, "Name1"), ReturnText(members, "Name2"),
                                  datamodel::FormatTIN("EIN", ReturnText(members, "TIN"))};
        }
    }
    return values;
}

formkit::TokenValues Fill1094B(std::shared_ptr<const Aca1094Values> values) {
    return AcaUpperCaseFill([values](std::string_view token) { return Form1094BTokenValue(*values, token); });
}
formkit::TokenValues Fill1094C(std::shared_ptr<const Aca1094CValues> values) {
    return AcaUpperCaseFill([values](std::string_view token) { return Form1094CTokenValue(*values, token); });
}

// The IRS copy's question before each of its pages; No ends silently.
void MountIrsForm(platform::ui::Dialogs& dialogs, std::string_view page) {
    if (!datamodel::ConfirmProceed(dialogs, platform::Format(kMountIrsFormText, page))) throw platform::EAbort();
}

} // namespace

AcaClientValues AcaClientOf(const platform::TDataSet& client) {
    AcaClientValues values;
    values.Name1 = ReturnText(client, "Name1");
    values.Name2 = ReturnText(client, "Name2");
    values.TINType = ReturnText(client, "TINType");
    values.TIN = ReturnText(client, "TIN");
    values.Street1 = ReturnText(client, "Street1");
    values.Street2 = ReturnText(client, "Street2");
    values.Street3 = ReturnText(client, "Street3");
    values.City = ReturnText(client, "City");
    values.State = ReturnText(client, "State");
    values.Zip = ReturnText(client, "Zip");
    values.ZipExt = ReturnText(client, "ZipExt");
    values.Foreign = ReturnFlag(client, "Foreign");
    values.ForeignState = ReturnText(client, "MMREFForeignState");
    values.CountryCode = ReturnText(client, "MMREFCountryCode");
    values.PostalCode = ReturnText(client, "MMREFPostalCode");
    values.Telephone = ReturnText(client, "TelephoneForQuestions");
    return values;
}

std::string PrintAcaTransmittal(const AcaTransmittalRun& run, const formkit::ReturnPrintChoices& choices,
                                formkit::TransmittalPages& pages) {
    const bool info = choices.InfoCopyChecked();
    const std::size_t variant = info ? 0 : 1;
    const std::string form = run.Responsible ? "1094-B" : "1094-C";
    const std::string jobTitle = run.Caption + "Transmittal " + form;
    Aca1094Values common = TransmittalCommon(run, AskJobTitle(run.Module, run.Dialogs));
    if (run.Responsible) {
        auto values = std::make_shared<const Aca1094Values>(std::move(common));
        pages.Begin(jobTitle, !info);
        pages.Play(k1094B[variant], Fill1094B(values));
        pages.End();
        return platform::Format(kTransmittalPrintingText, form);
    }
    auto values = std::make_shared<const Aca1094CValues>(Transmittal1094C(run, std::move(common), info));
    if (!info) MountIrsForm(run.Dialogs, "");
    pages.Begin(jobTitle, !info);
    pages.Play(k1094C[0][variant], Fill1094C(values));
    if (!values->ATran) {
        pages.End();
        run.MainWindow.ShowTrayMessage("Printing " + std::string(kTransmittalCaption),
                                       "This is not the Authoritative Transmittal");
        return {};
    }
    for (int32_t page = 2; page <= 3; ++page) {
        if (page == 3 && !values->MGroup) {
            pages.End();
            return {};
        }
        if (info) {
            pages.NewPage();
        } else {
            pages.End();
            MountIrsForm(run.Dialogs, "Page " + std::to_string(page));
            pages.Begin(jobTitle, true);
        }
        pages.Play(k1094C[page - 1][variant], Fill1094C(values));
    }
    pages.End();
    return platform::Format(kTransmittalPrintingText, form);
}

} // namespace forms::aca
