// The columns of the 1099-CAP, 1099-PATR and 1099-LTC per-form backup
// files, in the order the files hold them (the header line is these
// names): every stored field of the return table but the auto-increment
// Counter, in the order the backup files have always had. The restore
// reads a file by its header, so older files still restore.
#pragma once

#include <iterator>
#include <string_view>

namespace forms::cap_patr_ltc {

inline constexpr std::string_view kCapBackupColumns[] = {
    "ID",          "CORRECTEDG",    "CORRECTEDC",    "VOID",       "PRINTED",    "SUMMARY",    "MAG",
    "FOREIGN",     "TINTYPE",       "TIN",           "NAME1",      "NAME2",      "NAMECONTROL", "STREET",
    "STREET2",     "STREET3",       "APARTMENT",     "CITY",       "STATE",      "ZIP",        "ZIPEXT",
    "DELIVERYPOINT", "ACCOUNT",     "TRANSACTIONDATE", "RECEIPTS", "SHARES",     "CLASSES",    "CREATEDATE",
    "CREATEUSER",  "UPDATEDATE",    "UPDATEUSER",    "BULKTINRESULT", "BULKTINID", "EMAIL",    "W9DATE",
    "NOTES",       "CREATEDAY",     "UPDATEDAY",     "RGUID",      "B1DATE",     "B2DATE"};
static_assert(std::size(kCapBackupColumns) == 41);

inline constexpr std::string_view kPatrBackupColumns[] = {
    "ID",           "CORRECTEDG",     "CORRECTEDC",   "VOID",          "PRINTED",     "SUMMARY",
    "MAG",          "FOREIGN",        "CFSP",         "TINTYPE",       "TIN",         "NAME1",
    "NAME2",        "NAMECONTROL",    "STREET",       "STREET2",       "STREET3",     "APARTMENT",
    "CITY",         "STATE",          "ZIP",          "ZIPEXT",        "DELIVERYPOINT", "ACCOUNT",
    "SECONDTINNOTICE", "PATRONAGE",   "NONPATRONAGE", "PERUNITRETAIN", "FEDERAL",     "REDEMPTION",
    "DOMESTICDEDUCTION", "INVESTMENTCREDIT", "WORKOPPORTUNITYCREDIT", "CREATEDATE", "CREATEUSER", "UPDATEDATE",
    "UPDATEUSER",   "BULKTINRESULT",  "BULKTINID",    "EMAIL",         "W9DATE",      "NOTES",
    "CREATEDAY",    "UPDATEDAY",      "RGUID",        "B1DATE",        "B2DATE",      "QUALIFIEDPAYMENTS",
    "QUALIFIEDITEMS", "SSTBITEMS",    "BOX12",        "BOX12TYPE",     "SPECCOOP"};
static_assert(std::size(kPatrBackupColumns) == 53);

inline constexpr std::string_view kLtcBackupColumns[] = {
    "ID",          "CORRECTEDG",  "CORRECTEDC", "VOID",       "PRINTED",    "SUMMARY",     "MAG",
    "FOREIGN",     "TINTYPE",     "TIN",        "NAME1",      "NAME2",      "NAMECONTROL", "STREET",
    "STREET2",     "STREET3",     "APARTMENT",  "CITY",       "STATE",      "ZIP",         "ZIPEXT",
    "DELIVERYPOINT", "ACCOUNT",   "QUALIFIED",  "BOX1",       "BOX2",       "PERDIEM",     "REIMBURSED",
    "INSTIN",      "INSNAME1",    "INSNAME2",   "INSSTREET",  "INSSTREET2", "INSSTREET3",  "INSCITY",
    "INSSTATE",    "INSZIP",      "CHRONIC",    "TERMINAL",   "CERTIFIED",  "CREATEDATE",  "CREATEUSER",
    "UPDATEDATE",  "UPDATEUSER",  "BULKTINRESULT", "BULKTINID", "EMAIL",    "W9DATE",      "NOTES",
    "CREATEDAY",   "UPDATEDAY",   "RGUID",      "B1DATE",     "B2DATE"};
static_assert(std::size(kLtcBackupColumns) == 54);

} // namespace forms::cap_patr_ltc
