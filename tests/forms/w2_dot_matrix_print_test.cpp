// The W-2's dot-matrix printing: one W-2 one wide, two wide at column
// offsets 0 and 3, and the W-3 page, byte for byte against lines worked out
// by hand from the W-2's line and column tables (a left copy, a full copy
// 54 columns right, the pictures and locality cut of each offset, the
// printer's left margin taking the offset off every column); then the whole
// path in the W-2 window (Ctrl+F with the dot-matrix print method, "Dot
// Matrix Print Options", Print into a printer whose port is a folder): an
// odd count fed to the next sheet, the W-3 as a job of its own, the width
// no layout serves, and the State/Local Reporting Filter whose Cancel ends
// the run.
#include "formkit/printing/dot_matrix_lines_job.h"

#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/printing/dot_matrix_print_dialog.h"
#include "formkit/printing/generic_printer.h"
#include "forms/w2/state_local_dialog.h"
#include "forms/w2/w2_dot_matrix_layout.h"
#include "platform/dataset/field.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/forms/dot_matrix_test_lines.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using forms::w2::kW2DotMatrixForm;
using W2DotTexts = std::map<std::string, std::string, std::less<>>;

// `text` right-aligned in `width` columns: an amount picture's blanked
// leading zeros.
std::string Blanked(std::string_view text, std::size_t width) {
    // Blanked("725.00", 15) gives nine blanks and the six characters. The text must not be longer
    // than the width, because the difference is unsigned and would wrap to a huge count.
    return std::string(width - text.size(), ' ') + std::string(text);
}

// Jane's W-2 as the form reads it: one box 12 code, a long box 14 line, a
// reissued statement, one state and one locality; amounts in cents.
FormItemValues DotJane() {
    // The values are chosen to reach the special cases of the layouts: a box 14 line of 16
    // characters, a locality longer than the column it gets on the full copy, and an employer
    // number in the form the state box prints.
    W2DotTexts texts{
        {"TINType", "SSN"},        {"TIN", "412345678"},     {"FirstName", "JANE"},
        {"MiddleInitial", "Q"},    {"LastName", "PUBLIC"},   {"Control", "C-17"},
        {"B12Code1", "D"},         {"B14Line1", "UNION DUES 12345"},
        {"State1", "CA"},          {"PayerState1Number", "123-4567-8"}, {"Local1", "SPRINGFIELD"},
    };
    // 5000000 is 50,000.00. Nonqual and NonqualNot457 are printed as one box, 10.00 + 5.00, which
    // is the 15.00 in the expected lines.
    std::map<std::string, int64_t, std::less<>> cents{
        {"Wages", 5000000},      {"Federal", 600000},    {"SSWages", 5000000},    {"SSTax", 310000},
        {"MDWages", 5000000},    {"MDTax", 72500},       {"Nonqual", 1000},       {"NonqualNot457", 500},
        {"B12Amt1", 100000},     {"State1Wages", 5000000}, {"State1Tax", 200000}, {"Local1Wages", 5000000},
        {"Local1Tax", 50000},
    };
    W2DotTexts client{{"Name1", "ACME WIDGETS INC"}, {"Street1", "1 MAIN ST"}, {"City", "CHICAGO"},
                 {"State", "IL"},              {"Zip", "60601"}};
    FormItemValues values;
    // The closures own their maps, since the values returned outlive this function. The maps
    // compare with std::less<>, so a string_view can be looked up without building a string. A
    // missing field reads as empty text, or as 0 in Amount.
    values.Text = [texts = std::move(texts)](std::string_view field) {
        const auto found = texts.find(field);
        return found != texts.end() ? found->second : std::string();
    };
    values.Amount = [cents = std::move(cents)](std::string_view field) {
        const auto found = cents.find(field);
        return platform::Currency::FromCents(found != cents.end() ? found->second : 0);
    };
    // These two flags are the source of the X and of ** REISSUED ** in the expected lines; other
    // flags read as false and must leave no mark.
    values.Flag = [](std::string_view field) { return field == "RetirementPlan" || field == "Reissue"; };
    values.ClientText = [client = std::move(client)](std::string_view field) {
        const auto found = client.find(field);
        return found != client.end() ? found->second : std::string();
    };
    values.ClientFlag = [](std::string_view) { return false; };
    values.Filer = {"ACME WIDGETS INC", "PAYROLL DEPT", "1 MAIN ST", "SUITE 5", "CHICAGO IL 60601"};
    values.FilerTin = "36-1234567";
    values.Address = {"12 ELM ST", "SPRINGFIELD IL 62701", "", ""};
    return values;
}

