// The print-and-mail file: a file worked out by hand (the filer block,
// amounts with thousands separators in quotes, voids and printed returns
// left out), amounts under zero suppression, the filer columns of
// 1099-K, 1099-INT and 1098-F, the 1095 variant with its covered
// individuals, a cancelled run leaving the old file, the 1099-NEC
// window's command driven with every prompt scripted, and the investment
// windows' command: another tax year refused or not, the 1099-INT file
// worked out by hand.
#include "formkit/commands/form_file_commands.h"
#include "formkit/files/print_and_mail_file.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/comma_text.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/files/return_export.h"
#include "formkit/window/tax_child_menus.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/formkit/progress_window_watch.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/forms/program_description_named.h"
#include "tests/platform/dataset/vector_data_set.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace formkit {
namespace print_and_mail_test {
namespace {

using formkit::testing::ProgramDescriptionNamed;
using platform::Variant;
using platform::testing::VectorDataSet;
using Texts = std::vector<std::string>;

using qytest::ReadFileBytes;

// A Client row with the columns the filer block reads.
std::unique_ptr<VectorDataSet> Client() {
    // Column sizes matter only for the strings; the boolean columns take none. The three T99K
    // flags are loaded as false and set per case by TheFormsOwnFilerColumns, while RTN and TaxYear
    // feed the extra filer columns of 1099-INT and 1098-F.
    auto client = std::make_unique<VectorDataSet>(std::vector<platform::testing::ColumnSpec>{
        {"Name1", platform::ftString, 40},   {"Name2", platform::ftString, 40},   {"Street1", platform::ftString, 40},
        {"Street2", platform::ftString, 40}, {"Foreign", platform::ftBoolean},    {"Street3", platform::ftString, 40},
        {"City", platform::ftString, 25},    {"State", platform::ftString, 2},    {"Zip", platform::ftString, 5},
        {"ZipExt", platform::ftString, 4},   {"TINType", platform::ftString, 3},  {"TIN", platform::ftString, 9},
        {"RTN", platform::ftString, 13},     {"TaxYear", platform::ftString, 4},  {"T99KPSE", platform::ftBoolean},
        {"T99KEPF", platform::ftBoolean},    {"T99KTPP", platform::ftBoolean}});
    const auto text = [](const char* value) { return Variant::FromString(value); };
    // The values follow the column order above, so a new column needs a value at the same position
    // here. The comma in the name, the mixed case and the lower-case state are there on purpose:
    // the file shows them as "ACME, INC." in quotes and IL.
    client->Load({{text("Acme, Inc."), text(""), text("1 Main St"), text(""), Variant::FromBoolean(false), text(""),
                   text("Springfield"), text("il"), text("62701"), text(""), text("EIN"), text("123456789"),
                   text("021000021"), text("2024"), Variant::FromBoolean(false), Variant::FromBoolean(false),
                   Variant::FromBoolean(false)}});
    return client;
}

// The void and printed roles of the return tables.
constexpr RoleColumns kVoidAndPrinted{.printed = "Printed", .voided = "Void"};

// Returns live in a real T0NE table of the year database, while the client is a row in memory.
// Tests call FourReturns for the data and Request for a filled-in request, then change just the
// request fields they are about.
class PrintAndMailTest : public datamodel::testing::YearDatabaseTest {
protected:
    // The base SetUp has to come first, since the table is created in the year database and the
    // mail folder lies under the fixture's own folder.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "");
        mailFolder_ = folder_.File("PMAIL");
        std::filesystem::create_directories(mailFolder_);
        // With suppression on, a zero amount becomes an empty item, which the expected files below
        // count on. ValuesByTypeUnderZeroSuppression sets the flag again for each of its cases.
        program_.PrefSuppressZero = true;
    }
    // A scripted prompt that was not used makes Verify throw; catching that as a test failure lets
    // the base TearDown still run.
    void TearDown() override {
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }

