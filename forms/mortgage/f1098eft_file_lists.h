// The lists of columns the 1098-E, 1098-F and 1098-T files carry, each in
// its file's order: the per-form backup (every stored column but Counter,
// in the order the files have always had), the print-and-mail line after
// the filer's columns, and the columns an export offers beside the twelve
// name and address columns; and each window's Order By items, Locate grid,
// register listing texts and roll-forward lists.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

#include <iterator>
#include <string_view>

namespace forms::mortgage::f1098eft {

// ---- Backup

inline constexpr std::string_view k1098EBackupColumns[] = {
    "Id",         "CorrectedG", "CorrectedC", "Void",       "Printed",    "Summary",       "Mag",
    "Foreign",    "TINType",    "TIN",        "Name1",      "Name2",      "NameControl",   "Street",
    "Street2",    "Street3",    "Apartment",  "City",       "State",      "Zip",           "ZipExt",
    "DeliveryPoint", "Account", "Box1",       "Box2",       "CreateDate", "CreateUser",    "UpdateDate",
    "UpdateUser", "BulkTinResult", "BulkTinId", "Email",    "W9Date",     "Notes",         "CreateDay",
    "UpdateDay",  "RGuid",      "B1Date",     "B2Date"};
// The count catches a column dropped or added by mistake, but not two columns swapped or a name
// misspelt; those must be checked by eye, since the file depends on the order.
static_assert(std::size(k1098EBackupColumns) == 39);

// The order is the file's own, not the form's: Restitution follows Total, while Violation, Court
// and CaseName stand at the very end. W9Date comes after RGuid and Notes after B2Date, where the
// other two lists have both right behind Email. Do not bring the three lists into line with each
// other, as that would move the columns of existing files.
inline constexpr std::string_view k1098FBackupColumns[] = {
    "Id",          "CorrectedG",  "CorrectedC", "Void",       "Printed",    "Summary",    "Mag",
    "Foreign",     "TINType",     "TIN",        "Name1",      "Name2",      "NameControl", "Street",
    "Street2",     "Street3",     "Apartment",  "City",       "State",      "Zip",        "ZipExt",
    "DeliveryPoint", "Total",     "Restitution", "Compliance", "OrderDate", "CaseNumber", "Code",
    "CreateDate",  "CreateUser",  "UpdateDate", "UpdateUser", "BulkTinResult", "BulkTinId", "Email",
    "CreateDay",   "UpdateDay",   "RGuid",      "W9Date",     "B1Date",     "B2Date",     "Notes",
    "Violation",   "Court",       "CaseName"};
// 36 columns are common to the three backups and nine are this form's own: six from Total to Code
// and the three at the end, 45 together. The 1098-E adds three to the same 36, which gives its 39.
static_assert(std::size(k1098FBackupColumns) == 45);

// The form's own columns run from Account to Box10 in one block, except TINIndicator, which stands
// last, behind B2Date. Code that looks for the form's values by position has to allow for that
// gap.
inline constexpr std::string_view k1098TBackupColumns[] = {
    "Id",          "CorrectedG", "CorrectedC", "Void",       "Printed",    "Summary",       "Mag",
    "Foreign",     "TINType",    "TIN",        "Name1",      "Name2",      "NameControl",   "Street",
    "Street2",     "Street3",    "Apartment",  "City",       "State",      "Zip",           "ZipExt",
    "DeliveryPoint", "Account",  "Box1",       "Box4",       "Box5",       "Box6",          "Box7",
    "Halftime",    "Graduate",   "Box10",      "CreateDate", "CreateUser", "UpdateDate",    "UpdateUser",
    "BulkTinResult", "BulkTinId", "Email",     "W9Date",     "Notes",      "CreateDay",     "UpdateDay",
    "RGuid",       "B1Date",     "B2Date",     "TINIndicator"};
// The 36 common columns and ten of this form: Account, six numbered boxes, the two student flags
// and TINIndicator. A new stored column needs its name above and this number raised together, or
// the build stops here.
static_assert(std::size(k1098TBackupColumns) == 46);

// ---- Print and mail

inline constexpr std::string_view k1098EPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1", "Name2", "Street", "Street2", "Apartment", "Foreign",
    "Street3",    "City",       "State", "Zip",   "ZipExt", "Account", "Box1",      "Box2"};