using W2DotMatrixPrinterTest = GenericPrinterJobTest;

TEST_F(W2DotMatrixPrinterTest, OneWideTheFullCopyAloneInThirtyThreeLines) {
    // The arguments are the form, how many copies stand side by side, and the column offset. The
    // result is null when no layout matches, so it is checked before use. This test leaves the
    // printer's left margin alone and the columns come out as the table has them.
    const DotLinesLayout* layout = DotLinesLayoutFor(kW2DotMatrixForm, 1, 3);
    ASSERT_NE(layout, nullptr);
    PrintDotLines(*printer_, layout->items, DotJane(), kW2DotMatrixForm.linesPerForm);
    // The main picture of 12 digits (15 columns), box 12 in 8 (11).
    const std::string expected =
        DotLine({{26, "412-34-5678"}}) + DotLine() +                                                // 0-1
        DotLine({{20, "36-1234567"}, {47, Blanked("50000.00", 15)}, {64, Blanked("6000.00", 15)}}) +     // 2
        DotLine() +                                                                                   // 3
        DotLine({{7, "ACME WIDGETS INC"}, {47, Blanked("50000.00", 15)}, {64, Blanked("3100.00", 15)}}) + // 4
        DotLine({{7, "PAYROLL DEPT"}}) +                                                              // 5
        DotLine({{7, "1 MAIN ST"}, {47, Blanked("50000.00", 15)}, {64, Blanked("725.00", 15)}}) +         // 6
        DotLine({{7, "SUITE 5"}}) +                                                                   // 7
        DotLine({{7, "CHICAGO IL 60601"}}) + DotLine() +                                              // 8-9
        DotLine({{20, "C-17"}}) + DotLine() +                                                         // 10-11
        DotLine({{7, "JANE Q"}, {26, "PUBLIC"}, {47, Blanked("15.00", 15)}, {66, "D"}, {69, Blanked("1000.00", 11)}}) +
        DotLine() +                                                                                   // 13
        DotLine({{7, "12 ELM ST"}, {54, "X"}}) +                                                      // 14
        DotLine({{7, "SPRINGFIELD IL 62701"}}) +                                                      // 15
        DotLine({{47, "UNION DUES 12345"}}) + DotLine() + DotLine() +                                 // 16-18
        DotLine({{48, "** REISSUED **"}}) + DotLine() +                                               // 19-20
        DotLine({{7, "CA"}, {12, "123-4567-8"}, {28, Blanked("50000.00", 11)}, {40, Blanked("2000.00", 10)},
                 {51, Blanked("50000.00", 11)}, {63, Blanked("500.00", 10)}, {74, "SPRINGF"}}) +          // 21
        DotEmptyLines(11);                                                                            // 22-32
    // The whole output is compared as one string, so blanks at a line's end, line ends and the 11
    // empty lines that fill the form up to 33 matter as much as the text.
    EXPECT_EQ(Bytes(), expected);
}

// Two wide: the left copy, then the full copy 54 columns right with the
// pictures and locality cut of the offset, every column less the offset.
struct TwoWideCase {
    // The offset is used twice: it picks the layout, and it becomes the printer's left margin,
    // which moves the columns back to the left.
    int offset;
    std::size_t main;    // columns of the full copy's main picture
    std::size_t box12;   // of its box 12 picture
    std::string_view locality;
};

class W2TwoWideTest : public W2DotMatrixPrinterTest, public ::testing::WithParamInterface<TwoWideCase> {};

