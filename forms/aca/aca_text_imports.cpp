// The text import layouts of the 1095 windows (see aca_text_imports.h).
#include "forms/aca/aca_text_imports.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace forms::aca {
namespace {

using formkit::TextImportCode;
using formkit::TextImportColumn;
using formkit::TextImportKind;
using enum formkit::TextImportKind;

// Builds the column lists of the text imports at compile time and joins them with their messages,
// code lists and links into four layouts. Each builder function fills an array of fixed size
// through a running index, so the order of its statements is the order of the columns, counted
// from 0. The helpers and the address block keep shared columns alike among the forms. The two
// covered-individual layouts come from one function and differ only in a warning text.
constexpr size_t kMonthRows = 13;

// The columns of each row of the 1095-C grid, all 12 months first.
constexpr std::array<std::string_view, kMonthRows> kOfferFields = {
    "JTDC", "JanC", "FebC", "MarC", "AprC", "MayC", "JunC", "JulC", "AugC", "SepC", "OctC", "NovC", "DecC"};
// Runs parallel to the offer, safe-harbor and ZIP lists: the builder reads all four with one month
// index, so the same position must mean the same month in each. Index 1 gives JanC, JanP, JanH and
// JanZ.
constexpr std::array<std::string_view, kMonthRows> kCostFields = {
    "JTDP", "JanP", "FebP", "MarP", "AprP", "MayP", "JunP", "JulP", "AugP", "SepP", "OctP", "NovP", "DecP"};
constexpr std::array<std::string_view, kMonthRows> kHarborFields = {
    "JTDH", "JanH", "FebH", "MarH", "AprH", "MayH", "JunH", "JulH", "AugH", "SepH", "OctH", "NovH", "DecH"};
constexpr std::array<std::string_view, kMonthRows> kZipFields = {
    "JTDZ", "JanZ", "FebZ", "MarZ", "AprZ", "MayZ", "JunZ", "JulZ", "AugZ", "SepZ", "OctZ", "NovZ", "DecZ"};
// Matched to kCostFields by position: index 3 pairs MarP with the MAR text. Reordering one list
// without the other would report the wrong month.
constexpr std::array<std::string_view, kMonthRows> kCostMessages = {
    "Emp. Cost for JTD (%s) is invalid.", "Emp. Cost for JAN (%s) is invalid.", "Emp. Cost for FEB (%s) is invalid.",
    "Emp. Cost for MAR (%s) is invalid.", "Emp. Cost for APR (%s) is invalid.", "Emp. Cost for MAY (%s) is invalid.",
    "Emp. Cost for JUN (%s) is invalid.", "Emp. Cost for JUL (%s) is invalid.", "Emp. Cost for AUG (%s) is invalid.",
    "Emp. Cost for SEP (%s) is invalid.", "Emp. Cost for OCT (%s) is invalid.", "Emp. Cost for NOV (%s) is invalid.",
    "Emp. Cost for DEC (%s) is invalid."};
// The months of coverage of the 1095-B and of a covered individual.
constexpr std::array<std::string_view, kMonthRows> kMonthFlags = {
    "JTD", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The offer codes of line 14 and the safe-harbor codes of line 16, each
// taken exactly as written (the field they go to is the column's own).
constexpr TextImportCode kOfferCodes[] = {
    {"1A"}, {"1B"}, {"1C"}, {"1D"}, {"1E"}, {"1F"}, {"1G"},
    {"1H"}, {"1J"}, {"1K"}, {"1L"}, {"1M"}, {"1N"}, {"1O"},
    {"1P"}, {"1Q"}, {"1R"}, {"1S"}, {"1T"}, {"1U"}};
constexpr TextImportCode kHarborCodes[] = {{"2A"}, {"2B"}, {"2C"}, {"2D"},
                                           {"2E"}, {"2F"}, {"2G"}, {"2H"}};
// The origin of coverage codes of the 1095-B, in either case.
constexpr TextImportCode kOriginCodes[] = {{"A"}, {"B"}, {"C"}, {"D"},
                                           {"E"}, {"F"}, {"G"}};

constexpr std::string_view kBadOffer = "Invalid Offer of Coverage Code: ";
constexpr std::string_view kBadHarbor = "Invalid Section 4980H Safe Harbor Code: ";
constexpr std::string_view kBadOrigin = "Invalid Origin of Health Coverage: ";
constexpr std::string_view kSponsorTooLong = "Sponsor ID \"%s\" on record %u exceeds 8 characters";
constexpr std::string_view kSponsorCharacters = "Sponsor ID \"%s\" on record %u contains unacceptable characters";
constexpr std::string_view kNoMonths = "Months of Coverage not specified";
constexpr std::string_view kSsnOrBirthDate = "SSN or Date of Birth required";
// The limit also stands as a written "8" in kSponsorTooLong, so the two have to change together.
constexpr uint8_t kSponsorIdWidth = 8;

constexpr TextImportColumn Plain(std::string_view field) { return {.field = field}; }
constexpr TextImportColumn Upper(std::string_view field) { return {.field = field, .upperCase = true}; }
// Only the 1095-B's months of coverage pass `everyRow` as true; the other flags, a covered
// individual's months among them, keep the default.
constexpr TextImportColumn FlagColumn(std::string_view field, bool everyRow = false) {
    return {.field = field, .kind = TextImportKind::Flag, .everyRow = everyRow};
}
// The 1095-C gives only a message, so its SSN stands alone. The 1095-B and the covered individuals
// also name BirthDate as `orField`, in line with their message that asks for either one.
constexpr TextImportColumn PersonSsn(std::string_view emptyMessage, std::string_view orField = {}) {
    return {.field = "TIN", .kind = Ssn, .emptyMessage = emptyMessage, .blanksOnly = true, .orField = orField};
}
constexpr TextImportColumn BirthDate() { return {.field = "BirthDate", .kind = Date, .centuryPivot = true}; }

// The address block of both masters, columns 9 to 20 of the 1095-C.
constexpr std::array<TextImportColumn, 12> kAddress = {
    Plain("Street"),      Plain("Street2"),      Plain("City"),        Upper("State"),
    Plain("Zip"),         Plain("ZipExt"),       Plain("DeliveryPoint"), FlagColumn("Foreign"),
    Plain("ForeignCity"), Plain("ForeignState"), Plain("ForeignPostalCode"), Upper("CountryCode")};

// ---- The 1095-C employee: 79 columns.
constexpr size_t k1095CColumnCount = 79;
// The pieces add up to the declared size: 7 plain columns, the name control, the SSN, 12 address
// columns, Age, PlanStart and SelfInsured make 24; 13 rows of 4 add 52; Printed, Email and the
// client column bring it to 79. A column added or removed here needs k1095CColumnCount changed
// with it.
constexpr std::array<TextImportColumn, k1095CColumnCount> Employee() {
    std::array<TextImportColumn, k1095CColumnCount> columns{};
    size_t at = 0;
    for (const std::string_view field : {"ImportID", "Control", "EmployeeId", "FirstName", "MiddleInitial", "LastName",
                                         "Suffix"})
        columns[at++] = Plain(field);
    columns[at++] = Upper("NameControl");
    columns[at++] = PersonSsn("SSN is required");
    for (const TextImportColumn& column : kAddress) columns[at++] = column;
    columns[at++] = Plain("Age");
    columns[at++] = {.field = "PlanStart", .everyRow = true, .keepWhenEmpty = true, .zeroFill = 2};
    columns[at++] = FlagColumn("SelfInsured");
    // The grid is laid out month by month, not field by field: a row starts at column 24 + 4 *
    // month. JTDC to JTDZ take 24 to 27, JanC starts at 28, and DecZ ends the grid at 75.
    for (size_t month = 0; month < kMonthRows; ++month) {
        // Checked as the months come, the offer codes first, then the
        // costs, then the safe-harbor codes.
        columns[at++] = {.field = kOfferFields[month], .kind = Code, .message = kBadOffer, .codes = kOfferCodes,
                         .everyRow = true, .exactCase = true, .checkRank = 1};
        // The cost is the only grid column marked required, and it has a message for each month
        // where the codes share one text.
        columns[at++] = {.field = kCostFields[month], .kind = Float, .required = true,
                         .message = kCostMessages[month], .everyRow = true, .zeroLeaves = true, .checkRank = 2};
        columns[at++] = {.field = kHarborFields[month], .kind = Code, .message = kBadHarbor, .codes = kHarborCodes,
                         .everyRow = true, .exactCase = true, .checkRank = 3};
        // The ZIP code has no checkRank of its own, unlike the other three columns of the row.
        columns[at++] = {.field = kZipFields[month], .everyRow = true, .keepWhenEmpty = true, .zeroFill = 5};
    }
    columns[at++] = FlagColumn("Printed");
    columns[at++] = {.field = "Email", .kind = Email};
    // Names no field: the kind alone tells this column from the others.
    columns[at++] = {.kind = Client};
    return columns;
}
// Evaluated by the compiler, so a builder that writes past the end of its array does not compile.
// One that writes too few columns still does, and leaves default columns at the end.
constexpr auto k1095CColumns = Employee();

// ---- The 1095-B responsible individual: 39 columns.
constexpr size_t k1095BColumnCount = 39;
// Nine columns for the person, 12 for the address, the origin and the sponsor make 23; 13 month
// flags and the three closing columns make 39. The address block starts at column 9, as it does in
// the 1095-C.
constexpr std::array<TextImportColumn, k1095BColumnCount> ResponsibleIndividual() {
    std::array<TextImportColumn, k1095BColumnCount> columns{};
    size_t at = 0;
    for (const std::string_view field : {"ImportID", "Control", "FirstName", "MiddleInitial", "LastName", "Suffix"})
        columns[at++] = Plain(field);
    columns[at++] = Upper("NameControl");
    columns[at++] = PersonSsn(kSsnOrBirthDate, "BirthDate");
    columns[at++] = BirthDate();
    for (const TextImportColumn& column : kAddress) columns[at++] = column;
    // The same text serves as `message` and `emptyMessage`, so an empty origin reads like an
    // unknown one. There is no exactCase here, unlike the 1095-C's codes.
    columns[at++] = {.field = "OriginOfPolicy", .kind = Code, .message = kBadOrigin, .codes = kOriginCodes,
                     .emptyMessage = kBadOrigin, .everyRow = true};
    // Two messages because two things can be wrong with the value: its length against `width`, and
    // its characters.
    columns[at++] = {.field = "SponsorID", .kind = Identifier, .message = kSponsorTooLong, .width = kSponsorIdWidth,
                     .everyRow = true, .charsMessage = kSponsorCharacters};
    // Takes columns 23 (JTD) to 35 (Dec).
    for (const std::string_view month : kMonthFlags) columns[at++] = FlagColumn(month, true);
    columns[at++] = FlagColumn("Printed");
    columns[at++] = {.field = "Email", .kind = Email};
    columns[at++] = {.kind = Client};
    return columns;
}
constexpr auto k1095BColumns = ResponsibleIndividual();

// ---- A covered individual: 22 columns.
constexpr size_t kCoveredColumnCount = 22;
// Five plain columns, the name control, the SSN and the birth date make 8; the months take 8 to 20
// and the client column is 21, which gives 22. FirstName at 1 and LastName at 3 are the positions
// kNameColumns refers to, so inserting a column before them means changing that list too.
constexpr std::array<TextImportColumn, kCoveredColumnCount> CoveredIndividual() {
    std::array<TextImportColumn, kCoveredColumnCount> columns{};
    size_t at = 0;
    for (const std::string_view field : {"ImportID", "FirstName", "MiddleInitial", "LastName", "Suffix"})
        columns[at++] = Plain(field);
    columns[at++] = Upper("NameControl");
    columns[at++] = PersonSsn(kSsnOrBirthDate, "BirthDate");
    columns[at++] = BirthDate();
    for (const std::string_view month : kMonthFlags) columns[at++] = FlagColumn(month);
    columns[at++] = {.kind = Client};
    return columns;
}
constexpr auto kCoveredColumns = CoveredIndividual();

// Paired with every layout below as `newRowTexts`: the imports have no column for the TIN type,
// and this gives it the value "SSN".
constexpr formkit::TextImportFixedText kSsnType[] = {{"TINType", "SSN"}};
// The return is looked up by Import ID, but the covered row is tied to it by RGuid, which has the
// same name on both sides.
constexpr formkit::TextImportLink kByRGuid[] = {{"RGuid", "RGuid"}};
// The last name, then the first name of a line without an Import ID.
constexpr uint8_t kNameColumns[] = {3, 1};
// Set only on the two layouts of returns; the covered individuals have no rollup. The index has to
// be one over `keyField`.
constexpr formkit::TextImportRollup kRollupBySsn{.keyField = "TIN", .index = "IX_TIN"};

// The caller supplies only the warning for an Import ID that matches no return, since its wording
// names an employee or a responsible individual. The two places in `noKeyWarning` go with the two
// entries of kNameColumns, columns 3 and 1, so a line reads "Smith, Ann". `oneFlagOf` covers all
// 13 flags, JTD included, so a year-round flag counts as months given.
constexpr formkit::TextImportLayout CoveredLayout(std::string_view unknownKey) {
    return {.columns = kCoveredColumns,
            .master = {.keyField = "ImportID", .index = "IX_IMPORTID", .links = kByRGuid},
            .openFilter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*",
            .openFilterIndex = 1,
            .oneFlagOf = kMonthFlags,
            .oneFlagMessage = kNoMonths,
            .newRowTexts = kSsnType,
            .openTitle = "Locate the Covered Individual Text File for Client \"%s\"",
            .fileKind = "Covered Individual",
            .unknownKeyWarning = unknownKey,
            .noKeyWarning = "An Import ID was not specified for %s, %s",
            .noKeyColumns = kNameColumns};
}

} // namespace

// A const at namespace scope is private to its source file unless declared extern first; the
// included header does that, and so the other sources can link to these layouts.
const formkit::TextImportLayout k1095CTextImport{
    .columns = k1095CColumns,
    .rollup = kRollupBySsn,
    .openFilter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*",
    .openFilterIndex = 1,
    .newRowTexts = kSsnType,
};

// Differs from the 1095-C layout in its columns alone. It sets no `oneFlagOf`, so the text about
// missing months belongs to the covered individuals only.
const formkit::TextImportLayout k1095BTextImport{
    .columns = k1095BColumns,
    .rollup = kRollupBySsn,
    .openFilter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*",
    .openFilterIndex = 1,
    .newRowTexts = kSsnType,
};

// The two places in the warning stand for the Import ID first and the client second; the 1095-B
// text below keeps the same order.
const formkit::TextImportLayout k1095CCoveredIndividualsImport =
    CoveredLayout("An Employee with Import ID \"%s\" was not found on client \"%s\"");
const formkit::TextImportLayout k1095BCoveredIndividualsImport =
    CoveredLayout("A Responsible Individual with Import ID \"%s\" was not found on client \"%s\"");

} // namespace forms::aca