// The first 13 columns, CorrectedG to ZipExt, are the same on the three lines; the form's nine
// follow. Their order differs from the backup's: Violation comes second and Court stands before
// CaseNumber, so neither list can be used in place of the other.
inline constexpr std::string_view k1098FPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1",      "Name2",     "Street", "Street2",    "Apartment", "Foreign",
    "Street3",    "City",       "State",      "Zip",       "ZipExt", "Total",      "Violation", "Restitution",
    "Compliance", "OrderDate",  "Court",      "CaseNumber", "CaseName", "Code"};
// After the 13 common columns come Account and the boxes, with the two flags between Box7 and
// Box10, as in the backup. Foreign stands before Street3 on each of the three lines, so the
// address columns are not contiguous.
inline constexpr std::string_view k1098TPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1", "Name2", "Street", "Street2", "Apartment", "Foreign",
    "Street3",    "City",       "State", "Zip",   "ZipExt", "Account", "Box1",      "Box4",
    "Box5",       "Box6",       "Box7",  "Halftime", "Graduate", "Box10"};
// The 1098-F's print-and-mail line carries the client's tax year.
inline constexpr formkit::PrintAndMailClientColumn k1098FMailColumns[] = {{.header = "TaxYear", .column = "TaxYear"}};

// ---- Export

inline constexpr std::string_view k1098EExportAvailable[] = {
    "Email",      "BulkTinResult", "NameControl", "Account", "Box1",    "Box2",    "CreateDate", "CreateUser",
    "UpdateDate", "UpdateUser",    "Printed",     "Summary", "Mag",     "W9Date",  "TaxpayerID"};
// The nine columns of the form stand between NameControl and CreateDate in the print-and-mail
// order, not the backup's. There is no Account, because the case number takes that role on this
// form.
inline constexpr std::string_view k1098FExportAvailable[] = {
    "Email",      "BulkTinResult", "NameControl", "Total",      "Violation",  "Restitution", "Compliance",
    "OrderDate",  "Court",         "CaseNumber",  "CaseName",   "Code",       "CreateDate",  "CreateUser",
    "UpdateDate", "UpdateUser",    "Printed",     "Summary",    "Mag",        "W9Date",      "TaxpayerID"};
// Here Box10 precedes Halftime and Graduate, whereas the backup and the mail line put it after
// them. TINIndicator comes just before TaxpayerID, which closes each of the three export lists.
inline constexpr std::string_view k1098TExportAvailable[] = {
    "Email",      "BulkTinResult", "NameControl", "Account",    "Box1",     "Box4",     "Box5",    "Box6",
    "Box7",       "Box10",         "Halftime",    "Graduate",   "CreateDate", "CreateUser", "UpdateDate",
    "UpdateUser", "Printed",       "Summary",     "Mag",        "W9Date",   "TINIndicator", "TaxpayerID"};

// ---- Order By

inline constexpr formkit::OrderByItem k1098EOrderBy[] = {
    {"Account", "muMainOrderByAccount", "IX_ACCOUNT"},
    {"Apartment", "muMainOrderByApartment", "IX_APARTMENT"},
    {"Borrower Name", "muMainOrderByBorrowerName", "IX_NAME1"},
    {"Name Control", "muMainOrderByNameControl", "IX_NAMECONTROL"},
    {"Natural Order", "muMainOrderBySequence", "IX_DEFAULT"},
    {"Taxpayer ID", "muMainOrderByTaxpayerID", "IX_TIN"},
    {"Zip Code", "muMainOrderByZip", "IX_ZIP"},
};
// Each item gives the caption, the menu item's name and the index it selects. Case Number on
// IX_CASE takes the place of Account, and there is no Apartment item.
inline constexpr formkit::OrderByItem k1098FOrderBy[] = {
    {"Case Number", "muMainOrderByCaseNumber", "IX_CASE"},
    {"Payer Name", "muMainOrderByPayerName", "IX_NAME1"},
    {"Name Control", "muMainOrderByNameControl", "IX_NAMECONTROL"},
    {"Natural Order", "muMainOrderBySequence", "IX_DEFAULT"},
    {"Taxpayer ID", "muMainOrderByTaxpayerID", "IX_TIN"},
    {"Zip Code", "muMainOrderByZip", "IX_ZIP"},
};
// Student Name uses IX_NAME1 just as the borrower's and the payer's name do; only the caption and
// the menu name differ. Natural Order is IX_DEFAULT, the index the 1098-T's hook also selects to
// find the last return.
inline constexpr formkit::OrderByItem k1098TOrderBy[] = {
    {"Account", "muMainOrderByAccount", "IX_ACCOUNT"},
    {"Apartment", "muMainOrderByApartment", "IX_APARTMENT"},
    {"Name Control", "muMainOrderByNameControl", "IX_NAMECONTROL"},
    {"Natural Order", "muMainOrderBySequence", "IX_DEFAULT"},
    {"Student Name", "muMainOrderByStudentName", "IX_NAME1"},
    {"Taxpayer ID", "muMainOrderByTaxpayerID", "IX_TIN"},
    {"Zip Code", "muMainOrderByZip", "IX_ZIP"},
};