TEST_P(W2TwoWideTest, TheLeftCopyAndTheFullCopyBesideIt) {
    const TwoWideCase& c = GetParam();
    const DotLinesLayout* layout = DotLinesLayoutFor(kW2DotMatrixForm, 2, c.offset);
    ASSERT_NE(layout, nullptr);
    // The margin has to match the layout's offset. With 3, the left copy's number in column 12 is
    // printed from column 9, after eight blanks.
    printer_->LeftMargin = c.offset;
    PrintDotLines(*printer_, layout->items, DotJane(), kW2DotMatrixForm.linesPerForm);
    // Builds an expected line from layout columns, which count from 1. Column 4 at offset 3
    // becomes column 1, so nothing is put before it. The parts must come in column order: where
    // the text already reaches past a column, the next part is joined on without a blank.
    const auto line = [&c](std::initializer_list<std::pair<int, std::string>> parts) {
        std::string text;
        for (const auto& [column, part] : parts) {
            const auto at = static_cast<std::size_t>(std::max(1, column - c.offset) - 1);
            text.append(at > text.size() ? at - text.size() : 0, ' ');
            text.append(part);
        }
        return text + "\r\n";
    };
    // Columns below 61 belong to the left copy and the rest to the full copy. The full copy keeps
    // the rows of the one-wide form, while the left copy has its own arrangement: the control
    // number C-17 stands in row 10 on the full copy and in row 12 on the left one.
    const std::string expected =
        line({{12, "412-34-5678"}, {24, Blanked("50000.00", 14)}, {39, Blanked("6000.00", 14)}, {80, "412-34-5678"}}) +
        line({}) +
        line({{7, "36-1234567"}, {24, Blanked("50000.00", 14)}, {39, Blanked("3100.00", 14)}, {74, "36-1234567"},
              {101, Blanked("50000.00", c.main)}, {118, Blanked("6000.00", c.main)}}) +
        line({}) +
        line({{24, Blanked("50000.00", 14)}, {39, Blanked("725.00", 14)}, {61, "ACME WIDGETS INC"},
              {101, Blanked("50000.00", c.main)}, {118, Blanked("3100.00", c.main)}}) +
        line({{61, "PAYROLL DEPT"}}) +
        line({{4, "X"}, {9, Blanked("15.00", 14)}, {61, "1 MAIN ST"}, {101, Blanked("50000.00", c.main)},
              {118, Blanked("725.00", c.main)}}) +
        line({{61, "SUITE 5"}}) +
        line({{4, "ACME WIDGETS INC"}, {61, "CHICAGO IL 60601"}}) +
        line({{4, "1 MAIN ST"}}) +
        line({{4, "CHICAGO IL 60601"}, {40, " D"}, {42, Blanked("1000.00", 11)}, {74, "C-17"}}) +
        line({}) +
        line({{15, "C-17"}, {61, "JANE Q"}, {80, "PUBLIC"}, {101, Blanked("15.00", c.main)}, {120, "D"},
              {123, Blanked("1000.00", c.box12)}}) +
        line({}) +
        line({{4, "JANE Q PUBLIC"}, {61, "12 ELM ST"}, {108, "X"}}) +
        line({{4, "12 ELM ST"}, {61, "SPRINGFIELD IL 62701"}}) +
        line({{4, "SPRINGFIELD IL 62701"}, {101, "UNION DUES 12345"}}) +
        line({}) +
        // A box 14 line of 15 characters or more starts one column left.
        line({{39, "UNION DUES 12345"}}) +
        line({{4, "CA"}, {9, "123-4567-8"}, {25, Blanked("50000.00", 13)}, {102, "** REISSUED **"}}) +
        line({}) +
        line({{40, "** REISSUED **"}, {61, "CA"}, {66, "123-4567-8"}, {82, Blanked("50000.00", 11)},
              {94, Blanked("2000.00", 10)}, {105, Blanked("50000.00", 11)}, {117, Blanked("500.00", 10)},
              {128, std::string(c.locality)}}) +
        line({}) +
        line({{4, Blanked("2000.00", 10)}, {15, Blanked("50000.00", 14)}, {30, Blanked("500.00", 12)},
              {45, "SPRINGFIELD"}}) +
        DotEmptyLines(9);
    EXPECT_EQ(Bytes(), expected);
}

