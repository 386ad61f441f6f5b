// The 1099-G and 1099-K files other than FIRE: the text-import layouts as
// a table of line columns against what the check says (the 1099-G's TIN
// type and box 3 year checked, the 1099-K's TIN type unchecked, its
// merchant code, kinds of transactions and count), the import pass (the
// TIN, ZIP code and box 1 of a typed line, the box 3 year a box 2 amount
// asks for, the count ignored when it is no number, the merchant code
// replaced on rollup); the roll forward of each with the year initialized
// or not; the backup's header against the table and its restore into
// another client; the export's columns.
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
#include "forms/g_k/g_k_descriptions.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace g_k_exchange_test {
namespace {

using forms::g_k::kGDescription;
using forms::g_k::kKDescription;
using Texts = std::vector<std::string>;

// ---- Text import

// A line of `form`'s layout for client C001: a recipient with an SSN,
// every amount 0, then the 1-based `columns` holding their texts.
Texts Line(const FormDescription& form, const std::vector<std::pair<std::size_t, std::string>>& columns = {}) {
    // Starts with one empty text per column of the layout, so every line has the full column count
    // the check wants. The defaults below go in by 0-based index, while the override pairs use
    // 1-based columns.
    Texts fields(form.files.textImport->columns.size());
    // An empty amount is refused (the "empty amount" cases below rely on it), so each amount
    // column needs a figure before a line can pass.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (form.files.textImport->columns[i].kind == TextImportKind::Amount) fields[i] = "0";
    fields[0] = "JANE DOE";
    fields[2] = "1 MAIN ST";
    fields[5] = "NY";
    fields[6] = "10001";
    fields[10] = "SSN";
    fields[11] = "412345678";
    // The client is the layout's last column in both forms, which the first test asserts, so
    // back() finds it whether the line has 32 or 44 columns.
    fields.back() = "C001";
    // Runs after the defaults so that a case can replace one of them: {11, "ssn"} overwrites the
    // "SSN" set in fields[10]. A column must lie between 1 and the layout's column count, as the
    // index isn't checked.
    for (const auto& [column, text] : columns) fields[column - 1] = text;
    return fields;
}

// What the check of a line says: empty when it passes.
std::string Refusal(const FormDescription& form, const Texts& line) {
    // Only EBadImportData is turned into text. An exception of an unrelated type leaves this
    // helper and fails the test instead of passing for a refusal.
    try {
        // The tax year given here sets the range for the 1099-G's box 3: 2024 allows 2014 to 2023,
        // ten years back up to the year before.
        CheckTextImportLine(*form.files.textImport, line, 2, {.TaxYear = 2024});
    } catch (const datamodel::EBadImportData& bad) {
        return bad.Message();
    }
    return {};
}

// Ties each description to its column count and pins the client as the last column, which Line()
// depends on. A first line that is one column short must raise EBadImportFile, the error about the
// whole file, and not the EBadImportData that a wrong value in a line raises.
TEST(GKTextImportTest, EachLayoutHasItsColumnCountAndAShortFirstLineIsNoImportFile) {
    const struct {
        const FormDescription& form;
        std::size_t columns;
    } cases[] = {{kGDescription, 32}, {kKDescription, 44}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        ASSERT_NE(c.form.files.textImport, nullptr);
        EXPECT_EQ(c.form.files.textImport->columns.size(), c.columns);
        EXPECT_EQ(c.form.files.textImport->columns.back().kind, TextImportKind::Client);
        Texts line = Line(c.form);
        // Dropping the client leaves 31 of 32 or 43 of 44 columns, the smallest shortage there can
        // be.
        line.pop_back();
        EXPECT_THROW(CheckTextImportLine(*c.form.files.textImport, line, 1, {.TaxYear = 2024}),
                     datamodel::EBadImportFile);
    }
}

// Each case changes one or two columns of a line that otherwise passes, so a refusal can only come
// from those columns. The same change can give different results by form: "ssn" in column 11 is
// refused for the 1099-G and accepted for the 1099-K.
TEST(GKTextImportTest, LinesPassOrAreRefusedInTheFormsOwnWords) {
    // Builds the expected message for a box 3 year outside the range. The bounds are written out
    // for tax year 2024 and must move if Refusal() passes another year.
    const auto range = [](const std::string& year) { return "Tax year \"" + year + "\" is out of range 2014 - 2023"; };
    const struct {
        const char* name;
        const FormDescription& form;
        std::vector<std::pair<std::size_t, std::string>> columns;
        std::string refusal; // "*": any refusal
    } cases[] = {
        {"1099-G lower-case TIN type", kGDescription, {{11, "ssn"}},
         "Unknown TIN Type \"ssn\"\r(SSN, EIN, or N/A required)"},
        {"1099-K lower-case TIN type", kKDescription, {{11, "ssn"}}, ""},
        {"1099-G box 3 of the last year", kGDescription, {{19, "2023"}}, ""},
        {"1099-G box 3 of ten years back", kGDescription, {{19, "2014"}}, ""},
        {"1099-G box 3 zero", kGDescription, {{19, "0"}}, ""},
        {"1099-G box 3 empty", kGDescription, {{19, ""}}, ""},
        {"1099-G box 3 too old", kGDescription, {{19, "2013"}}, range("2013")},
        {"1099-G box 3 of the tax year", kGDescription, {{19, "2024"}}, range("2024")},
        {"1099-G box 3 no number", kGDescription, {{19, "23A"}}, "Cannot validate tax year: 23A"},
        {"1099-G amount with a separator", kGDescription, {{17, "1,234.50"}}, "*"},
        {"1099-G empty amount", kGDescription, {{20, ""}}, "*"},
        {"1099-K merchant code", kKDescription, {{21, "5411"}}, ""},
        {"1099-K short merchant code", kKDescription, {{21, "742"}}, ""},
        {"1099-K no merchant code", kKDescription, {{21, ""}}, ""},
        {"1099-K five-digit merchant code", kKDescription, {{21, "54110"}},
         "Unacceptable merchant category code: \"54110\""},
        {"1099-K merchant code with a letter", kKDescription, {{21, "54A1"}},
         "Unacceptable merchant category code: \"54A1\""},
        {"1099-K card payments", kKDescription, {{19, "X"}}, ""},
        {"1099-K network payments", kKDescription, {{20, "X"}}, ""},
        {"1099-K both kinds", kKDescription, {{19, "X"}, {20, "X"}}, "Payment card <-> Third party conflict"},
        {"1099-K count no number", kKDescription, {{22, "12x"}}, ""},
        {"1099-K empty amount", kKDescription, {{23, ""}}, "*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = Refusal(c.form, Line(c.form, c.columns));
        // For a bad amount the test asks only that the line is refused, leaving the wording open.
        // The other cases compare the whole message, where an empty text means the line passes.
        if (c.refusal == "*") {
            EXPECT_FALSE(refusal.empty());
        } else {
            EXPECT_EQ(refusal, c.refusal);
        }
    }
}

// Gives each test empty return tables of both forms in the current-year database. The table names
// are the form's prefix plus a suffix: T00FC001 is the 1099-G table of client C001 and T0MCPRIOR
// the 1099-K table that plays last year's returns.
class GKFilesTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        // The base fixture is set up before any table is created in its database.
        YearDatabaseTest::SetUp();
        // PRIOR is the source of the roll forward, C001 the target of imports and roll forwards
        // and the source of backups, and C002 receives the restored returns.
        for (const char* suffix : {"PRIOR", "C001", "C002"}) {
            datamodel::CreateT00FTable(datamodel::kCurrentYearDatabaseName, suffix);
            datamodel::CreateT0MCTable(datamodel::kCurrentYearDatabaseName, suffix);
        }
    }
    void TearDown() override {
        // Checks the dialogs while the fixture still stands. EXPECT_NO_THROW turns an exception
        // from Verify() into a test failure, so the base TearDown below still runs.
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }
    // `lines` (each written as typed) imported into `table`, which then
    // stands on its first return.
    zod::TZODTable& Import(const FormDescription& form, const char* table, const Texts& lines, bool rollup) {
        std::string bytes;
        // Every line ends in CR LF, the last one too. Nothing is quoted or escaped here, so a
        // caller controls exactly what the importer reads.
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string file = folder_.File(std::string(table) + ".TXT");
        qytest::WriteFileBytes(file, bytes);
        zod::TZODTable& target = Table(table);
        target.Open();
        TextImportHooks hooks;
        // Puts client C001 on each new return. The hand-typed 1099-G line leaves its own client
        // column empty, and this hook is set for every import.
        hooks.OnNewRecord = [](platform::TDataSet& row) { row.FieldByName("Id").SetAsString("C001"); };
        TextImportOptions options;
        options.Rollup = rollup;
        // The same tax year as in Refusal(). It also decides the box 3 year filled in for a refund
        // without one: 2024 gives 2023.
        options.TaxYear = 2024;
        ImportTextReturns(file, target, *form.files.textImport, options, hooks);
        // The table stays open, and the reference handed back lets the caller walk the imported
        // rows.
        target.First();
        return target;
    }
};

