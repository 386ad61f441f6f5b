// The defaults that new rows of the shared tables get (filers,
// transmitters, ALE group members, sponsors), the filer's preference
// carried to the next new filer, and the checks before an ALE group member
// or a sponsor is posted (see shared_table_events.h).
#include "datamodel/shared_table_events.h"

#include "datamodel/client_password_columns.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "quillory/tax_year.h"

#include <string>

namespace datamodel {

namespace {

// The product alias whose last four characters are the tax year of a new
// filer.
constexpr std::string_view kRowsProductAlias = quillory::kYearDatabaseAlias;
// One lock flag per form type; a new filer has none locked.
constexpr size_t kRowsLockedFormsLength = 64;

constexpr std::string_view kRowsClientFalse[] = {
    "CorrectedReturns",     "InActive",          "CFSP",                   "FinalReturn",
    "Foreign",              "TransferAgent",     "PrintContact",           "W2SetControl",
    "W3ThirdPartySickPayPayer", "T98SuppressApartment", "T98PrintOwnership", "T98PropertyIndicator",
    "CorporateForeign",     "CorporateTransferAgent", "CorporateApplies",  "MMREFTermBusiness",
    "T99KEPF",              "T99KTPP",
};

constexpr std::string_view kRowsClientTrue[] = {"W2ComputeFICA", "W2SuppressFullName", "PrintTelephone", "T99KPSE"};

constexpr std::string_view kRowsClientZero[] = {
    "W3ThirdPartySickPayWH", "T98TotalShares", "T98MortgageInterest", "T98RealEstateTaxes",
    "T98Amortization",       "T98Principal",   "T98CapitalReserve",
};

struct RowsTextDefault {
    std::string_view field;
    std::string_view value;
};

constexpr RowsTextDefault kRowsClientTexts[] = {
    {"TINType", "EIN"},    {"W2TypeOfEmployer", "R"},    {"W2KindOfEmployer", "N"},
    {"MMREFTaxCode", "?"}, {"MMREFAgentIndicator", "?"},
};

void RowsSetText(platform::TDataSet& dataSet, std::string_view field, std::string_view value) {
    dataSet.FieldByName(field).SetAsString(value);
}

void RowsSetBool(platform::TDataSet& dataSet, std::string_view field, bool value) {
    dataSet.FieldByName(field).SetAsBoolean(value);
}

bool RowsBlank(platform::TDataSet& dataSet, std::string_view field) {
    return !HasText(dataSet.FieldByName(field).AsString());
}

// Moves the focus to the control of Alt + `letter`, then refuses the post
// with `what` + " is required.".
[[noreturn]] void RowsRequire(platform::ui::Dialogs& dialogs, MainWindowServices& mainWindow, char letter,
                              std::string_view what) {
    mainWindow.PostAltKey(letter);
    ErrorAbort(dialogs, std::string(what) + std::string(LoadStr(kStrIsRequired)));
}

} // namespace

void ClientAfterInsert(platform::TDataSet& dataSet, const ProgramValues& program) {
    RowsSetText(dataSet, "TaxYear", kRowsProductAlias.substr(kRowsProductAlias.size() - 4));
    for (const std::string_view field : kRowsClientFalse) RowsSetBool(dataSet, field, false);
    for (const std::string_view field : kRowsClientTrue) RowsSetBool(dataSet, field, true);
    for (const std::string_view field : kClientPasswordColumns) RowsSetText(dataSet, field, "");
    for (const std::string_view field : kRowsClientZero) dataSet.FieldByName(field).SetAsFloat(0.0);
    for (const RowsTextDefault& entry : kRowsClientTexts) RowsSetText(dataSet, entry.field, entry.value);
    RowsSetText(dataSet, "LockedForms", std::string(kRowsLockedFormsLength, '0'));
    RowsSetBool(dataSet, "SuppressInstructionsA", program.PrefSuppressA);
}

void ClientAfterPost(platform::TDataSet& dataSet, ProgramValues& program, MainWindowServices& mainWindow) {
    const bool suppress = dataSet.FieldByName("SuppressInstructionsA").AsBoolean();
    if (suppress == program.PrefSuppressA) return;
    program.PrefSuppressA = suppress;
    mainWindow.SaveSettings("Desktop");
}

void TransmitterAfterInsert(platform::TDataSet& dataSet) {
    RowsSetBool(dataSet, "ForeignEntity", false);
    RowsSetText(dataSet, "PreferredMethod", "2");
    RowsSetText(dataSet, "PreparerCode", "S");
}

void ALEGroupAfterInsert(platform::TDataSet& dataSet, const ProgramValues& program) {
    RowsSetText(dataSet, "ClientID", program.ActiveClientID);
}

void SponsorsAfterInsert(platform::TDataSet& dataSet) { RowsSetBool(dataSet, "Foreign", false); }

void ALEGroupBeforeInsert(platform::TDataSet& dataSet, platform::ui::Dialogs& dialogs, bool unlimited) {
    if (unlimited || dataSet.RecordCount() < kMaxALEGroupMembers) return;
    ErrorAbort(dialogs, "A maximum of " + std::to_string(kMaxALEGroupMembers) + " ALE Group members is allowed");
}

void ALEGroupBeforePost(platform::TDataSet& dataSet, platform::ui::Dialogs& dialogs, MainWindowServices& mainWindow) {
    if (RowsBlank(dataSet, "Name1")) RowsRequire(dialogs, mainWindow, 'A', "Member name");
    if (RowsBlank(dataSet, "TIN")) RowsRequire(dialogs, mainWindow, 'E', "EIN");
    if (dataSet.FieldByName("MFTE").AsInteger() == 0)
        RowsRequire(dialogs, mainWindow, 'M', "Average monthly employee count");
}

void SponsorsBeforePost(platform::TDataSet& dataSet, platform::ui::Dialogs& dialogs) {
    auto require = [&](std::string_view field, std::string_view label) {
        if (RowsBlank(dataSet, field)) ErrorAbortResFmt(dialogs, kStrFieldRequiresInput, std::string(label));
    };
    require("Id", LoadStr(kStrLabelSponsorId));
    require("Name1", LoadStr(kStrLabelNameLine1));
    require("EIN", "EIN");
    require("Street1", LoadStr(kStrLabelStreetAddress));
    if (dataSet.FieldByName("Foreign").AsBoolean()) {
        require("CountryCode", LoadStr(kStrLabelCountryCd));
    } else {
        require("City", LoadStr(kStrLabelCity));
        require("State", LoadStr(kStrLabelState));
        require("Zip", LoadStr(kStrLabelZipCode));
    }
}

} // namespace datamodel