// A larger offset leaves more room at the right edge. The locality starts in column 128: at offset
// 0 its four letters end in column 131, and at offset 3 it starts in 125 and seven letters end in
// 131 as well. The wider amount pictures use the same gain.
INSTANTIATE_TEST_SUITE_P(Offsets, W2TwoWideTest,
                         ::testing::Values(TwoWideCase{0, 14, 9, "SPRI"}, TwoWideCase{3, 16, 11, "SPRINGF"}));

// Two wide has a layout for the offsets 0 to 3, of which the tests above compare the bytes of 0
// and 3. A width without a layout gives null and not the nearest match, and the window relies on
// that to refuse it. The order check allows several items on one row.
TEST_F(W2DotMatrixPrinterTest, EveryWidthAndOffsetHasItsLayoutAndWidthThreeNone) {
    EXPECT_NE(DotLinesLayoutFor(kW2DotMatrixForm, 1, 0), nullptr);
    for (int offset = 0; offset <= 3; ++offset) EXPECT_NE(DotLinesLayoutFor(kW2DotMatrixForm, 2, offset), nullptr);
    EXPECT_EQ(DotLinesLayoutFor(kW2DotMatrixForm, 3, 0), nullptr);
    // Every layout's items come line by line.
    for (const DotLinesLayout& layout : kW2DotMatrixForm.layouts)
        EXPECT_TRUE(std::is_sorted(layout.items.begin(), layout.items.end(),
                                   [](const FormItem& a, const FormItem& b) { return a.row < b.row; }));
}