// Joins without quoting, so a text with a comma in it would shift all later columns. Empty texts
// still get their commas, which keeps the column count right.
std::string Joined(const Texts& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i == 0 ? "" : ",") + fields[i];
    return text;
}

// The first line is typed by hand to show the repairs: the TIN "987 65 432" loses its blanks and
// gets a leading zero, giving 098765432, and ZIP "123" becomes 00123. The other two have an amount
// in box 2 (column 18): without a year box 3 becomes 2023, while a typed 2019 is kept. The first
// line's box 2 is 0, so its box 3 stays empty.
TEST_F(GKFilesTest, TheGImportMakesTheTinAndZipWholeAndTheRefundYearAsksForItsYear) {
    zod::TZODTable& returns = Import(
        kGDescription, "T00FC001",
        {"Smith,,1 Main St,,Town,NY,123,,,,SSN,987 65 432,SMIT,A1,,,100,0,,0,0,0,0,,0,,0,,0,,,",
         Joined(Line(kGDescription, {{1, "WITH REFUND"}, {12, "111223333"}, {18, "25.50"}})),
         Joined(Line(kGDescription, {{1, "REFUND OF 2019"}, {12, "222334444"}, {18, "5"}, {19, "2019"}}))},
        false);
    ASSERT_EQ(returns.RecordCount(), 3);
    const struct {
        const char* name;
        const char *tin, *zip, *zipExt, *box3;
        // Currency is held in ten-thousandths: the typed 100 in box 1 reads back as 1000000.
        int64_t box1;
    } expected[] = {{"Smith", "098765432", "00123", "", "", 1000000},
                    {"WITH REFUND", "111223333", "10001", "", "2023", 0},
                    {"REFUND OF 2019", "222334444", "10001", "", "2019", 0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        bool found = false;
        // Looks each return up by name, so the test doesn't depend on the order in which the table
        // gives its rows.
        for (returns.First(); !returns.Eof(); returns.Next()) {
            if (returns.FieldByName("Name1").AsString() != e.name) continue;
            found = true;
            EXPECT_EQ(returns.FieldByName("TIN").AsString(), e.tin);
            EXPECT_EQ(returns.FieldByName("Zip").AsString(), e.zip);
            EXPECT_EQ(returns.FieldByName("ZipExt").AsString(), e.zipExt);
            EXPECT_EQ(returns.FieldByName("Box3").AsString(), e.box3);
            EXPECT_EQ(returns.FieldByName("Box1").AsCurrency(), e.box1);
        }
        // Without this a missing return would go unnoticed, because the checks inside the loop
        // would simply not run.
        EXPECT_TRUE(found);
    }
}

// With rollup on, the first two lines share TIN 412345678 and become one return, while the third
// has its own TIN and stays separate. Three lines therefore leave two returns.
TEST_F(GKFilesTest, TheKImportKeepsItsTypeIgnoresAWrongCountAndReplacesTheMerchantCodeOnRollup) {
    zod::TZODTable& returns =
        Import(kKDescription, "T0MCC001",
               {Joined(Line(kKDescription, {{11, "ssn"}, {19, "X"}, {21, "5411"}, {22, "12x"}, {23, "10.00"}})),
                Joined(Line(kKDescription, {{21, "742"}, {22, "9"}, {23, "2.50"}})),
                Joined(Line(kKDescription, {{12, "999887777"}, {20, "X"}, {22, "15"}}))},
               true);
    ASSERT_EQ(returns.RecordCount(), 2);
    for (returns.First(); !returns.Eof(); returns.Next()) {
        SCOPED_TRACE(returns.FieldByName("TIN").AsString());
        if (returns.FieldByName("TIN").AsString() == "412345678") {
            // The rolled-up second line says "SSN" and has no payment mark, yet the return keeps
            // the first line's "ssn" and its payment card mark.
            EXPECT_EQ(returns.FieldByName("TINType").AsString(), "ssn");
            EXPECT_TRUE(returns.FieldByName("TypePC").AsBoolean());
            // The merchant code is the one text here that the later line replaces: 5411 becomes
            // 742.
            EXPECT_EQ(returns.FieldByName("MCC").AsString(), "742");
            // "12x" gives no count, and the 9 on the rolled-up line isn't added to the return
            // either.
            EXPECT_EQ(returns.FieldByName("NumTrx").AsInteger(), 0);
            // Amounts do add up: 10.00 + 2.50 = 12.50, held as 125000.
            EXPECT_EQ(returns.FieldByName("Gross").AsCurrency(), 125000);
        } else {
            EXPECT_TRUE(returns.FieldByName("TypeTP").AsBoolean());
            EXPECT_FALSE(returns.FieldByName("TypePC").AsBoolean());
            EXPECT_EQ(returns.FieldByName("NumTrx").AsInteger(), 15);
            EXPECT_EQ(returns.FieldByName("MCC").AsString(), "");
        }
    }
}

// ---- Roll forward

TEST_F(GKFilesTest, TheRollForwardCarriesWhatEachFormAndOptionSetSay) {
    // Runs each form with the option on and off. Both runs of a form share one pair of tables, so
    // each must leave them empty for the next.
    const struct {
        const char* name;
        const FormDescription& form;
        const char *prior, *target, *amount;
        bool initialize;
        // Carried whatever the option: the 1099-K's own settings and states.
        bool ownCarried;
    } cases[] = {
        {"1099-G initialized", kGDescription, "T00FPRIOR", "T00FC001", "Box1", true, false},
        {"1099-G carried", kGDescription, "T00FPRIOR", "T00FC001", "Box1", false, false},
        {"1099-K initialized", kKDescription, "T0MCPRIOR", "T0MCC001", "Gross", true, true},
        {"1099-K carried", kKDescription, "T0MCPRIOR", "T0MCC001", "Gross", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares addresses, which works because the case holds a reference to the description
        // itself and not a copy.
        const bool k = &c.form == &kKDescription;
        zod::TZODTable& prior = Table(c.prior);
        prior.Open();
        prior.Append();
        prior.FieldByName("Id").SetAsString("C001");
        prior.FieldByName("Name1").SetAsString("ANN");
        prior.FieldByName("TINType").SetAsString("SSN");
        prior.FieldByName("TIN").SetAsString("123456789");
        // 1234.50 in ten-thousandths; the state tax below is 50.00.
        prior.FieldByName(c.amount).SetAsCurrency(12345000);
        prior.FieldByName("State1").SetAsString("NY");
        prior.FieldByName("State1Tax").SetAsCurrency(500000);
        prior.FieldByName("State2").SetAsString("CA");
        if (k) {
            prior.FieldByName("MCC").SetAsString("5411");
            prior.FieldByName("PSEName").SetAsString("PAY CO");
            prior.FieldByName("TypeTP").SetAsBoolean(true);
            prior.FieldByName("NumTrx").SetAsInteger(40);
        } else {
            prior.FieldByName("Box3").SetAsString("2022");
        }
        prior.Post();
        zod::TZODTable& target = Table(c.target);
        target.Open();
        RollForwardHooks hooks;
        hooks.OnNewRecord = [](platform::TDataSet& row) { row.FieldByName("Id").SetAsString("C001"); };
        const RollForwardChoices choices{.ExcludeVoids = true, .ZeroNumerics = c.initialize, .EraseNotes = false};
        // One return goes over and the second count stays 0. No return here is void, so
        // ExcludeVoids has nothing to leave out.
        EXPECT_EQ(RollForwardReturns(prior, target, c.form, choices, hooks), (RollForwardCounts{1, 0}));
        target.Last();
        EXPECT_EQ(target.FieldByName("Name1").AsString(), "ANN");
        EXPECT_EQ(target.FieldByName(c.amount).AsCurrency(), c.initialize ? 0 : 12345000);
        EXPECT_EQ(target.FieldByName("State1Tax").AsCurrency(), c.initialize ? 0 : 500000);
        // The states are lost in one case only, the 1099-G when initialized (!true || false). An
        // initialized 1099-K keeps them through ownCarried, although its state tax is zeroed
        // above.
        const bool statesCarried = !c.initialize || c.ownCarried;
        EXPECT_EQ(target.FieldByName("State1").AsString(), statesCarried ? "NY" : "");
        EXPECT_EQ(target.FieldByName("State2").AsString(), statesCarried ? "CA" : "");
        if (k) {
            EXPECT_EQ(target.FieldByName("MCC").AsString(), "5411");
            EXPECT_EQ(target.FieldByName("PSEName").AsString(), "PAY CO");
            EXPECT_TRUE(target.FieldByName("TypeTP").AsBoolean());
            // The count of transactions follows the amounts, not the form's own settings:
            // initializing sets 40 back to 0 while the merchant code, PSE name and payment type
            // stay.
            EXPECT_EQ(target.FieldByName("NumTrx").AsInteger(), c.initialize ? 0 : 40);
        } else {
            // Box 3 is a text field, yet initializing clears it along with the amounts.
            EXPECT_EQ(target.FieldByName("Box3").AsString(), c.initialize ? "" : "2022");
        }
        // Empties both tables for the next case on the same form. A row left in the prior table
        // would be rolled forward again and break the expected count of 1.
        for (zod::TZODTable* table : {&target, &prior}) {
            while (!table->IsEmpty()) {
                table->First();
                table->Delete();
            }
            table->Close();
        }
    }
    // "Initialize for a new calendar year." starts ticked for both.
    EXPECT_FALSE(kGDescription.files.rollForwardDialog.keepNumerics);
    EXPECT_FALSE(kKDescription.files.rollForwardDialog.keepNumerics);
}

// ---- Backup and restore

TEST_F(GKFilesTest, EachFormBacksUpEveryStoredFieldAndRestoresIntoAnotherClient) {
    // Takes a return from table to file and back for each form. The forms use different tables, so
    // rows may stay in them between the cases, unlike in the roll forward test.
    const struct {
        const char* form;
        const FormDescription& description;
        const char *source, *target, *amount, *flag, *text, *first, *last;
        std::size_t columns;
    } cases[] = {
        {"1099-G", kGDescription, "T00FC001", "T00FC002", "Box9", "Box8", "Box3", "ID", "SECONDTINNOTICE", 53},
        {"1099-K", kKDescription, "T0MCC001", "T0MCC002", "Dec", "TypeTP", "MCC", "ID", "B2DATE", 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        zod::TZODTable& source = Table(c.source);
        source.Open();
        // Works out the expected header from the open table itself, so a field added to the table
        // but not to the backup's column list fails the comparison below.
        std::set<std::string> stored;
        for (int i = 0; i < source.FieldCount(); ++i) {
            const platform::TField& field = source.Fields()[i];
            // Calculated fields aren't stored in the table, and Counter is the one stored field
            // the backup leaves out.
            if (field.Calculated() || field.FieldName() == "Counter") continue;
            // The header writes its names in capitals, as in SECONDTINNOTICE, so the table's names
            // are raised to match.
            stored.insert(platform::AnsiUpperCase(field.FieldName()));
        }
        // Adds an ordinary return first and a void one second. Only the first is expected in the
        // backup.
        for (const bool isVoid : {false, true}) {
            source.Append();
            source.FieldByName("Id").SetAsString("C001");
            source.FieldByName("TINType").SetAsString("SSN");
            source.FieldByName("TIN").SetAsString("412345678");
            // The comma in "JANE, DOE" shows that a text holding the separator survives both
            // writing and reading as one field.
            source.FieldByName("Name1").SetAsString(isVoid ? "VOID ONE" : "JANE, DOE");
            source.FieldByName("Void").SetAsBoolean(isVoid);
            source.FieldByName(c.amount).SetAsCurrency(12345000);
            source.FieldByName(c.flag).SetAsBoolean(true);
            source.FieldByName(c.text).SetAsString("2021");
            source.Post();
        }
        source.First();
        const std::string file = folder_.File(std::string("RA2024_C001_") + c.form + ".bak");
        const FormFileTotals written =
            WriteBackupFile(source, file, BackupColumns(source, c.description.files.backupColumns), "Void", dialogs_);
        // Two returns are in the table but one is processed: the row whose "Void" field is set is
        // left out.
        EXPECT_EQ(written.Processed, 1);
        const std::string bytes = qytest::ReadFileBytes(file);
        const Texts header = datamodel::SplitCommaText(bytes.substr(0, bytes.find("\r\n")));
        // The count catches a name listed twice, which the comparison of sets below can't see. The
        // sets in turn catch a wrong or missing name.
        EXPECT_EQ(header.size(), c.columns);
        EXPECT_EQ(std::set<std::string>(header.begin(), header.end()), stored);
        EXPECT_EQ(header.front(), c.first);
        EXPECT_EQ(header.back(), c.last);

        RestoreRequest request;
        request.FileName = file;
        request.DatabaseName = std::string(datamodel::kCurrentYearDatabaseName);
        request.TableName = c.target;
        request.ClientId = "C002";
        // The three callbacks let the restore start, commit or roll back a transaction on the
        // test's data module. The last argument takes a text that this test ignores.
        const RestoreTotals restored = RestoreBackupFile(
            request, {[this] { dm_->StartTransaction(); }, [this] { dm_->Commit(); }, [this] { dm_->Rollback(); }},
            dialogs_, [](std::string_view) {});
        EXPECT_EQ(restored.Restored, 1);
        zod::TZODTable& target = Table(c.target);
        target.Open();
        ASSERT_EQ(target.RecordCount(), 1);
        target.First();
        // The backup was made from C001's return, so the Id must come from the request and not
        // from the file.
        EXPECT_EQ(target.FieldByName("Id").AsString(), "C002");
        EXPECT_EQ(target.FieldByName("Name1").AsString(), "JANE, DOE");
        EXPECT_EQ(target.FieldByName("TIN").AsString(), "412345678");
        EXPECT_EQ(target.FieldByName(c.amount).AsCurrency(), 12345000);
        EXPECT_TRUE(target.FieldByName(c.flag).AsBoolean());
        EXPECT_EQ(target.FieldByName(c.text).AsString(), "2021");
        target.Close();
        source.Close();
    }
}

// ---- Lists against the return tables

// Every column the two forms' imports, roll forwards, backups and
// print-and-mail lines name is a field of the form's return table (or a
// calculated one of the window); the export selects the recipient's name
// and address first, offers the B-notice dates of both and never the
// 1099-K's second TIN notice.
TEST_F(GKFilesTest, EveryListNamesFieldsOfItsTableAndTheExportOffersTheFormsOwn) {
    const struct {
        const FormDescription& form;
        const char* table;
        bool secondTinNotice;
    } cases[] = {{kGDescription, "T00FC001", true}, {kKDescription, "T0MCC001", false}};
    // These names appear in the forms' lists, but the table opened here on its own has no such
    // fields, so the lookup below must skip them.
    const std::set<std::string_view> calculated = {"TaxpayerID",        "PMailBlankBox", "PayerState1Number",
                                                   "PayerState2Number", "PSENameToUse",  "PSEPhoneToUse"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        zod::TZODTable& returns = Table(c.table);
        returns.Open();
        for (const TextImportColumn& column : c.form.files.textImport->columns) {
            // The client column is passed over because it isn't matched to a field of the return
            // table.
            if (column.kind == TextImportKind::Client) continue;
            EXPECT_NE(returns.FindField(column.field), nullptr) << column.field;
        }
        // Goes through the five lists of names in turn. A misspelt name shows up here as a null
        // field, reported with the name itself.
        for (const auto& list :
             {c.form.files.rollForward.own, c.form.files.rollForward.amounts, c.form.files.backupColumns,
              c.form.files.printAndMailColumns, c.form.files.exportAvailable})
            for (const std::string_view name : list) {
                if (calculated.contains(name)) continue;
                EXPECT_NE(returns.FindField(name), nullptr) << name;
            }
        const ReturnExportLists lists = ReturnExportDefaultLists(returns, c.form);
        // Compares the order as well as the names, so moving a column in the default selection
        // fails the test.
        EXPECT_EQ(lists.Selected, (Texts{"Name1", "Name2", "Street", "Street2", "Foreign", "Street3", "Apartment",
                                         "City", "State", "Zip", "ZipExt", "DeliveryPoint"}));
        const auto offers = [&lists](const char* name) {
            return std::find(lists.Available.begin(), lists.Available.end(), name) != lists.Available.end();
        };
        // The one difference between the forms in this test: the 1099-G must offer the notice and
        // the 1099-K must not.
        EXPECT_EQ(offers("SecondTINNotice"), c.secondTinNotice);
        EXPECT_TRUE(offers("B1Date"));
        EXPECT_TRUE(offers("B2Date"));
        // These must not be offered for either form. Several of them, such as TIN and Void, are
        // real fields of the table, so being stored isn't enough to be offered.
        for (const char* never : {"TIN", "TINType", "Notes", "RGuid", "Counter", "Void", "CorrectedG"})
            EXPECT_FALSE(offers(never)) << never;
        returns.Close();
    }
}

} // namespace
} // namespace g_k_exchange_test
} // namespace formkit
