// The form's hooks at data level, on the test form with hooks that record
// their calls: the post, an import and printing's stamps-only pass, a box
// typed in, a return shown, Verify, a print token, the FIRE payee record,
// the form's File and Tools items, a roll forward and a text import each
// reach their hook once per return with that return; what a hook answers
// (a Verify line, a token's value, a payee field, a File command switched
// off, a line of its listings' page header) is what the shared code uses.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/table_writers.h"
#include "efile/fire_writer.h"
#include "formkit/efile/efile_return_walk.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/description/form_verify.h"
#include "formkit/files/import_run.h"
#include "formkit/reports/register_report_run.h"
#include "formkit/files/roll_forward_run.h"
#include "formkit/window/table_return_source.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/files/text_import_pass.h"
#include "report/report_printer.h"
#include "tests/formkit/printed_report_lines.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/written_files.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/test_form_catalog.h"
#include "tests/support/test_form_description.h"

#include <QLineEdit>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using qytest::HookCall;
using qytest::RecordingFormHooks;

const RecordingFormHooks& Hooks() { return qytest::kTestFormHooks; }

// The lines of a text import of the test form: name, TIN type, TIN.
constexpr std::array kHookImportColumns{
    TextImportColumn{.field = "Name1"},
    TextImportColumn{.field = "TINType", .kind = TextImportKind::TinType},
    TextImportColumn{.field = "TIN", .kind = TextImportKind::Tin},
    TextImportColumn{.field = "Street"},
    TextImportColumn{.field = "State", .kind = TextImportKind::State},
};
const TextImportLayout kHookImportLayout{.columns = kHookImportColumns};

class FormHooksTest : public TaxChildTest {
protected:
    void SetUp() override {
        TaxChildTest::SetUp();
        Hooks().calls.clear();
        Hooks().switchedOff.reset();
    }
    void TearDown() override {
        Hooks().switchedOff.reset();
        TaxChildTest::TearDown();
    }

    // The calls of `hook` since the last clearing.
    static std::vector<HookCall> CallsOf(std::string_view hook) {
        std::vector<HookCall> found;
        for (const HookCall& call : Hooks().calls)
            if (call.hook == hook) found.push_back(call);
        return found;
    }

    // Makes the current return the one named `name`.
    static void Show(TTaxChild& form, std::string_view name) {
        platform::TDataSet& returns = form.GetDataSet();
        for (returns.First(); !returns.Eof(); returns.Next())
            if (platform::TrimStr(returns.FieldByName("Name1").AsString()) == name) return;
        FAIL() << "no return " << name;
    }

    static QAction& Item(TTaxChild& form, const char* name) {
        auto* item = form.findChild<QAction*>(QString::fromLatin1(name));
        if (item == nullptr) throw std::logic_error(std::string("no item ") + name);
        return *item;
    }

    // The payee records of the form's e-filed returns.
    std::vector<std::string> PayeeRecords(TTaxChild& form) {
        const std::unique_ptr<FireFormWriter> made =
            FireFormWriter::Make(form.Description().returnTypeCode, efile::MagServices{dialogs_, *window_});
        if (!made) throw std::logic_error("no writer");
        efile::TMagBase& writer = made->Writer();
        writer.RecordBuffer.assign(efile::kFireRecordLength, ' ');
        EfileWalkSettings settings;
        settings.TaxYear = "2024";
        settings.TaxYearNumber = 2024;
        EfileReturnWalk walk(form.Description(), form.GetDataSet(), *made, dialogs_, std::move(settings));
        std::vector<std::string> records;
        walk.Run({}, [&] { records.push_back(writer.PayeeName2); });
        return records;
    }

    qytest::HookedTestForm hooked_;
    platform::testing::TempDir folder_;
};