TEST_F(W2DotMatrixPrinterTest, TheW3PageFromItsTotalsRecord) {
    W2DotTexts texts{{"W2TypeOfEmployer", "R"},     {"W2KindOfEmployer", "N"},  {"FormCount", "2"},
                {"Name1", "ACME WIDGETS INC"}, {"Name2", "PAYROLL DEPT"}, {"Street1", "1 MAIN ST"},
                {"Street2", "SUITE 5"},        {"W3OtherEIN", "361111111"}, {"W3State", "CA"},
                {"W3StateId", "123-4567-8"},   {"ContactForQuestions", "PAT DOE"},
                {"TelephoneForQuestions", "312-555-0100"}, {"EMail", "pat@acme.test"},
                {"City", "CHICAGO"},           {"State", "IL"},            {"Zip", "60601"}, {"ZipExt", "1234"}};
    std::map<std::string, int64_t, std::less<>> cents{
        {"Wages", 10000000}, {"Federal", 1200000}, {"SSWages", 10000000}, {"SSTax", 620000},
        {"MDWages", 10000000}, {"MDTax", 145000},  {"StateWages", 10000000}, {"StateTax", 400000}};
    FormItemValues values;
    // One map answers for both the totals record and the client, so this test fixes where a box is
    // printed but not which of the two sources it is read from. The map is copied into the
    // closure.
    const auto text = [texts](std::string_view field) {
        const auto found = texts.find(field);
        return found != texts.end() ? found->second : std::string();
    };
    values.Text = text;
    values.ClientText = text;
    values.Amount = [cents](std::string_view field) {
        const auto found = cents.find(field);
        return platform::Currency::FromCents(found != cents.end() ? found->second : 0);
    };
    values.Flag = [](std::string_view) { return false; };
    values.ClientFlag = values.Flag;
    values.FilerTin = "36-1234567";
    // The W-3 takes a whole page of 66 lines, unlike the W-2 with its 33. The page settings must
    // be in place before NextForm, which uses them to find the end of the page.
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 1;
    // The transmittal has 27 printed rows, 0 to 26. NextForm then adds the 39 empty lines that
    // bring the page to 66.
    PrintDotLines(*printer_, kW2DotMatrixForm.transmittal, values, 27);
    printer_->NextForm();
    const std::string expected =
        DotEmptyLines(2) + DotLine({{18, "X"}, {52, "X"}}) + DotEmptyLines(3) +                              // 0-5
        DotLine({{12, "2"}, {42, Blanked("100000.00", 14)}, {64, Blanked("12000.00", 14)}}) + DotLine() +         // 6-7
        DotLine({{15, "36-1234567"}, {42, Blanked("100000.00", 14)}, {64, Blanked("6200.00", 14)}}) + DotLine() + // 8-9
        DotLine({{7, "ACME WIDGETS INC"}, {42, Blanked("100000.00", 14)}, {64, Blanked("1450.00", 14)}}) +        // 10
        DotLine() + DotLine({{7, "PAYROLL DEPT"}}) + DotLine({{7, "1 MAIN ST"}}) +                           // 11-13
        DotLine({{7, "SUITE 5"}}) +                                                                           // 14
        // The city line in 32 characters without the ZIP extension.
        DotLine({{7, "CHICAGO IL 60601"}}) + DotLine() + DotLine() +                                         // 15-17
        DotLine({{15, "36-1111111"}}) + DotLine() +                                                           // 18-19
        DotLine({{8, "CA"}, {15, "123-4567-8"}}) + DotLine() +                                                // 20-21
        DotLine({{7, Blanked("100000.00", 13)}, {23, Blanked("4000.00", 13)}}) + DotLine() +                      // 22-23
        DotLine({{8, "PAT DOE"}, {40, "312-555-0100"}}) + DotLine() +                                         // 24-25
        DotLine({{40, "pat@acme.test"}}) + DotEmptyLines(39);                                                 // 26-65
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(W2DotMatrixPrinterTest, TheAlignmentSampleFillsEveryBoxItsZerosIncluded) {
    // With zeros suppressed, boxes whose sample value is zero would stay blank and could not be
    // used to line up the paper.
    printer_->SuppressZeros = false;
    FormItemValues filer = DotJane();
    // The sample replaces the employee's data with filler but takes some values from the filer:
    // the state is the IL of the client in DotJane, not the CA of the W-2.
    const FormItemValues sample = DotLinesSample(kW2DotMatrixForm, filer);
    EXPECT_EQ(sample.Text("FirstName"), "XXXXXXXXXXXXXXX");
    EXPECT_EQ(sample.Text("State1"), "IL");
    EXPECT_TRUE(sample.Flag("StatutoryEmployee"));
    EXPECT_EQ(sample.Address[0], std::string(30, 'X'));
    const DotLinesLayout* layout = DotLinesLayoutFor(kW2DotMatrixForm, 1, 0);
    ASSERT_NE(layout, nullptr);
    PrintDotLines(*printer_, layout->items, sample, 33);
    std::vector<std::string> lines;
    std::istringstream in(Bytes());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 33U);
    // Lines are split at the line feed alone, so the carriage return stays at the end and belongs
    // to the expected text.
    EXPECT_EQ(lines[0], std::string(25, ' ') + "000-00-0000\r");
    // Box 11 is 9999.99 + 0; box 10, with no amount of its own, 9999.99 too.
    EXPECT_NE(lines[12].find("XXXXXXXXXXXXXXX X"), std::string::npos);
    EXPECT_NE(lines[10].find(Blanked("9999.99", 15)), std::string::npos);
    EXPECT_NE(lines[21].find("IL"), std::string::npos);

    // The W-3 sample mixes its sources too: the employer's name is the real one, while the count
    // and the state id are filler. 9999999999 cents is 99,999,999.99.
    const FormItemValues w3 = DotLinesTransmittalSample(kW2DotMatrixForm, filer);
    EXPECT_EQ(w3.Text("FormCount"), "9999999");
    EXPECT_EQ(w3.Text("W3StateId"), "XXXXXXXXXXXXXXX");
    EXPECT_EQ(w3.Text("Name1"), "ACME WIDGETS INC");
    EXPECT_EQ(w3.Amount("Wages"), platform::Currency::FromCents(9999999999));
}

// ---- The W-2 window.

constexpr int kDotFormW2 = 27;

