// The columns the 1099-CAP, 1099-PATR and 1099-LTC print-and-mail files and
// exports carry, each list in the order its file holds it (the
// print-and-mail line after the filer's columns; the further columns an
// export offers beside the twelve name and address columns), and the
// texts of their register listings. Only the 1099-PATR takes B-notices,
// so only its export offers their dates.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

#include <iterator>
#include <string_view>

namespace forms::cap_patr_ltc {

// ---- Print and mail

inline constexpr std::string_view kCapPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1", "Name2", "Street", "Street2", "Apartment", "Foreign", "Street3",
    "City", "State", "Zip", "ZipExt", "Account", "TransactionDate", "Receipts", "Shares", "Classes"};
static_assert(std::size(kCapPrintAndMailColumns) == 18);

inline constexpr std::string_view kPatrPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1", "Name2", "Street", "Street2", "Apartment", "Foreign", "Street3", "City",
    "State", "Zip", "ZipExt", "Account", "Patronage", "NonPatronage", "PerUnitRetain", "Federal", "Redemption",
    "DomesticDeduction", "QualifiedPayments", "QualifiedItems", "SSTBItems", "InvestmentCredit",
    "WorkOpportunityCredit", "Box12", "Box12Type", "SpecCoop"};
static_assert(std::size(kPatrPrintAndMailColumns) == 28);

inline constexpr std::string_view kLtcPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1",    "Name2",     "Street",     "Street2",  "Apartment", "Foreign",
    "Street3",    "City",       "State",    "Zip",       "ZipExt",     "Account",  "Qualified", "Box1",
    "Box2",       "PerDiem",    "Reimbursed", "InsuredSSN", "InsName1", "InsName2", "InsStreet", "InsStreet2",
    "InsStreet3", "InsCity",    "InsState", "InsZip",    "Chronic",    "Terminal", "Certified"};
static_assert(std::size(kLtcPrintAndMailColumns) == 31);

// ---- Export: the columns offered beside the first selection.

inline constexpr std::string_view kCapExportAvailable[] = {
    "Email",      "BulkTinResult", "NameControl", "Account", "TransactionDate", "Receipts",
    "Shares",     "Classes",       "CreateDate",  "CreateUser", "UpdateDate",   "UpdateUser",
    "W9Date",     "Printed",       "Summary",     "Mag",     "TaxpayerID"};

inline constexpr std::string_view kPatrExportAvailable[] = {
    "Email",       "BulkTinResult",     "NameControl",   "CFSP",           "Account",          "Patronage",
    "NonPatronage", "PerUnitRetain",    "Federal",       "Redemption",     "DomesticDeduction", "QualifiedPayments",
    "QualifiedItems", "SSTBItems",      "InvestmentCredit", "WorkOpportunityCredit", "Box12", "Box12Type",
    "SpecCoop",    "CreateDate",        "CreateUser",    "UpdateDate",     "UpdateUser",       "W9Date",
    "Printed",     "Summary",           "Mag",           "B1Date",         "B2Date",           "TaxpayerID"};

inline constexpr std::string_view kLtcExportAvailable[] = {
    "Email",      "BulkTinResult", "NameControl", "Account",   "InsName1",   "InsName2",   "InsStreet",
    "InsStreet2", "InsStreet3",    "InsCity",     "InsState",  "InsZip",     "PerDiem",    "Reimbursed",
    "Chronic",    "Terminal",      "Certified",   "Qualified", "Box1",       "Box2",       "CreateDate",
    "CreateUser", "UpdateDate",    "UpdateUser",  "Printed",   "Summary",    "Mag",        "W9Date",
    "TaxpayerID", "InsuredSSN"};

// ---- Register listings: the record noun in the name column and the count
// line, the natural order named; the 1099-PATR's second TIN notice.
// Captions carry the blanks they are centred in.

inline constexpr formkit::RegisterListingTexts kCapRegisterListing{
    .NameCaption = "               Shareholder's Name               ",
    .StreetCaption = "                   Street Address                   ",
    .AccountCaption = "     Account Number     ",
    .NaturalOrderSubtitle = true,
    .TotalCaption = "Total shareholders recorded:",
    .NameSubtitle = "Sorted by Shareholder Name",
};

inline constexpr formkit::RegisterListingTexts kPatrRegisterListing{
    .NameCaption = "                Recipient's Name                ",
    .StreetCaption = "                   Street Address                   ",
    .AccountCaption = "     Account Number     ",
    .NaturalOrderSubtitle = true,
    .SecondTinNotice = true,
};

inline constexpr formkit::RegisterListingTexts kLtcRegisterListing{
    .NameCaption = "              Policyholder's Name               ",
    .StreetCaption = "                   Street Address                   ",
    .AccountCaption = "     Account Number     ",
    .NaturalOrderSubtitle = true,
    .TotalCaption = "Total policyholders recorded:",
    .NameSubtitle = "Sorted by Policyholder Name",
};

} // namespace forms::cap_patr_ltc
