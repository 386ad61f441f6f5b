// File > Import > ASCII Text File...: tables of import lines against the
// values they give or the refusal they meet (TIN, ZIP code, amounts, the
// number of columns), and the command on a real 1099-NEC and 1099-MISC
// window with every prompt scripted: the line of the issue imported,
// refusals before anything is written, the client filter, rollup, erase,
// the address of another recipient kept off an imported return, and every
// return of a run arriving or none (a failure in the import pass rolls all
// of it back, the erased returns included); the 1099-LTC window's insured
// person and code columns, the 1099-PATR window's box 12 type emptied with
// a zero amount.
#include "formkit/files/import_value_check.h"
#include "formkit/files/text_import.h"

#include "datamodel/bad_import_errors.h"
#include "datamodel/table_writers.h"
#include "datamodel/text_routines.h"
#include "formkit/files/asc_import_dialog.h"
#include "formkit/files/import_option_prompts.h"
#include "formkit/window/name_parse_dialog.h"
#include "formkit/files/text_import_layout_check.h"
#include "formkit/files/text_import_line.h"
#include "formkit/window/two_pass_dialog.h"
#include "forms/catalog/program_form_catalog.h"
#include "forms/misc_nec/misc_nec_text_import.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/text/ansi_case.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/run_watch.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/window_system_input.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace text_import_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using Texts = std::vector<std::string>;

// The line of the issue: Jane Doe's 1099-NEC for client C001.
constexpr std::string_view kIssueLine = "JANE DOE,,1 MAIN ST,,HARRISBURG,PA,171011234,,,,SSN,412345678,DOE,A-1,,,"
                                        "5000.00,,0,PA,5000.00,153.50,,0,0,,,C001";

// `base` (the issue's line) with the columns of `changes` (1-based) replaced.
std::string NecLine(std::map<int, std::string> changes = {}, std::string_view base = kIssueLine) {
    std::vector<std::string> fields;
    datamodel::ParseCsvLine(base, fields);
    for (const auto& [column, value] : changes) fields.at(static_cast<size_t>(column - 1)) = value;
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    return line;
}

// ---- Pure parts.