class W2DotMatrixWindowTest : public TaxChildTest {
protected:
    // A printer "Dot Matrix" whose raw jobs go into jobs_, chosen for
    // dot-matrix forms; client C001 and its W-2 window with `names` as its
    // employees; with `stateIds` the employer has the state id of CA.
    TTaxChild& OpenW2(std::initializer_list<std::string_view> names, bool stateIds = false) {
        // The steps depend on their order: the client and the program have to exist before the
        // settings and preferences are written, and those come before the window is opened. The
        // tests that need another width or offset change it after this call, because the
        // preferences are set here.
        const ClientStateId ids[] = {{"CA", "123-4567-8", true}};
        StartWithClient("{00000000-0000-0000-0000-00000000DOT2}", "C001",
                        [](zod::TZODTable& client) {
                            client.FieldByName("Name1").SetAsString("C001 EMPLOYER INC");
                            client.FieldByName("TINType").SetAsString("EIN");
                            client.FieldByName("TIN").SetAsString("271234567");
                            client.FieldByName("TaxYear").SetAsString("2024");
                            client.FieldByName("State").SetAsString("CA");
                            client.FieldByName("W2TypeOfEmployer").SetAsString("R");
                        },
                        stateIds ? std::span<const ClientStateId>(ids) : std::span<const ClientStateId>());
        // A port of FILE: and a folder makes each raw job a file in that folder, where Jobs reads
        // it. The Refresh below comes after the key is written, so that the new printer is known
        // when it is chosen by name.
        platform::settings::SettingsKey& key = store_->CreateKey("Printers\\Dot Matrix");
        key.SetValue("Port", platform::settings::SettingsValue::OfString("FILE:" + jobs_.Path().string()));
        key.SetValue("Driver", platform::settings::SettingsValue::OfString("Generic / Text Only"));
        printer_->Refresh();
        program_.PrintMethod = "D";
        program_.PrefDotFormPrinter = "Dot Matrix";
        program_.PrefSuppressZero = true;
        program_.PrefW2Width = 1;
        program_.PrefW2Offset = 0;
        TTaxChild* form = Open(kDotFormW2);
        // Throws because the fatal assertions of the test library cannot be used in a function
        // that returns a value.
        if (form == nullptr) throw std::logic_error("no W-2 window");
        platform::TDataSet& returns = form->GetDataSet();
        int n = 0;
        for (std::string_view name : names) {
            returns.Append();
            returns.FieldByName("Id").SetAsString("C001");
            returns.FieldByName("TINType").SetAsString("SSN");
            // The counter completes the nine digits, so ANN gets 412345671 and BEN 412345672. This
            // holds for up to nine employees.
            returns.FieldByName("TIN").SetAsString("41234567" + std::to_string(++n));
            returns.FieldByName("FirstName").SetAsString(std::string(name));
            returns.FieldByName("LastName").SetAsString("PUBLIC");
            returns.FieldByName("Street").SetAsString("12 ELM ST");
            returns.FieldByName("City").SetAsString("SPRINGFIELD");
            returns.FieldByName("State").SetAsString("IL");
            returns.FieldByName("Zip").SetAsString("62701");
            returns.FieldByName("Wages").SetAsString("50000.00");
            returns.FieldByName("State1").SetAsString("CA");
            returns.FieldByName("State1Wages").SetAsString("50000.00");
            // The mark is needed for the W-3, which counts marked returns alone.
            returns.FieldByName("Summary").SetAsBoolean(true);
            // BEN is the one employee with a second state. The W-3 test needs this to get more
            // than one state, and the filter test to have a single W-2 for PA.
            if (name == "BEN") returns.FieldByName("State2").SetAsString("PA");
            returns.Post();
        }
        returns.First();
        return *form;
    }