    // Doe (printed no), a void one, a printed one, and Plain.
    zod::TZODTable& FourReturns() {
        // Two of the four returns are plain candidates for the file and two carry one exclusion
        // flag each, so the writer should report 2 processed and 2 excluded with the usual roles.
        zod::TZODTable& table = Table("T0NE");
        table.Open();
        struct Row {
            const char* tin;
            const char* name;
            // Amounts are whole numbers of ten-thousandths: 12345000 is 1,234.50, 2500 is 0.25 and
            // 10000000000 is 1,000,000.00.
            int64_t nonemployee;
            int64_t federal;
            bool isVoid;
            bool printed;
            bool directSales;
            // A value of -1 leaves BulkTinId unset. The file then shows 0 for it, because zero
            // suppression empties amounts and not integers.
            int32_t bulkTinId;
            // A value of 0 leaves W9Date unset, which the file shows as an empty item.
            platform::TDateTime w9;
        };
        // Blanks around "  Doe, jane " and its lower-case letters check trimming and upper-casing;
        // the comma checks quoting. The row named plain sets the direct sales flag and a bulk id,
        // so both a set and an unset value of those columns reach the file.
        const Row rows[] = {
            {"987654321", "  Doe, jane ", 12345000, 0, false, false, false, -1, platform::EncodeDate(2024, 3, 5)},
            {"111111111", "Void Co", 10000, 0, true, false, false, -1, 0},
            {"222222222", "Printed Co", 10000, 0, false, true, false, -1, 0},
            {"555", "plain", 10000000000, 2500, false, false, true, 7, 0},
        };
        for (const Row& row : rows) {
            table.Append();
            table.FieldByName("Id").SetAsString("C1");
            table.FieldByName("TIN").SetAsString(row.tin);
            table.FieldByName("Name1").SetAsString(row.name);
            table.FieldByName("Nonemployee").SetAsCurrency(row.nonemployee);
            table.FieldByName("Federal").SetAsCurrency(row.federal);
            table.FieldByName("Void").SetAsBoolean(row.isVoid);
            table.FieldByName("Printed").SetAsBoolean(row.printed);
            table.FieldByName("DirectSalesIndicator").SetAsBoolean(row.directSales);
            if (row.bulkTinId >= 0) table.FieldByName("BulkTinId").SetAsInteger(row.bulkTinId);
            if (row.w9 != 0) table.FieldByName("W9Date").SetAsDateTime(row.w9);
            table.Post();
        }
        // Leaves the cursor on Doe. The first test relies on this when a single Next brings it to
        // Void Co.
        table.First();
        return table;
    }

    // Builds a request for the fixed file name 0NE_QY_C1.txt, so repeated runs within a test write
    // to the same path. The form name picks both the first item of each line and the form's own
    // choices from its program description.
    PrintAndMailRequest Request(const std::string& formName = "1099-NEC") {
        PrintAndMailRequest request;
        request.FileName = mailFolder_ + "/0NE_QY_C1.txt";
        request.Columns = {"TIN", "Name1", "Nonemployee", "Federal", "DirectSalesIndicator", "BulkTinId", "W9Date"};
        request.FormName = formName;
        request.Form = ProgramDescriptionNamed(formName).files.printAndMail;
        // The filer block is worked out here from the client's current row, once per request. The
        // last argument, false, keeps the dashes in the filer's TIN, giving 12-3456789; true would
        // give 123456789.
        request.FilerValues = PrintAndMailFilerValues(*client_, request.Form, "Telephone: 555-0100", false);
        request.Roles = kVoidAndPrinted;
        return request;
    }

