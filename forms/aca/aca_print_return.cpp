// The printer of one 1095-B or 1095-C print run (see aca_print.h): the
// IRS copy's question (forms or continuation sheets), each return's rows
// (the 1095-B's responsible individual first unless not covered, then the
// covered individuals in their order, as many as the form has lines),
// the copy's marks ("X" and nothing on the IRS copy, "+" and ","
// elsewhere) and the fills of the form, continuation and address images.
#include "forms/aca/aca_print.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "formkit/files/detail_rows.h"
#include "formkit/description/form_detail.h"
#include "formkit/printing/detail_return_printer.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/form_host.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/window/recipient_address.h"
#include "formkit/printing/return_print_choices.h"
#include "forms/aca/aca_codes.h"
#include "forms/aca/aca_hooks.h"
#include "forms/aca/aca_print_tokens.h"
#include "forms/aca/coverage_months.h"
#include "forms/aca/form_1094c_options_dialog.h"
#include "datamodel/message_routines.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

namespace forms::aca {
namespace {

using formkit::ReturnFlag;
using formkit::ReturnText;

// The 1094-C data refused before its transmittal prints.
constexpr std::string_view kOptionsCanceledText = "Canceled by user.";

// The text of `field` as stored (untrimmed); empty for a missing column.
std::string PrintStored(const platform::TDataSet& row, std::string_view field) {
    const platform::TField* found = row.FindField(field);
    return found == nullptr || found->IsNull() ? std::string() : found->AsString();
}

// "YYYY-MM-DD", or empty without a date.
std::string PrintDate(const platform::TDataSet& row, std::string_view field) {
    const platform::TField* found = row.FindField(field);
    if (found == nullptr || found->IsNull() || found->AsDateTime() == 0) return {};
    int year = 0;
    int month = 0;
    int day = 0;
    platform::DecodeDate(found->AsDateTime(), year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string PrintFullName(const platform::TDataSet& row) {
    return platform::TrimStr(datamodel::JoinWithBlanks(ReturnText(row, "FirstName"), ReturnText(row, "MiddleInitial"),
                                                       ReturnText(row, "LastName"), ReturnText(row, "Suffix")));
}

// One row of the form from a master or detail row.
formkit::DetailRowValues PrintRow(const platform::TDataSet& row) {
    formkit::DetailRowValues values;
    values.FirstName = PrintStored(row, "FirstName");
    values.MiddleInitial = PrintStored(row, "MiddleInitial");
    values.LastName = PrintStored(row, "LastName");
    values.Suffix = PrintStored(row, "Suffix");
    values.NameControl = PrintStored(row, "NameControl");
    std::tie(values.NameLine1, values.NameLine2) =
        formkit::DetailNameLines(PrintFullName(row), values.FirstName, values.MiddleInitial, values.LastName,
                                 values.Suffix);
    values.TIN = ReturnText(row, "TIN");
    values.BirthDate = PrintDate(row, "BirthDate");
    values.Months = MonthsOf(row);
    return values;
}

AcaPersonValues PrintPerson(const platform::TDataSet& row) {
    AcaPersonValues person;
    person.Corrected = ReturnFlag(row, "Corrected");
    person.Name = PrintFullName(row);
    person.FirstName = ReturnText(row, "FirstName");
    person.MiddleInitial = ReturnText(row, "MiddleInitial");
    person.LastName = ReturnText(row, "LastName");
    person.TINType = ReturnText(row, "TINType");
    if (person.TINType.empty()) person.TINType = "SSN";
    person.TIN = ReturnText(row, "TIN");
    person.BirthDate = PrintDate(row, "BirthDate");
    person.Street = ReturnText(row, "Street");
    person.City = ReturnText(row, "City");
    person.State = ReturnText(row, "State");
    person.ZipCode = datamodel::FormatZip(ReturnText(row, "Zip"), ReturnText(row, "ZipExt"));
    person.Foreign = ReturnFlag(row, "Foreign");
    person.ForeignCity = ReturnText(row, "ForeignCity");
    person.ForeignState = ReturnText(row, "ForeignState");
    person.ForeignPostalCode = ReturnText(row, "ForeignPostalCode");
    person.CountryCode = ReturnText(row, "CountryCode");
    return person;
}

class AcaReturnPrinter final : public formkit::DetailReturnPrinter {
public:
    AcaReturnPrinter(const formkit::DetailPrintContext& context, bool responsible)
        : returns_(context.Returns), form_(context.Form), module_(context.Module), program_(context.Program),
          dialogs_(context.Dialogs), responsible_(responsible), client_(AcaClientOf(module_.Client())),
          mainWindow_(context.MainWindow), caption_(context.Caption), window_(context.Window) {
        auto* table = dynamic_cast<zod::TZODTable*>(&returns_);
        if (table == nullptr || form_.detail == nullptr) return;
        details_ = std::make_unique<zod::TZODTable>();
        details_->SetDatabaseName(table->GetDatabaseName());
        details_->SetTableName(formkit::DetailTableName(form_, program_.ActiveClientID));
        details_->SetIndexName(std::string(form_.detail->index));
        details_->SetReadOnly(true);
        details_->Open();
    }

    std::optional<int32_t> CopyChoice(const formkit::ReturnPrintChoices& choices) override {
        if (!choices.FirstCopyChecked()) return 0;
        const std::string prompt = platform::Format(kIrsCopyPrompt, responsible_ ? "1095-B" : "1095-C");
        for (;;) {
            dialogs_.Beep(platform::ui::DialogBeep::Default);
            const std::optional<std::string> answer =
                dialogs_.AskText({std::string(kIrsCopyCaption), prompt, std::string()});
            if (!answer) return std::nullopt;
            const std::string upper = platform::AnsiUpperCase(*answer);
            if (upper.empty()) return std::nullopt;
            if (upper == "1") return 0;
            if (upper == "2") return 1;
        }
    }

    formkit::DetailPrintReturn Load(const formkit::ReturnPrintChoices& choices, int32_t kind) override {
        copy_.Marks = kind == 1 ? formkit::DetailRowMarks{.Checked = "X", .Unchecked = ""} : formkit::DetailRowMarks{};
        copy_.TruncateTINs = choices.TruncateTINs();
        copy_.SuppressDashes = program_.PrefSuppressDashes;
        includeId_ = choices.SequenceChecked();
        rows_.clear();
        int32_t count = 0;
        if (responsible_) {
            responsibleValues_ = ResponsibleValues();
            if (!NoMonths(MonthsOf(returns_))) {
                formkit::DetailRowValues self = PrintRow(returns_);
                rows_.push_back(std::move(self));
                ++count;
            }
        } else {
            employee_ = EmployeeValues();
        }
        const int32_t room = responsible_ ? k1095BRows : k1095CRows;
        if (details_) {
            const std::string key = ReturnText(returns_, form_.detail->masterKey);
            const std::array value{platform::Variant::FromString(key)};
            details_->SetRange(value, value);
            for (details_->First(); !details_->Eof(); details_->Next()) {
                if (static_cast<int32_t>(rows_.size()) < room) rows_.push_back(PrintRow(*details_));
                ++count;
            }
        }
        return {.Rows = count, .Name = PrintFullName(returns_)};
    }

    bool HasTransmittal() const override { return true; }

    std::string PrintTransmittal(const formkit::ReturnPrintChoices& choices,
                                 formkit::TransmittalPages& pages) override {
        // The 1094-C data, confirmed in its options dialog first.
        if (!responsible_ && window_ != nullptr && !Edit1094COptions(*window_, false)) {
            datamodel::ShowMessageBox(dialogs_, kOptionsCanceledText, kTransmittalCaption, 1, 0, 2);
            throw platform::EAbort();
        }
        return PrintAcaTransmittal({returns_, module_, program_, dialogs_, mainWindow_, caption_, responsible_},
                                   choices, pages);
    }

    formkit::TokenValues Tokens(const formkit::ReturnPrintChoices& choices, uint8_t fill) override {
        if (fill == kAcaAddressFill) {
            auto panel = std::make_shared<const AcaPanelValues>(PanelValues(choices));
            return AcaUpperCaseFill([panel](std::string_view token) { return AcaPanelTokenValue(*panel, token); });
        }
        if (responsible_)
            return AcaUpperCaseFill([this](std::string_view token) {
                return Form1095BTokenValue(client_, responsibleValues_, rows_, copy_, token);
            });
        if (fill == kAcaContinuationFill)
            return AcaUpperCaseFill(
                [this](std::string_view token) { return Sheet1095CTokenValue(employee_, rows_, copy_, token); });
        return AcaUpperCaseFill(
            [this](std::string_view token) { return Form1095CTokenValue(client_, employee_, rows_, copy_, token); });
    }

private:
    AcaEmployeeValues EmployeeValues() const {
        AcaEmployeeValues values;
        values.Person = PrintPerson(returns_);
        values.Age = ReturnText(returns_, "Age");
        values.PlanStart = ReturnText(returns_, "PlanStart");
        values.SelfInsured = ReturnFlag(returns_, "SelfInsured");
        values.Offers = LoadOfferAndCoverage(formkit::DataSetRecordView(returns_));
        return values;
    }

    AcaResponsibleValues ResponsibleValues() const {
        AcaResponsibleValues values;
        values.Person = PrintPerson(returns_);
        values.Origin = ReturnText(returns_, "OriginOfPolicy");
        const std::optional<SponsorRow> sponsor = FindSponsor(ReturnText(returns_, "SponsorID"));
        values.SponsorApplies = sponsor.has_value() && PartTwoApplies(platform::TrimView(values.Origin));
        const PartTwo part = PartTwoOf(sponsor ? &*sponsor : nullptr, values.Origin, copy_.TruncateTINs);
        values.SponsorName = part.Name;
        values.SponsorEIN = part.Ein;
        values.SponsorStreet = part.Street;
        values.SponsorCity = part.City;
        values.SponsorState = part.State;
        values.SponsorZip = part.Zip;
        return values;
    }

    AcaPanelValues PanelValues(const formkit::ReturnPrintChoices& choices) const {
        AcaPanelValues panel;
        datamodel::TPrintBlocks& blocks = module_.PrintBlocks();
        formkit::CommonTokenValues& common = panel.Common;
        const datamodel::TClientAddressRecord& filer = blocks.FilerAddress;
        common.Filer = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
        const formkit::AddressFields fields = formkit::AddressFieldsOf(returns_);
        common.Recipient =
            formkit::BuildACAAddress(fields, PrintFullName(returns_), module_.GetCountryName(fields.CountryCode)).Lines;
        if (const platform::TField* counter = returns_.FindField("Counter")) common.Counter = counter->AsInteger();
        common.IncludeId = includeId_;
        common.Foreign = fields.Foreign;
        common.Zip = ReturnText(returns_, "Zip");
        common.ZipExt = ReturnText(returns_, "ZipExt");
        common.DeliveryPoint = ReturnText(returns_, "DeliveryPoint");
        const datamodel::TIndiciaRecord& indicia = blocks.IndiciaInfo;
        common.Indicia = {indicia.Line1, indicia.Line2, indicia.Line3, indicia.Line4, indicia.Line5};
        common.IndiciaActive = indicia.Active;
        try {
            common.Endorsement = module_.GetIndiciaEndorsement();
        } catch (const platform::Exception&) {
            common.Endorsement.clear(); // no indicia row: no endorsement
        }
        common.BarcodeId = blocks.IndiciaBarcodeId;
        common.ServiceTypeId = blocks.IndiciaServiceTypeId;
        common.MailerId = blocks.IndiciaMailerId;
        common.TruncateTINs = choices.TruncateTINs();
        panel.Control = PrintStored(returns_, "Control");
        panel.Urid = ReturnText(returns_, "CorrectedRecordID");
        panel.PsdFollowsPreference = !responsible_;
        panel.SuppressControlNumber = program_.PrefSuppressControlNumber;
        return panel;
    }

    platform::TDataSet& returns_;
    const formkit::FormDescription& form_;
    datamodel::TQLDM& module_;
    const datamodel::ProgramValues& program_;
    platform::ui::Dialogs& dialogs_;
    const bool responsible_;
    const AcaClientValues client_;
    datamodel::MainWindowServices& mainWindow_;
    const std::string caption_;
    // The 1095-C window whose 1094-C options show before the transmittal;
    // nullptr: none.
    formkit::TTaxChild* window_ = nullptr;
    std::unique_ptr<zod::TZODTable> details_;
    // The return loaded last, on the copy being printed.
    AcaCopyValues copy_{};
    bool includeId_ = false;
    std::vector<formkit::DetailRowValues> rows_;
    AcaEmployeeValues employee_{};
    AcaResponsibleValues responsibleValues_{};
};

} // namespace

std::unique_ptr<formkit::DetailReturnPrinter> MakeAcaReturnPrinter(const formkit::DetailPrintContext& context,
                                                                    bool responsible) {
    return std::make_unique<AcaReturnPrinter>(context, responsible);
}

} // namespace forms::aca