    static void PressPrintForms(TTaxChild& form) {
        form.window()->activateWindow();
        // The key press goes through the focused editor, so the window has to be active and the
        // editor focused before Ctrl+F is sent.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.window()));
        QWidget* name = form.EditorOf("FirstName");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    // Runs Print Forms with `script` answering the dot-matrix dialog.
    void RunDialog(TTaxChild& form, const std::function<void(TDotMatrixDlg&)>& script) {
        bool shown = false;
        // The answer is set up before the keys are pressed, because a modal dialog holds the call
        // until it is closed. A modal of another kind is closed before the assertion fails, so
        // that the test ends and does not hang.
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TDotMatrixDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr);
            shown = true;
            script(*dialog);
            // The dialog stays open after printing, so Cancel is pressed for the script. This also
            // happens when an assertion in the script fails, since that leaves just the script.
            dialog->CancelButton().click();
        });
        PressPrintForms(form);
        EXPECT_TRUE(shown);
    }

    // The jobs the printer's folder holds, by file name, with their bytes.
    std::map<std::string, std::string> Jobs() const {
        std::map<std::string, std::string> jobs;
        for (const auto& entry : std::filesystem::directory_iterator(jobs_.Path())) {
            // Read as binary, so that the carriage returns and line feeds arrive as the printer
            // got them. One file is one job, and the tests use the size of the map as the number
            // of jobs.
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            jobs[entry.path().filename().string()] = bytes.str();
        }
        return jobs;
    }

    // Takes off the carriage return that getline leaves. The line end after the last line adds no
    // empty entry, so a full sheet gives exactly 66 lines.
    static std::vector<std::string> Lines(const std::string& bytes) {
        std::vector<std::string> lines;
        std::istringstream in(bytes);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    // Answers the State/Local Reporting Filter shown over `open` with
    // `state` and OK or Cancel.
    static void AnswerFilter(QWidget* open, std::string_view state, bool okay) {
        // This must be called before the click on Print that brings up the filter, because that
        // click does not return while the filter is open. An empty state types nothing. As in
        // RunDialog, an unexpected modal is closed before the assertion.
        qytest::AnswerModalOver(open, [state, okay](QWidget* modal) {
            auto* filter = dynamic_cast<forms::w2::TfmStateLocalDialog*>(modal);
            if (filter == nullptr) modal->close();
            ASSERT_NE(filter, nullptr);
            EXPECT_EQ(filter->windowTitle(), QStringLiteral("State/Local Reporting Filter"));
            auto* edit = filter->findChild<QComboBox*>(QStringLiteral("edState"));
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromLatin1(state.data(), static_cast<int>(state.size())));
            filter->findChild<QPushButton*>(okay ? QStringLiteral("bOkay") : QStringLiteral("bAbort"))->click();
        });
    }

    platform::testing::TempDir jobs_;
};

TEST_F(W2DotMatrixWindowTest, ThreeW2sOneJobTheOddCountFedAndMarkedPrinted) {
    TTaxChild& form = OpenW2({"ANN", "BEN", "CARL"});
    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dot Matrix Print Options"));
        EXPECT_EQ(dialog.GeneralInfo(), "1-Wide, Column offset = 0");
        EXPECT_EQ(dialog.FormsBox().text(), QStringLiteral("&Form W-2"));
        EXPECT_EQ(dialog.SummaryBox().text(), QStringLiteral("&Summary W-3"));
        // The box starts clear, so one click chooses the W-2s; the summary stays off, and the W-3
        // is not printed.
        dialog.FormsBox().click();
        dialog.MarkPrinted().click();
        shell::testing::ExpectWindowLooksRight(dialog, "dot_matrix_print_options_w2");
        dialog.PrintButton().click();
        // The job is finished by the time the click returns, while the dialog is still open.
        EXPECT_FALSE(form.Busy().Printing);
    });
    const auto jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1U);
    const std::vector<std::string> lines = Lines(jobs.begin()->second);
    // Three W-2s of 33 lines and the 33 that finish the second sheet.
    ASSERT_EQ(lines.size(), 4U * 33U);
    EXPECT_EQ(lines[0], std::string(25, ' ') + "412-34-5671");
    EXPECT_EQ(lines[33], std::string(25, ' ') + "412-34-5672");
    EXPECT_EQ(lines[66 + 12], std::string(6, ' ') + "CARL" + std::string(15, ' ') + "PUBLIC");
    for (std::size_t line = 99; line < lines.size(); ++line) EXPECT_EQ(lines[line], "");
    platform::TDataSet& returns = form.GetDataSet();
    for (returns.First(); !returns.Eof(); returns.Next()) EXPECT_TRUE(returns.FieldByName("Printed").AsBoolean());
}

