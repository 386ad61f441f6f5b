// The export value of a column by its type, and the export tags of the
// client and recipient tables (see client_export_values.h).
#include "clients/client_export_values.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time_text.h"
#include "platform/datetime/number_text.h"
#include "platform/text/ansi_case.h"

#include <algorithm>

namespace clients {
namespace client_export_values {
namespace {

constexpr std::string_view kUnknownValue = "?";
constexpr std::string_view kTrueValue = "X";
constexpr std::string_view kDateFormat = "mm/dd/yyyy";

constexpr std::string_view kClientSelected[] = {"Name1", "Name2", "Street1", "Street2", "Street3",
                                                "City",  "State", "Zip",     "ZipExt",  "TaxPayerID"};
constexpr std::string_view kClientAvailable[] = {
    "Id",                  "TaxYear",          "CFSP",
    "FinalReturn",         "Foreign",          "TransferAgent",
    "CorporateName1",      "CorporateName2",   "CorporateStreet1",
    "CorporateStreet2",    "CorporateStreet3", "CorporateCity",
    "CorporateState",      "CorporateZip",     "CorporateZipExt",
    "CorporateForeign",    "CorporateTransferAgent", "NameControl",
    "RTN",                 "OfficeCode",       "Telephone",
    "Contact",             "TelephoneForQuestions", "ContactForQuestions",
    "Fax",                 "W2TypeOfEmployer", "W2EstablishmentNumber",
    "T98TotalShares",      "T98Amortization",  "T98MortgageInterest",
    "T98RealEstateTaxes",  "T98CapitalReserve", "W2KindOfEmployer",
    "EMail",               "ACAFirstName",     "ACAMiddleInitial",
    "ACALastName",         "ACASuffix",        "ACATelephone",
    "T98Principal"};
constexpr std::string_view kRecipientSelected[] = {"TIN",       "TINType", "Name1", "Street",
                                                   "Apartment", "City",    "State", "Zip"};
constexpr std::string_view kRecipientAvailable[] = {"Name2", "Foreign", "Street2", "Street3", "ZipExt"};

bool Tagged(std::span<const std::string_view> tags, std::string_view name) {
    return std::any_of(tags.begin(), tags.end(), [name](std::string_view tag) { return platform::AnsiSameText(tag, name); });
}

} // namespace
} // namespace client_export_values

std::string ExportValueText(const platform::TField& field, ExportValueKinds kinds) {
    using namespace platform;
    const bool client = kinds == ExportValueKinds::Client;
    switch (field.DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
        return field.IsNull() ? std::string() : field.AsString();
    case ftSmallint:
    case ftInteger:
    case ftWord:
        return field.IsNull() ? std::string() : IntToStr(field.AsInteger());
    case ftBoolean:
        return !field.IsNull() && field.AsBoolean() ? std::string(client_export_values::kTrueValue) : std::string();
    case ftFloat:
        if (!client) break;
        return field.IsNull() ? std::string() : FloatToStr(field.AsFloat());
    case ftCurrency:
        if (!client) break;
        return field.IsNull() ? std::string() : CurrToStr(field.AsCurrency());
    case ftDate:
    case ftDateTime:
        if (!client) break;
        return field.IsNull() ? std::string()
                              : FormatDateTime(client_export_values::kDateFormat, field.AsDateTime(), USFormatSettings());
    default:
        break;
    }
    return std::string(client_export_values::kUnknownValue);
}

std::string ExportValueText(const platform::TDataSet& table, std::string_view name, ExportValueKinds kinds) {
    const platform::TField* field = table.FindField(name);
    return field != nullptr ? ExportValueText(*field, kinds) : std::string(client_export_values::kUnknownValue);
}

std::span<const std::string_view> ClientExportSelectedTags() { return client_export_values::kClientSelected; }
std::span<const std::string_view> ClientExportAvailableTags() { return client_export_values::kClientAvailable; }
std::span<const std::string_view> RecipientExportSelectedTags() { return client_export_values::kRecipientSelected; }
std::span<const std::string_view> RecipientExportAvailableTags() { return client_export_values::kRecipientAvailable; }

ExportFieldLists ExportFieldsByTag(const platform::TDataSet& table, std::span<const std::string_view> selected,
                                   std::span<const std::string_view> available) {
    ExportFieldLists lists;
    for (const auto& field : table.Fields()) {
        const std::string& name = field->FieldName();
        if (client_export_values::Tagged(selected, name))
            lists.Selected.push_back(name);
        else if (client_export_values::Tagged(available, name))
            lists.Available.push_back(name);
    }
    return lists;
}

} // namespace clients
