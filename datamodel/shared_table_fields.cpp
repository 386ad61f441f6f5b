// The persistent and calculated fields of the shared tables that show
// values computed from their stored columns (Client, Transmitter, ALEGroup,
// Sponsor, PA1667), and the handlers that compute them (see
// shared_table_events.h).
#include "datamodel/shared_table_events.h"

#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "platform/dataset/field_factory.h"
#include "platform/dataset/numeric_fields.h"
#include "platform/dataset/string_fields.h"

#include <memory>
#include <span>
#include <vector>

namespace datamodel {

namespace {

using FieldsCalculated = CalculatedFieldSpec;

constexpr FieldsCalculated kFieldsClient[] = {{"ACAContact", 50}, {"DGEContact", 50}, {"TaxPayerID", 11}};
constexpr FieldsCalculated kFieldsTransmitter[] = {
    {"ZipExt", 4},           {"CompanyZipExt", 4},     {"SubmitterZipExt", 4}, {"ZipCode", 10},
    {"CompanyZipCode", 10},  {"SubmitterZipCode", 10}, {"SubmitterEIN", 10},
};
constexpr FieldsCalculated kFieldsALEGroup[] = {{"EIN", 10}};
// The sponsor's EIN with its dash fills the field's display width.
constexpr int kFieldsSponsorTaxpayerIDWidth = 10;
constexpr FieldsCalculated kFieldsSponsors[] = {{"TaxpayerID", kFieldsSponsorTaxpayerIDWidth}};
constexpr FieldsCalculated kFieldsPA1667[] = {{"TotalC", 0}, {"TotalT", 0}, {"TotalQC", 0}, {"TotalQT", 0}};

std::span<const FieldsCalculated> FieldsOfLayout(SharedTableLayout layout) {
    switch (layout) {
    case SharedTableLayout::Client: return kFieldsClient;
    case SharedTableLayout::Transmitter: return kFieldsTransmitter;
    case SharedTableLayout::ALEGroup: return kFieldsALEGroup;
    case SharedTableLayout::Sponsors: return kFieldsSponsors;
    case SharedTableLayout::PA1667: return kFieldsPA1667;
    }
    return {};
}

std::string FieldsText(platform::TDataSet& dataSet, std::string_view name) {
    return dataSet.FieldByName(name).AsString();
}

void FieldsSetText(platform::TDataSet& dataSet, std::string_view name, std::string_view value) {
    dataSet.FieldByName(name).SetAsString(value);
}

// The sum of the currency columns `names`.
platform::TCurrency FieldsSum(platform::TDataSet& dataSet, std::initializer_list<std::string_view> names) {
    platform::TCurrency total = 0;
    for (const std::string_view name : names) total += dataSet.FieldByName(name).AsCurrency();
    return total;
}

// The code and extension fields of one stored ZIP column.
void FieldsSplitZip(platform::TDataSet& dataSet, std::string_view zipColumn, std::string_view codeField,
                    std::string_view extField) {
    const std::string zip = TrimStr(FieldsText(dataSet, zipColumn));
    if (zip.size() == 9) {
        FieldsSetText(dataSet, extField, zip.substr(5));
        FieldsSetText(dataSet, codeField, zip.substr(0, 5) + "-" + zip.substr(5));
    } else {
        FieldsSetText(dataSet, extField, "");
        FieldsSetText(dataSet, codeField, zip);
    }
}

} // namespace

void EnsureSharedTableFields(platform::TDataSet& dataSet, SharedTableLayout layout) {
    EnsureFieldsWithCalculated(dataSet, FieldsOfLayout(layout));
}

void EnsureFieldsWithCalculated(platform::TDataSet& dataSet, std::span<const CalculatedFieldSpec> calculated) {
    if (dataSet.FieldCount() > 0) return;
    dataSet.InitFieldDefs();
    // Every field is made before the first joins the data set, so that a
    // failure leaves none behind.
    std::vector<std::unique_ptr<platform::TField>> fields;
    for (const auto& def : dataSet.FieldDefs()) {
        std::unique_ptr<platform::TField> field = platform::CreateFieldForType(def->DataType, def->Size);
        field->SetFieldName(def->Name);
        field->SetRequired(def->Required);
        field->SetFieldKind(def->InternalCalcField ? platform::fkInternalCalc : platform::fkData);
        fields.push_back(std::move(field));
    }
    for (const FieldsCalculated& calculatedField : calculated) {
        std::unique_ptr<platform::TField> field;
        if (calculatedField.size == 0) {
            field = std::make_unique<platform::TCurrencyField>();
        } else {
            field = std::make_unique<platform::TStringField>(calculatedField.size);
            field->SetDisplayWidth(calculatedField.size);
        }
        field->SetFieldName(std::string(calculatedField.name));
        field->SetFieldKind(platform::fkCalculated);
        fields.push_back(std::move(field));
    }
    for (auto& field : fields) dataSet.AddField(std::move(field));
}

void ClientCalcFields(platform::TDataSet& dataSet, const ProgramValues& program) {
    auto text = [&](std::string_view name) { return FieldsText(dataSet, name); };
    FieldsSetText(dataSet, "ACAContact",
                  JoinWithBlanks(text("ACAFirstName"), text("ACAMiddleInitial"), text("ACALastName"),
                                 text("ACASuffix")));
    FieldsSetText(dataSet, "DGEContact",
                  JoinWithBlanks(text("DFirstName"), text("DMiddleInitial"), text("DLastName"), text("DSuffix")));
    FieldsSetText(dataSet, "TaxPayerID", FormatTIN(text("TINType"), text("TIN"), program.PrefSuppressDashes));
}

void TransmitterCalcFields(platform::TDataSet& dataSet, const ProgramValues& program) {
    FieldsSetText(dataSet, "SubmitterEIN", FormatTIN("EIN", FieldsText(dataSet, "EIN"), program.PrefSuppressDashes));
    FieldsSplitZip(dataSet, "Zip", "ZipCode", "ZipExt");
    FieldsSplitZip(dataSet, "CompanyZip", "CompanyZipCode", "CompanyZipExt");
    FieldsSplitZip(dataSet, "SubmitterZip", "SubmitterZipCode", "SubmitterZipExt");
}

void ALEGroupCalcFields(platform::TDataSet& dataSet) {
    FieldsSetText(dataSet, "EIN", FormatTIN("EIN", FieldsText(dataSet, "TIN"), false));
}

void SponsorsCalcFields(platform::TDataSet& dataSet) {
    const std::string ein = FieldsText(dataSet, "EIN");
    if (HasText(ein)) FieldsSetText(dataSet, "TaxpayerID", FormatTIN("EIN", ein, false));
}

void PA1667CalcFields(platform::TDataSet& dataSet) {
    dataSet.FieldByName("TotalC").SetAsCurrency(FieldsSum(dataSet, {"W2C", "T9MC", "T9NC", "T9RC"}));
    dataSet.FieldByName("TotalT").SetAsCurrency(FieldsSum(dataSet, {"W2T", "T9MT", "T9NT", "T9RT"}));
    dataSet.FieldByName("TotalQC").SetAsCurrency(FieldsSum(dataSet, {"Q1C", "Q2C", "Q3C", "Q4C"}));
    dataSet.FieldByName("TotalQT").SetAsCurrency(FieldsSum(dataSet, {"Q1T", "Q2T", "Q3T", "Q4T"}));
}

} // namespace datamodel
