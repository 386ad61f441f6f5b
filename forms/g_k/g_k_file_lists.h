// The columns the 1099-G and 1099-K files carry, each list in the order its
// file holds it: the per-form backup (every stored field but the
// auto-increment Counter, upper case as the header writes them), the
// print-and-mail line after the filer's columns, the further columns an
// export offers beside the twelve name and address columns, and the roll
// forward's own columns (carried always) and boxes (carried unless the new
// year is initialized).
//
// Constant data; any thread.
#pragma once

#include <iterator>
#include <string_view>

namespace forms::g_k {

// ---- Backup

inline constexpr std::string_view kGBackupColumns[] = {
    "ID", "CORRECTEDG", "CORRECTEDC", "VOID", "PRINTED", "SUMMARY", "MAG", "FOREIGN", "CFSP", "TINTYPE", "TIN",
    "NAME1", "NAME2", "NAMECONTROL", "STREET", "STREET2", "STREET3", "APARTMENT", "CITY", "STATE", "ZIP", "ZIPEXT",
    "DELIVERYPOINT", "ACCOUNT", "BOX1", "BOX2", "BOX3", "BOX4", "BOX5", "BOX6", "BOX7", "BOX8", "CREATEDATE",
    "CREATEUSER", "UPDATEDATE", "UPDATEUSER", "BOX9", "BLANKBOX", "STATE1", "BULKTINRESULT", "BULKTINID", "EMAIL",
    "W9DATE", "NOTES", "STATE1TAX", "STATE2", "STATE2TAX", "CREATEDAY", "UPDATEDAY", "RGUID", "B1DATE", "B2DATE",
    "SECONDTINNOTICE"};
static_assert(std::size(kGBackupColumns) == 53);

inline constexpr std::string_view kKBackupColumns[] = {
    "ID", "CORRECTEDG", "CORRECTEDC", "VOID", "PRINTED", "SUMMARY", "MAG", "FOREIGN", "TINTYPE", "TIN", "NAME1",
    "NAME2", "NAMECONTROL", "STREET", "STREET2", "STREET3", "APARTMENT", "CITY", "STATE", "ZIP", "ZIPEXT",
    "DELIVERYPOINT", "ACCOUNT", "MCC", "GROSS", "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT",
    "NOV", "DEC", "CREATEDATE", "CREATEUSER", "UPDATEDATE", "UPDATEUSER", "BULKTINRESULT", "BULKTINID", "EMAIL",
    "PSENAME", "PSEPHONE", "CFSP", "NUMTRX", "TYPEPC", "TYPETP", "W9DATE", "NOTES", "FEDERAL", "STATE1",
    "STATE1TAX", "STATE2", "STATE2TAX", "CREATEDAY", "UPDATEDAY", "RGUID", "SECONDTINNOTICE", "CARDNOTPRESENT",
    "B1DATE", "B2DATE"};
static_assert(std::size(kKBackupColumns) == 64);

// ---- Print and mail

inline constexpr std::string_view kGPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1", "Name2", "Street", "Street2", "Apartment", "Foreign", "Street3", "City",
    "State", "Zip", "ZipExt", "Account", "Box1", "Box2", "Box3", "Box4", "Box5", "Box6", "Box7", "Box8", "Box9",
    "PMailBlankBox", "State1", "PayerState1Number", "State1Tax", "State2", "PayerState2Number", "State2Tax"};
static_assert(std::size(kGPrintAndMailColumns) == 30);

inline constexpr std::string_view kKPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "TypePC", "TypeTP", "Name1", "Name2", "Street", "Street2", "Apartment", "Foreign",
    "Street3", "City", "State", "Zip", "ZipExt", "Account", "SecondTINNotice", "PSENameToUse", "PSEPhoneToUse",
    "Gross", "CardNotPresent", "MCC", "NumTrx", "Federal", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug",
    "Sep", "Oct", "Nov", "Dec", "State1", "PayerState1Number", "State1Tax", "State2", "PayerState2Number",
    "State2Tax"};
static_assert(std::size(kKPrintAndMailColumns) == 42);

// ---- Export: the columns offered beside the first selection. Both forms
// take B-notices (their dates offered); the 1099-K never offers the second
// TIN notice.

inline constexpr std::string_view kGExportAvailable[] = {
    "Email", "BulkTinResult", "NameControl", "CFSP", "SecondTINNotice", "Account", "Box1", "Box2", "Box3", "Box4",
    "Box5", "Box6", "Box7", "Box8", "Box9", "BlankBox", "State1", "State1Tax", "State2", "State2Tax", "CreateDate",
    "CreateUser", "UpdateDate", "UpdateUser", "W9Date", "Printed", "Summary", "Mag", "TaxpayerID", "B1Date",
    "B2Date"};

inline constexpr std::string_view kKExportAvailable[] = {
    "Email", "BulkTinResult", "PSEName", "PSEPhone", "PSENameToUse", "PSEPhoneToUse", "NameControl", "CFSP",
    "Account", "MCC", "NumTrx", "TypePC", "TypeTP", "Gross", "CardNotPresent", "Federal", "Jan", "Feb", "Mar", "Apr",
    "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "State1", "State2", "State1Tax", "State2Tax",
    "CreateDate", "CreateUser", "UpdateDate", "UpdateUser", "W9Date", "Printed", "Summary", "Mag", "TaxpayerID",
    "B1Date", "B2Date"};

// ---- Roll forward: the 1099-K's payee settings and state codes always
// beside the recipient; the boxes (the 1099-G's state codes only with its
// amounts).

inline constexpr std::string_view kKRollOwn[] = {"MCC",    "PSEName", "PSEPhone", "State1",
                                                 "State2", "TypePC",  "TypeTP"};

inline constexpr std::string_view kGRollBoxes[] = {"Box1", "Box2", "Box3", "Box4", "Box5", "Box6", "Box7",
                                                   "Box8", "Box9", "BlankBox", "State1", "State1Tax", "State2",
                                                   "State2Tax"};
inline constexpr std::string_view kKRollBoxes[] = {"NumTrx", "CardNotPresent", "Federal", "Gross", "Jan", "Feb",
                                                   "Mar",    "Apr",            "May",     "Jun",   "Jul", "Aug",
                                                   "Sep",    "Oct",            "Nov",     "Dec",   "State1Tax",
                                                   "State2Tax"};

} // namespace forms::g_k
