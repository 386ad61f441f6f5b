// The print-and-mail file: a file worked out by hand (the filer block,
// amounts with thousands separators in quotes, voids and printed returns
// left out), amounts under zero suppression, the filer columns of
// 1099-K, 1099-INT and 1098-F, the 1095 variant with its covered
// individuals, a cancelled run leaving the old file, and the 1099-NEC
// window's command driven with every prompt scripted.
#include "formkit/form_file_commands.h"
#include "formkit/print_and_mail_file.h"

#include "clients/roll_forward_avi.h"
#include "datamodel/comma_text.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/return_export.h"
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
    auto client = std::make_unique<VectorDataSet>(std::vector<platform::testing::ColumnSpec>{
        {"Name1", platform::ftString, 40},   {"Name2", platform::ftString, 40},   {"Street1", platform::ftString, 40},
        {"Street2", platform::ftString, 40}, {"Foreign", platform::ftBoolean},    {"Street3", platform::ftString, 40},
        {"City", platform::ftString, 25},    {"State", platform::ftString, 2},    {"Zip", platform::ftString, 5},
        {"ZipExt", platform::ftString, 4},   {"TINType", platform::ftString, 3},  {"TIN", platform::ftString, 9},
        {"RTN", platform::ftString, 13},     {"TaxYear", platform::ftString, 4},  {"T99KPSE", platform::ftBoolean},
        {"T99KEPF", platform::ftBoolean},    {"T99KTPP", platform::ftBoolean}});
    const auto text = [](const char* value) { return Variant::FromString(value); };
    client->Load({{text("Acme, Inc."), text(""), text("1 Main St"), text(""), Variant::FromBoolean(false), text(""),
                   text("Springfield"), text("il"), text("62701"), text(""), text("EIN"), text("123456789"),
                   text("021000021"), text("2024"), Variant::FromBoolean(false), Variant::FromBoolean(false),
                   Variant::FromBoolean(false)}});
    return client;
}

// The void and printed roles of the return tables.
constexpr RoleColumns kVoidAndPrinted{.printed = "Printed", .voided = "Void"};

class PrintAndMailTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "");
        mailFolder_ = folder_.File("PMAIL");
        std::filesystem::create_directories(mailFolder_);
        program_.PrefSuppressZero = true;
    }
    void TearDown() override {
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }

    // Doe (printed no), a void one, a printed one, and Plain.
    zod::TZODTable& FourReturns() {
        zod::TZODTable& table = Table("T0NE");
        table.Open();
        struct Row {
            const char* tin;
            const char* name;
            int64_t nonemployee;
            int64_t federal;
            bool isVoid;
            bool printed;
            bool directSales;
            int32_t bulkTinId;
            platform::TDateTime w9;
        };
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
        table.First();
        return table;
    }

    PrintAndMailRequest Request(const std::string& formName = "1099-NEC") {
        PrintAndMailRequest request;
        request.FileName = mailFolder_ + "/0NE_QY_C1.txt";
        request.Columns = {"TIN", "Name1", "Nonemployee", "Federal", "DirectSalesIndicator", "BulkTinId", "W9Date"};
        request.FormName = formName;
        request.Form = ProgramDescriptionNamed(formName).printAndMail;
        request.FilerValues = PrintAndMailFilerValues(*client_, request.Form, "Telephone: 555-0100", false);
        request.Roles = kVoidAndPrinted;
        return request;
    }

    std::string mailFolder_;
    std::unique_ptr<VectorDataSet> client_ = Client();
};

TEST_F(PrintAndMailTest, WritesTheFileWorkedOutByHand) {
    zod::TZODTable& returns = FourReturns();
    returns.Next();
    const PrintAndMailRequest request = Request();
    const FormFileTotals totals = WritePrintAndMailFile(returns, request, program_, dialogs_);
    const std::string filer =
        "1099-NEC,\"ACME, INC.\",,\"1 MAIN ST\",,,,SPRINGFIELD,IL,62701,,\"Telephone: 555-0100\",12-3456789";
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
    const Case cases[] = {
        {"void and printed", kVoidAndPrinted, {"DOE, JANE", "PLAIN"}},
        {"no roles", {}, {"DOE, JANE", "VOID CO", "PRINTED CO", "PLAIN"}},
        {"printed named otherwise", {.printed = "DirectSalesIndicator", .voided = "Void"}, {"DOE, JANE", "PRINTED CO"}},
    };
    zod::TZODTable& returns = FourReturns();
    for (const Case& c : cases) {
        PrintAndMailRequest request = Request();
        request.WithHeader = false;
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
    EXPECT_EQ(written.substr(0, 9), "1099-NEC,");
    EXPECT_EQ(written.substr(written.size() - 8), ",PLAIN\r\n");
    int steps = 0;
    const FormFileTotals totals = WritePrintAndMailFile(returns, Request(), program_, dialogs_,
                                                        [&steps](const FormFileTotals&) { return ++steps < 3; });
    EXPECT_TRUE(totals.Cancelled);
    EXPECT_EQ(ReadFileBytes(request.FileName), written) << "the old file stays";
}

TEST_F(PrintAndMailTest, ValuesByTypeUnderZeroSuppression) {
    struct Case {
        const char* what;
        Variant value;
        platform::TFieldType type;
        bool suppressZero;
        bool corrected;
        const char* expected;
    };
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
        client_->Edit();
        client_->FieldByName("T99KPSE").SetAsBoolean(c.pse);
        client_->FieldByName("T99KEPF").SetAsBoolean(c.epf);
        client_->FieldByName("T99KTPP").SetAsBoolean(c.tpp);
        client_->Post();
        const Texts columns = {"Name1"};
        const PrintAndMailChoices& form = ProgramDescriptionNamed(c.form).printAndMail;
        const Texts header = PrintAndMailHeader(form, columns);
        ASSERT_EQ(header.size(), 13 + c.extraHeader.size() + 1);
        EXPECT_EQ(Texts(header.begin() + 13, header.end() - 1), c.extraHeader);
        EXPECT_EQ(header.back(), "Name1");
        const Texts values = PrintAndMailFilerValues(*client_, form, "T", true);
        ASSERT_EQ(values.size(), 12 + c.extraValues.size());
        EXPECT_EQ(values[11], "123456789") << "dashes suppressed";
        EXPECT_EQ(Texts(values.begin() + 12, values.end()), c.extraValues);
    }
    for (const char* form : {"W-2G", "W-2", "1095-B", "1095-C"})
        EXPECT_TRUE(ProgramDescriptionNamed(form).printAndMail.plainTelephone) << form;
    for (const char* form : {"1099-NEC", "1099-MISC", "W-2C", "1099-INT"})
        EXPECT_FALSE(ProgramDescriptionNamed(form).printAndMail.plainTelephone) << form;
    program_.PrintMailFilePrefix = "QY_ACME";
    EXPECT_EQ(PrintAndMailFileName(program_, "NE"), "0NE_QY_ACME.txt");
}

