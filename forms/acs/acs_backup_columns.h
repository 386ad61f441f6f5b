// The columns of the 1099-A, 1099-C and 1099-S per-form backup files, in
// the order the files hold them (the header line is these names): every
// stored field of the return table but the auto-increment Counter, in the
// order the backup files have always had. The restore reads a file by its
// header, so older files still restore.
#pragma once

#include <iterator>
#include <string_view>

namespace forms::acs {

// 43 columns.
inline constexpr std::string_view kABackupColumns[] = {
    "ID",          "CORRECTEDG",    "CORRECTEDC", "VOID",         "PRINTED",      "SUMMARY",    "MAG",
    "FOREIGN",     "TINTYPE",       "TIN",        "NAME1",        "NAME2",        "NAMECONTROL", "STREET",
    "STREET2",     "STREET3",       "APARTMENT",  "CITY",         "STATE",        "ZIP",        "ZIPEXT",
    "DELIVERYPOINT", "ACCOUNT",     "ACQUIRED",   "RESPONSIBLE",  "BALANCE",      "FAIRMARKET", "DESCRIPTION1",
    "DESCRIPTION2", "CREATEDATE",   "CREATEUSER", "UPDATEDATE",   "UPDATEUSER",   "BULKTINRESULT", "BULKTINID",
    "EMAIL",       "W9DATE",        "NOTES",      "CREATEDAY",    "UPDATEDAY",    "RGUID",      "B1DATE",
    "B2DATE"};
static_assert(std::size(kABackupColumns) == 43);

// 46 columns.
inline constexpr std::string_view kCBackupColumns[] = {
    "ID",          "CORRECTEDG",    "CORRECTEDC", "VOID",         "PRINTED",      "SUMMARY",    "MAG",
    "FOREIGN",     "TINTYPE",       "TIN",        "NAME1",        "NAME2",        "NAMECONTROL", "STREET",
    "STREET2",     "STREET3",       "APARTMENT",  "CITY",         "STATE",        "ZIP",        "ZIPEXT",
    "DELIVERYPOINT", "ACCOUNT",     "CANCELED",   "AMOUNT",       "INTEREST",     "FAIRMARKET", "DESCRIPTION1",
    "DESCRIPTION2", "CREATEDATE",   "CREATEUSER", "UPDATEDATE",   "UPDATEUSER",   "DESCRIPTION3", "LIABLE",
    "BULKTINRESULT", "BULKTINID",   "EMAIL",      "ECODE",        "W9DATE",       "NOTES",      "CREATEDAY",
    "UPDATEDAY",   "RGUID",         "B1DATE",     "B2DATE"};
static_assert(std::size(kCBackupColumns) == 46);

// 46 columns.
inline constexpr std::string_view kSBackupColumns[] = {
    "ID",          "CORRECTEDG",    "CORRECTEDC", "VOID",         "PRINTED",      "SUMMARY",    "MAG",
    "FOREIGN",     "TINTYPE",       "TIN",        "NAME1",        "NAME2",        "NAMECONTROL", "STREET",
    "STREET2",     "STREET3",       "APARTMENT",  "CITY",         "STATE",        "ZIP",        "ZIPEXT",
    "DELIVERYPOINT", "ACCOUNT",     "CLOSING",    "GROSS",        "DESCRIPTION1", "DESCRIPTION2", "DESCRIPTION3",
    "DESCRIPTION4", "RECEIVE",      "TAX",        "CREATEDATE",   "CREATEUSER",   "UPDATEDATE", "UPDATEUSER",
    "BULKTINRESULT", "BULKTINID",   "EMAIL",      "W9DATE",       "NOTES",        "CREATEDAY",  "UPDATEDAY",
    "RGUID",       "B1DATE",        "B2DATE",     "FOREIGNTRANSFEROR"};
static_assert(std::size(kSBackupColumns) == 46);

} // namespace forms::acs