TEST(TextImportValuesTest, TinsLoseBlanksAndDashesAndShortOnesArePadded) {
    const struct {
        const char* column;
        const char* stored;
        bool nineDigits;
    } cases[] = {
        {"412345678", "412345678", true},  {"12345", "000012345", true},      {"41-2345678", "412345678", true},
        {"412-34-5678", "412345678", true}, {" 412 34 5678 ", "412345678", true}, {"", "", false},
        {"4123456789", "4123456789", false}, {"41234567A", "41234567A", false}, {"-", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(TextImportTin(c.column), c.stored);
        EXPECT_EQ(IsTextImportTin(TextImportTin(c.column)), c.nineDigits);
    }
}

TEST(TextImportValuesTest, ZipCodesSplitIntoCodeAndExtension) {
    const struct {
        const char* column;
        bool foreign;
        std::optional<std::string> zip;
        const char* ext;
    } cases[] = {
        {"171011234", false, "17101", "1234"}, {"17101-1234", false, "17101", "1234"},
        {"17101", false, "17101", ""},         {"1710", false, "01710", ""},
        {"1710", true, std::nullopt, ""},      {"", false, std::nullopt, ""},
        {"SW1A 1AA", true, "SW1A ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(TextImportZipOf(c.column, c.foreign), (TextImportZip{c.zip, c.ext}));
    }
}

TEST(TextImportValuesTest, FlagsAmountsAndClientIds) {
    EXPECT_TRUE(TextImportFlag("X"));
    EXPECT_FALSE(TextImportFlag("x"));
    EXPECT_FALSE(TextImportFlag(""));
    EXPECT_EQ(TextImportAmount("5000.00"), 50000000);
    EXPECT_EQ(TextImportAmount("-1.5"), -15000);
    EXPECT_EQ(TextImportAmount("1E3"), 10000000);
    // More decimals than cents are stored as the forms show them: to the
    // cent, halves away from zero.
    const std::pair<const char*, int64_t> rounded[] = {
        {"123.456", 1234600}, {"123.454", 1234500}, {"0.005", 100},  {"-0.005", -100},
        {"0.0049", 0},        {"-2.3449", -23400},  {"1.2E-3", 0},   {"9.995", 100000},
    };
    for (const auto& [text, amount] : rounded) EXPECT_EQ(TextImportAmount(text), amount) << text;
    for (const char* bad : {"", "$5.00", "1,000.00", "abc", "1.2.3"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TextImportAmount(bad), platform::EConvertError);
    }
    EXPECT_TRUE(IsTextImportClient(" acme ", "ACME"));
    EXPECT_FALSE(IsTextImportClient("ACME2", "ACME"));
}

// What CheckTextImportLine does with a line: "" passes, "FILE" is no
// import file, any other text the bad-data message.
std::string CheckOutcome(const TextImportLayout& layout, std::string_view line, uint32_t number) {
    std::vector<std::string> fields;
    datamodel::ParseCsvLine(line, fields);
    try {
        CheckTextImportLine(layout, fields, number);
        return "";
    } catch (const datamodel::EBadImportFile&) {
        return "FILE";
    } catch (const datamodel::EBadImportData& error) {
        return error.Message();
    }
}

TEST(TextImportCheckTest, LinesOfTheNecLayoutPassOrMeetTheirMessage) {
    const std::string issue(kIssueLine);
    const struct {
        std::string line;
        uint32_t number;
        const char* outcome;
    } cases[] = {
        {issue, 1, ""},
        {issue.substr(0, issue.rfind(',')), 1, "FILE"},
        {issue.substr(0, issue.rfind(',')), 7, "Bad schema"},
        {"", 1, "FILE"},
        {"", 3, "Bad schema"},
        {issue + ",", 2, "Bad schema"},
        {NecLine({{11, "ssn"}}), 1, "Unknown TIN Type \"ssn\"\r(SSN, EIN, or N/A required)"},
        {NecLine({{11, "EIN"}, {12, ""}}), 1, "TIN Type \"EIN\" cannot be used with TIN = \"\""},
        {NecLine({{11, "N/A"}}), 1, "TIN Type \"N/A\" cannot be used with TIN = \"412345678\""},
        {NecLine({{11, "N/A"}, {12, ""}}), 1, ""},
        {NecLine({{12, "41-2345678"}}), 1, ""},
        {NecLine({{12, "12345"}}), 1, ""},
        {NecLine({{12, "4123456789"}}), 1, "TIN Type \"SSN\" cannot be used with TIN = \"4123456789\""},
        {NecLine({{12, "41234567A"}}), 1, "TIN Type \"SSN\" cannot be used with TIN = \"41234567A\""},
        {NecLine({{17, "abc"}}), 2, "'abc' is not a valid floating point value"},
        {NecLine({{19, ""}}), 2, "'' is not a valid floating point value"},
        {NecLine({{21, "$5.00"}}), 2, "'$5.00' is not a valid floating point value"},
        {NecLine({{25, "-12.5"}}), 2, ""},
        {NecLine({{17, "\"5,000.00\""}}), 2, "'5,000.00' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CheckOutcome(forms::misc_nec::kNecTextImport, c.line, c.number), c.outcome);
    }
}

TEST(TextImportCheckTest, TheMiscLayoutHasFortyColumnsAndChecksItsOwnAmounts) {
    std::string line = "JOHN ROE,,2 OAK,,AUSTIN,TX,78701,,,,EIN,12-3456789,ROE,,,,,";
    for (int column = 18; column <= 31; ++column) line += column == 24 ? "," : "1.00,";
    line += "TX,1.00,0,,0,0,,,ACME";
    EXPECT_EQ(CheckOutcome(forms::misc_nec::kMiscTextImport, line, 1), "");
    EXPECT_EQ(CheckOutcome(forms::misc_nec::kNecTextImport, line, 1), "FILE");
    std::string badNonqual = line;
    badNonqual.replace(badNonqual.find("1.00,TX"), 4, "x");
    EXPECT_EQ(CheckOutcome(forms::misc_nec::kMiscTextImport, badNonqual, 4), "'x' is not a valid floating point value");
}

// Every layout of the program's forms passes the layout check, and the
// 1099 layouts roll lines up by TIN.
TEST(TextImportCheckTest, EveryDescribedLayoutIsWellFormed) {
    for (const FormDescription* form : forms::ProgramFormCatalog().All()) {
        if (form->files.textImport == nullptr) continue;
        SCOPED_TRACE(std::string(form->className));
        EXPECT_EQ(TextImportLayoutFaults(*form->files.textImport), std::vector<std::string>{});
    }
    for (const TextImportLayout* layout : {&forms::misc_nec::kMiscTextImport, &forms::misc_nec::kNecTextImport}) {
        EXPECT_EQ(layout->rollup.keyField, "TIN");
        EXPECT_EQ(layout->rollup.index, "IX_TIN");
        EXPECT_EQ(layout->rollup.onMatch, TextImportMatch::AddInto);
    }
}

// ---- The command on a real window.

constexpr const char* kNecTable = "T0NEACME";

class TextImportCommandTest : public testing::TaxChildTest {
protected:
    TextImportCommandTest() {
        findForm_ = [this](std::string_view name) -> QWidget* {
            if (name == TfmTwoPass::kObjectName) return twoPass_.get();
            if (name == TfmASCImportDialog::kObjectName) return ascImport_.get();
            if (name == TfmParse::kObjectName) return nameParse_.get();
            return nullptr;
        };
    }
    ~TextImportCommandTest() override {
        twoPass_.reset();
        ascImport_.reset();
        nameParse_.reset();
    }

    // The window of `formIndex` for ACME over a data module that opened
    // the year database as the program does (its lists, such as the states
    // of the combined federal/state program, read).
    TTaxChild& OpenWindow(int formIndex = testing::kFormNEC) {
        Start();
        program_.CurrentDatabaseFile = DefaultDatabase();
        program_.AppFolder = AppFolder();
        program_.ResourcesFolder = AppFolder() + "/RESOURCES";
        program_.SessionGuid = "{00000000-0000-0000-0000-0000000000CE}";
        dm_.reset();
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, *window_, dialogs_, application_, {}, {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->OpenCurrentYearDatabase();
        program_.ActiveClientID = testing::kClient;
        twoPass_ = std::make_unique<TfmTwoPass>(ImportDialogServicesOf(Services(), *window_));
        ascImport_ = std::make_unique<TfmASCImportDialog>(ImportDialogServicesOf(Services(), *window_));
        nameParse_ = std::make_unique<TfmParse>(dialogs_);
        textFolder_ = AppFolder() + "/TEXT/";
        std::filesystem::create_directories(textFolder_);
        program_.PrefTextDirectory = textFolder_;
        TTaxChild* form = Open(formIndex);
        if (form == nullptr) throw std::logic_error("no form window");
        return *form;
    }

    // The import file `name` of the text folder holding `lines`, CR LF.
    std::string WriteFile(const std::string& name, const Texts& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string file = textFolder_ + name;
        qytest::WriteFileBytes(file, bytes);
        return file;
    }

    void ExpectOpen(const std::optional<std::string>& file) {
        dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"ACME\"", textFolder_, "",
                                kTextImportOpenFilter, file);
    }
    void ExpectConfirm(const std::string& name, int count, DialogResult answer = DialogResult::Yes) {
        dialogs_.ExpectMessageBox(TextImportConfirmText(name, textFolder_, static_cast<uint32_t>(count)) +
                                      "\r\n\r\nOkay to import?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, answer);
    }
    void ExpectBadData(const std::string& file, const std::string& error, int record) {
        dialogs_.ExpectMessageBox("Bad or missing import data!\r\rFile specification " + file + "\rError: " + error +
                                      "\rRecord: " + std::to_string(record),
                                  "Import failed!", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }

    // Runs `answer` on the modal dialog of class Dialog once it shows (the
    // other modal windows shown meanwhile are left to their own answers).
    template <class Dialog>
    static void AnswerDialog(std::function<void(Dialog&)> answer, int turnsLeft = 1000) {
        QTimer::singleShot(0, [answer = std::move(answer), turnsLeft]() mutable {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->isVisible())
                answer(*dialog);
            else if (turnsLeft > 0)
                AnswerDialog<Dialog>(std::move(answer), turnsLeft - 1);
            else
                ADD_FAILURE() << "the dialog did not show";
        });
    }

    // "Rollup Option": the item and the erase box clicked, then `beforeOk`,
    // then OK.
    void AnswerRollup(int item, bool erase, std::function<void()> beforeOk = {}) {
        AnswerDialog<TfmTwoPass>([this, item, erase, beforeOk = std::move(beforeOk)](TfmTwoPass& dialog) {
            rollupShown_ = true;
            QTest::mouseClick(&dialog.Item(item), Qt::LeftButton);
            if (erase) QTest::mouseClick(&dialog.EraseBox(), Qt::LeftButton);
            if (beforeOk) beforeOk();
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
    }
    // "Filtering Option": the filter box as expected, then checked or not,
    // then OK.
    struct FilterAnswer {
        bool expectChecked = false;
        bool expectEnabled = false;
        bool check = false;
    };
    void AnswerFilter(FilterAnswer answer) {
        AnswerDialog<TfmASCImportDialog>([this, answer](TfmASCImportDialog& dialog) {
            filterShown_ = true;
            EXPECT_EQ(dialog.FilterBox().isChecked(), answer.expectChecked);
            EXPECT_EQ(dialog.FilterBox().isEnabled(), answer.expectEnabled);
            if (dialog.FilterBox().isChecked() != answer.check) QTest::mouseClick(&dialog.FilterBox(), Qt::LeftButton);
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
    }

    // Runs the command; answers the name of the exception that left it
    // ("" for none).
    static std::string Run(TTaxChild& form) {
        try {
            ImportTextFile(form);
            return "";
        } catch (const platform::EAbort&) {
            return "EAbort";
        } catch (const platform::EConvertError& error) {
            return "EConvertError: " + error.Message();
        } catch (const platform::ECurrencyOverflow& error) {
            return "ECurrencyOverflow: " + error.Message();
        } catch (const EImportValueRefused& error) {
            return "EImportValueRefused: " + error.Message();
        } catch (const std::exception& error) {
            return std::string("other: ") + error.what();
        }
    }

    // Every stored return as "name|TIN|Nonemployee|City|Zip", in table
    // order, read through a cursor of the test's own.
    static Texts StoredRows(std::string_view table = kNecTable) {
        zod::TZODTable returns;
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName(std::string(table));
        returns.Open();
        Texts rows;
        for (returns.First(); !returns.Eof(); returns.Next()) {
            const platform::TField* amount = returns.FindField("Nonemployee");
            rows.push_back(returns.FieldByName("Name1").AsString() + "|" + returns.FieldByName("TIN").AsString() + "|" +
                           (amount != nullptr ? std::to_string(amount->AsCurrency()) : std::string("-")) + "|" +
                           returns.FieldByName("City").AsString() + "|" + returns.FieldByName("Zip").AsString());
        }
        returns.Close();
        return rows;
    }

    // Every stored W-2 of ACME as "TIN|Wages", in table order.
    static Texts StoredW2s() {
        zod::TZODTable returns;
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName("T0W2ACME");
        returns.Open();
        Texts rows;
        for (returns.First(); !returns.Eof(); returns.Next())
            rows.push_back(returns.FieldByName("TIN").AsString() + "|" +
                           std::to_string(returns.FieldByName("Wages").AsCurrency()));
        returns.Close();
        return rows;
    }

    static void ExpectWindowAtRest(TTaxChild& form) {
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_FALSE(form.Busy().Importing);
        EXPECT_EQ(form.ReturnTable().GetIndexName(), "IX_DEFAULT");
    }

    // Every column of the window's layout but the client id names a field
    // of its table (a misspelt name would go unnoticed: the import passes
    // over fields the table lacks).
    static void ExpectLayoutFieldsExist(TTaxChild& form) {
        ASSERT_NE(form.Description().files.textImport, nullptr);
        for (const TextImportColumn& column : form.Description().files.textImport->columns) {
            if (column.kind == TextImportKind::Client || column.kind == TextImportKind::Unread) continue;
            // A code column names the fields of its codes.
            if (column.kind == TextImportKind::CodeToFlags) {
                for (const TextImportCode& code : column.codes)
                    EXPECT_NE(form.GetDataSet().FindField(code.field), nullptr) << code.field;
                continue;
            }
            EXPECT_NE(form.GetDataSet().FindField(column.field), nullptr) << column.field;
        }
    }

    static void GoTo(TTaxChild& form, const std::string& name) {
        ASSERT_TRUE(form.GetDataSet().Locate("Name1", platform::Variant::FromString(name), {})) << name;
    }
    static std::string Text(TTaxChild& form, const char* field) { return form.GetDataSet().FieldByName(field).AsString(); }
    static int64_t Amount(TTaxChild& form, const char* field) { return form.GetDataSet().FieldByName(field).AsCurrency(); }
    static bool Flag(TTaxChild& form, const char* field) { return form.GetDataSet().FieldByName(field).AsBoolean(); }

    // Two returns already on file.
    static std::vector<testing::ReturnValues> TwoStoredReturns() {
        return {{{"TINType", "EIN"}, {"TIN", "111111111"}, {"Name1", "OLD ONE"}, {"City", "SACRAMENTO"},
                 {"Zip", "95814"}, {"Nonemployee", "10.00"}},
                {{"TINType", "SSN"}, {"TIN", "222222222"}, {"Name1", "OLD TWO"}, {"City", "FRESNO"},
                 {"Zip", "93701"}, {"Nonemployee", "20.00"}}};
    }

    std::unique_ptr<TfmTwoPass> twoPass_;
    std::unique_ptr<TfmASCImportDialog> ascImport_;
    std::unique_ptr<TfmParse> nameParse_;
    std::string textFolder_;
    bool rollupShown_ = false;
    bool filterShown_ = false;
};

TEST_F(TextImportCommandTest, TheIssueLineBecomesThatReturnInTheNecWindow) {
    TTaxChild& form = OpenWindow();
    ExpectLayoutFieldsExist(form);
    const std::string file = WriteFile("NEC.TXT", {std::string(kIssueLine)});
    ExpectOpen(file);
    // C001 is not the active client: the filter is offered unchecked and
    // disabled, and OK imports every line.
    AnswerFilter({.expectChecked = false, .expectEnabled = false, .check = false});
    ExpectConfirm("NEC.TXT", 1);
    AnswerRollup(TfmTwoPass::kAppend, false);
    EXPECT_EQ(Run(form), "");
    EXPECT_TRUE(filterShown_);
    EXPECT_TRUE(rollupShown_);
    ExpectWindowAtRest(form);
    ASSERT_EQ(testing::StoredReturnCount(kNecTable), 1);
    form.GetDataSet().First();
    const std::map<std::string, std::string> texts = {
        {"Id", "ACME"},       {"Name1", "JANE DOE"},  {"Name2", ""},         {"Street", "1 MAIN ST"},
        {"Street2", ""},      {"Apartment", ""},      {"City", "HARRISBURG"}, {"State", "PA"},
        {"Zip", "17101"},     {"ZipExt", "1234"},     {"DeliveryPoint", ""}, {"Street3", ""},
        {"TINType", "SSN"},   {"TIN", "412345678"},   {"NameControl", "DOE"}, {"Account", "A-1"},
        {"CFSP", ""},         {"State1", "PA"},       {"State2", ""},        {"Email", ""},
    };
    for (const auto& [field, value] : texts) EXPECT_EQ(Text(form, field.c_str()), value) << field;
    EXPECT_EQ(Amount(form, "Nonemployee"), 50000000);
    EXPECT_EQ(Amount(form, "Federal"), 0);
    EXPECT_EQ(Amount(form, "State1Income"), 50000000);
    EXPECT_EQ(Amount(form, "State1IncomeTax"), 1535000);
    EXPECT_EQ(Amount(form, "State2Income"), 0);
    EXPECT_TRUE(Flag(form, "Summary"));
    EXPECT_TRUE(Flag(form, "Mag"));
    for (const char* field : {"Void", "CorrectedG", "CorrectedC", "Foreign", "SecondTINNotice", "Printed",
                              "DirectSalesIndicator"})
        EXPECT_FALSE(Flag(form, field)) << field;
    EXPECT_EQ(Text(form, "RGuid").size(), 32u);
    EXPECT_EQ(program_.PrefTextDirectory, textFolder_);
}

TEST_F(TextImportCommandTest, RefusedFilesWriteNothing) {
    TTaxChild& form = OpenWindow();
    testing::InsertStoredReturns(kNecTable, testing::kClient, TwoStoredReturns());
    form.ReturnTable().Refresh();
    const Texts before = StoredRows();
    const std::string issue(kIssueLine);
    const std::string good = NecLine({{28, "ACME"}});
    const struct {
        const char* name;
        Texts lines;
        // "" for the not-an-import-file box, else the bad-data error.
        std::string error;
        int record;
    } cases[] = {
        {"SHORT.TXT", {issue.substr(0, issue.rfind(','))}, "", 1},
        {"BLANK1.TXT", {"", good}, "", 1},
        {"SCHEMA.TXT", {good, good, good, good, good, good, good + ",EXTRA"}, "Bad schema", 7},
        {"BLANK.TXT", {good, "", good}, "Bad schema", 2},
        {"LOWER.TXT", {good, NecLine({{11, "ssn"}})}, "Unknown TIN Type \"ssn\"\r(SSN, EIN, or N/A required)", 2},
        {"NOTIN.TXT", {NecLine({{11, "EIN"}, {12, ""}})}, "TIN Type \"EIN\" cannot be used with TIN = \"\"", 1},
        {"AMOUNT.TXT", {good, good, NecLine({{21, "\"5,000\""}})}, "'5,000' is not a valid floating point value", 3},
        {"EMPTYAMT.TXT", {good, good, NecLine({{17, ""}})}, "'' is not a valid floating point value", 3},
        // Another client's line is checked as well.
        {"OTHER.TXT", {good, NecLine({{11, "TIN"}, {28, "ZZZ"}})}, "Unknown TIN Type \"TIN\"\r(SSN, EIN, or N/A required)", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = WriteFile(c.name, c.lines);
        ExpectOpen(file);
        if (c.error.empty())
            dialogs_.ExpectMessageBox("File specification\r\r" + file + "\r\ris not a valid 1099-NEC import file!",
                                      "Import failed!", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        else
            ExpectBadData(file, c.error, c.record);
        EXPECT_EQ(Run(form), "");
        EXPECT_EQ(StoredRows(), before);
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

TEST_F(TextImportCommandTest, EveryAnswerButGoingOnEndsWithoutAWord) {
    TTaxChild& form = OpenWindow();
    const std::string file = WriteFile("NEC.TXT", {NecLine({{28, ""}})});
    // The open dialog cancelled.
    ExpectOpen(std::nullopt);
    EXPECT_EQ(Run(form), "");
    // The confirmation declined (no client ids: no filter dialog).
    ExpectOpen(file);
    ExpectConfirm("NEC.TXT", 1, DialogResult::No);
    EXPECT_EQ(Run(form), "");
    EXPECT_FALSE(filterShown_);
    // The rollup option cancelled.
    ExpectOpen(file);
    ExpectConfirm("NEC.TXT", 1);
    AnswerDialog<TfmTwoPass>([this](TfmTwoPass& dialog) {
        rollupShown_ = true;
        QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(Run(form), "");
    EXPECT_TRUE(rollupShown_);
    EXPECT_EQ(testing::StoredReturnCount(kNecTable), 0);
    ExpectWindowAtRest(form);
}

TEST_F(TextImportCommandTest, TheFilterImportsOnlyTheActiveClientsLines) {
    TTaxChild& form = OpenWindow();
    const std::string file = WriteFile(
        "MIXED.TXT", {NecLine({{1, "ACME ONE"}, {12, "100000001"}, {28, "acme"}}),
                      NecLine({{1, "OTHER"}, {12, "100000002"}, {28, "ZZZ"}}),
                      NecLine({{1, "ACME TWO"}, {12, "100000003"}, {28, " ACME "}})});
    ExpectOpen(file);
    AnswerFilter({.expectChecked = true, .expectEnabled = true, .check = true});
    ExpectConfirm("MIXED.TXT", 2);
    AnswerRollup(TfmTwoPass::kAppend, false);
    EXPECT_EQ(Run(form), "");
    EXPECT_EQ(ascImport_->TotalRecords(), 3);
    EXPECT_EQ(ascImport_->FilteredCount(), 2);
    EXPECT_EQ(StoredRows(), (Texts{"ACME ONE|100000001|50000000|HARRISBURG|17101",
                                   "ACME TWO|100000003|50000000|HARRISBURG|17101"}));
}

// Jane's return on file, then four lines: three of her TIN (one written
// with dashes) and one of John's.
class TextImportRollupTest : public TextImportCommandTest {
protected:
    std::string PrepareRollup(TTaxChild& form) {
        testing::InsertStoredReturns(kNecTable, testing::kClient,
                                     {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE ON FILE"},
                                       {"Nonemployee", "1.00"}, {"Email", "old@example.com"}}});
        form.ReturnTable().Refresh();
        return WriteFile(
            "ROLL.TXT",
            {NecLine({{1, "JANE FIRST"}, {12, "41-234-5678"}, {17, "100.00"}, {27, "jane@example.com"}, {28, ""}}),
             NecLine({{1, "JOHN"}, {12, "987654321"}, {17, "7.00"}, {28, ""}}),
             NecLine({{1, "JANE SECOND"}, {5, "ELSEWHERE"}, {17, "200.00"}, {27, ""}, {28, ""}}),
             NecLine({{1, "JANE THIRD"}, {17, "0.50"}, {22, "3.25"}, {27, "doe@example.com"}, {28, ""}})});
    }
};

TEST_F(TextImportRollupTest, RollupAddsTheLinesOfOneTinIntoTheFirstReturnWithIt) {
    TTaxChild& form = OpenWindow();
    const std::string file = PrepareRollup(form);
    ExpectOpen(file);
    ExpectConfirm("ROLL.TXT", 4);
    AnswerRollup(TfmTwoPass::kRollup, false);
    EXPECT_EQ(Run(form), "");
    ExpectWindowAtRest(form);
    EXPECT_EQ(StoredRows(), (Texts{"JANE ON FILE|412345678|3015000||", "JOHN|987654321|70000|HARRISBURG|17101"}))
        << "the return on file takes the amounts and nothing else of the lines";
    GoTo(form, "JANE ON FILE");
    EXPECT_EQ(Amount(form, "State1Income"), 150000000);
    EXPECT_EQ(Amount(form, "State1IncomeTax"), 3102500);
    EXPECT_EQ(Text(form, "Email"), "doe@example.com") << "the last non-empty e-mail that differed";
}

// Amounts each within the line check whose sum is beyond the range of an
// amount (±922,337,203,685,477.5807): the run stops at the line that
// carries a return past it, names that return, and stores none of the
// file (the earlier lines' returns included).
TEST_F(TextImportRollupTest, ASumBeyondTheRangeOfAnAmountStopsTheImportNamingTheReturn) {
    TTaxChild& form = OpenWindow();
    testing::InsertStoredReturns(kNecTable, testing::kClient, TwoStoredReturns());
    form.ReturnTable().Refresh();
    const struct {
        const char* name;
        Texts lines;
        std::string error;
    } cases[] = {
        {"the third line rolled into the return of the second",
         {NecLine({{1, "JOHN"}, {12, "987654321"}, {17, "7.00"}, {28, ""}}),
          NecLine({{17, "900000000000000.00"}, {28, ""}}), NecLine({{1, "JANE AGAIN"}, {17, "900000000000000"}, {28, ""}})},
         "The amount 900000000000000 of line 3, column 17 takes Nonemployee of the return of JANE DOE (TIN 412345678) beyond "
         "the range of an amount; nothing was imported"},
        {"a line rolled into a return on file",
         {NecLine({{1, "NEW"}, {11, "EIN"}, {12, "111111111"}, {17, "922337203685477.00"}, {28, ""}})},
         "The amount 922337203685477.00 of line 1, column 17 takes Nonemployee of the return of OLD ONE (TIN 111111111) beyond "
         "the range of an amount; nothing was imported"},
        {"below the range",
         {NecLine({{17, "-900000000000000"}, {28, ""}}), NecLine({{17, "-900000000000000"}, {28, ""}})},
         "The amount -900000000000000 of line 2, column 17 takes Nonemployee of the return of JANE DOE (TIN 412345678) beyond "
         "the range of an amount; nothing was imported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Texts before = StoredRows();
        ASSERT_EQ(before.size(), 2u);
        const std::string file = WriteFile("HUGE.TXT", c.lines);
        ExpectOpen(file);
        ExpectConfirm("HUGE.TXT", static_cast<int>(c.lines.size()));
        AnswerRollup(TfmTwoPass::kRollup, false);
        EXPECT_EQ(Run(form), "ECurrencyOverflow: " + c.error);
        EXPECT_EQ(StoredRows(), before) << "nothing of the file is stored";
        ExpectWindowAtRest(form);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

TEST_F(TextImportRollupTest, AppendMakesEveryLineAReturnOfItsOwn) {
    TTaxChild& form = OpenWindow();
    const std::string file = PrepareRollup(form);
    ExpectOpen(file);
    ExpectConfirm("ROLL.TXT", 4);
    AnswerRollup(TfmTwoPass::kAppend, false);
    EXPECT_EQ(Run(form), "");
    EXPECT_EQ(StoredRows(), (Texts{"JANE ON FILE|412345678|10000||", "JANE FIRST|412345678|1000000|HARRISBURG|17101",
                                   "JOHN|987654321|70000|HARRISBURG|17101",
                                   "JANE SECOND|412345678|2000000|ELSEWHERE|17101",
                                   "JANE THIRD|412345678|5000|HARRISBURG|17101"}));
}

TEST_F(TextImportCommandTest, EraseReplacesTheReturnsOnFile) {
    TTaxChild& form = OpenWindow();
    testing::InsertStoredReturns(kNecTable, testing::kClient, TwoStoredReturns());
    form.ReturnTable().Refresh();
    const std::string file = WriteFile("NEW.TXT", {NecLine({{28, ""}})});
    ExpectOpen(file);
    ExpectConfirm("NEW.TXT", 1);
    AnswerRollup(TfmTwoPass::kAppend, true);
    EXPECT_EQ(Run(form), "");
    ExpectWindowAtRest(form);
    EXPECT_EQ(StoredRows(), (Texts{"JANE DOE|412345678|50000000|HARRISBURG|17101"}));
    EXPECT_EQ(form.RecordCount(), 1);
}

// A failure in the import pass (the file changed after it was checked:
// line 3 gets a bad amount while the rollup option shows) rolls every
// return of the run back, and with erase the erased ones come back too.
TEST_F(TextImportCommandTest, AFailureInTheImportPassLeavesTheTableRowForRowAsBefore) {
    TTaxChild& form = OpenWindow();
    testing::InsertStoredReturns(kNecTable, testing::kClient, TwoStoredReturns());
    form.ReturnTable().Refresh();
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "erase" : "append");
        const Texts before = StoredRows();
        ASSERT_EQ(before.size(), 2u);
        const std::string good = NecLine({{28, ""}});
        const std::string file = WriteFile("LATER.TXT", {good, good, good, good});
        ExpectOpen(file);
        ExpectConfirm("LATER.TXT", 4);
        AnswerRollup(TfmTwoPass::kAppend, erase,
                     [&] { WriteFile("LATER.TXT", {good, good, NecLine({{17, "5O0.00"}, {28, ""}}), good}); });
        EXPECT_EQ(Run(form), "EConvertError: '5O0.00' is not a valid floating point value");
        EXPECT_EQ(StoredRows(), before);
        ExpectWindowAtRest(form);
        EXPECT_EQ(form.RecordCount(), 2);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

// Cancel in the import's progress window after the first line: the import
// stores none of the file and erases nothing, the table row for row as it
// was.
TEST_F(TextImportCommandTest, CancelInTheImportPassLeavesTheTableRowForRowAsBefore) {
    TTaxChild& form = OpenWindow();
    testing::InsertStoredReturns(kNecTable, testing::kClient, TwoStoredReturns());
    form.ReturnTable().Refresh();
    const auto progressWindow = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("LongOperation") && top->isVisible()) return top;
        return static_cast<QWidget*>(nullptr);
    };
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "erase" : "append");
        const Texts before = StoredRows();
        ASSERT_EQ(before.size(), 2u);
        const std::string good = NecLine({{28, ""}});
        const std::string file = WriteFile("CANCEL.TXT", {good, good, good, good});
        ExpectOpen(file);
        ExpectConfirm("CANCEL.TXT", 4);
        bool cancelled = false;
        testing::RunWatch person([&] { return progressWindow() != nullptr; }, [&](int passes) {
            // The first pass shows the window; the next comes with the
            // first line.
            if (passes < 2) return true;
            auto* cancel = progressWindow()->findChild<QPushButton*>(QStringLiteral("bCancel"));
            if (cancel == nullptr) return false;
            qytest::PersonClick(*cancel);
            cancelled = true;
            return false;
        });
        AnswerRollup(TfmTwoPass::kAppend, erase, [&] { person.Start(); });
        EXPECT_EQ(Run(form), "EAbort");
        EXPECT_TRUE(cancelled) << "the import showed no progress window to cancel";
        EXPECT_EQ(StoredRows(), before);
        ExpectWindowAtRest(form);
        EXPECT_EQ(form.RecordCount(), 2);
        EXPECT_EQ(progressWindow(), nullptr);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

TEST_F(TextImportCommandTest, AnEraseTheTableRefusesEndsWithItsMessageAndChangesNothing) {
    TTaxChild& form = OpenWindow();
    testing::InsertStoredReturns(kNecTable, testing::kClient, TwoStoredReturns());
    form.ReturnTable().Refresh();
    const Texts before = StoredRows();
    // Another user has the table open.
    zod::TZODTable other;
    other.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    other.SetTableName(kNecTable);
    other.Open();
    const std::string file = WriteFile("NEW.TXT", {NecLine({{28, ""}})});
    ExpectOpen(file);
    ExpectConfirm("NEW.TXT", 1);
    AnswerRollup(TfmTwoPass::kAppend, true);
    dialogs_.ExpectMessageBox("Unable to erase existing records. Table may be in use by another user.", "Error",
                              DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    EXPECT_EQ(Run(form), "EAbort");
    other.Close();
    EXPECT_EQ(StoredRows(), before);
    ExpectWindowAtRest(form);
    EXPECT_EQ(form.RecordCount(), 2);
}

// The window remembers the address of the last return for the next one
// typed (PrefRepeatCSZ); an imported return takes only its own line.
TEST_F(TextImportCommandTest, AnImportedReturnTakesNoRememberedAddress) {
    TTaxChild& form = OpenWindow();
    program_.PrefRepeatCSZ = true;
    testing::InsertStoredReturns(kNecTable, testing::kClient, TwoStoredReturns());
    form.ReturnTable().Refresh();
    form.GetDataSet().First();
    form.RememberAddressDefaults();
    const std::string file =
        WriteFile("NOZIP.TXT", {NecLine({{1, "NO ADDRESS"}, {5, ""}, {6, ""}, {7, ""}, {28, ""}}),
                                NecLine({{1, "FOREIGN"}, {7, "1234"}, {9, "X"}, {10, "PARIS FRANCE"}, {28, ""}})});
    ExpectOpen(file);
    ExpectConfirm("NOZIP.TXT", 2);
    AnswerRollup(TfmTwoPass::kAppend, false);
    EXPECT_EQ(Run(form), "");
    GoTo(form, "NO ADDRESS");
    for (const char* field : {"City", "State", "Zip", "ZipExt", "Street3"}) EXPECT_EQ(Text(form, field), "") << field;
    GoTo(form, "FOREIGN");
    EXPECT_TRUE(Flag(form, "Foreign"));
    EXPECT_EQ(Text(form, "Street3"), "PARIS FRANCE");
    EXPECT_EQ(Text(form, "Zip"), "") << "a foreign code too short for a ZIP code is not padded";
}

TEST_F(TextImportCommandTest, TheMiscWindowReadsItsFortyColumns) {
    TTaxChild& form = OpenWindow(testing::kFormMISC);
    ExpectLayoutFieldsExist(form);
    // Rents 1.00 ... Nonqual 14.00 (columns 18-31 but 24, the direct-sales
    // flag); CFSP CA; FATCA and the second-TIN notice set.
    std::string line = "JOHN ROE,,2 OAK,,SACRAMENTO,CA,95814,,,,EIN,12-3456789,ROE,R-9,CA,X,X,";
    int cents = 100;
    for (int column = 18; column <= 31; ++column) {
        line += column == 24 ? std::string("X,") : std::to_string(cents / 100) + ".00,";
        if (column != 24) cents += 100;
    }
    line += "CA,9.99,1.11,,0,0,X,john@example.com,ACME";
    std::string other = "ZED" + line.substr(4);
    other = other.substr(0, other.find(",CA,X")) + ",ZZ" + other.substr(other.find(",CA,X") + 3);
    const std::string file = WriteFile("MISC.TXT", {line, other});
    ExpectOpen(file);
    AnswerFilter({.expectChecked = true, .expectEnabled = true, .check = true});
    ExpectConfirm("MISC.TXT", 2);
    AnswerRollup(TfmTwoPass::kAppend, false);
    EXPECT_EQ(Run(form), "");
    ASSERT_EQ(testing::StoredReturnCount("T00AACME"), 2);
    GoTo(form, "JOHN ROE");
    EXPECT_EQ(Text(form, "TIN"), "123456789");
    EXPECT_EQ(Text(form, "CFSP"), "CA");
    EXPECT_EQ(Text(form, "Email"), "john@example.com");
    for (const char* field : {"SecondTINNotice", "FATCA", "DirectSalesIndicator", "Printed"})
        EXPECT_TRUE(Flag(form, field)) << field;
    const std::pair<const char*, int64_t> amounts[] = {
        {"Rents", 10000},          {"Royalties", 20000},      {"Other", 30000},        {"Federal", 40000},
        {"Fishing", 50000},        {"Medical", 60000},        {"Substitute", 70000},   {"CropInsurance", 80000},
        {"AttorneyFees", 90000},   {"FishPurchased", 100000}, {"Sec409A", 110000},     {"ExcessGoldenParachute", 120000},
        {"Nonqual", 130000},       {"State1Income", 99900},   {"State1IncomeTax", 11100}, {"Nonemployee", 0},
    };
    for (const auto& [field, value] : amounts) EXPECT_EQ(Amount(form, field), value) << field;
    GoTo(form, "ZED ROE");
    EXPECT_EQ(Text(form, "CFSP"), "") << "ZZ is no state of the combined program";
}

// The 1099-INT window reads its 38 columns; an amount written with a
// thousands separator stops the checking pass naming its line, and nothing
// of the file is stored.
TEST_F(TextImportCommandTest, TheInterestWindowReadsItsThirtyEightColumns) {
    TTaxChild& form = OpenWindow(3);
    ExpectLayoutFieldsExist(form);
    std::string line = "ANN LEE,,5 ELM,,ALBANY,NY,12207,,,,SSN,412345678,LEE,A-7,CA,X,X,";
    for (int dollars = 1; dollars <= 6; ++dollars) line += std::to_string(dollars) + ".00,";
    line += "CANADA,";
    for (int dollars = 8; dollars <= 13; ++dollars) line += std::to_string(dollars) + ".00,";
    line += "912828ZT0,NY,2.50,CA,1.25,X,ann@example.com,ACME";
    const std::string file = WriteFile("INT.TXT", {line});
    ExpectOpen(file);
    AnswerFilter({.expectChecked = true, .expectEnabled = true, .check = true});
    ExpectConfirm("INT.TXT", 1);
    AnswerRollup(TfmTwoPass::kAppend, false);
    EXPECT_EQ(Run(form), "");
    ASSERT_EQ(testing::StoredReturnCount("T006ACME"), 1);
    GoTo(form, "ANN LEE");
    const std::map<std::string, std::string> texts = {
        {"TINType", "SSN"}, {"TIN", "412345678"}, {"CFSP", "CA"},   {"ForeignCountry", "CANADA"},
        {"CUSIP", "912828ZT0"}, {"State1", "NY"}, {"State2", "CA"}, {"Email", "ann@example.com"},
        {"Account", "A-7"}, {"Apartment", ""}};
    for (const auto& [field, value] : texts) EXPECT_EQ(Text(form, field.c_str()), value) << field;
    for (const char* field : {"SecondTINNotice", "FATCA", "Printed", "Summary", "Mag"})
        EXPECT_TRUE(Flag(form, field)) << field;
    const std::pair<const char*, int64_t> amounts[] = {
        {"InterestIncome", 10000}, {"Early", 20000},          {"InterestOnBonds", 30000},
        {"Federal", 40000},        {"Investment", 50000},     {"ForeignTax", 60000},
        {"TaxExempt", 80000},      {"PrivateActivity", 90000}, {"MarketDiscount", 100000},
        {"BondPremium", 110000},   {"BondPremiumOnTreasury", 120000}, {"BondPremiumOnExemptBond", 130000},
        {"State1Tax", 25000},      {"State2Tax", 12500}};
    for (const auto& [field, value] : amounts) EXPECT_EQ(Amount(form, field), value) << field;

    std::string separated = line;
    separated.replace(separated.find("1.00,"), 4, "\"1,234.50\"");
    const std::string bad = WriteFile("BAD.TXT", {line, separated});
    ExpectOpen(bad);
    ExpectBadData(bad, "'1,234.50' is not a valid floating point value", 2);
    EXPECT_EQ(Run(form), "");
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(testing::StoredReturnCount("T006ACME"), 1);
    ExpectWindowAtRest(form);
}

// The 1099-LTC window reads its 32 columns: the insured person as written,
// the payment code 1 (per diem) and the illness code 2 (terminally ill),
// the date certified; a date of month 13 on the next file stops the
// checking pass and nothing of that file is stored. Verify then names the
// imported return whose insured has no ZIP code.
TEST_F(TextImportCommandTest, TheLongTermCareWindowReadsTheInsuredAndItsCodes) {
    TTaxChild& form = OpenWindow(15);
    ExpectLayoutFieldsExist(form);
    const auto Line = [](const std::string& name, const std::string& zip, const std::string& certified) {
        return name + ",,1 MAIN ST,,ALBANY,NY,12207,,,,SSN,412345678,DOE,L-1,1200.00,300.00,1,X,512345678,"
                      "JOHN DOE,,2 ELM ST,APT 3,TROY,NY," + zip + ",,2," + certified + ",,ann@example.com,ACME";
    };
    const std::string file = WriteFile("LTC.TXT", {Line("JANE DOE", "121800001", "07042024"),
                                                   Line("ANN LEE", "", "070424")});
    ExpectOpen(file);
    AnswerFilter({.expectChecked = true, .expectEnabled = true, .check = true});
    ExpectConfirm("LTC.TXT", 2);
    AnswerRollup(TfmTwoPass::kAppend, false);
    EXPECT_EQ(Run(form), "");
    ExpectWindowAtRest(form);
    ASSERT_EQ(testing::StoredReturnCount("T00TACME"), 2);
    GoTo(form, "JANE DOE");
    const std::map<std::string, std::string> texts = {
        {"InsTIN", "512345678"}, {"InsName1", "JOHN DOE"}, {"InsStreet", "2 ELM ST"}, {"InsStreet2", "APT 3"},
        {"InsCity", "TROY"},     {"InsState", "NY"},       {"InsZip", "121800001"}, {"Certified", "07/04/24"},
        {"TypeOfPayment", "1"},  {"TypeOfIllness", "2"},   {"InsuredSSN", "512-34-5678"}};
    for (const auto& [field, value] : texts) EXPECT_EQ(Text(form, field.c_str()), value) << field;
    EXPECT_EQ(Amount(form, "Box1"), 12000000);
    EXPECT_EQ(Amount(form, "Box2"), 3000000);
    for (const char* field : {"PerDiem", "Terminal", "Qualified"}) EXPECT_TRUE(Flag(form, field)) << field;
    for (const char* field : {"Reimbursed", "Chronic"}) EXPECT_FALSE(Flag(form, field)) << field;

    const std::string bad = WriteFile("BAD.TXT", {Line("BOB ROE", "121800001", "07042024"),
                                                  Line("CY ROE", "121800001", "13012024")});
    ExpectOpen(bad);
    ExpectBadData(bad, "Invalid date (13012024)", 2);
    EXPECT_EQ(Run(form), "");
    EXPECT_EQ(testing::StoredReturnCount("T00TACME"), 2);

    dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n" +
                                  platform::ui::FromQString(form.windowTitle()) + "\r\n\r\nOkay to proceed?",
                              "Confirm", platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
                              platform::ui::DialogResult::Yes);
    form.VerifyCommand();
    std::vector<std::string> returnLines;
    for (const std::string& line : form.ErrorLog().Lines())
        if (line.starts_with("ID # ")) returnLines.push_back(line);
    EXPECT_EQ(returnLines, (std::vector<std::string>{"ID # 2: Insured Zip Code required"}));
    EXPECT_NO_THROW(dialogs_.Verify());
}

// A value one of the form's boxes would not take, as its editor refuses
// it when it is typed: the 1099-LTC insured's TIN in letters, the 1098-C
// vehicle year in letters, all three choices of the 1099-Q's box 5. The
// line after a good one stops the import naming the line, the box and what
// the box takes, and none of the file is stored.
TEST_F(TextImportCommandTest, AValueABoxWouldNotTakeStopsTheImportAndStoresNothing) {
    const auto ltc = [](const std::string& name, const std::string& insuredTin) {
        return name + ",,1 MAIN ST,,ALBANY,NY,12207,,,,SSN,412345678,DOE,L-1,1200.00,300.00,1,X," + insuredTin +
               ",JOHN DOE,,2 ELM ST,,TROY,NY,12180,,2,07042024,,,";
    };
    const auto vehicle = [](const std::string& name, const std::string& year) {
        std::vector<std::string> fields(32);
        const std::pair<int, std::string> values[] = {
            {1, name}, {3, "1 MAIN ST"}, {5, "DAYTON"}, {6, "OH"}, {7, "45402"}, {11, "SSN"}, {12, "412345678"},
            {14, "01/10/2024"}, {15, "987"}, {16, year}, {17, "KESTREL"}, {18, "LX"}, {19, name + "VIN"},
            {22, "2500.00"}, {27, "0"}};
        for (const auto& [column, value] : values) fields[static_cast<size_t>(column - 1)] = value;
        std::string line;
        for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
        return line;
    };
    const auto tuition = [](const std::string& name, const std::string& box5) {
        return name + ",,1 MAIN ST,,DAVIS,CA,95616,,,,SSN,412345678,,,100.00,-30.00,130.00,," + box5 + ",,0,1,,,";
    };
    const struct {
        const char* name;
        int form;
        const char* table;
        Texts lines;
        std::string error;
    } cases[] = {
        {"the insured's TIN in letters", 15, "T00TACME",
         {ltc("JANE DOE", "512345678"), ltc("JOHN ROE", "V0INSTIN")},
         "Line 2: box \"INSURED'S TIN\" takes 9 digits, not \"V0INSTIN\"; nothing was imported"},
        {"a short insured's TIN", 15, "T00TACME",
         {ltc("JANE DOE", "512345678"), ltc("JOHN ROE", "5123")},
         "Line 2: box \"INSURED'S TIN\" takes 9 digits, not \"5123\"; nothing was imported"},
        {"the vehicle year in letters", 18, "T00XACME", {vehicle("JANE", "2019"), vehicle("JOHN", "V0BO")},
         "Line 2: box \"2b Year\" takes 4 digits, not \"V0BO\"; nothing was imported"},
        {"three choices of box 5", 12, "T00QACME", {tuition("JANE DOE", "X,,"), tuition("JOHN ROE", "X,X,X")},
         "Line 2: box \"Private\", \"or State\", \"Coverdell ESA .  .  .  .\" takes one checked at most, not "
         "\"3 checked\"; nothing was imported"},
    };
    OpenWindow(15);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxChild* form = Open(c.form);
        ASSERT_NE(form, nullptr);
        const std::string file = WriteFile("BOXES.TXT", c.lines);
        ExpectOpen(file);
        ExpectConfirm("BOXES.TXT", 2);
        AnswerRollup(TfmTwoPass::kAppend, false);
        EXPECT_EQ(Run(*form), "EImportValueRefused: " + c.error);
        EXPECT_EQ(testing::StoredReturnCount(c.table), 0) << "nothing of the file is stored";
        EXPECT_EQ(form->GetDataSet().State(), platform::dsBrowse);
        EXPECT_FALSE(form->Busy().Importing);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

// The 1098-E, 1098-F and 1098-T windows' refusals beyond the short 1098-E
// file above: a later 1098-E line's TIN type named with its line, a 1098-F
// order date after the last day the window takes named with its line and
// that day, a 1098-T file of 25 columns named as no 1098-T import file;
// none stores a return.
TEST_F(TextImportCommandTest, The1098WindowsRefuseABadLineALateOrderDateAndAShort1098TFile) {
    const std::string payee = "JANE DOE,,12 MAIN ST,,HARTFORD,CT,06103,,,,";
    const auto eLine = [&payee](const std::string& tinType) {
        return payee + tinType + ",412345678,DOE,LN-1,100.00,X,,,ACME";
    };
    const auto fLine = [&payee](const std::string& date) {
        return payee + "SSN,412345678,DOE,500.00,200.00,150.00,150.00," + date +
               ",SUPERIOR COURT,CV-17,STATE V DOE,cab,,,ACME";
    };
    // The 1098-T's 26 columns cut to 25.
    const std::string t25 = payee + "SSN,412345678,X,DOE,ST-9,9000.00,-150.00,2500.00,0,X,X,,75.00,,";
    enum class Box { NotAnImportFile, BadData, TooLate };
    const struct {
        const char* name;
        int form;
        const char* table;
        Texts lines;
        Box box;
        std::string error;
    } cases[] = {
        {"ESSN.TXT", 19, "T002ACME", {eLine("SSN"), eLine("ssn")}, Box::BadData,
         "Unknown TIN Type \"ssn\"\r(SSN, EIN, or N/A required)"},
        {"FLATE.TXT", 20, "T0FPACME", {fLine("010524"), fLine("01/01/2026")}, Box::TooLate,
         "Date 01/01/2026 on record 2 exceeds maximum 12/31/2025."},
        {"T25.TXT", 21, "T008ACME", {t25}, Box::NotAnImportFile, ""},
    };
    OpenWindow(19);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxChild* form = Open(c.form);
        ASSERT_NE(form, nullptr);
        const std::string file = WriteFile(c.name, c.lines);
        ExpectOpen(file);
        switch (c.box) {
        case Box::NotAnImportFile:
            dialogs_.ExpectMessageBox("File specification\r\r" + file + "\r\ris not a valid 1098-T import file!",
                                      "Import failed!", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
            break;
        case Box::BadData: ExpectBadData(file, c.error, 2); break;
        case Box::TooLate:
            dialogs_.ExpectMessageBox(c.error, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
            break;
        }
        EXPECT_EQ(Run(*form), c.box == Box::TooLate ? "EAbort" : "");
        EXPECT_EQ(testing::StoredReturnCount(c.table), 0);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

// The 1099-PATR window: an imported return with box 12 at 0 loses its
// type code, one with 25.00 keeps it; N/A with a TIN is refused.
TEST_F(TextImportCommandTest, TheCooperativesWindowEmptiesTheTypeOfAZeroBoxTwelve) {
    TTaxChild& form = OpenWindow(6);
    ExpectLayoutFieldsExist(form);
    const auto Line = [](const std::string& name, const std::string& tinType, const std::string& box12) {
        return name + ",,1 MAIN ST,,ALBANY,NY,12207,,,," + tinType +
               ",412345678,DOE,P-1,,,100.00,0,0,0,0,0,0,0,0,0,0," + box12 + ",GEN,X,,,ACME";
    };
    const std::string file = WriteFile("PATR.TXT", {Line("JANE DOE", "SSN", "0"), Line("ANN LEE", "EIN", "25.00")});
    ExpectOpen(file);
    AnswerFilter({.expectChecked = true, .expectEnabled = true, .check = true});
    ExpectConfirm("PATR.TXT", 2);
    AnswerRollup(TfmTwoPass::kAppend, false);
    EXPECT_EQ(Run(form), "");
    ExpectWindowAtRest(form);
    ASSERT_EQ(testing::StoredReturnCount("T007ACME"), 2);
    GoTo(form, "JANE DOE");
    EXPECT_EQ(Text(form, "Box12Type"), "");
    EXPECT_TRUE(Flag(form, "SpecCoop"));
    EXPECT_EQ(Amount(form, "Patronage"), 1000000);
    GoTo(form, "ANN LEE");
    EXPECT_EQ(Text(form, "Box12Type"), "GEN");
    EXPECT_EQ(Amount(form, "Box12"), 250000);

    const std::string bad = WriteFile("NA.TXT", {Line("BOB ROE", "N/A", "0")});
    ExpectOpen(bad);
    ExpectBadData(bad, "TIN Type \"N/A\" cannot be used with TIN = \"412345678\"", 1);
    EXPECT_EQ(Run(form), "");
    EXPECT_EQ(testing::StoredReturnCount("T007ACME"), 2);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// ---- The W-2 window: lines of one employee rolled up, a line in conflict
// with its W-2 kept in "~APPEND~.TXT" and logged, and that file imported
// after it without the rollup question.
constexpr int kFormW2 = 27;
constexpr const char* kW2Table = "T0W2ACME";
constexpr std::string_view kW2OpenFilter =
    "W2REPORT files|W2REPORT*.*|Text files (*.TXT)|*.TXT|All files (*.*)|*.*";

// A W-2 line of Jane Doe (SSN 412345678) for ACME: the 65 columns with the
// 1-based `changes` made.
std::string W2Line(const std::map<int, std::string>& changes) {
    std::vector<std::string> fields(65);
    for (int column = 20; column <= 30; ++column) fields[static_cast<size_t>(column - 1)] = "0";
    for (const int column : {32, 34, 36, 38, 47, 48, 49, 50, 54, 55, 56, 57}) fields[static_cast<size_t>(column - 1)] = "0";
    const std::map<int, std::string> jane = {{2, "JANE"}, {4, "DOE"}, {7, "1 MAIN ST"}, {9, "SACRAMENTO"},
                                             {10, "CA"}, {11, "95814"}, {19, "412-34-5678"}, {65, "ACME"}};
    for (const auto& [column, value] : jane) fields[static_cast<size_t>(column - 1)] = value;
    for (const auto& [column, value] : changes) fields[static_cast<size_t>(column - 1)] = value;
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    return line;
}

TEST_F(TextImportCommandTest, TheW2WindowRollsUpAndKeepsALineInConflictForItsAppendFile) {
    TTaxChild& form = OpenWindow(kFormW2);
    ExpectLayoutFieldsExist(form);
    const std::string fifthCode = W2Line({{20, "7.00"}, {31, "E"}, {32, "1.00"}});
    const std::string file = WriteFile(
        "W2.TXT", {W2Line({{20, "1000.00"}, {31, "A"}, {32, "1"}, {33, "B"}, {34, "1"}, {35, "C"}, {36, "1"},
                           {37, "D"}, {38, "1"}, {46, "CA"}, {47, "1000.00"}}),
                   W2Line({{20, "500.25"}, {46, "CA"}, {47, "500.25"}}), fifthCode});
    dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"ACME\"", textFolder_, "", kW2OpenFilter, file);
    AnswerFilter({.expectChecked = true, .expectEnabled = true, .check = true});
    ExpectConfirm("W2.TXT", 3);
    AnswerRollup(TfmTwoPass::kRollup, false);
    EXPECT_EQ(Run(form), "");
    EXPECT_TRUE(rollupShown_);
    ExpectWindowAtRest(form);
    ASSERT_EQ(testing::StoredReturnCount(kW2Table), 1);
    form.GetDataSet().First();
    EXPECT_EQ(Text(form, "TIN"), "412345678");
    EXPECT_EQ(Text(form, "TINType"), "SSN");
    EXPECT_EQ(Amount(form, "Wages"), 15002500);
    EXPECT_EQ(Amount(form, "State1Wages"), 15002500);
    EXPECT_EQ(Text(form, "State2"), "");
    // The third line waits in the file beside the import, named in the log.
    const std::string append = textFolder_ + "~APPEND~.TXT";
    EXPECT_EQ(qytest::ReadFileBytes(append), fifthCode + "\r\n");
    const std::vector<std::string> logged = form.ErrorLog().Lines();
    EXPECT_NE(std::find(logged.begin(), logged.end(), "FAILED TO IMPORT RECORD #3: JANE DOE, SSN 412345678"),
              logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Box 12 Code: E"), logged.end());
    // The footer follows the lines once the log shows.
    const auto at = [&logged](std::string_view line) {
        return std::find(logged.begin(), logged.end(), line) - logged.begin();
    };
    const auto important = at("============= IMPORTANT - PLEASE READ =============");
    const auto path = at(platform::AnsiUpperCase(append));
    const auto last = at("WHICH MUST ALSO BE IMPORTED TO COMPLETE THIS SESSION.");
    EXPECT_LT(at("Box 12 Code: E"), important);
    EXPECT_LT(important, path);
    EXPECT_LT(path, last);
    EXPECT_LT(last, static_cast<std::ptrdiff_t>(logged.size()));
    shell::testing::ExpectWindowLooksRight(form.ErrorLog(), "W2TextImportConflictLog");
    form.ErrorLog().ClearAndClose();

    // The file of the kept line is appended as it stands: no rollup
    // question, a W-2 of its own, and no such file left after it.
    rollupShown_ = false;
    dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"ACME\"", textFolder_, "", kW2OpenFilter,
                            append);
    AnswerFilter({.expectChecked = true, .expectEnabled = true, .check = true});
    ExpectConfirm("~APPEND~.TXT", 1);
    EXPECT_EQ(Run(form), "");
    EXPECT_FALSE(rollupShown_);
    EXPECT_EQ(testing::StoredReturnCount(kW2Table), 2);
    EXPECT_FALSE(std::filesystem::exists(append));
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(TextImportCommandTest, TheW2WindowRefusesABadAmountBeforeWritingWithOrWithoutErase) {
    TTaxChild& form = OpenWindow(kFormW2);
    const std::string first = WriteFile("W2.TXT", {W2Line({{20, "10"}}), W2Line({{19, "512345678"}, {20, "20"}})});
    dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"ACME\"", textFolder_, "", kW2OpenFilter, first);
    AnswerFilter({.expectChecked = true, .expectEnabled = true, .check = true});
    ExpectConfirm("W2.TXT", 2);
    AnswerRollup(TfmTwoPass::kAppend, false);
    ASSERT_EQ(Run(form), "");
    const Texts before = StoredW2s();
    ASSERT_EQ(before.size(), 2U);
    // Line 3 holds an amount that is no number: the checking pass stops
    // before the questions, whatever the erase box would have said.
    const std::string bad = WriteFile("BAD.TXT", {W2Line({{20, "1"}}), W2Line({{20, "2"}}), W2Line({{20, "12.3.4"}})});
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase);
        dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"ACME\"", textFolder_, "", kW2OpenFilter,
                                bad);
        ExpectBadData(bad, "'12.3.4' is not a valid floating point value", 3);
        EXPECT_EQ(Run(form), "");
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(StoredW2s(), before);
    }
}

// ---- The W-2 window's name question: lines that give an employee's full
// name alone ask the name-parsing dialog, answered as a person answers it.

// What the person does with one showing of the dialog: checks the parts it
// shows, picks a name format (None: keeps the one chosen), types over the
// parts it lists, then Accept or Abort.
struct NameAnswer {
    std::string fullName;
    NameParts shown;
    NameFormat pick = NameFormat::None;
    std::map<std::string, std::string> typed = {};
    bool abort = false;
};

class W2NameQuestionTest : public TextImportCommandTest {
protected:
    // The employee of `fullName` alone (no first, middle or last name) with
    // the SSN `ssn`.
    static std::string NameOnlyLine(const std::string& fullName, const std::string& ssn) {
        return W2Line({{2, ""}, {3, ""}, {4, ""}, {6, fullName}, {19, ssn}, {20, "10.00"}});
    }

    // Answers the dialog's showings in turn; each answer is checked
    // against what the dialog shows.
    void AnswerNames(std::vector<NameAnswer> answers) {
        if (answers.empty()) return;
        qytest::AnswerNextModal([this, answers = std::move(answers)](QWidget* modal) mutable {
            auto* dialog = dynamic_cast<TfmParse*>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "not the name-parsing dialog";
                modal->close();
                return;
            }
            ++shown_;
            const NameAnswer answer = answers.front();
            answers.erase(answers.begin());
            AnswerNames(std::move(answers));
            SCOPED_TRACE(answer.fullName);
            if (answer.pick != NameFormat::None)
                QTest::mouseClick(&dialog->FormatButton(answer.pick), Qt::LeftButton);
            EXPECT_EQ((NameParts{.Full = dialog->GetFullName(),
                                 .First = dialog->GetFirstName(),
                                 .Middle = dialog->GetMiddleName(),
                                 .Last = dialog->GetLastName()}),
                      answer.shown);
            for (const auto& [edit, text] : answer.typed) {
                QLineEdit& box = edit == "First"    ? dialog->FirstNameEdit()
                                 : edit == "Middle" ? dialog->MiddleNameEdit()
                                                    : dialog->LastNameEdit();
                box.selectAll();
                QTest::keyClicks(&box, QString::fromLatin1(text.c_str()));
            }
            QTest::mouseClick(answer.abort ? &dialog->AbortButton() : &dialog->AcceptButton(), Qt::LeftButton);
        });
    }

    // Runs the import of `lines` (appended, the W-2s on file erased first)
    // with the dialog answered by `answers`; answers the exception's name
    // as Run does; `aborted`: the import ends with "Import aborted".
    std::string Import(const Texts& lines, std::vector<NameAnswer> answers, bool aborted = false) {
        const std::string file = WriteFile("NAMES.TXT", lines);
        dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"ACME\"", textFolder_, "", kW2OpenFilter,
                                file);
        AnswerFilter({.expectChecked = true, .expectEnabled = true, .check = true});
        ExpectConfirm("NAMES.TXT", static_cast<int>(lines.size()));
        AnswerRollup(TfmTwoPass::kAppend, true);
        AnswerNames(std::move(answers));
        if (aborted)
            dialogs_.ExpectMessageBox("Import aborted.", "Error", DialogButtons::Ok, DialogIcon::Error,
                                      DialogResult::Ok);
        return Run(form());
    }

    // Every stored W-2 of ACME as "last|first|middle", in table order.
    static Texts StoredNames() {
        zod::TZODTable returns;
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName(kW2Table);
        returns.Open();
        Texts rows;
        for (returns.First(); !returns.Eof(); returns.Next())
            rows.push_back(returns.FieldByName("LastName").AsString() + "|" +
                           returns.FieldByName("FirstName").AsString() + "|" +
                           returns.FieldByName("MiddleInitial").AsString());
        returns.Close();
        return rows;
    }

    TTaxChild& form() { return *form_; }
    void SetUp() override {
        TextImportCommandTest::SetUp();
        form_ = &OpenWindow(kFormW2);
    }

    TTaxChild* form_ = nullptr;
    int shown_ = 0;
};

// The format chosen at the first name holds for the import: a name it
// splits with confidence is taken without a word, one it cannot is shown
// again and taken as the person leaves it; a line with its first and last
// name is never asked about.
TEST_F(W2NameQuestionTest, EachAnswerGivesItsNames) {
    const Texts lines = {NameOnlyLine("SMITH MARY K", "412345671"), NameOnlyLine("DE LA CRUZ JUAN A", "412345672"),
                         NameOnlyLine("\"JONES, BOB\"", "412345673"), W2Line({{19, "412345674"}})};
    struct Case {
        const char* name;
        std::vector<NameAnswer> answers;
        Texts stored;
    };
    const std::vector<Case> cases = {
        {"Last First Middle",
         {{.fullName = "SMITH MARY K",
           .shown = {.Full = "SMITH MARY K", .First = "MARY", .Middle = "K", .Last = "SMITH"},
           .pick = NameFormat::LastFirstMiddle},
          {.fullName = "DE LA CRUZ JUAN A",
           .shown = {.Full = "DE LA CRUZ JUAN A", .First = "JUAN", .Middle = "A", .Last = "DE LA CRUZ"}}},
         {"SMITH|MARY|K", "DE LA CRUZ|JUAN|A", "JONES|BOB|", "DOE|JANE|"}},
        {"First Middle Last, the long name typed over",
         {{.fullName = "SMITH MARY K",
           .shown = {.Full = "SMITH MARY K", .First = "SMITH", .Middle = "MARY", .Last = "K"},
           .pick = NameFormat::FirstMiddleLast},
          {.fullName = "DE LA CRUZ JUAN A",
           .shown = {.Full = "DE LA CRUZ JUAN A", .First = "DE", .Middle = "LA", .Last = "CRUZ JUAN A"},
           .typed = {{"First", "JUAN"}, {"Middle", "A"}, {"Last", "DE LA CRUZ"}}}},
         {"K|SMITH|M", "DE LA CRUZ|JUAN|A", "BOB|JONES|", "DOE|JANE|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown_ = 0;
        window_->ShowTrayMessage({}, {});
        const std::size_t asked = c.answers.size();
        EXPECT_EQ(Import(lines, c.answers), "");
        EXPECT_EQ(shown_, static_cast<int>(asked));
        EXPECT_EQ(StoredNames(), c.stored);
        EXPECT_EQ(window_->LastBalloon().Title, textFolder_ + "NAMES.TXT");
        EXPECT_EQ(window_->LastBalloon().Text, "File Successfully Imported");
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

// Abort at the second name ends the import with its message, and nothing
// of the file is stored, not even the line before it; the W-2 on file
// that the import would have erased stays.
TEST_F(W2NameQuestionTest, AbortEndsTheImportAndStoresNothing) {
    testing::InsertStoredReturns(kW2Table, testing::kClient,
                                 {{{"TINType", "SSN"}, {"TIN", "499999999"}, {"FirstName", "KEPT"},
                                   {"LastName", "ON FILE"}}});
    form().ReturnTable().Refresh();
    const Texts lines = {W2Line({{19, "412345670"}}), NameOnlyLine("SMITH MARY K", "412345671"),
                         NameOnlyLine("DE LA CRUZ JUAN A", "412345672")};
    EXPECT_EQ(Import(lines, {{.fullName = "SMITH MARY K",
                              .shown = {.Full = "SMITH MARY K", .First = "MARY", .Middle = "K", .Last = "SMITH"},
                              .pick = NameFormat::LastFirstMiddle},
                             {.fullName = "DE LA CRUZ JUAN A",
                              .shown = {.Full = "DE LA CRUZ JUAN A", .First = "JUAN", .Middle = "A", .Last = "DE LA CRUZ"},
                              .abort = true}},
                     true),
              "EAbort");
    EXPECT_EQ(shown_, 2);
    EXPECT_EQ(StoredNames(), Texts{"ON FILE|KEPT|"});
    EXPECT_NE(window_->LastBalloon().Text, "File Successfully Imported");
    ExpectWindowAtRest(form());
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(TextImportCommandTest, TheW2cWindowAppendsEveryLineWithoutTheRollupQuestion) {
    constexpr int kFormW2c = 28;
    TTaxChild& form = OpenWindow(kFormW2c);
    ExpectLayoutFieldsExist(form);
    // A W-2c line: 2023, Jane's SSN with blanks, wages corrected from
    // 1,000.00 to 1,200.00, federal tax unchanged at 100.00.
    std::vector<std::string> fields(100);
    for (const int column : {24, 25, 26, 27, 28, 29, 30, 31, 33, 34, 36, 38, 40, 42, 49, 50, 52, 53, 56, 57, 59, 60,
                             64, 65, 66, 67, 68, 69, 70, 71, 73, 74, 76, 78, 80, 82, 89, 90, 92, 93, 96, 97, 99, 100})
        fields[static_cast<size_t>(column - 1)] = "0";
    const std::map<int, std::string> jane = {{1, "2023"}, {2, "JANE"}, {6, "DOE"}, {9, "1 MAIN ST"},
                                             {19, "4123 45678"}, {24, "1000.00"}, {64, "1200.00"},
                                             {25, "100.00"}, {65, "100.00"}, {61, "x"}};
    for (const auto& [column, value] : jane) fields[static_cast<size_t>(column - 1)] = value;
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    const std::string file = WriteFile("W2C.TXT", {line, line});
    dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"ACME\"", textFolder_, "",
                            "Text files (*.TXT)|*.TXT|All files (*.*)|*.*", file);
    ExpectConfirm("W2C.TXT", 2);
    EXPECT_EQ(Run(form), "");
    EXPECT_FALSE(filterShown_);
    EXPECT_FALSE(rollupShown_);
    EXPECT_NO_THROW(dialogs_.Verify());
    ASSERT_EQ(testing::StoredReturnCount("TW2CACME"), 2);
    form.GetDataSet().First();
    EXPECT_EQ(Text(form, "SSN"), "412345678");
    EXPECT_EQ(form.GetDataSet().FieldByName("Year").AsInteger(), 2023);
    EXPECT_EQ(Amount(form, "PWages"), 10000000);
    EXPECT_EQ(Amount(form, "CWages"), 12000000);
    EXPECT_EQ(Amount(form, "PFederal"), 0);
    EXPECT_EQ(Amount(form, "CFederal"), 0);
    EXPECT_TRUE(Flag(form, "CSTA"));
    EXPECT_FALSE(Flag(form, "PSTA"));
    EXPECT_FALSE(Flag(form, "Printed"));
    EXPECT_TRUE(Flag(form, "Mag"));
}

// The 1098-E and 1098-F windows' text imports: a 1098-E first line of 18
// columns is no 1098-E import file; a 1098-F line's lower-case code is
// stored upper-cased, each letter of A to E once, and its order date read
// from MMDDYY.
TEST_F(TextImportCommandTest, The1098WindowsTakeTheirOwnLayoutsAndCleanUpBox9) {
    const std::string payee = "JANE DOE,,12 MAIN ST,,HARTFORD,CT,06103,,,,SSN,412345678,DOE";
    TTaxChild& borrowers = OpenWindow(19);
    const std::string shortFile = WriteFile("E18.TXT", {payee + ",LN-1,100.00,X,,"});
    ExpectOpen(shortFile);
    dialogs_.ExpectMessageBox("File specification\r\r" + shortFile + "\r\ris not a valid 1098-E import file!",
                              "Import failed!", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    EXPECT_EQ(Run(borrowers), "");
    EXPECT_EQ(testing::StoredReturnCount("T002ACME"), 0);
    EXPECT_NO_THROW(dialogs_.Verify());

    TTaxChild* payers = Open(20);
    ASSERT_NE(payers, nullptr);
    const std::string file =
        WriteFile("F.TXT", {payee + ",500.00,200.00,150.00,150.00,010524,SUPERIOR COURT,CV-17,STATE V DOE,cabac,,,"});
    ExpectOpen(file);
    ExpectConfirm("F.TXT", 1);
    AnswerRollup(TfmTwoPass::kAppend, false);
    EXPECT_EQ(Run(*payers), "");
    ASSERT_EQ(testing::StoredReturnCount("T0FPACME"), 1);
    payers->GetDataSet().First();
    EXPECT_EQ(Text(*payers, "Code"), "CAB");
    EXPECT_EQ(payers->GetDataSet().FieldByName("OrderDate").AsDateTime(), platform::EncodeDate(2024, 1, 5));
    EXPECT_EQ(Amount(*payers, "Violation"), 2000000);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// The 1099-Q and 1099-SA windows roll up two lines of one TIN into one
// return whose boxes are the sums of the lines', a second TIN a return of
// its own; Append gives each line its own return.
class QSaTextImportRollupTest : public TextImportCommandTest {
protected:
    // `lines` (Jane, John, Jane) into the window of `formIndex`: Jane's
    // `boxes` hold `sums` (ten-thousandths) after the rollup.
    void ExpectRollup(int formIndex, const std::string& table, const Texts& lines,
                      const std::vector<const char*>& boxes, const std::vector<int64_t>& sums) {
        TTaxChild& form = OpenWindow(formIndex);
        const std::string file = WriteFile("ROLL.TXT", lines);
        ExpectOpen(file);
        ExpectConfirm("ROLL.TXT", 3);
        AnswerRollup(TfmTwoPass::kRollup, false);
        EXPECT_EQ(Run(form), "");
        EXPECT_EQ(StoredRows(table), (Texts{"JANE DOE|412345678|-|DAVIS|95616", "JOHN ROE|512345679|-|DAVIS|95616"}));
        GoTo(form, "JANE DOE");
        for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(Amount(form, boxes[i]), sums[i]) << boxes[i];
        ExpectWindowAtRest(form);

        ExpectOpen(file);
        ExpectConfirm("ROLL.TXT", 3);
        AnswerRollup(TfmTwoPass::kAppend, false);
        EXPECT_EQ(Run(form), "");
        EXPECT_EQ(testing::StoredReturnCount(table), 5);
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    const std::string jane_ = "JANE DOE,,1 MAIN ST,,DAVIS,CA,95616,,,,SSN,412345678,,";
    const std::string john_ = "JOHN ROE,,2 OAK AVE,,DAVIS,CA,95616,,,,SSN,512345679,,";
};

TEST_F(QSaTextImportRollupTest, TheQWindowAddsBoxesOneToThreeAndTheFmv) {
    ExpectRollup(12, "T00QACME",
                 {jane_ + ",100.00,-30.00,130.00,,X,,,,0,1,,,", john_ + ",5.00,0,5.00,,,X,,,0,2,,,",
                  jane_ + ",50.00,20.00,30.00,,X,,,,12.50,1,,,"},
                 {"Box1", "Box2", "Box3", "FMV"}, {1500000, -100000, 1600000, 125000});
}

TEST_F(QSaTextImportRollupTest, TheSaWindowAddsBoxesOneTwoAndFour) {
    ExpectRollup(16, "T00MACME",
                 {jane_ + ",100.00,10.00,1,0,X,,,,,", john_ + ",5.00,0,1,0,X,,,,,", jane_ + ",50.00,5.50,1,800.00,X,,,,,"},
                 {"Box1", "Box2", "Box4"}, {1500000, 155000, 8000000});
}

// The 1098-C's vehicle numbers through the command: two lines of one
// number imported with "Append &UNIQUE VINS" into an empty table give one
// return and the "VINs Suppressed" box; the same file again with "Append
// &ALL VINS" adds both lines and shows no box.
TEST_F(TextImportCommandTest, TheUniqueVinChoiceLeavesOutARepeatedVehicleAndCountsIt) {
    constexpr int kForm1098C = 18;
    TTaxChild& form = OpenWindow(kForm1098C);
    std::vector<std::string> fields(32);
    const std::pair<int, const char*> jane[] = {{1, "JANE DOE"}, {3, "1 MAIN ST"}, {5, "DAYTON"},    {6, "OH"},
                                                {7, "45402"},    {11, "SSN"},      {12, "412345678"}, {14, "01/10/2024"},
                                                {15, "987"},     {16, "2019"},     {17, "KESTREL"},   {18, "LX"},
                                                {19, "1XYZA12345B678901"}, {22, "2500.00"}, {27, "0"}};
    for (const auto& [column, value] : jane) fields[static_cast<size_t>(column - 1)] = value;
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    const std::string file = WriteFile("VINS.TXT", {line, line});

    ExpectOpen(file);
    ExpectConfirm("VINS.TXT", 2);
    AnswerRollup(TfmTwoPass::kRollup, false);
    dialogs_.ExpectMessageBox("Records Imported = 1\r\nDuplicate VINs =1", "VINs Suppressed", DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    EXPECT_EQ(Run(form), "");
    EXPECT_TRUE(rollupShown_);
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(testing::StoredReturnCount("T00XACME"), 1);

    ExpectOpen(file);
    ExpectConfirm("VINS.TXT", 2);
    AnswerRollup(TfmTwoPass::kAppend, false);
    EXPECT_EQ(Run(form), "");
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(testing::StoredReturnCount("T00XACME"), 3);
}

} // namespace
} // namespace text_import_test
} // namespace formkit
