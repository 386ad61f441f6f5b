// The 5498, 5498-ESA and 5498-SA descriptions as pure functions: what each
// window is (class, codes, captions, size, the 5498's tab order and box 11's
// year); the 5498 post's refusal of a postponed contribution without its
// year; Verify's lines of their returns; the sums and the 1096 total of
// Totals; the backup files' 61, 39 and 45 columns; the roll forward's
// fields with and without Initialize; and the text imports' lines passed
// or refused.
#include "datamodel/bad_import_errors.h"
#include "datamodel/string_resources.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/description/form_totals.h"
#include "formkit/description/form_verify.h"
#include "formkit/description/return_entry_checks.h"
#include "formkit/files/roll_forward_run.h"
#include "formkit/files/text_import_line.h"
#include "forms/retirement/f5498_hooks.h"
#include "forms/retirement/f5498_years.h"
#include "forms/retirement/retirement_descriptions.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/map_verify_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace f5498_rules_test {
namespace {

using forms::retirement::k5498Description;
using forms::retirement::k5498EsaDescription;
using forms::retirement::k5498SaDescription;

const Box* BoxOf(const FormDescription& form, std::string_view field) {
    for (const Box& box : form.boxes)
        if (box.field == field) return &box;
    return nullptr;
}

TEST(F5498Descriptions, EachWindowIsWhatItsFormSays) {
    const struct {
        const FormDescription& form;
        int type;
        std::string_view className, noun, code, omb, filerTin, tin, name;
        int width, height;
        bool cfsp;
        TransmittalTypeBoxRow row;
    } cases[] = {
        {k5498Description, 24, "Tql5498", "participant", "L", "OMB No. 1545-0747", "TRUSTEE'S or ISSUER'S TIN",
         "PARTICIPANT'S TIN", "PARTICIPANT'S name", 734, 464, true, TransmittalTypeBoxRow::Second},
        {k5498EsaDescription, 25, "Tql5498ESA", "beneficiary", "V", "OMB No. 1545-1815", "TRUSTEE'S / ISSUER'S TIN",
         "BENEFICIARY'S TIN", "BENEFICIARY'S name", 730, 377, false, TransmittalTypeBoxRow::Second},
        {k5498SaDescription, 26, "Tql5498MSA", "participant", "K", "OMB No. 1545-1518", "TRUSTEE'S TIN",
         "PARTICIPANT'S TIN", "PARTICIPANT'S name", 741, 375, false, TransmittalTypeBoxRow::Third},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_EQ(c.form.formType, c.type);
        EXPECT_EQ(c.form.className, c.className);
        EXPECT_EQ(c.form.recordNoun, c.noun);
        EXPECT_EQ(c.form.returnTypeCode, c.code);
        EXPECT_EQ(c.form.frame.width, c.width);
        EXPECT_EQ(c.form.frame.height, c.height);
        EXPECT_EQ(c.form.frame.ombCaption, c.omb);
        EXPECT_EQ(c.form.frame.filerTinCaption, c.filerTin);
        ASSERT_NE(BoxOf(c.form, "TIN"), nullptr);
        EXPECT_EQ(BoxOf(c.form, "TIN")->caption, c.tin);
        EXPECT_EQ(BoxOf(c.form, "Name1")->caption, c.name);
        // Only the 5498 is in the combined federal/state program.
        EXPECT_EQ(c.form.efile.filing.combinedFederalState, c.cfsp);
        EXPECT_EQ(c.form.window.locateGrid.cfsp, c.cfsp);
        EXPECT_EQ(BoxOf(c.form, "CFSP") != nullptr, c.cfsp);
        EXPECT_EQ(c.form.totals.transmittalTypeBoxRow, c.row);
        EXPECT_TRUE(CellsAreDistinct(c.form.boxes));
        EXPECT_TRUE(c.form.totals.withheld1096.empty());
    }
}

TEST(F5498Descriptions, The5498BoxesComeInTheFormsTabOrder) {
    std::vector<std::string_view> fields;
    for (const Box& box : k5498Description.boxes)
        if (!box.field.empty() && box.tabStop) fields.push_back(box.field);
    const std::vector<std::string_view> order = {
        "TINType", "TIN", "Name1", "NameControl", "Street", "Apartment", "City", "State", "Zip", "ZipExt",
        "Account", "CFSP", "DeliveryPoint", "Foreign", "Email", "IRA", "Rollover", "RothIRAConversion", "Rechar",
        "FairMarket", "LifeInsurance", "IRAInd", "SEPInd", "SIMPLEInd", "RothIRAInd", "SEP", "SIMPLE", "RothIRA",
        "RMDInd", "Box12a", "Box12b", "Box13a", "Box13b", "Box13c", "Box14a", "Box14b", "Box15a", "Box15b"};
    EXPECT_EQ(fields, order);
    // Box 11 names the year after the tax year; box 7's check boxes carry
    // their labels; box 12a reads two-digit years from 1950.
    EXPECT_EQ(BoxOf(k5498Description, "RMDInd")->caption, "11 Check if RMD for 2025");
    for (const auto& [field, label] : std::vector<std::pair<std::string_view, std::string_view>>{
             {"IRAInd", "(IRA)"}, {"SEPInd", "(SEP)"}, {"SIMPLEInd", "(SIMPLE)"}, {"RothIRAInd", "(Roth IRA)"}}) {
        EXPECT_EQ(BoxOf(k5498Description, field)->caption, label);
        EXPECT_TRUE(BoxOf(k5498Description, field)->checkText);
    }
    EXPECT_EQ(BoxOf(k5498Description, "Box12a")->kind, BoxKind::Date);
    EXPECT_EQ(BoxOf(k5498Description, "Box12a")->yearEpoch, 1950);
    EXPECT_EQ(BoxOf(k5498Description, "Box13b")->pattern, "199[0-9]|2[0-9]{3}");
    // The 5498-SA's boxes name the tax year and the next.
    EXPECT_EQ(BoxOf(k5498SaDescription, "Box1")->caption,
              "1 Employee or self-employed\nperson's Archer MSA contrib.\nmade in 2024, 2025 for 2024");
    EXPECT_EQ(BoxOf(k5498SaDescription, "Box3")->caption, "3 Total HSA or Archer MSA contrib. made in 2025 for 2024");
}

TEST(F5498Hooks, Box12aEndsTwoYearsAfterTheTaxYearAndBox7NamesTheLastKind) {
    EXPECT_EQ(forms::retirement::Latest12aDate(2024), platform::EncodeDate(2026, 12, 31));
    const struct {
        bool ira, sep, simple, roth;
        std::string text;
    } cases[] = {
        {false, false, false, false, ""},       {true, false, false, false, "[TRADITIONAL IRA]"},
        {false, true, false, false, "[SEP IRA]"}, {false, false, true, false, "[SIMPLE IRA]"},
        {true, false, false, true, "[ROTH IRA]"}, {true, true, true, false, "[SIMPLE IRA]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forms::retirement::KindOfAccountText(c.ira, c.sep, c.simple, c.roth), c.text);
    EXPECT_EQ(forms::retirement::kRmdReportLine, "*** RMD FOR 2025 ***");
}

// Jane, a participant of client C001 in California.
ReturnValues Jane(const ReturnValues& changes = {}) {
    ReturnValues values{{"TIN", "412345678"}, {"TINType", "SSN"}, {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
                        {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"},      {"CFSP", "CA"},
                        {"Summary", "True"}};
    for (const auto& [field, value] : changes) values[field] = value;
    return values;
}

std::optional<EntryCheckFailure> FirstRefusal(const FormDescription& form, const ReturnValues& values,
                                              bool correctionClient = false) {
    const auto text = [&values](std::string_view field) {
        const auto found = values.find(field);
        return found != values.end() ? found->second : std::string();
    };
    const EntryRecordView view{.Text = text,
                               .Flag = [text](std::string_view field) { return text(field) == "True"; },
                               .Amount = [text](std::string_view field) {
                                   const std::string amount = text(field);
                                   return amount.empty() ? int64_t{0} : TenThousandthsOf(amount);
                               }};
    return FirstFailingCheck(
        form, view, {.TinText = text("TIN"), .TinTypeText = text("TINType"), .CorrectionClient = correctionClient});
}

TEST(F5498Rules, APostponedContributionWantsItsYear) {
    const std::string kYear = "Specify the year to which the postponed contribution was credited";
    const struct {
        const char* name;
        ReturnValues record;
        std::string message;
        std::string focus;
    } cases[] = {
        {"Jane as typed", Jane(), "", ""},
        {"13a 0.01 without a year", Jane({{"Box13a", "0.01"}}), kYear, "Box13b"},
        {"13a 0.01 with a blank year", Jane({{"Box13a", "0.01"}, {"Box13b", "    "}}), kYear, "Box13b"},
        {"13a 0.01 in 2024", Jane({{"Box13a", "0.01"}, {"Box13b", "2024"}}), "", ""},
        {"13a 0 without a year", Jane({{"Box13a", "0.00"}}), "", ""},
        {"the name before the year", Jane({{"Name1", ""}, {"Box13a", "5.00"}}), "Field \"Name Line 1\" requires input",
         "Name1"},
        {"a foreign address needs no state", Jane({{"State", ""}, {"Foreign", "True"}}), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<EntryCheckFailure> failure = FirstRefusal(k5498Description, c.record);
        ASSERT_EQ(failure.has_value(), !c.message.empty()) << (failure ? failure->Text : "");
        if (!failure) continue;
        EXPECT_EQ(failure->Text, c.message);
        EXPECT_EQ(failure->FocusField, c.focus);
    }
    // The 5498-ESA and 5498-SA have no check of their own: any box 6 flags
    // post, and so does a return of none.
    for (const ReturnValues& sa :
         {Jane({{"Box6HSA", "True"}, {"Box6Archer", "True"}, {"Box6MSA", "True"}}), Jane()})
        EXPECT_FALSE(FirstRefusal(k5498SaDescription, sa).has_value());
    EXPECT_FALSE(FirstRefusal(k5498EsaDescription, Jane({{"Box1", "-5.00"}})).has_value());
}

// The stored currency columns of each return table, in column order.
constexpr std::string_view k5498Currency[] = {"IRA",    "Rollover", "RothIRAConversion", "Rechar", "FairMarket",
                                              "LifeInsurance", "SEP", "SIMPLE", "RothIRA", "Box12b",
                                              "Box13a", "Box14a", "Box15a"};
constexpr std::string_view kEsaCurrency[] = {"Box1", "Box2"};
constexpr std::string_view kSaCurrency[] = {"Box1", "Box2", "Box3", "Box4", "Box5"};

std::vector<std::string> VerifyLinesOf(const FormDescription& form, std::span<const std::string_view> currency,
                                       std::vector<ReturnValues> returns, bool cfspClient = true) {
    VerifyClient client;
    client.Id = "C001";
    client.TIN = "271234567";
    client.Name1 = "ACME TRUST";
    client.Street1 = "1 ST";
    client.City = "DAVIS";
    client.State = "CA";
    client.Zip = "95616";
    client.CFSP = cfspClient;
    MapVerifySource source(std::move(returns));
    std::vector<std::string> lines;
    VerifyAll(form, client, source, currency, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(F5498Rules, VerifyWritesTheSharedLinesOfEachForm) {
    std::vector<ReturnValues> tenWithTwoMissing(10, Jane());
    tenWithTwoMissing[3]["TIN"] = "";
    tenWithTwoMissing[7]["TIN"] = "";
    std::vector<ReturnValues> tenWithOneMissing(10, Jane());
    tenWithOneMissing[0]["TIN"] = "";
    const struct {
        const char* name;
        const FormDescription& form;
        std::span<const std::string_view> currency;
        std::vector<ReturnValues> returns;
        std::vector<std::string> lines;
    } cases[] = {
        {"Jane passes", k5498Description, k5498Currency, {Jane()}, {}},
        {"a postponed contribution without its year passes Verify", k5498Description, k5498Currency,
         {Jane({{"Box13a", "100.00"}})}, {}},
        {"a negative 12b", k5498Description, k5498Currency, {Jane({{"Box12b", "-1.00"}})},
         {"ID # 1: Field \"Box12b\" must not be negative"}},
        {"a foreign return without CFSP", k5498Description, k5498Currency,
         {Jane({{"CFSP", ""}, {"Foreign", "True"}})},
         {"ID # 1: A Combined Federal State Code (CFSP) may be required"}},
        {"a void return is not checked", k5498Description, k5498Currency,
         {Jane({{"Void", "True"}, {"Box15a", "-3.00"}}), Jane({{"Box15a", "-3.00"}})},
         {"ID # 2: Field \"Box15a\" must not be negative"}},
        {"two of ten TINs missing", k5498Description, k5498Currency, tenWithTwoMissing,
         {"ID # 4: Taxpayer ID (TIN) not specified", "ID # 8: Taxpayer ID (TIN) not specified", "",
          "Too many TINS are missing!", "Percentage of TINS missing = 20.00%"}},
        {"one of ten TINs missing", k5498Description, k5498Currency, tenWithOneMissing,
         {"ID # 1: Taxpayer ID (TIN) not specified", "", "Percentage of TINS missing = 10.00%"}},
        {"a 5498-ESA box 2 below zero", k5498EsaDescription, kEsaCurrency, {Jane({{"Box2", "-0.01"}})},
         {"ID # 1: Field \"Box2\" must not be negative"}},
        {"the 5498-SA has no CFSP line", k5498SaDescription, kSaCurrency, {Jane({{"CFSP", ""}})}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VerifyLinesOf(c.form, c.currency, c.returns), c.lines);
    }
}

// A table of returns and the 1096's total each form reports for them.
TEST(F5498Totals, EachFormReportsItsOwnBoxesOnThe1096) {
    const struct {
        const char* name;
        const FormDescription& form;
        std::vector<ReturnValues> returns;
        int64_t reported;
        int32_t count;
    } cases[] = {
        {"5498: life insurance and box 15a add nothing", k5498Description,
         {Jane({{"LifeInsurance", "500.00"}, {"Box15a", "700.00"}})}, 0, 1},
        {"5498: boxes 1-5, 8-10, 12b, 13a, 14a", k5498Description,
         {Jane({{"IRA", "1.00"}, {"Rollover", "2.00"}, {"RothIRAConversion", "4.00"}, {"Rechar", "8.00"},
                {"FairMarket", "16.00"}, {"SEP", "32.00"}, {"SIMPLE", "64.00"}, {"RothIRA", "128.00"},
                {"Box12b", "256.00"}, {"Box13a", "512.00"}, {"Box14a", "1024.00"}, {"LifeInsurance", "2048.00"},
                {"Box15a", "4096.00"}})},
         20470000, 1},
        {"5498: void and unsummarised returns are left out", k5498Description,
         {Jane({{"IRA", "6000.00"}}), Jane({{"IRA", "1.00"}, {"Void", "True"}}),
          Jane({{"IRA", "2.00"}, {"Summary", "False"}})},
         60000000, 1},
        {"5498-ESA: box 1 and box 2", k5498EsaDescription,
         {Jane({{"Box1", "2000.00"}, {"Box2", "150.25"}}), Jane({{"Box1", "10.00"}})}, 21602500, 2},
        {"5498-SA: box 1 alone", k5498SaDescription,
         {Jane({{"Box1", "3850.00"}, {"Box2", "7700.00"}, {"Box3", "100.00"}, {"Box4", "50.00"},
                {"Box5", "12000.00"}})},
         38500000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapReturnSource source(c.returns);
        const FormTotals totals = ComputeTotals(c.form, source, true);
        EXPECT_EQ(totals.totalReported, c.reported);
        EXPECT_EQ(totals.taxWithheld, 0);
        EXPECT_EQ(totals.formCount, c.count);
    }
    // The interactive Totals shows boxes 6 and 15a though the 1096 leaves
    // them out.
    MapReturnSource source({Jane({{"LifeInsurance", "500.00"}, {"Box15a", "700.00"}})});
    const FormTotals shown = ComputeTotals(k5498Description, source, false);
    EXPECT_EQ(shown.sums.size(), 13u);
    EXPECT_EQ(shown.SumOf("LifeInsurance"), 5000000);
    EXPECT_EQ(shown.SumOf("Box15a"), 7000000);
    EXPECT_EQ(shown.totalReported, 0);
    EXPECT_EQ(shown.tinHash, 412345678);
}

std::string UpperHeader(const FormDescription& form) {
    std::string header;
    for (const std::string_view column : form.files.backupColumns) {
        if (!header.empty()) header += ',';
        for (const char c : column) header += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return header;
}

TEST(F5498Descriptions, TheBackupFilesKeepTheirColumns) {
    EXPECT_EQ(UpperHeader(k5498Description),
              "ID,CORRECTEDG,CORRECTEDC,VOID,PRINTED,SUMMARY,MAG,FOREIGN,CFSP,TINTYPE,TIN,NAME1,NAME2,NAMECONTROL,"
              "STREET,STREET2,STREET3,APARTMENT,CITY,STATE,ZIP,ZIPEXT,DELIVERYPOINT,ACCOUNT,IRA,ROLLOVER,"
              "ROTHIRACONVERSION,RECHAR,FAIRMARKET,LIFEINSURANCE,IRAIND,SEPIND,SIMPLEIND,ROTHIRAIND,SEP,SIMPLE,"
              "ROTHIRA,RMDIND,CREATEDATE,CREATEUSER,UPDATEDATE,UPDATEUSER,BOX12A,BOX12B,BOX13A,BOX13B,BOX13C,BOX14A,"
              "BOX14B,BULKTINRESULT,BULKTINID,EMAIL,W9DATE,NOTES,CREATEDAY,UPDATEDAY,RGUID,BOX15A,BOX15B,B1DATE,"
              "B2DATE");
    EXPECT_EQ(UpperHeader(k5498EsaDescription),
              "ID,CORRECTEDG,CORRECTEDC,VOID,PRINTED,SUMMARY,MAG,FOREIGN,TINTYPE,TIN,NAME1,NAME2,NAMECONTROL,STREET,"
              "STREET2,STREET3,APARTMENT,CITY,STATE,ZIP,ZIPEXT,DELIVERYPOINT,ACCOUNT,BOX1,BOX2,CREATEDATE,CREATEUSER,"
              "UPDATEDATE,UPDATEUSER,BULKTINRESULT,BULKTINID,EMAIL,W9DATE,NOTES,CREATEDAY,UPDATEDAY,RGUID,B1DATE,"
              "B2DATE");
    EXPECT_EQ(UpperHeader(k5498SaDescription),
              "ID,CORRECTEDG,CORRECTEDC,VOID,PRINTED,SUMMARY,MAG,FOREIGN,TINTYPE,TIN,NAME1,NAME2,NAMECONTROL,STREET,"
              "STREET2,STREET3,APARTMENT,CITY,STATE,ZIP,ZIPEXT,DELIVERYPOINT,ACCOUNT,BOX1,BOX2,BOX3,BOX4,BOX5,"
              "BOX6HSA,BOX6ARCHER,BOX6MSA,CREATEDATE,CREATEUSER,UPDATEDATE,UPDATEUSER,BULKTINRESULT,BULKTINID,EMAIL,"
              "W9DATE,NOTES,CREATEDAY,UPDATEDAY,RGUID,B1DATE,B2DATE");
    EXPECT_EQ(BackupFileExtension(k5498Description.returnTypeCode), "00L");
    EXPECT_EQ(BackupFileExtension(k5498EsaDescription.returnTypeCode), "00V");
    EXPECT_EQ(BackupFileExtension(k5498SaDescription.returnTypeCode), "00K");
}

// The stored fields a roll forward carries, with and without "Initialize
// for a new calendar year.".
std::set<std::string> Carried(const FormDescription& form, bool initialize) {
    RollForwardChoices choices;
    choices.ZeroNumerics = initialize;
    std::set<std::string> stored;
    for (const std::string& field : RollForwardCarriedFields(form, choices))
        if (std::ranges::find(form.files.backupColumns, field) != form.files.backupColumns.end()) stored.insert(field);
    return stored;
}

TEST(F5498RollForward, InitializeCarriesTheParticipantOnlyAndOtherwiseTheBoxesToo) {
    const std::set<std::string> person = {"TINType", "TIN",      "Name1",   "Name2",         "NameControl",
                                          "Street",  "Street2",  "Street3", "Foreign",       "Apartment",
                                          "City",    "State",    "Zip",     "ZipExt",        "DeliveryPoint",
                                          "Account", "BulkTinResult", "BulkTinId", "Email", "W9Date",
                                          "B1Date",  "B2Date",   "Notes"};
    std::set<std::string> l = person;
    l.insert("CFSP");
    EXPECT_EQ(Carried(k5498Description, true), l);
    EXPECT_EQ(Carried(k5498EsaDescription, true), person);
    EXPECT_EQ(Carried(k5498SaDescription, true), person);
    const auto with = [](std::set<std::string> fields, std::initializer_list<const char*> more) {
        for (const char* field : {"CorrectedG", "CorrectedC", "Printed"}) fields.insert(field);
        for (const char* field : more) fields.insert(field);
        return fields;
    };
    EXPECT_EQ(Carried(k5498Description, false),
              with(l, {"IRA", "Rollover", "RothIRAConversion", "Rechar", "FairMarket", "LifeInsurance", "IRAInd",
                       "SEPInd", "SIMPLEInd", "RothIRAInd", "SEP", "SIMPLE", "RothIRA", "RMDInd", "Box12a", "Box12b",
                       "Box13a", "Box13b", "Box13c", "Box14a", "Box14b", "Box15a", "Box15b"}));
    EXPECT_EQ(Carried(k5498EsaDescription, false), with(person, {"Box1", "Box2"}));
    EXPECT_EQ(Carried(k5498SaDescription, false),
              with(person, {"Box1", "Box2", "Box3", "Box4", "Box5", "Box6HSA", "Box6Archer", "Box6MSA"}));
}

// ---- Text import

// A line of `count` columns for client C001: Jane with an SSN, every
// amount 0, then the 1-based `columns` holding their texts.
std::vector<std::string> ImportLine(std::size_t count, std::initializer_list<std::size_t> amounts,
                                    const std::vector<std::pair<std::size_t, std::string>>& columns = {},
                                    std::size_t lineCount = 0) {
    std::vector<std::string> fields(count);
    for (const std::size_t amount : amounts) fields[amount - 1] = "0";
    fields[0] = "JANE DOE";
    fields[2] = "1 MAIN ST";
    fields[5] = "CA";
    fields[6] = "95814";
    fields[10] = "SSN";
    fields[11] = "412345678";
    fields[count - 1] = "C001";
    for (const auto& [column, text] : columns) fields[column - 1] = text;
    if (lineCount != 0) fields.resize(lineCount);
    return fields;
}
std::vector<std::string> Line5498(const std::vector<std::pair<std::size_t, std::string>>& columns = {},
                                  std::size_t lineCount = 0) {
    return ImportLine(41, {16, 17, 18, 19, 20, 21, 26, 27, 28, 31, 32, 35, 37}, columns, lineCount);
}

// What the first pass says of `line` as line `number` of `form`'s file:
// empty when it passes, "file" when the file is not one of the layout.
std::string ImportRefusal(const FormDescription& form, const std::vector<std::string>& line, uint32_t number = 2) {
    try {
        CheckTextImportLine(*form.files.textImport, line, number, {.TaxYear = 2024});
    } catch (const datamodel::EBadImportFile&) {
        return "file";
    } catch (const datamodel::EBadImportData& bad) {
        return bad.Message();
    }
    return {};
}

TEST(F5498TextImport, LinesPassOrAreRefusedInTheFormsOwnWords) {
    const std::string kSsnType = "Unknown TIN Type \"ssn\"\r(SSN, EIN, or N/A required)";
    const std::string kEmptySsn = "TIN Type \"SSN\" cannot be used with TIN = \"\"";
    const struct {
        const char* name;
        const FormDescription& form;
        std::vector<std::string> line;
        std::string refusal;
    } cases[] = {
        {"Jane", k5498Description, Line5498(), ""},
        {"RMD date MMDDYY", k5498Description, Line5498({{30, "040125"}}), ""},
        {"RMD date MMDDYYYY", k5498Description, Line5498({{30, "04012025"}}), ""},
        {"RMD date with slashes", k5498Description, Line5498({{30, "4/1/2025"}}), ""},
        {"no RMD date", k5498Description, Line5498({{30, ""}}), ""},
        {"a bad RMD date", k5498Description, Line5498({{30, "13452025"}}), "Bad RMD Date: 13452025"},
        {"year 2023", k5498Description, Line5498({{33, "2023"}}), ""},
        {"year of letters", k5498Description, Line5498({{33, "20X3"}}), "Bad postponed contribution year: 20X3"},
        {"lower-case TIN type", k5498Description, Line5498({{11, "ssn"}}), kSsnType},
        {"SSN without a TIN", k5498Description, Line5498({{12, ""}}), kEmptySsn},
        {"N/A without a TIN", k5498Description, Line5498({{11, "N/A"}, {12, ""}}), ""},
        {"the date before the year", k5498Description, Line5498({{30, "99999999"}, {33, "X"}}),
         "Bad RMD Date: 99999999"},
        {"5498-ESA Jane", k5498EsaDescription, ImportLine(19, {15, 16}), ""},
        {"5498-ESA lower-case TIN type", k5498EsaDescription, ImportLine(19, {15, 16}, {{11, "ssn"}}), kSsnType},
        {"5498-ESA SSN without a TIN", k5498EsaDescription, ImportLine(19, {15, 16}, {{12, ""}}), kEmptySsn},
        {"5498-SA Jane with every flag", k5498SaDescription,
         ImportLine(25, {15, 16, 17, 18, 19}, {{20, "X"}, {21, "X"}, {22, "X"}}), ""},
        {"5498-SA lower-case TIN type", k5498SaDescription, ImportLine(25, {15, 16, 17, 18, 19}, {{11, "ssn"}}),
         kSsnType},
        {"5498-SA SSN without a TIN", k5498SaDescription, ImportLine(25, {15, 16, 17, 18, 19}, {{12, ""}}),
         kEmptySsn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImportRefusal(c.form, c.line), c.refusal);
    }
    // 40 or 42 columns on the first line: no 5498 file; on the third line:
    // the line's schema.
    for (const std::size_t count : {40u, 42u}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(ImportRefusal(k5498Description, Line5498({}, count), 1), "file");
        EXPECT_EQ(ImportRefusal(k5498Description, Line5498({}, count), 3),
                  std::string(datamodel::LoadStr(datamodel::kStrBadSchema)));
    }
    EXPECT_EQ(ImportRefusal(k5498EsaDescription, ImportLine(19, {15, 16}, {}, 18), 1), "file");
    EXPECT_EQ(ImportRefusal(k5498SaDescription, ImportLine(25, {15, 16, 17, 18, 19}, {}, 26), 1), "file");
}

} // namespace
} // namespace f5498_rules_test
} // namespace formkit::testing
