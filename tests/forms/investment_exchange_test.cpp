// The investment-income forms' files other than FIRE: the text-import
// layouts as a table of one column's text against what the check says
// (the 1099-B's TIN type unchecked, the others' refused; dates of six and
// eight digits; an amount with a thousands separator), the import pass
// storing the 1099-B's TIN type cut to three and its Form 8949 code
// upper-cased, and rolling one TIN's lines
// into one return; the roll forward by option set; the backup's header
// (every stored field but the counter, once each, in the forms' order) and its
// restore into another client; the export's columns.
#include "datamodel/bad_import_errors.h"
#include "datamodel/comma_text.h"
#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/files/return_export.h"
#include "formkit/files/roll_forward_run.h"
#include "formkit/files/text_import_line.h"
#include "formkit/files/text_import_pass.h"
#include "forms/investment/investment_descriptions.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/text/ansi_case.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace formkit {
namespace investment_exchange_test {
namespace {

using forms::investment::kBDescription;
using forms::investment::kDivDescription;
using forms::investment::kIntDescription;
using forms::investment::kOidDescription;
using Texts = std::vector<std::string>;

// ---- Text import

// A line of `form`'s layout for client C001: a recipient with an SSN,
// every amount 0, `column` (1-based) holding `text`, and `tin` in column
// 12.
Texts Line(const FormDescription& form, std::size_t column, std::string text, std::string tin = "412345678") {
    Texts fields(form.files.textImport->columns.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (form.files.textImport->columns[i].kind == TextImportKind::Amount) fields[i] = "0";
    fields[0] = "JANE DOE";
    fields[2] = "1 MAIN ST";
    fields[5] = "NY";
    fields[6] = "10001";
    fields[10] = "SSN";
    fields[11] = std::move(tin);
    fields.back() = "C001";
    fields[column - 1] = std::move(text);
    return fields;
}

// What the check of a line says: empty when it passes.
std::string Refusal(const FormDescription& form, const Texts& line) {
    try {
        CheckTextImportLine(*form.files.textImport, line, 2, {.TaxYear = 2024});
    } catch (const datamodel::EBadImportData& bad) {
        return bad.Message();
    }
    return {};
}

TEST(InvestmentTextImportTest, EachLayoutHasItsColumnCount) {
    const struct {
        const FormDescription& form;
        std::size_t columns;
    } cases[] = {{kBDescription, 49}, {kDivDescription, 42}, {kIntDescription, 38}, {kOidDescription, 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        ASSERT_NE(c.form.files.textImport, nullptr);
        EXPECT_EQ(c.form.files.textImport->columns.size(), c.columns);
        EXPECT_EQ(c.form.files.textImport->columns.back().kind, TextImportKind::Client);
        Texts line = Line(c.form, 1, "JANE DOE");
        line.pop_back();
        EXPECT_THROW(CheckTextImportLine(*c.form.files.textImport, line, 1, {.TaxYear = 2024}),
                     datamodel::EBadImportFile);
    }
}

TEST(InvestmentTextImportTest, TinTypesDatesAndAmountsPassOrRefuse) {
    const std::string unknown = "Unknown TIN Type \"ssn\"\r(SSN, EIN, or N/A required)";
    const auto mismatch = [](const std::string& type, const std::string& tin) {
        return "TIN Type \"" + type + "\" cannot be used with TIN = \"" + tin + "\"";
    };
    const struct {
        const char* name;
        const FormDescription& form;
        std::size_t column;
        const char* text;
        const char* tin;
        std::string refusal; // "*": any refusal
    } cases[] = {
        {"1099-B lower-case type", kBDescription, 11, "ssn", "412345678", ""},
        {"1099-B any type", kBDescription, 11, "TAXID", "412345678", ""},
        {"1099-B N/A with a TIN", kBDescription, 11, "N/A", "412345678", mismatch("N/A", "412345678")},
        {"1099-B no type, no TIN", kBDescription, 11, "", "", mismatch("", "")},
        {"1099-B N/A without a TIN", kBDescription, 11, "N/A", "", ""},
        {"1099-DIV lower-case type", kDivDescription, 11, "ssn", "412345678", unknown},
        {"1099-INT lower-case type", kIntDescription, 11, "ssn", "412345678", unknown},
        {"1099-OID lower-case type", kOidDescription, 11, "ssn", "412345678", unknown},
        {"1099-INT N/A with a TIN", kIntDescription, 11, "N/A", "412345678", mismatch("N/A", "412345678")},
        {"1099-DIV SSN without a TIN", kDivDescription, 11, "SSN", "", mismatch("SSN", "")},
        {"1099-OID EIN", kOidDescription, 11, "EIN", "12-3456789", ""},
        {"1099-B six-digit date", kBDescription, 21, "123124", "412345678", ""},
        {"1099-B eight-digit date", kBDescription, 22, "12312024", "412345678", ""},
        {"1099-B no date", kBDescription, 22, "", "412345678", ""},
        {"1099-B no such date", kBDescription, 22, "13452024", "412345678", "*"},
        {"1099-B negative profit", kBDescription, 37, "-250.50", "412345678", ""},
        {"1099-DIV amount with a separator", kDivDescription, 18, "1,234.50", "412345678", "*"},
        {"1099-INT empty amount", kIntDescription, 18, "", "412345678", "*"},
        {"1099-OID amount", kOidDescription, 20, "1234.50", "412345678", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = Refusal(c.form, Line(c.form, c.column, c.text, c.tin));
        if (c.refusal == "*") {
            EXPECT_FALSE(refusal.empty());
        } else {
            EXPECT_EQ(refusal, c.refusal);
        }
    }
    EXPECT_EQ(TextImportDate("123124"), platform::EncodeDate(2024, 12, 31));
    EXPECT_EQ(TextImportDate("12312024"), platform::EncodeDate(2024, 12, 31));
}

class InvestmentFilesTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        for (const char* suffix : {"PRIOR", "C001", "C002"}) {
            datamodel::CreateT00BTable(datamodel::kCurrentYearDatabaseName, suffix);
            datamodel::CreateT001Table(datamodel::kCurrentYearDatabaseName, suffix);
            datamodel::CreateT006Table(datamodel::kCurrentYearDatabaseName, suffix);
            datamodel::CreateT00DTable(datamodel::kCurrentYearDatabaseName, suffix);
        }
    }
    void TearDown() override {
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }
    zod::TZODTable& Import(const FormDescription& form, const char* table, const std::vector<Texts>& lines,
                           bool rollup) {
        std::string bytes;
        for (const Texts& line : lines) {
            std::string text;
            for (std::size_t i = 0; i < line.size(); ++i) text += (i == 0 ? "" : ",") + line[i];
            bytes += text + "\r\n";
        }
        const std::string file = folder_.File(std::string(table) + ".TXT");
        qytest::WriteFileBytes(file, bytes);
        zod::TZODTable& target = Table(table);
        target.Open();
        TextImportHooks hooks;
        hooks.OnNewRecord = [](platform::TDataSet& row) { row.FieldByName("Id").SetAsString("C001"); };
        TextImportOptions options;
        options.Rollup = rollup;
        ImportTextReturns(file, target, *form.files.textImport, options, hooks);
        target.First();
        return target;
    }
};

TEST_F(InvestmentFilesTest, TheImportStoresTheBTinTypeCutAndRollsOneTinsLinesUp) {
    Texts b = Line(kBDescription, 11, "TAXID");
    b[20] = "123124";
    b[21] = "01052024";
    b[22] = "1500.25";
    b[18] = "e"; // the Form 8949 code, typed in lower case
    zod::TZODTable& sales = Import(kBDescription, "T00BC001", {b}, false);
    EXPECT_EQ(sales.FieldByName("TINType").AsString(), "TAX");
    EXPECT_EQ(sales.FieldByName("CB8949").AsString(), "E");
    EXPECT_EQ(sales.FieldByName("Acquisition").AsDateTime(), platform::EncodeDate(2024, 12, 31));
    EXPECT_EQ(sales.FieldByName("Disposition").AsDateTime(), platform::EncodeDate(2024, 1, 5));
    EXPECT_EQ(sales.FieldByName("Proceeds").AsCurrency(), 15002500);

    zod::TZODTable& dividends = Import(kDivDescription, "T001C001",
                                       {Line(kDivDescription, 18, "10.00"), Line(kDivDescription, 18, "5.25"),
                                        Line(kDivDescription, 18, "1.00", "999887777")},
                                       true);
    EXPECT_EQ(dividends.RecordCount(), 2);
    EXPECT_EQ(dividends.FieldByName("TIN").AsString(), "412345678");
    EXPECT_EQ(dividends.FieldByName("Ordinary").AsCurrency(), 152500);
}

// ---- Roll forward

TEST_F(InvestmentFilesTest, TheRollForwardCarriesWhatEachOptionSetSays) {
    const struct {
        const char* name;
        const FormDescription& form;
        const char *prior, *target, *amount, *box;
        bool initialize;
    } cases[] = {
        {"1099-B carried", kBDescription, "T00BPRIOR", "T00BC001", "Proceeds", "Cusip", false},
        {"1099-B initialized", kBDescription, "T00BPRIOR", "T00BC001", "Proceeds", "Cusip", true},
        {"1099-DIV initialized", kDivDescription, "T001PRIOR", "T001C001", "Ordinary", "ForeignCountry", true},
        {"1099-DIV carried", kDivDescription, "T001PRIOR", "T001C001", "Ordinary", "ForeignCountry", false},
        {"1099-INT initialized", kIntDescription, "T006PRIOR", "T006C001", "InterestIncome", "CUSIP", true},
        {"1099-INT carried", kIntDescription, "T006PRIOR", "T006C001", "InterestIncome", "CUSIP", false},
        {"1099-OID initialized", kOidDescription, "T00DPRIOR", "T00DC001", "Original", "Description3", true},
        {"1099-OID carried", kOidDescription, "T00DPRIOR", "T00DC001", "Original", "Description3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zod::TZODTable& prior = Table(c.prior);
        prior.Open();
        prior.Append();
        prior.FieldByName("Id").SetAsString("C001");
        prior.FieldByName("Name1").SetAsString("ANN");
        prior.FieldByName("TINType").SetAsString("SSN");
        prior.FieldByName("TIN").SetAsString("123456789");
        prior.FieldByName("FATCA").SetAsBoolean(true);
        prior.FieldByName(c.amount).SetAsCurrency(12345000);
        prior.FieldByName(c.box).SetAsString("ABC");
        prior.FieldByName("State1").SetAsString("NY");
        prior.FieldByName("State1Tax").SetAsCurrency(500000);
        prior.FieldByName("State2").SetAsString("CA");
        prior.Post();
        zod::TZODTable& target = Table(c.target);
        target.Open();
        RollForwardHooks hooks;
        hooks.OnNewRecord = [](platform::TDataSet& row) { row.FieldByName("Id").SetAsString("C001"); };
        const RollForwardChoices choices{.ExcludeVoids = true, .ZeroNumerics = c.initialize, .EraseNotes = false};
        EXPECT_EQ(RollForwardReturns(prior, target, c.form, choices, hooks), (RollForwardCounts{1, 0}));
        target.Last();
        EXPECT_EQ(target.FieldByName("Name1").AsString(), "ANN");
        EXPECT_TRUE(target.FieldByName("FATCA").AsBoolean());
        EXPECT_EQ(target.FieldByName(c.amount).AsCurrency(), c.initialize ? 0 : 12345000);
        EXPECT_EQ(target.FieldByName(c.box).AsString(), c.initialize ? "" : "ABC");
        EXPECT_EQ(target.FieldByName("State1Tax").AsCurrency(), c.initialize ? 0 : 500000);
        // The 1099-INT keeps its state codes whatever the options.
        const bool statesCarried = !c.initialize || &c.form == &kIntDescription;
        EXPECT_EQ(target.FieldByName("State1").AsString(), statesCarried ? "NY" : "");
        EXPECT_EQ(target.FieldByName("State2").AsString(), statesCarried ? "CA" : "");
        for (zod::TZODTable* table : {&target, &prior}) {
            while (!table->IsEmpty()) {
                table->First();
                table->Delete();
            }
            table->Close();
        }
    }
    // "Initialize for a new calendar year." starts unticked for 1099-B only.
    EXPECT_TRUE(kBDescription.files.rollForwardDialog.keepNumerics);
    for (const FormDescription* form : {&kDivDescription, &kIntDescription, &kOidDescription})
        EXPECT_FALSE(form->files.rollForwardDialog.keepNumerics) << form->className;
}

// ---- Backup and restore

std::string Header(const std::string& file) {
    const std::string bytes = qytest::ReadFileBytes(file);
    return bytes.substr(0, bytes.find("\r\n"));
}

TEST_F(InvestmentFilesTest, EachFormBacksUpEveryStoredFieldAndRestoresIntoAnotherClient) {
    const struct {
        const char* form;
        const FormDescription& description;
        const char *source, *target, *amount, *flag, *text;
        std::size_t columns;
    } cases[] = {
        {"1099-B", kBDescription, "T00BC001", "T00BC002", "Profit", "Noncovered", "Cusip", 69},
        {"1099-DIV", kDivDescription, "T001C001", "T001C002", "S897capital", "FATCA", "ForeignCountry", 62},
        {"1099-INT", kIntDescription, "T006C001", "T006C002", "BondPremiumOnTreasury", "SecondTINNotice", "CUSIP", 58},
        {"1099-OID", kOidDescription, "T00DC001", "T00DC002", "TaxExemptOID", "FATCA", "Description3", 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        zod::TZODTable& source = Table(c.source);
        source.Open();
        std::set<std::string> stored;
        for (int i = 0; i < source.FieldCount(); ++i) {
            const platform::TField& field = source.Fields()[i];
            if (field.Calculated() || field.FieldName() == "Counter") continue;
            stored.insert(platform::AnsiUpperCase(field.FieldName()));
        }
        for (const bool isVoid : {false, true}) {
            source.Append();
            source.FieldByName("Id").SetAsString("C001");
            source.FieldByName("TINType").SetAsString("SSN");
            source.FieldByName("TIN").SetAsString("412345678");
            source.FieldByName("Name1").SetAsString(isVoid ? "VOID ONE" : "JANE DOE");
            source.FieldByName("Void").SetAsBoolean(isVoid);
            source.FieldByName(c.amount).SetAsCurrency(-12345000);
            source.FieldByName(c.flag).SetAsBoolean(true);
            source.FieldByName(c.text).SetAsString("X 1");
            source.FieldByName("W9Date").SetAsDateTime(platform::EncodeDate(2024, 6, 30));
            source.Post();
        }
        source.First();
        const std::string file = folder_.File(std::string("RA2024_C001_") + c.form + ".bak");
        const FormFileTotals written =
            WriteBackupFile(source, file, BackupColumns(source, c.description.files.backupColumns), "Void", dialogs_);
        EXPECT_EQ(written.Processed, 1);
        // Every stored field once, in the order the form's backups have.
        const Texts header = datamodel::SplitCommaText(Header(file));
        EXPECT_EQ(header.size(), c.columns);
        EXPECT_EQ(std::set<std::string>(header.begin(), header.end()), stored);
        EXPECT_EQ(header.front(), "ID");
        if (&c.description == &kIntDescription) {
            const auto street = std::find(header.begin(), header.end(), "STREET");
            ASSERT_LE(street + 6, header.end());
            EXPECT_EQ(Texts(street, street + 6), (Texts{"STREET", "APARTMENT", "CITY", "STATE", "STREET2", "STREET3"}));
        }

        RestoreRequest request;
        request.FileName = file;
        request.DatabaseName = std::string(datamodel::kCurrentYearDatabaseName);
        request.TableName = c.target;
        request.ClientId = "C002";
        const RestoreTotals restored = RestoreBackupFile(
            request, {[this] { dm_->StartTransaction(); }, [this] { dm_->Commit(); }, [this] { dm_->Rollback(); }},
            dialogs_, [](std::string_view) {});
        EXPECT_EQ(restored.Restored, 1);
        zod::TZODTable& target = Table(c.target);
        target.Open();
        ASSERT_EQ(target.RecordCount(), 1);
        target.First();
        EXPECT_EQ(target.FieldByName("Id").AsString(), "C002");
        EXPECT_EQ(target.FieldByName("Name1").AsString(), "JANE DOE");
        EXPECT_EQ(target.FieldByName("TIN").AsString(), "412345678");
        EXPECT_EQ(target.FieldByName(c.amount).AsCurrency(), -12345000);
        EXPECT_TRUE(target.FieldByName(c.flag).AsBoolean());
        EXPECT_EQ(target.FieldByName(c.text).AsString(), "X 1");
        EXPECT_EQ(target.FieldByName("W9Date").AsDateTime(), platform::EncodeDate(2024, 6, 30));
        target.Close();
        source.Close();
    }
}

// ---- Layouts and export against the return tables

// Every column the four forms' text imports, roll forwards and exports
// name is a field of the form's return table; the export selects the
// recipient's name and address first and offers the form's own columns in
// the table's order: never the 1099-B's Form 8949 texts, never the second
// TIN notice of the 1099-DIV and 1099-OID.
TEST_F(InvestmentFilesTest, EveryListNamesFieldsOfItsTableAndTheExportOffersTheFormsOwn) {
    const struct {
        const FormDescription& form;
        const char* table;
        bool secondTinNotice;
    } cases[] = {{kBDescription, "T00BC001", true},
                 {kDivDescription, "T001C001", false},
                 {kIntDescription, "T006C001", true},
                 {kOidDescription, "T00DC001", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        zod::TZODTable& returns = Table(c.table);
        returns.Open();
        for (const TextImportColumn& column : c.form.files.textImport->columns) {
            if (column.kind == TextImportKind::Client) continue;
            EXPECT_NE(returns.FindField(column.field), nullptr) << column.field;
        }
        for (const auto& list :
             {c.form.files.rollForward.own, c.form.files.rollForward.amounts, c.form.files.backupColumns}) {
            for (const std::string_view name : list) {
                EXPECT_NE(returns.FindField(name), nullptr) << name;
            }
        }
        const ReturnExportLists lists = ReturnExportDefaultLists(returns, c.form);
        EXPECT_EQ(lists.Selected, (Texts{"Name1", "Name2", "Street", "Street2", "Foreign", "Street3", "Apartment",
                                         "City", "State", "Zip", "ZipExt", "DeliveryPoint"}));
        const auto offers = [&lists](const char* name) {
            return std::find(lists.Available.begin(), lists.Available.end(), name) != lists.Available.end();
        };
        EXPECT_EQ(offers("SecondTINNotice"), c.secondTinNotice);
        EXPECT_TRUE(offers("FATCA"));
        for (const char* never : {"CB8949A", "CB8949B", "CB8949C", "TIN", "TINType", "Notes", "RGuid", "Counter"})
            EXPECT_FALSE(offers(never)) << never;
        std::vector<int> at;
        for (const std::string& name : lists.Available) at.push_back(returns.FieldByName(name).Index());
        EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
        returns.Close();
    }
}

} // namespace
} // namespace investment_exchange_test
} // namespace formkit