TEST_F(PrintAndMailTest, The1095VariantWritesTheCoveredIndividuals) {
    const std::vector<platform::testing::ColumnSpec> layout = {{"RGuid", platform::ftString, 38},
                                                               {"Void", platform::ftBoolean},
                                                               {"Printed", platform::ftBoolean},
                                                               {"LastName", platform::ftString, 20},
                                                               {"Premium", platform::ftCurrency},
                                                               {"BirthDate", platform::ftDate}};
    const auto row = [](const char* guid, bool isVoid, bool printed, const char* name, int64_t premium,
                        double birth) {
        return std::vector<Variant>{Variant::FromString(guid), Variant::FromBoolean(isVoid),
                                    Variant::FromBoolean(printed), Variant::FromString(name),
                                    Variant::FromCurrency(premium),
                                    birth != 0 ? Variant::FromDate(birth) : Variant::Null()};
    };
    const double birth = platform::EncodeDate(2010, 1, 2);
    VectorDataSet returns(layout);
    returns.Load({row("{G1}", false, false, "Smith", 1000000, 0), row("{G2}", true, false, "Void", 0, 0),
                  row("{G3}", false, true, "Printed", 0, 0), row("{G4}", false, false, "Jones", 0, 0),
                  row("", false, false, "Nobody", 0, 0)});
    VectorDataSet details(layout);
    details.Load({row("{G1}", false, false, "Smith Jr", 5000, birth), row("{G2}", false, false, "Void Kid", 0, 0),
                  row("{G4}", false, false, "Jones Kid", 0, 0), row("{G1}", false, false, "Smith Sr", 0, 0),
                  row("", false, false, "Stray", 0, 0)});
    struct Case {
        const char* form;
        std::string expected;
    };
    const Case cases[] = {
        {"1095-B", "FormType,LastName,Premium,BirthDate\r\n1095-B,SMITH,100.00,\r\n1095-B,\"SMITH JR\",?,01/02/2010\r\n"
                   "1095-B,\"SMITH SR\",?,\r\n1095-B,JONES,,\r\n1095-B,\"JONES KID\",?,\r\n1095-B,NOBODY,,\r\n"},
        {"1095-C", "FormType,LastName,Premium,BirthDate\r\n1095-C,\"SMITH JR\",?,01/02/2010\r\n1095-C,\"SMITH SR\",?,\r\n"
                   "1095-C,\"JONES KID\",?,\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        PrintAndMailRequest request;
        request.FileName = mailFolder_ + "/5BM_QY_C1.txt";
        request.Columns = {"LastName", "Premium", "BirthDate"};
        request.FormName = c.form;
        request.Form = ProgramDescriptionNamed(c.form).printAndMail;
        request.Roles = kVoidAndPrinted;
        const FormFileTotals totals = WritePrintAndMailFileACA(returns, details, request, program_, dialogs_);
        EXPECT_EQ(ReadFileBytes(request.FileName), c.expected);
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
    form.ReturnTable().Refresh();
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
    dialogs_.ExpectSaveFile("1099-NEC Print and Mail File", folder, "0NE_QY_ACME.txt",
                            "1099-NEC Print and Mail file (0NE_*.txt)|0NE_*.txt", file);
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::PrintAndMail, 2, 2);
    PrintAndMailCommand(form);
    EXPECT_TRUE(picture.Seen());
    EXPECT_FALSE(form.Fields().TruncateTINs) << "cleared after the run";

    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    const ReturnExportLists lists = ReturnExportDefaultLists(form.GetDataSet(), form.Description());
    EXPECT_EQ(lines[0],
              datamodel::CommaText(PrintAndMailHeader(ProgramDescriptionNamed("1099-NEC").printAndMail, lists.Selected)) +
                  "\r");
    const std::string filer = "1099-NEC,\"ACME PAYER\",,,,,,,,,,\"Telephone: 555-0100\",12-3456789,";
    EXPECT_EQ(lines[1].substr(0, filer.size()), filer);
    EXPECT_NE(lines[1].find(",987654321,\"JANE DOE\","), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(",\"1,234.50\","), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(",\"ANN ARBOR\","), std::string::npos) << lines[2];
}

} // namespace
} // namespace print_and_mail_window_test
} // namespace formkit::testing