TEST_F(FormHooksTest, EachHookReachesTheFormOncePerReturnWithThatReturn) {
    Start();
    TTaxChild* opened = Open(qytest::kTestFormType);
    ASSERT_NE(opened, nullptr);
    TTaxChild& form = *opened;
    ASSERT_EQ(form.Description().hooks, &Hooks());
    AddReturn(form, "ANN", "10.00");
    AddReturn(form, "BOB", "20.00");
    datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "PRIOR");
    const std::string importFile = folder_.File("HOOKS.TXT");
    qytest::WriteFileBytes(importFile, "CAL,SSN,333445555,3 ELM ST,CA\r\n");

    struct Case {
        const char* name;
        std::function<void()> action;
        const char* hook;
        std::vector<HookCall> expected;
    };
    const std::vector<Case> cases = {
        {"the post",
         [&] {
             Show(form, "ANN");
             form.GetDataSet().Edit();
             form.GetDataSet().Post();
         },
         "BeforePost", {{"BeforePost", "ANN", "everything"}}},
        {"printing's stamps-only pass",
         [&] {
             Show(form, "BOB");
             form.Busy().Printing = true;
             form.GetDataSet().Edit();
             form.GetDataSet().FieldByName("Printed").SetAsBoolean(true);
             form.GetDataSet().Post();
             form.Busy().Printing = false;
         },
         "BeforePost", {{"BeforePost", "BOB", "stamps only"}}},
        {"a return shown", [&] { form.GetDataSet().First(); }, "RecordShown", {{"RecordShown", "ANN", ""}}},
        {"Verify",
         [&] {
             TableReturnSource returns(form.ReturnTable(), form.Description().roles.voided);
             const std::vector<std::string> lines = VerifyWarnings(form.Description(), VerifyClient{}, returns, {});
             EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                     [](const std::string& line) {
                                         return line.ends_with(": " + std::string(RecordingFormHooks::kVerifyLine));
                                     }),
                       2);
         },
         "VerifyExtra", {{"VerifyExtra", "ANN", ""}, {"VerifyExtra", "BOB", ""}}},
        {"a print token the form's list lacks",
         [&] {
             Show(form, "ANN");
             EXPECT_EQ(FormOwnTokenValue(form, RecordingFormHooks::kToken), "token of ANN");
         },
         "TokenValue", {{"TokenValue", "ANN", "HOOKTOKEN"}}},
        {"the FIRE payee record",
         [&] {
             EXPECT_EQ(PayeeRecords(form),
                       (std::vector<std::string>(2, std::string(RecordingFormHooks::kFireName2))));
         },
         "FireExtras", {{"FireExtras", "ANN", ""}, {"FireExtras", "BOB", ""}}},
        {"the form's Tools item",
         [&] {
             Show(form, "BOB");
             Item(form, "muMainToolsHookTool").trigger();
         },
         "ToolsItem", {{"ToolsItem", "BOB", ""}}},
        {"the form's File item",
         [&] {
             Show(form, "ANN");
             Item(form, "muMainFileHookItem").trigger();
         },
         "FileItem", {{"FileItem", "ANN", ""}}},
        {"a roll forward",
         [&] {
             zod::TZODTable prior;
             prior.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
             prior.SetTableName("T0NEPRIOR");
             prior.Open();
             prior.Append();
             prior.FieldByName("Id").SetAsString(kClient);
             prior.FieldByName("Name1").SetAsString("PAT");
             prior.FieldByName("TINType").SetAsString("SSN");
             prior.FieldByName("TIN").SetAsString("444556666");
             prior.FieldByName("Street").SetAsString("4 OAK ST");
             prior.FieldByName("State").SetAsString("CA");
             prior.Post();
             RollForwardReturns(prior, form.GetDataSet(), form.Description(), RollForwardChoices{});
             prior.Close();
         },
         "RollForwardRecord", {{"RollForwardRecord", "PAT", "PAT"}}},
        {"a text import's line",
         [&] {
             ImportRun run(form);
             TextImportHooks hooks;
             hooks.Form = &form.Description();
             ImportTextReturns(importFile, form.ReturnTable(), kHookImportLayout, {}, hooks);
             run.Commit();
         },
         "ImportLine", {{"ImportLine", "CAL", "CAL"}}},
        {"a text import's post",
         [&] {
             ImportRun run(form);
             TextImportHooks hooks;
             ImportTextReturns(importFile, form.ReturnTable(), kHookImportLayout, {}, hooks);
             run.Commit();
         },
         "BeforePost", {{"BeforePost", "CAL", "stamps only"}}},
        {"a box typed in",
         [&] {
             Show(form, "ANN");
             form.GetDataSet().Edit();
             auto* name = qobject_cast<QLineEdit*>(form.EditorOf("Name1"));
             ASSERT_NE(name, nullptr);
             name->setFocus();
             name->selectAll();
             QTest::keyClicks(name, QStringLiteral("AMY"));
             form.GetDataSet().Post();
         },
         "FieldChanged", {{"FieldChanged", "AMY", "Name1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hooks().calls.clear();
        c.action();
        EXPECT_EQ(CallsOf(c.hook), c.expected);
    }
    shell::testing::ExpectWindowLooksRight(*window_, "TaxChildHookedTestForm");
}

TEST_F(FormHooksTest, TheFormSwitchesASharedFileCommandOff) {
    Start();
    TTaxChild* form = Open(qytest::kTestFormType);
    ASSERT_NE(form, nullptr);
    AddReturn(*form, "ANN", "10.00");
    QMenu& file = *form->Menus().File;
    QAction& totals = *form->Menus().FileAction(FileItem::Totals);
    const auto opened = [&] {
        file.popup(QPoint(0, 0));
        file.close();
    };
    opened();
    EXPECT_TRUE(totals.isEnabled());
    Hooks().switchedOff = FileItem::Totals;
    opened();
    EXPECT_FALSE(totals.isEnabled());
    EXPECT_TRUE(form->Menus().FileAction(FileItem::PrintForms)->isEnabled());
}

// The register listing's page header carries the form's line below the
// client's, above the column captions.
TEST_F(FormHooksTest, TheFormAddsALineToItsListingsPageHeader) {
    Start();
    TTaxChild* form = Open(qytest::kTestFormType);
    ASSERT_NE(form, nullptr);
    AddReturn(*form, "ANN", "10.00");
    Hooks().calls.clear();
    std::vector<std::string> lines;
    RunRegister(*form, RegisterVariant::All, [&](report::ReportPrinter& printer) {
        printer.GenerateAll();
        lines = PrintedReportLines(printer.Pages());
    });
    EXPECT_EQ(CallsOf("ReportHeader"), (std::vector<HookCall>{{"ReportHeader", "", ""}}));
    const auto at = [&](std::string_view wanted) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(wanted) != std::string::npos; });
    };
    const auto header = at(RecordingFormHooks::kReportHeaderLine);
    ASSERT_NE(header, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(*header, RecordingFormHooks::kReportHeaderLine);
    EXPECT_LT(at("Taxpayer ID"), header) << ::testing::PrintToString(lines);
    EXPECT_LT(header, at("Street Address")) << ::testing::PrintToString(lines);
}

} // namespace
} // namespace formkit::testing