// ---- Locate grids

inline constexpr formkit::LocateGrid k1098ELocateGrid{.nameTitle = "Borrower's Name", .nameWidth = 19,
                                                      .accountWidth = 20};
// No account width is given, since the form has no account; the field keeps the default of
// LocateGrid.
inline constexpr formkit::LocateGrid k1098FLocateGrid{.nameTitle = "Payer's Name", .nameWidth = 25};
inline constexpr formkit::LocateGrid k1098TLocateGrid{.nameTitle = "Student's Name", .nameWidth = 25,
                                                      .accountWidth = 15};

// ---- Register listings: the record noun in the name column and the count.

inline constexpr formkit::RegisterListingTexts k1098ERegisterListing{
    .NameCaption = "               Borrower's Name                ",
    .AccountCaption = "     Account Number     ",
    .NaturalOrderSubtitle = true,
    .TotalCaption = "Total borrowers recorded:",
    .NameSubtitle = "Sorted by Borrower Name",
    .LineFontSize = 8,
    .HeaderFontSize = 9,
};
// The blanks around the column captions are part of the text, so changing a caption's words means
// adjusting them too.
inline constexpr formkit::RegisterListingTexts k1098FRegisterListing{
    .NameCaption = "                 Payer's Name                ",
    .AccountCaption = "        Case No        ",
    .NaturalOrderSubtitle = true,
    .TotalCaption = "Total payers recorded:",
    .NameSubtitle = "Sorted by Payer Name",
    // The 1098-F has no account: its case number stands in the column.
    .AccountColumn = "CaseNumber",
    .LineFontSize = 9,
    .HeaderFontSize = 10,
    // A case number longer than 16 characters prints a size smaller.
    .AccountShrinkAfter = 16,
    .AccountShrinkFontSize = 8,
};
// AccountColumn and the two shrink settings are left at their defaults; only the 1098-F sets them.
// The sizes match the 1098-E's, one point below the 1098-F's.
inline constexpr formkit::RegisterListingTexts k1098TRegisterListing{
    .NameCaption = "                 Student's Name                   ",
    .AccountCaption = "Service Provider/Acct No",
    .NaturalOrderSubtitle = true,
    .TotalCaption = "Total students recorded:",
    .NameSubtitle = "Sorted by Student Name",
    .LineFontSize = 8,
    .HeaderFontSize = 9,
};

// ---- Roll forward: the form's own columns always, the amounts and flags
// unless the year is initialized.

inline constexpr std::string_view k1098FRollOwn[] = {"Court", "CaseNumber", "CaseName", "Code"};
// The indicator describes the student's TIN and not the year's figures, so it belongs with the
// columns that are carried regardless.
inline constexpr std::string_view k1098TRollOwn[] = {"TINIndicator"};
// The 1098-E has no list of own columns beside this one.
inline constexpr std::string_view k1098ERollAmounts[] = {"Box1", "Box2"};
// OrderDate counts with the amounts, so an initialized year starts without it while the court and
// case columns remain. Together with the four own columns this covers the form's nine.
inline constexpr std::string_view k1098FRollAmounts[] = {"Total", "Violation", "Restitution", "Compliance",
                                                         "OrderDate"};
// The two student flags are treated like amounts here, so initializing the year drops them along
// with the boxes.
inline constexpr std::string_view k1098TRollAmounts[] = {"Box1", "Box4",     "Box5",     "Box6",
                                                         "Box7", "Halftime", "Graduate", "Box10"};

} // namespace forms::mortgage::f1098eft
