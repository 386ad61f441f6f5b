// The columns of the 1099-MISC and 1099-NEC per-form backup files, in the
// order the files hold them (the header line is these names): every stored
// field of the return table but the auto-increment Counter, in the order
// the backup files have always had, which is not the table's field order.
// The restore reads a file by its header, so older files still restore.
#pragma once

#include <iterator>
#include <string_view>

namespace forms::misc_nec {

// 61 columns.
inline constexpr std::string_view kMiscBackupColumns[] = {
    "ID",         "CORRECTEDG",  "CORRECTEDC",      "VOID",         "PRINTED",    "SUMMARY",
    "MAG",        "FOREIGN",     "CFSP",            "TINTYPE",      "TIN",        "NAME1",
    "NAME2",      "NAMECONTROL", "STREET",          "STREET2",      "STREET3",    "APARTMENT",
    "CITY",       "STATE",       "ZIP",             "ZIPEXT",       "DELIVERYPOINT", "ACCOUNT",
    "SECONDTINNOTICE", "RENTS",  "ROYALTIES",       "OTHER",        "FEDERAL",    "FISHING",
    "MEDICAL",    "SUBSTITUTE",  "DIRECTSALESINDICATOR", "CROPINSURANCE", "EXCESSGOLDENPARACHUTE",
    "ATTORNEYFEES", "STATE1",    "STATE1INCOME",    "STATE1INCOMETAX", "STATE2",  "STATE2INCOME",
    "STATE2INCOMETAX", "CREATEDATE", "CREATEUSER",  "UPDATEDATE",   "UPDATEUSER", "BULKTINRESULT",
    "BULKTINID",  "EMAIL",       "W9DATE",          "NOTES",        "CREATEDAY",  "UPDATEDAY",
    "RGUID",      "B1DATE",      "B2DATE",          "FATCA",        "SEC409A",    "NONQUAL",
    "NONEMPLOYEE", "FISHPURCHASED"};
static_assert(std::size(kMiscBackupColumns) == 61);

// 48 columns.
inline constexpr std::string_view kNecBackupColumns[] = {
    "ID",         "CORRECTEDG",  "CORRECTEDC",      "VOID",         "PRINTED",    "SUMMARY",
    "MAG",        "FOREIGN",     "CFSP",            "TINTYPE",      "TIN",        "NAME1",
    "NAME2",      "NAMECONTROL", "STREET",          "STREET2",      "STREET3",    "APARTMENT",
    "CITY",       "STATE",       "ZIP",             "ZIPEXT",       "DELIVERYPOINT", "ACCOUNT",
    "SECONDTINNOTICE", "FEDERAL", "STATE1",         "STATE1INCOME", "STATE1INCOMETAX", "STATE2",
    "STATE2INCOME", "STATE2INCOMETAX", "CREATEDATE", "CREATEUSER",  "UPDATEDATE", "UPDATEUSER",
    "BULKTINRESULT", "BULKTINID", "EMAIL",          "W9DATE",       "NOTES",      "CREATEDAY",
    "UPDATEDAY",  "RGUID",       "B1DATE",          "B2DATE",       "NONEMPLOYEE", "DIRECTSALESINDICATOR"};
static_assert(std::size(kNecBackupColumns) == 48);

} // namespace forms::misc_nec