TEST_F(W2DotMatrixWindowTest, SummaryPrintsTheW3AsAJobOfItsOwn) {
    TTaxChild& form = OpenW2({"ANN", "BEN"}, true);
    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        dialog.SummaryBox().click();
        ASSERT_TRUE(dialog.SummaryChecked());
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Transmittal W-3 is complete and is now printing"));
    });
    // One job, though the window holds two W-2s: with the forms box left clear, the W-3 is printed
    // without them.
    const auto jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_NE(jobs.begin()->first.find("W-3 C001"), std::string::npos) << jobs.begin()->first;
    const std::vector<std::string> lines = Lines(jobs.begin()->second);
    ASSERT_EQ(lines.size(), 66U);
    // Kind of payer R; kind of employer N, the client's by default.
    EXPECT_EQ(lines[2], std::string(17, ' ') + "X" + std::string(33, ' ') + "X");
    // Two returns of 50,000.00 make the 100,000.00. The count is in column 12, and the picture of
    // 14 characters starts in column 42.
    EXPECT_EQ(lines[6], std::string(11, ' ') + "2" + std::string(29, ' ') + Blanked("100000.00", 14));
    EXPECT_EQ(lines[8], std::string(14, ' ') + "27-1234567");
    // BEN's second state line (PA): box 15 reads "X", for more than one
    // state, and no state id.
    EXPECT_EQ(lines[20], std::string(7, ' ') + "X");
}

TEST_F(W2DotMatrixWindowTest, AWidthNoLayoutServesIsRefused) {
    TTaxChild& form = OpenW2({"ANN"});
    // The width is changed after OpenW2, which sets it to 1. The message box is announced before
    // the keys are pressed, and the print options are not expected to open at all.
    program_.PrefW2Width = 3;
    dialogs_.ExpectMessageBox("Invalid width specified for Form W-2", "Error", platform::ui::DialogButtons::Ok,
                              platform::ui::DialogIcon::Error, platform::ui::DialogResult::Ok);
    PressPrintForms(form);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Jobs().empty());
}

TEST_F(W2DotMatrixWindowTest, TheFilterChoosesTheW2sAndItsCancelEndsTheRun) {
    // The employer has a state id here, unlike in the test with three W-2s, where no filter is
    // answered.
    TTaxChild& form = OpenW2({"ANN", "BEN"}, true);
    program_.PrefW2Width = 2;
    program_.PrefW2Offset = 3;
    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        EXPECT_EQ(dialog.GeneralInfo(), "2-Wide, Column offset = 3");
        dialog.FormsBox().click();
        // The cancelled filter leaves the print options open and no longer printing, so Print can
        // be pressed a second time in the same dialog. Each press needs an answer of its own, set
        // up beforehand.
        AnswerFilter(&dialog, "", false);
        dialog.PrintButton().click();
        EXPECT_FALSE(dialog.Printing());
        // Typed in lower case, the state still finds the W-2 that has PA, and it is found on the
        // second state line as well as the first would be.
        AnswerFilter(&dialog, "pa", true);
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Total forms printed: 1"));
    });
    // The cancelled run printed nothing; the second only BEN, the one W-2
    // with a PA line, two wide at offset 3.
    const auto jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1U);
    const std::vector<std::string> lines = Lines(jobs.begin()->second);
    // One W-2 is 33 lines, and the sheet is filled up to 66, as for an odd count in the one-wide
    // print.
    ASSERT_EQ(lines.size(), 66U);
    // At offset 3 the columns 12, 24 and 80 become 9, 21 and 77. 8 blanks, 11 characters, a blank,
    // the 14 of the amount and 42 blanks make 76. The federal box between them is blank, since the
    // return has no such amount and zeros are suppressed.
    EXPECT_EQ(lines[0], std::string(8, ' ') + "412-34-5672 " + Blanked("50000.00", 14) + std::string(42, ' ') +
                            "412-34-5672");
}

} // namespace
} // namespace formkit::testing
