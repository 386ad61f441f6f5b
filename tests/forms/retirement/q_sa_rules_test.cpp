// The 1099-Q and 1099-SA descriptions as pure functions: what each window
// is; the post's checks in their order (the 1099-SA's distribution code
// before the state); Verify's lines (the 1099-Q's box 2 may be negative
// and two box 5 choices pass, the 1099-SA's box 5 account types); the sums
// and 1096 figures of Totals; the backup columns; the roll forward with
// and without Initialize; the text import's lines passed or refused; box
// 5's one-of-three as typed; and the printed FMV and distribution code.
#include "datamodel/bad_import_errors.h"
#include "datamodel/string_resources.h"
#include "formkit/printing/dot_matrix_layout.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/printing/form_sheet_layout.h"
#include "formkit/description/form_totals.h"
#include "formkit/description/form_verify.h"
#include "formkit/description/return_entry_checks.h"
#include "formkit/files/roll_forward_dialog.h"
#include "formkit/files/roll_forward_run.h"
#include "formkit/files/text_import_line.h"
#include "forms/retirement/q_sa_hooks.h"
#include "forms/retirement/q_sa_text_import.h"
#include "forms/retirement/retirement_descriptions.h"
#include "tests/formkit/map_verify_source.h"
#include "tests/forms/w2c/map_record_view.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace q_sa_rules_test {
namespace {

using forms::retirement::kQDescription;
using forms::retirement::kSaDescription;

const Box* BoxOf(const FormDescription& form, std::string_view field) {
    for (const Box& box : form.boxes)
        if (box.field == field) return &box;
    return nullptr;
}

std::vector<std::string_view> TabOrder(const FormDescription& form) {
    std::vector<std::string_view> fields;
    for (const Box& box : form.boxes)
        if (!box.field.empty() && box.tabStop) fields.push_back(box.field);
    return fields;
}

TEST(QSaDescription, EachWindowIsWhatItsFormSays) {
    const struct {
        const FormDescription* form;
        int type;
        std::string_view className, code, omb;
        std::vector<std::string_view> tabOrder;
    } cases[] = {
        {&kQDescription, 12, "TqlQ", "Q", "OMB No. 1545-1760",
         {"TINType", "TIN", "Name1", "NameControl", "Street", "Apartment", "City", "State", "Zip", "ZipExt", "Account",
          "DeliveryPoint", "Foreign", "Box1", "Box2", "Box3", "Box4", "Box5P", "Box5S", "Box5C", "Box6", "FMV",
          "DistCode", "Email"}},
        {&kSaDescription, 16, "TqlMSA", "M", "OMB No. 1545-1517",
         {"TINType", "TIN", "Name1", "NameControl", "Street", "Apartment", "City", "State", "Zip", "ZipExt", "Account",
          "DeliveryPoint", "Foreign", "Box1", "Box2", "DistributionCode", "Box4", "Box5HSA", "Box5Archer", "Box5MSA",
          "Email"}},
    };
    for (const auto& c : cases) {
        const FormDescription& form = *c.form;
        SCOPED_TRACE(form.className);
        EXPECT_EQ(form.formType, c.type);
        EXPECT_EQ(form.className, c.className);
        EXPECT_EQ(form.recordNoun, "recipient");
        EXPECT_EQ(form.returnTypeCode, c.code);
        EXPECT_EQ(form.frame.ombCaption, c.omb);
        EXPECT_EQ(form.frame.width, 736);
        EXPECT_EQ(form.frame.height, 376 + 20);
        EXPECT_TRUE(CellsAreDistinct(form.boxes));
        EXPECT_FALSE(form.efile.filing.combinedFederalState);
        EXPECT_EQ(form.frame.stateLines, nullptr);
        EXPECT_TRUE(form.totals.withheld1096.empty());
        ASSERT_EQ(form.totals.reported1096.size(), 1u);
        EXPECT_EQ(form.totals.reported1096[0], "Box1");
        EXPECT_EQ(TabOrder(form), c.tabOrder);
        // The distribution code takes "1" to "6" only.
        const Box* code = BoxOf(form, form.formType == 12 ? "DistCode" : "DistributionCode");
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(std::vector<std::string_view>(code->codes.begin(), code->codes.end()),
                  (std::vector<std::string_view>{"1", "2", "3", "4", "5", "6"}));
    }
    // The 1099-Q has a preprinted copy A, the 1099-SA none; both print
    // three forms to a sheet with their type boxes at their own columns.
    EXPECT_NE(kQDescription.printing.preprinted, nullptr);
    EXPECT_EQ(kSaDescription.printing.preprinted, nullptr);
    EXPECT_FLOAT_EQ(kQDescription.printing.sheetLayout->TypeBoxColumn, 33.5F);
    EXPECT_FLOAT_EQ(kSaDescription.printing.sheetLayout->TypeBoxColumn, 51.0F);
    EXPECT_EQ(kQDescription.printing.dotMatrix->typeBoxColumn, 33);
    EXPECT_EQ(kSaDescription.printing.dotMatrix->typeBoxColumn, 50);
}

ReturnValues Jane(ReturnValues values, const ReturnValues& changes = {}) {
    ReturnValues base{{"TIN", "412345678"}, {"TINType", "SSN"}, {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
                      {"City", "DAVIS"},    {"State", "CA"},    {"Zip", "95616"}};
    for (const auto& [field, value] : values) base[field] = value;
    for (const auto& [field, value] : changes) base[field] = value;
    return base;
}
ReturnValues QJane(const ReturnValues& changes = {}) { return Jane({{"Box1", "1000.00"}, {"Box5P", "True"}}, changes); }
ReturnValues SaJane(const ReturnValues& changes = {}) {
    return Jane({{"Box1", "500.00"}, {"DistributionCode", "1"}, {"Box5HSA", "True"}}, changes);
}

std::optional<EntryCheckFailure> FirstRefusal(const FormDescription& form, const ReturnValues& values,
                                              bool correctionClient = false) {
    const auto text = [&values](std::string_view field) {
        const auto found = values.find(field);
        return found != values.end() ? found->second : std::string();
    };
    const EntryRecordView view{.Text = text, .Flag = [text](std::string_view field) { return text(field) == "True"; }};
    return FirstFailingCheck(form, view,
                             {.TinText = view.Text("TIN"), .TinTypeText = text("TINType"),
                              .CorrectionClient = correctionClient});
}

TEST(QSaRules, ThePostRefusesInItsOrder) {
    const std::string kCode = "Distribution code required";
    const std::string kState = "Field \"State\" requires input";
    const struct {
        const char* name;
        const FormDescription* form;
        ReturnValues record;
        std::string message;
        std::string focus;
    } cases[] = {
        {"1099-Q Jane", &kQDescription, QJane(), "", ""},
        {"1099-Q needs no box", &kQDescription, QJane({{"Box1", ""}, {"Box5P", ""}, {"DistCode", ""}}), "", ""},
        {"1099-Q code 3", &kQDescription, QJane({{"DistCode", "3"}}), "", ""},
        {"1099-Q without a state", &kQDescription, QJane({{"State", ""}}), kState, "State"},
        {"1099-Q foreign without a state", &kQDescription, QJane({{"State", ""}, {"Foreign", "True"}}), "", ""},
        {"1099-Q a TIN with N/A", &kQDescription, QJane({{"TINType", "N/A"}}),
         "A TIN Type of SSN or EIN is required when the taxpayer id is known.", "TINType"},
        {"1099-SA Jane", &kSaDescription, SaJane(), "", ""},
        {"1099-SA without a code", &kSaDescription, SaJane({{"DistributionCode", ""}}), kCode, "DistributionCode"},
        {"1099-SA the code before the state", &kSaDescription, SaJane({{"DistributionCode", " "}, {"State", ""}}),
         kCode, "DistributionCode"},
        {"1099-SA the street before the code", &kSaDescription, SaJane({{"DistributionCode", ""}, {"Street", ""}}),
         "Field \"Street Address\" requires input", "Street"},
        {"1099-SA without a state", &kSaDescription, SaJane({{"State", ""}}), kState, "State"},
        {"1099-SA foreign without a state", &kSaDescription, SaJane({{"State", ""}, {"Foreign", "True"}}), "", ""},
        {"1099-SA without box 5", &kSaDescription, SaJane({{"Box5HSA", ""}}), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<EntryCheckFailure> failure = FirstRefusal(*c.form, c.record);
        ASSERT_EQ(failure.has_value(), !c.message.empty()) << (failure ? failure->Text : "");
        if (!failure) continue;
        EXPECT_EQ(failure->Text.substr(0, c.message.size()), c.message);
        EXPECT_EQ(failure->FocusField, c.focus);
    }
}

std::vector<std::string> VerifyLinesOf(const FormDescription& form, std::vector<ReturnValues> returns,
                                       std::span<const std::string_view> currency) {
    VerifyClient client;
    client.Id = "C001";
    client.TIN = "271234567";
    client.Name1 = "ACME";
    client.Street1 = "1 ST";
    client.City = "DAVIS";
    client.State = "CA";
    client.Zip = "95616";
    MapVerifySource source(std::move(returns));
    std::vector<std::string> lines;
    VerifyAll(form, client, source, currency, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// The stored currency columns of each table, in column order.
constexpr std::string_view kQCurrency[] = {"Box1", "Box2", "Box3", "FMV"};
constexpr std::string_view kSaCurrency[] = {"Box1", "Box2", "Box4"};

TEST(QSaRules, VerifyWritesEachFormsLines) {
    const struct {
        const char* name;
        const FormDescription* form;
        std::vector<ReturnValues> returns;
        std::vector<std::string> lines;
    } cases[] = {
        {"1099-Q Jane", &kQDescription, {QJane()}, {}},
        {"1099-Q a negative box 2 passes", &kQDescription, {QJane({{"Box2", "-300.00"}})}, {}},
        {"1099-Q a negative box 1", &kQDescription, {QJane({{"Box1", "-1.00"}})},
         {"ID # 1: Field \"Box1\" must not be negative"}},
        {"1099-Q negative box 3 and FMV", &kQDescription, {QJane({{"FMV", "-2.00"}, {"Box3", "-1.00"}})},
         {"ID # 1: Field \"Box3\" must not be negative", "ID # 1: Field \"FMV\" must not be negative"}},
        {"1099-Q two box 5 choices pass", &kQDescription, {QJane({{"Box5P", "True"}, {"Box5C", "True"}})}, {}},
        {"1099-Q no box 5 choice passes", &kQDescription, {QJane({{"Box5P", ""}})}, {}},
        {"1099-Q without a code passes", &kQDescription, {QJane({{"DistCode", ""}})}, {}},
        {"1099-SA Jane", &kSaDescription, {SaJane()}, {}},
        {"1099-SA HSA and MA MSA", &kSaDescription, {SaJane({{"Box5MSA", "True"}})},
         {"ID # 1: More than one distribution source is specified"}},
        {"1099-SA all three", &kSaDescription, {SaJane({{"Box5MSA", "True"}, {"Box5Archer", "True"}})},
         {"ID # 1: More than one distribution source is specified"}},
        {"1099-SA no account type", &kSaDescription, {SaJane({{"Box5HSA", ""}})},
         {"ID # 1: A distribution source has not been specified"}},
        {"1099-SA in their order", &kSaDescription,
         {SaJane({{"Box4", "-1.00"}, {"DistributionCode", ""}, {"Box5HSA", ""}, {"State", ""}})},
         {"ID # 1: State required", "ID # 1: Field \"Box4\" must not be negative",
          "ID # 1: Bad or missing distribution code", "ID # 1: A distribution source has not been specified"}},
        {"1099-SA a void return is not checked", &kSaDescription,
         {SaJane({{"Void", "True"}, {"Box5HSA", ""}}), SaJane({{"Box5Archer", "True"}})},
         {"ID # 2: More than one distribution source is specified"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::span<const std::string_view> currency =
            c.form == &kQDescription ? std::span<const std::string_view>(kQCurrency)
                                     : std::span<const std::string_view>(kSaCurrency);
        EXPECT_EQ(VerifyLinesOf(*c.form, c.returns, currency), c.lines);
    }
}

TEST(QSaRules, TotalsAddTheBoxesAndReportBoxOneWithNothingWithheld) {
    {
        MapReturnSource source({QJane({{"Box2", "-300.00"}, {"Box3", "1300.00"}, {"FMV", "50.00"}}),
                                QJane({{"TIN", "512345679"}, {"Box1", "25.00"}, {"Summary", "True"}}),
                                QJane({{"Void", "True"}, {"Box1", "999.00"}})});
        const FormTotals totals = ComputeTotals(kQDescription, source, false);
        EXPECT_EQ(totals.formCount, 2);
        EXPECT_EQ(totals.tinHash, 412345678 + 512345679);
        EXPECT_EQ(totals.totalReported, 10250000);
        EXPECT_EQ(totals.taxWithheld, 0);
        EXPECT_EQ(totals.SumOf("Box2"), -3000000);
        EXPECT_EQ(totals.SumOf("Box3"), 13000000);
        EXPECT_EQ(totals.SumOf("FMV"), 500000);
        // For the 1096: only the return marked for it.
        MapReturnSource again({QJane(), QJane({{"Box1", "25.00"}, {"Summary", "True"}})});
        EXPECT_EQ(ComputeTotals(kQDescription, again, true).totalReported, 250000);
    }
    MapReturnSource source({SaJane({{"Box2", "10.00"}, {"Box4", "7.00"}}), SaJane({{"Box1", "1.00"}})});
    const FormTotals totals = ComputeTotals(kSaDescription, source, false);
    EXPECT_EQ(totals.formCount, 2);
    EXPECT_EQ(totals.totalReported, 5010000);
    EXPECT_EQ(totals.taxWithheld, 0);
    EXPECT_EQ(totals.SumOf("Box4"), 70000);
    EXPECT_THROW(totals.SumOf("DistributionCode"), std::invalid_argument);
}

std::string BackupHeader(const FormDescription& form) {
    std::string header;
    for (const std::string_view column : form.files.backupColumns) {
        if (!header.empty()) header += ',';
        for (const char c : column) header += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return header;
}

TEST(QSaDescription, TheBackupFilesHaveTheirColumns) {
    EXPECT_EQ(BackupHeader(kQDescription),
              "ID,CORRECTEDG,CORRECTEDC,VOID,PRINTED,SUMMARY,MAG,FOREIGN,TINTYPE,TIN,NAME1,NAME2,NAMECONTROL,STREET,"
              "STREET2,STREET3,APARTMENT,CITY,STATE,ZIP,ZIPEXT,DELIVERYPOINT,ACCOUNT,BOX1,BOX2,BOX3,BOX4,BOX5P,BOX5S,"
              "BOX5C,BOX6,FMV,DISTCODE,CREATEDATE,CREATEUSER,UPDATEDATE,UPDATEUSER,BULKTINRESULT,BULKTINID,EMAIL,"
              "W9DATE,NOTES,CREATEDAY,UPDATEDAY,RGUID,B1DATE,B2DATE");
    EXPECT_EQ(BackupHeader(kSaDescription),
              "ID,CORRECTEDG,CORRECTEDC,VOID,PRINTED,SUMMARY,MAG,FOREIGN,TINTYPE,TIN,NAME1,NAME2,NAMECONTROL,STREET,"
              "STREET2,STREET3,APARTMENT,CITY,STATE,ZIP,ZIPEXT,DELIVERYPOINT,ACCOUNT,BOX1,BOX2,DISTRIBUTIONCODE,BOX4,"
              "BOX5HSA,BOX5ARCHER,BOX5MSA,CREATEDATE,CREATEUSER,UPDATEDATE,UPDATEUSER,BULKTINRESULT,BULKTINID,EMAIL,"
              "W9DATE,NOTES,CREATEDAY,UPDATEDAY,RGUID,B1DATE,B2DATE");
    EXPECT_EQ(BackupFileExtension(kQDescription.returnTypeCode), "00Q");
    EXPECT_EQ(BackupFileExtension(kSaDescription.returnTypeCode), "00M");
}

// The roll forward: with "Initialize for a new calendar year." the
// recipient only; without, the boxes, codes and indicators too.
TEST(QSaRollForwardTest, InitializeCarriesTheRecipientOnlyAndOtherwiseTheBoxesToo) {
    const std::set<std::string> always = {
        "TINType", "TIN",     "Name1",     "Name2", "NameControl", "Street",        "Street2",   "Street3",
        "Foreign", "Apartment", "City",    "State", "Zip",         "ZipExt",        "DeliveryPoint", "Account",
        "BulkTinResult", "BulkTinId", "Email", "W9Date", "B1Date", "B2Date", "Notes"};
    const struct {
        const FormDescription* form;
        std::vector<std::string> boxes;
    } cases[] = {
        {&kQDescription, {"Box1", "Box2", "Box3", "Box4", "Box5P", "Box5S", "Box5C", "Box6", "FMV", "DistCode"}},
        {&kSaDescription, {"Box1", "Box2", "DistributionCode", "Box4", "Box5HSA", "Box5Archer", "Box5MSA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form->className);
        const auto carried = [&c](bool initialize) {
            RollForwardChoices choices;
            choices.ZeroNumerics = initialize;
            std::set<std::string> stored;
            for (const std::string& field : RollForwardCarriedFields(*c.form, choices))
                if (std::ranges::find(c.form->files.backupColumns, field) != c.form->files.backupColumns.end())
                    stored.insert(field);
            return stored;
        };
        EXPECT_EQ(carried(true), always);
        std::set<std::string> all = always;
        all.insert({"CorrectedG", "CorrectedC", "Printed"});
        all.insert(c.boxes.begin(), c.boxes.end());
        EXPECT_EQ(carried(false), all);
    }
}

// ---- Text import

// A line of `count` columns for client C001: Jane with an SSN, the amounts
// 0, then the 1-based `columns` holding their texts.
std::vector<std::string> ImportLine(std::size_t width, std::initializer_list<std::size_t> amounts,
                                    const std::vector<std::pair<std::size_t, std::string>>& columns, std::size_t count) {
    std::vector<std::string> fields(width);
    for (const std::size_t amount : amounts) fields[amount - 1] = "0";
    fields[0] = "JANE DOE";
    fields[2] = "1 MAIN ST";
    fields[5] = "CA";
    fields[6] = "95814";
    fields[10] = "SSN";
    fields[11] = "412345678";
    fields[width - 1] = "C001";
    for (const auto& [column, text] : columns) fields[column - 1] = text;
    fields.resize(count);
    return fields;
}
std::vector<std::string> QLine(const std::vector<std::pair<std::size_t, std::string>>& columns = {},
                               std::size_t count = 27) {
    return ImportLine(27, {15, 16, 17, 23}, columns, count);
}
std::vector<std::string> SaLine(const std::vector<std::pair<std::size_t, std::string>>& columns = {},
                                std::size_t count = 24) {
    auto line = ImportLine(24, {15, 16, 18}, columns, count);
    if (count > 16 && std::ranges::none_of(columns, [](const auto& c) { return c.first == 17; })) line[16] = "1";
    return line;
}

// What the first pass says of `line` as line `number` of `layout`: empty
// when it passes, "file" when the file is not one of the layout.
std::string ImportRefusal(const TextImportLayout& layout, const std::vector<std::string>& line, uint32_t number = 2) {
    try {
        CheckTextImportLine(layout, line, number, {.TaxYear = 2024});
    } catch (const datamodel::EBadImportFile&) {
        return "file";
    } catch (const datamodel::EBadImportData& bad) {
        return bad.Message();
    }
    return {};
}

TEST(QSaTextImportTest, LinesPassOrAreRefusedInEachFormsOwnWords) {
    const std::string qBad = "Distribution Code, %s, is not acceptable!\r\n"
                             "The following distribution codes are acceptable: 1,2,3,4,5,6";
    const auto qRefusal = [&qBad](std::string code) {
        std::string text = qBad;
        return text.replace(text.find("%s"), 2, code);
    };
    const std::string unknownType = "Unknown TIN Type \"%s\"\r(SSN, EIN, or N/A required)";
    const auto typeRefusal = [&unknownType](std::string type) {
        std::string text = unknownType;
        return text.replace(text.find("%s"), 2, type);
    };
    const auto& q = forms::retirement::kQTextImport;
    const auto& sa = forms::retirement::kSaTextImport;
    const struct {
        const char* name;
        const TextImportLayout* layout;
        std::vector<std::string> line;
        std::string refusal;
    } cases[] = {
        {"1099-Q Jane", &q, QLine(), ""},
        {"1099-Q code 3", &q, QLine({{24, "3"}}), ""},
        {"1099-Q code 7", &q, QLine({{24, "7"}}), qRefusal("7")},
        {"1099-Q code 33", &q, QLine({{24, "33"}}), qRefusal("33")},
        {"1099-Q TIN type ssn", &q, QLine({{11, "ssn"}}), typeRefusal("ssn")},
        {"1099-Q TIN type XYZ", &q, QLine({{11, "XYZ"}}), typeRefusal("XYZ")},
        {"1099-Q N/A without a TIN", &q, QLine({{11, "N/A"}, {12, ""}}), ""},
        {"1099-Q eight-digit SSN", &q, QLine({{12, "12345678"}}), ""},
        {"1099-SA Jane", &sa, SaLine(), ""},
        {"1099-SA without a code", &sa, SaLine({{17, ""}}), "Distribution code required"},
        {"1099-SA code 7", &sa, SaLine({{17, "7"}}), "Bad distribution code 7"},
        {"1099-SA code 6", &sa, SaLine({{17, "6"}}), ""},
        {"1099-SA TIN type ssn", &sa, SaLine({{11, "ssn"}}), typeRefusal("ssn")},
        {"1099-SA TIN with N/A", &sa, SaLine({{11, "N/A"}}),
         "TIN Type \"N/A\" cannot be used with TIN = \"412345678\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImportRefusal(*c.layout, c.line), c.refusal);
    }
    // A first line of another width: no file of the form; a later one: the
    // line's schema.
    const std::string badSchema(datamodel::LoadStr(datamodel::kStrBadSchema));
    EXPECT_EQ(ImportRefusal(q, QLine({}, 26), 1), "file");
    EXPECT_EQ(ImportRefusal(q, QLine({}, 28), 3), badSchema);
    EXPECT_EQ(ImportRefusal(sa, SaLine({}, 25), 1), "file");
    EXPECT_EQ(ImportRefusal(sa, SaLine({}, 23), 4), badSchema);
}

// ---- Hooks

TEST(QHooksTest, CheckingABox5ChoiceClearsTheOtherTwoAndUncheckingClearsNothing) {
    using platform::Variant;
    using platform::testing::ColumnSpec;
    platform::testing::VectorDataSet record({{"Box5P", platform::ftBoolean}, {"Box5S", platform::ftBoolean},
                                             {"Box5C", platform::ftBoolean}, {"Box4", platform::ftBoolean},
                                             {"Box1", platform::ftCurrency}});
    // The clicked box is set (or cleared) already when its change arrives.
    const struct {
        const char* name;
        std::array<bool, 4> before; // P, S, C, box 4
        const char* changed;
        std::array<bool, 4> after;
    } cases[] = {
        {"Private clears or State", {true, true, false, true}, "Box5P", {true, false, false, true}},
        {"Coverdell ESA clears both", {true, true, true, false}, "Box5C", {false, false, true, false}},
        {"unchecking Private leaves all clear", {false, false, false, false}, "Box5P", {false, false, false, false}},
        {"unchecking leaves the others", {false, true, false, false}, "Box5C", {false, true, false, false}},
        {"box 4 is not box 5", {true, true, false, true}, "Box4", {true, true, false, true}},
        {"an amount is not box 5 and no flag", {true, true, false, true}, "Box1", {true, true, false, true}},
    };
    record.Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record.Append();
        const char* names[] = {"Box5P", "Box5S", "Box5C", "Box4"};
        for (std::size_t i = 0; i < 4; ++i) record.FieldByName(names[i]).SetAsBoolean(c.before[i]);
        record.FieldByName("Box1").SetAsCurrency(1'000'000);
        forms::retirement::KeepOneBox5Choice(record, c.changed);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(record.FieldByName(names[i]).AsBoolean(), c.after[i]) << names[i];
        record.Cancel();
    }
}

TEST(QHooksTest, TheFmvAndTheCodePrintWithTheirWordsOnlyWhenThereAreAny) {
    using forms::w2::testing::MapRecordView;
    const struct {
        const char* name;
        int64_t fmv;
        std::string code;
        std::string fmvText, codeText;
    } cases[] = {
        {"neither", 0, "", "", ""},
        {"a blank code", 0, "  ", "", ""},
        {"both", 12345000, "3", "    1234.50 (FMV)", "DISTRIBUTION CODE 3"},
        {"a cent", 100, "", "        .01 (FMV)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapRecordView record;
        record.Money("FMV", c.fmv).Set("DistCode", std::string(c.code));
        EXPECT_EQ(forms::retirement::QFmvText(record), c.fmvText);
        EXPECT_EQ(forms::retirement::QDistributionCodeText(record), c.codeText);
    }
    MapRecordView foreign;
    foreign.Set("Foreign", true).Set("Street3", std::string(" TORONTO ON M5V 2T6 ")).Set("City", std::string("DAVIS"));
    EXPECT_EQ(forms::retirement::RecipientCityLine(foreign), "TORONTO ON M5V 2T6");
}

} // namespace
} // namespace q_sa_rules_test
} // namespace formkit::testing