    std::string mailFolder_;
    // GoogleTest makes a new fixture object for each test, so edits to this row in one test don't
    // reach another.
    std::unique_ptr<VectorDataSet> client_ = Client();
};

TEST_F(PrintAndMailTest, WritesTheFileWorkedOutByHand) {
    zod::TZODTable& returns = FourReturns();
    // Moves off the first row before writing. Doe must still be in the file, which shows the
    // writer starts at the top, and the last check shows it returns to this row.
    returns.Next();
    const PrintAndMailRequest request = Request();
    const FormFileTotals totals = WritePrintAndMailFile(returns, request, program_, dialogs_);
    // Items holding a comma or a space are quoted, so "1 MAIN ST" has quotes and SPRINGFIELD has
    // none. The telephone text keeps its own case, unlike the names and address. Empty items still
    // get their comma, which keeps the values under their headings.
    const std::string filer =
        "1099-NEC,\"ACME, INC.\",,\"1 MAIN ST\",,,,SPRINGFIELD,IL,62701,,\"Telephone: 555-0100\",12-3456789";
    // Doe's line ends in ,,0,03/05/2024: the zero Federal and the unset direct sales flag are both
    // empty, the unset bulk id is 0, then the date. Plain's 0.25 needs no quotes, while
    // 1,000,000.00 does because of its separators. Lines end in CR LF, the last one included.
    EXPECT_EQ(ReadFileBytes(request.FileName),
              "FormType,FilerName1,FilerName2,FilerStreet1,FilerStreet2,FilerForeign,FilerStreet3,FilerCity,"
              "FilerState,FilerZip,FilerZipExt,FilerTelephone,FilerTaxpayerID,TIN,Name1,Nonemployee,Federal,"
              "DirectSalesIndicator,BulkTinId,W9Date\r\n" +
                  filer + ",987654321,\"DOE, JANE\",\"1,234.50\",,,0,03/05/2024\r\n" + filer +
                  ",555,PLAIN,\"1,000,000.00\",0.25,X,7,\r\n");
    EXPECT_EQ(totals.Processed, 2);
    EXPECT_EQ(totals.Excluded, 2) << "the void and the printed return";
    EXPECT_EQ(returns.FieldByName("Name1").AsString(), "Void Co") << "back on the return it stood on";
}

// The returns left out are those whose void or printed role, by the
// form's names, is set; a form without the roles leaves none out.
TEST_F(PrintAndMailTest, VoidAndPrintedReturnsAreThoseOfTheFormsRoles) {
    struct Case {
        const char* name;
        RoleColumns roles;
        std::vector<std::string> written;
    };
    // In the third case the printed role points at DirectSalesIndicator. Plain has that flag and
    // drops out, Void Co drops out by its void flag, and Printed Co is written because its Printed
    // column no longer has a role.
    const Case cases[] = {
        {"void and printed", kVoidAndPrinted, {"DOE, JANE", "PLAIN"}},
        {"no roles", {}, {"DOE, JANE", "VOID CO", "PRINTED CO", "PLAIN"}},
        {"printed named otherwise", {.printed = "DirectSalesIndicator", .voided = "Void"}, {"DOE, JANE", "PRINTED CO"}},
    };
    // One table serves the three cases, as writing a file changes neither the rows nor their
    // flags; each case overwrites the file of the one before.
    zod::TZODTable& returns = FourReturns();
    for (const Case& c : cases) {
        PrintAndMailRequest request = Request();
        request.WithHeader = false;
        // With the name as the single column, it is whatever follows the filer block, so the comma
        // inside "DOE, JANE" needs no CSV parsing below.
        request.Columns = {"Name1"};
        request.Roles = c.roles;
        const FormFileTotals totals = WritePrintAndMailFile(returns, request, program_, dialogs_);
        std::vector<std::string> written;
        std::istringstream lines(ReadFileBytes(request.FileName));
        for (std::string line; std::getline(lines, line);) {
            // The name after the filer's TIN, without its quotes and the CR.
            std::string name = line.substr(line.rfind("3456789,") + 8);
            std::erase_if(name, [](char ch) { return ch == '"' || ch == '\r'; });
            written.push_back(name);
        }
        EXPECT_EQ(written, c.written) << c.name;
        // Four returns less those written gives the excluded count: 4 - 2 = 2 with roles set, 4 -
        // 4 = 0 without.
        EXPECT_EQ(totals.Excluded, 4 - static_cast<int32_t>(c.written.size())) << c.name;
    }
}

TEST_F(PrintAndMailTest, WithoutHeaderAndCancelled) {
    zod::TZODTable& returns = FourReturns();
    PrintAndMailRequest request = Request();
    request.WithHeader = false;
    request.Columns = {"Name1"};
    WritePrintAndMailFile(returns, request, program_, dialogs_);
    const std::string written = ReadFileBytes(request.FileName);
    // The first nine characters are a data line's form name; with a header the file would start
    // with FormType instead.
    EXPECT_EQ(written.substr(0, 9), "1099-NEC,");
    // The tail ",PLAIN" plus CR LF is 8 characters, so the last return is written with its line
    // end.
    EXPECT_EQ(written.substr(written.size() - 8), ",PLAIN\r\n");
    int steps = 0;
    // The callback answers true on calls 1 and 2 and false on call 3, which cancels a run already
    // under way. This request has a header and more columns than the first, so a file replaced
    // even in part would differ from the saved bytes.
    const FormFileTotals totals = WritePrintAndMailFile(returns, Request(), program_, dialogs_,
                                                        [&steps](const FormFileTotals&) { return ++steps < 3; });
    EXPECT_TRUE(totals.Cancelled);
    EXPECT_EQ(ReadFileBytes(request.FileName), written) << "the old file stays";
}

// Checks the text of one value before any CSV quoting, which is why 1,234.50 is expected without
// quotes here.
TEST_F(PrintAndMailTest, ValuesByTypeUnderZeroSuppression) {
    struct Case {
        const char* what;
        Variant value;
        platform::TFieldType type;
        bool suppressZero;
        bool corrected;
        const char* expected;
    };
    // PrintCorrected overrides suppression, so a zero on a corrected return shows as 0.00. Only
    // the currency type gets separators and two decimals: a float of 1.5 stays 1.5. Suppression
    // gives null and zero amounts the same empty text, and date 0 counts as no date.
    const Case cases[] = {
        {"amount", Variant::FromCurrency(12345000), platform::ftCurrency, true, false, "1,234.50"},
        {"negative amount", Variant::FromCurrency(-12345000), platform::ftCurrency, true, false, "-1,234.50"},
        {"zero suppressed", Variant::FromCurrency(0), platform::ftCurrency, true, false, ""},
        {"empty suppressed", Variant::Null(), platform::ftCurrency, true, false, ""},
        {"zero shown", Variant::FromCurrency(0), platform::ftCurrency, false, false, "0.00"},
        {"zero of a CORR (G) return", Variant::FromCurrency(0), platform::ftCurrency, true, true, "0.00"},
        {"float", Variant::FromDouble(1.5), platform::ftFloat, true, false, "1.5"},
        {"text", Variant::FromString("  mixed Case "), platform::ftString, true, false, "MIXED CASE"},
        {"integer", Variant::FromInteger(42), platform::ftInteger, true, false, "42"},
        {"flag", Variant::FromBoolean(true), platform::ftBoolean, true, false, "X"},
        {"date", Variant::FromDate(platform::EncodeDate(2024, 1, 31)), platform::ftDate, true, false, "01/31/2024"},
        {"date 0", Variant::FromDate(0), platform::ftDate, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings are assigned in each case, so none inherits a value from the case before.
        program_.PrefSuppressZero = c.suppressZero;
        program_.PrintCorrected = c.corrected;
        VectorDataSet rows({{"Value", c.type, c.type == platform::ftString ? 20 : 0}});
        rows.Load({{c.value}});
        EXPECT_EQ(PrintAndMailValueText(rows.FieldByName("Value"), program_), c.expected);
    }
}

TEST_F(PrintAndMailTest, TheFormsOwnFilerColumns) {
    struct Case {
        const char* form;
        bool pse;
        bool epf;
        bool tpp;
        Texts extraHeader;
        Texts extraValues;
    };
    // PSEStatus follows the T99KPSE flag alone, while EPFStatus is X when either T99KEPF or
    // T99KTPP is set. A 1099-K client with no flag still gets both columns, with empty values.
    const Case cases[] = {
        {"1099-NEC", false, false, false, {}, {}},
        {"1099-INT", false, false, false, {"PayerRTN"}, {"021000021"}},
        {"1098-F", false, false, false, {"TaxYear"}, {"2024"}},
        {"1099-K", false, false, false, {"PSEStatus", "EPFStatus"}, {"", ""}},
        {"1099-K", true, false, false, {"PSEStatus", "EPFStatus"}, {"X", ""}},
        {"1099-K", false, true, false, {"PSEStatus", "EPFStatus"}, {"", "X"}},
        {"1099-K", false, false, true, {"PSEStatus", "EPFStatus"}, {"", "X"}},
        {"1099-K", true, true, true, {"PSEStatus", "EPFStatus"}, {"X", "X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + (c.pse ? " PSE" : "") + (c.epf ? " EPF" : "") + (c.tpp ? " TPP" : ""));
        // The same client row is reused, so the three flags are written for each case, including
        // the forms that don't use them.
        client_->Edit();
        client_->FieldByName("T99KPSE").SetAsBoolean(c.pse);
        client_->FieldByName("T99KEPF").SetAsBoolean(c.epf);
        client_->FieldByName("T99KTPP").SetAsBoolean(c.tpp);
        client_->Post();
        const Texts columns = {"Name1"};
        const PrintAndMailChoices& form = ProgramDescriptionNamed(c.form).files.printAndMail;
        const Texts header = PrintAndMailHeader(form, columns);
        // The common header has 13 names: FormType and 12 filer columns. With one return column a
        // 1099-INT header comes to 13 + 1 + 1 = 15. The size is asserted because the ranges below
        // count from both ends and need it to hold.
        ASSERT_EQ(header.size(), 13 + c.extraHeader.size() + 1);
        EXPECT_EQ(Texts(header.begin() + 13, header.end() - 1), c.extraHeader);
        EXPECT_EQ(header.back(), "Name1");
        const Texts values = PrintAndMailFilerValues(*client_, form, "T", true);
        // The values are one fewer than the header's common part, 12 and not 13, since the form
        // type is not among them. That puts the TIN at index 11 and the form's own values from
        // index 12.
        ASSERT_EQ(values.size(), 12 + c.extraValues.size());
        EXPECT_EQ(values[11], "123456789") << "dashes suppressed";
        EXPECT_EQ(Texts(values.begin() + 12, values.end()), c.extraValues);
    }
    // The flag that tells how the telephone goes into the filer block belongs to the form's
    // description, so it is checked there for forms on both sides.
    for (const char* form : {"W-2G", "W-2", "1095-B", "1095-C"})
        EXPECT_TRUE(ProgramDescriptionNamed(form).files.printAndMail.plainTelephone) << form;
    for (const char* form : {"1099-NEC", "1099-MISC", "W-2C", "1099-INT"})
        EXPECT_FALSE(ProgramDescriptionNamed(form).files.printAndMail.plainTelephone) << form;
    // The file name is built from the two-letter form code with a 0 in front, an underscore, the
    // program's prefix and .txt.
    program_.PrintMailFilePrefix = "QY_ACME";
    EXPECT_EQ(PrintAndMailFileName(program_, "NE"), "0NE_QY_ACME.txt");
}

// RGuid ties a covered individual to its return. Returns and individuals share one column layout
// here, so the same requested columns can be read from either set.
TEST_F(PrintAndMailTest, The1095VariantWritesTheCoveredIndividuals) {
    const std::vector<platform::testing::ColumnSpec> layout = {{"RGuid", platform::ftString, 38},
                                                               {"Void", platform::ftBoolean},
                                                               {"Printed", platform::ftBoolean},
                                                               {"LastName", platform::ftString, 20},
                                                               {"Premium", platform::ftCurrency},
                                                               {"BirthDate", platform::ftDate}};
    // A birth of 0 stores Null and not date 0, so a return without a birth date has a truly empty
    // field.
    const auto row = [](const char* guid, bool isVoid, bool printed, const char* name, int64_t premium,
                        double birth) {
        return std::vector<Variant>{Variant::FromString(guid), Variant::FromBoolean(isVoid),
                                    Variant::FromBoolean(printed), Variant::FromString(name),
                                    Variant::FromCurrency(premium),
                                    birth != 0 ? Variant::FromDate(birth) : Variant::Null()};
    };
    const double birth = platform::EncodeDate(2010, 1, 2);
    VectorDataSet returns(layout);
    // Of five returns, G2 is void and G3 printed. Nobody has an empty RGuid and no flag, so it is
    // processed but can have no individuals.
    returns.Load({row("{G1}", false, false, "Smith", 1000000, 0), row("{G2}", true, false, "Void", 0, 0),
                  row("{G3}", false, true, "Printed", 0, 0), row("{G4}", false, false, "Jones", 0, 0),
                  row("", false, false, "Nobody", 0, 0)});
    VectorDataSet details(layout);
    // G1's two individuals are stored apart, with others between them, so matching must go by
    // RGuid and not by neighbouring rows. Void Kid belongs to a void return, and Stray has an
    // empty RGuid like Nobody; neither may appear in the file.
    details.Load({row("{G1}", false, false, "Smith Jr", 5000, birth), row("{G2}", false, false, "Void Kid", 0, 0),
                  row("{G4}", false, false, "Jones Kid", 0, 0), row("{G1}", false, false, "Smith Sr", 0, 0),
                  row("", false, false, "Stray", 0, 0)});
    struct Case {
        const char* form;
        std::string expected;
    };
    // 1095-B writes the return's own line and then its individuals; 1095-C writes the individuals
    // alone, so Nobody gets no line there. An individual's Premium is a question mark whether it
    // holds 0.50 or zero, while a return's zero Premium is suppressed to an empty item.
    const Case cases[] = {
        {"1095-B", "FormType,LastName,Premium,BirthDate\r\n1095-B,SMITH,100.00,\r\n1095-B,\"SMITH JR\",?,01/02/2010\r\n"
                   "1095-B,\"SMITH SR\",?,\r\n1095-B,JONES,,\r\n1095-B,\"JONES KID\",?,\r\n1095-B,NOBODY,,\r\n"},
        {"1095-C", "FormType,LastName,Premium,BirthDate\r\n1095-C,\"SMITH JR\",?,01/02/2010\r\n1095-C,\"SMITH SR\",?,\r\n"
                   "1095-C,\"JONES KID\",?,\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // FilerValues stays unset: this variant's lines go straight from the form type to the
        // requested columns.
        PrintAndMailRequest request;
        request.FileName = mailFolder_ + "/5BM_QY_C1.txt";
        request.Columns = {"LastName", "Premium", "BirthDate"};
        request.FormName = c.form;
        request.Form = ProgramDescriptionNamed(c.form).files.printAndMail;
        request.Roles = kVoidAndPrinted;
        const FormFileTotals totals = WritePrintAndMailFileACA(returns, details, request, program_, dialogs_);
        EXPECT_EQ(ReadFileBytes(request.FileName), c.expected);
        // The count is of returns and not of lines: Smith, Jones and Nobody make 3 for both forms,
        // though 1095-B writes six data lines and 1095-C three.
        EXPECT_EQ(totals.Processed, 3);
        EXPECT_EQ(totals.Excluded, 2);
    }
}

} // namespace
} // namespace print_and_mail_test
} // namespace formkit

namespace formkit::testing {
namespace print_and_mail_window_test {
namespace {

// Adds nothing to the tax window fixture; it gives these tests a suite name of their own.
class PrintAndMailWindowTest : public TaxChildTest {};

TEST_F(PrintAndMailWindowTest, ThePrintAndMailCommandOfTheNecWindow) {
    Start();
    TTaxChild* opened = Open(kFormNEC);
    ASSERT_NE(opened, nullptr);
    TTaxChild& form = *opened;
    InsertStoredReturns("T0NEACME", kClient,
                        {{{"TINType", "SSN"}, {"TIN", "987654321"}, {"Name1", "Jane Doe"}, {"Nonemployee", "1234.50"}},
                         {{"TINType", "EIN"}, {"TIN", "123456780"}, {"Name1", "John Roe"}, {"Printed", "True"}},
                         {{"TINType", "EIN"}, {"TIN", "111111112"}, {"Name1", "Void Co"}, {"Void", "True"}},
                         {{"TINType", "EIN"}, {"TIN", "222222220"}, {"Name1", "Ann Arbor"}}});
    // The rows were stored behind the open window's back, so its table has to be read again before
    // the command runs.
    form.ReturnTable().Refresh();
    // The filer block comes from this client record. Its address is left empty, which shows in the
    // expected line as a run of commas.
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("Name1").SetAsString("Acme Payer");
    client.FieldByName("TINType").SetAsString("EIN");
    client.FieldByName("TIN").SetAsString("123456789");
    client.FieldByName("TelephoneForQuestions").SetAsString("555-0100");
    client.Post();
    const std::string folder = AppFolder() + "/PMAILTEST";
    std::filesystem::create_directories(folder);
    program_.PMailFolder = folder;
    program_.PrintMailFilePrefix = "QY_ACME";
    program_.PrefSuppressZero = true;

    // A picture of the progress window while it runs.
    const ProgressWindowWatch picture([](clients::TRollForwardAvi& progress) {
        EXPECT_EQ(platform::ui::FromQString(progress.windowTitle()), "Creating...");
        shell::testing::ExpectWindowLooksRight(progress, "print_and_mail_progress");
    });
    const std::string file = folder + "/0NE_QY_ACME.txt";
    // The prompts must be scripted before the command starts, because it asks them while it runs.
    // The answer to the file dialog is the path checked below.
    dialogs_.ExpectSaveFile("1099-NEC Print and Mail File", folder, "0NE_QY_ACME.txt",
                            "1099-NEC Print and Mail file (0NE_*.txt)|0NE_*.txt", file);
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::PrintAndMail, 2, 2);
    PrintAndMailCommand(form);
    EXPECT_TRUE(picture.Seen());
    EXPECT_FALSE(form.Fields().TruncateTINs) << "cleared after the run";

    // Binary mode keeps the CR, and getline drops just the LF, so the header is compared with a CR
    // added at its end.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    // The window's command is expected to write the default selected columns of the return export,
    // so the header is built from the same list instead of being spelled out.
    const ReturnExportLists lists = ReturnExportDefaultLists(form.GetDataSet(), form.Description());
    EXPECT_EQ(lines[0], datamodel::CommaText(PrintAndMailHeader(ProgramDescriptionNamed("1099-NEC").files.printAndMail,
                                                                lists.Selected)) +
                            "\r");
    // From FilerName2 to FilerZipExt there are nine empty items, hence ten commas between the name
    // and the telephone text.
    const std::string filer = "1099-NEC,\"ACME PAYER\",,,,,,,,,,\"Telephone: 555-0100\",12-3456789,";
    EXPECT_EQ(lines[1].substr(0, filer.size()), filer);
    // Searches for parts of the line because the default column list is long. The return's TIN
    // appears whole here, without dashes.
    EXPECT_NE(lines[1].find(",987654321,\"JANE DOE\","), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(",\"1,234.50\","), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(",\"ANN ARBOR\","), std::string::npos) << lines[2];
}

// Print and Mail from the File menu of the investment windows: a client
// of 2023 is refused by the 1099-B, 1099-DIV and 1099-INT windows with the
// tax-year message, while the 1099-OID window, whose form carries its year,
// asks where to write; for a client of 2024 the 1099-INT file, worked out
// by hand, carries the client's RTN after the filer's TIN and leaves the
// void and printed returns out.
TEST_F(PrintAndMailWindowTest, TheInvestmentWindowsRefuseAnotherYearAndTheInterestFileCarriesTheRtn) {
    Start();
    const std::string folder = AppFolder() + "/PMAILINV";
    std::filesystem::create_directories(folder);
    program_.PMailFolder = folder;
    program_.PrefSuppressZero = true;
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("Name1").SetAsString("Acme Payer");
    client.FieldByName("TINType").SetAsString("EIN");
    client.FieldByName("TIN").SetAsString("123456789");
    client.FieldByName("RTN").SetAsString("021000021");
    client.FieldByName("TelephoneForQuestions").SetAsString("555-0100");
    client.FieldByName("TaxYear").SetAsString("2023");
    client.Post();
    // Goes through the menu as a user would: FileMenuOpened runs first, as it does when the menu
    // is shown, then the item is found by object name and triggered. A failed assertion inside the
    // lambda leaves the lambda and not the test.
    const auto trigger = [](TTaxChild& form) {
        form.FileMenuOpened();
        QAction* item = form.Menus().File->findChild<QAction*>(QStringLiteral("muMainFilePrintandMail"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        QCoreApplication::processEvents();
    };
    struct Window {
        int formType;
        const char* table;
        const char* code;
        const char* name;
    };
    // The table name is T, the code and ACME; the same code starts the file name, so 006 gives
    // T006ACME and 006_QY_ACME.txt.
    const Window windows[] = {
        {8, "T00BACME", "00B", "1099-B"},
        {2, "T001ACME", "001", "1099-DIV"},
        {3, "T006ACME", "006", "1099-INT"},
        {5, "T00DACME", "00D", "1099-OID"},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        TTaxChild* opened = Open(w.formType);
        ASSERT_NE(opened, nullptr);
        // The installation's part of the file name, which the window's
        // client sets.
        program_.PrintMailFilePrefix = "QY_ACME";
        // One printable return per window, so a refusal can't come from an empty table. The row
        // put in T006ACME stays there and is written again in the second half of the test.
        InsertStoredReturns(w.table, kClient, {{{"TINType", "SSN"}, {"TIN", "987654321"}, {"Name1", "Jane Doe"}}});
        opened->ReturnTable().Refresh();
        const std::string fileName = std::string(w.code) + "_QY_ACME.txt";
        if (w.formType == 5) {
            // Cancelled at the file dialog: nothing written.
            dialogs_.ExpectSaveFile(std::string(w.name) + " Print and Mail File", folder, fileName,
                                    std::string(w.name) + " Print and Mail file (" + w.code + "_*.txt)|" + w.code +
                                        "_*.txt",
                                    std::nullopt);
        } else {
            dialogs_.ExpectMessageBox("You need to use Quillory for 2023.", "Unable to print 2023 forms!",
                                      platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Warning,
                                      platform::ui::DialogResult::Ok);
        }
        trigger(*opened);
        // Verifying inside the loop ties a missing prompt to the window named in the trace, and
        // leaves no expectation over for the next window.
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_FALSE(std::filesystem::exists(folder + "/" + fileName));
        window_->MdiArea().closeAllSubWindows();
        // Closing a window may leave its deletion queued, and no event loop runs here to carry it
        // out. Sending the deferred deletes now makes sure the old window is gone before the next
        // one opens; the opened pointer must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The same client now has the year the windows accept, so the 1099-INT command goes on to the
    // file dialog.
    client.Edit();
    client.FieldByName("TaxYear").SetAsString("2024");
    client.Post();
    TTaxChild* opened = Open(3);
    ASSERT_NE(opened, nullptr);
    program_.PrintMailFilePrefix = "QY_ACME";
    TTaxChild& form = *opened;
    // With Jane Doe from the loop the table holds four returns. Ann Roe fills enough columns to
    // show a value in the address, a flag, amounts, the CUSIP and the first state line.
    InsertStoredReturns("T006ACME", kClient,
                        {{{"TINType", "EIN"}, {"TIN", "111111112"}, {"Name1", "Void Co"}, {"Void", "True"}},
                         {{"TINType", "EIN"}, {"TIN", "222222220"}, {"Name1", "Printed Co"}, {"Printed", "True"}},
                         {{"TINType", "SSN"},
                          {"TIN", "412345678"},
                          {"Name1", "Ann Roe"},
                          {"Street", "1 Main St"},
                          {"City", "Albany"},
                          {"State", "NY"},
                          {"Zip", "12207"},
                          {"Account", "A-1"},
                          {"FATCA", "True"},
                          {"InterestIncome", "1234.5"},
                          {"Federal", "100"},
                          {"CUSIP", "037833100"},
                          {"State1", "NY"},
                          {"State1Tax", "12.5"}}});
    form.ReturnTable().Refresh();
    const std::string file = folder + "/006_QY_ACME.txt";
    dialogs_.ExpectSaveFile("1099-INT Print and Mail File", folder, "006_QY_ACME.txt",
                            "1099-INT Print and Mail file (006_*.txt)|006_*.txt", file);
    // Jane Doe of the loop above and Ann Roe written; the void and the
    // printed return left out.
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::PrintAndMail, 2, 2);
    trigger(form);

    const std::string header =
        "FormType,FilerName1,FilerName2,FilerStreet1,FilerStreet2,FilerForeign,FilerStreet3,FilerCity,FilerState,"
        "FilerZip,FilerZipExt,FilerTelephone,FilerTaxpayerID,PayerRTN,"
        "CorrectedG,TaxpayerID,Name1,Name2,Street,Street2,Apartment,Foreign,Street3,City,State,Zip,ZipExt,Account,"
        "SecondTINNotice,FATCA,InterestIncome,Early,InterestOnBonds,Federal,Investment,ForeignTax,ForeignCountry,"
        "TaxExempt,PrivateActivity,MarketDiscount,BondPremium,BondPremiumOnTreasury,BondPremiumOnExemptBond,CUSIP,"
        "State1,PayerState1Number,State1Tax,State2,PayerState2Number,State2Tax\r\n";
    // The form, the client's name, seven empty address items, the
    // telephone line, the filer's TIN and the RTN.
    const std::string filer = "1099-INT,\"ACME PAYER\",,,,,,,,,,\"Telephone: 555-0100\",12-3456789,021000021,";
    // CorrectedG, the truncated TaxpayerID, the names and address, the
    // account, the second notice and FATCA, then the 13 amounts and texts
    // of boxes 1 to 13 (zero ones empty), the CUSIP and both state lines.
    const std::string jane = filer + ",XXX-XX-4321,\"JANE DOE\",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n";
    // 1234.5 becomes "1,234.50" in quotes, 100 becomes 100.00 and 12.5 becomes 12.50 without them;
    // the FATCA flag is X. Account A-1 has neither comma nor space and stays unquoted.
    const std::string ann = filer +
                            ",XXX-XX-5678,\"ANN ROE\",,\"1 MAIN ST\",,,,,ALBANY,NY,12207,,A-1,,X,\"1,234.50\",,,100.00,"
                            ",,,,,,,,,037833100,NY,,12.50,,,\r\n";
    const std::string written = qytest::ReadFileBytes(file);
    // Comparing the whole file also proves that the void and printed returns left no line and that
    // Jane's comes before Ann's.
    EXPECT_EQ(written, header + jane + ann);
}

} // namespace
} // namespace print_and_mail_window_test
} // namespace formkit::testing
