// The W-2's PCL printing: the streams of one sheet of two W-2s, the 4-up
// sheet and the W-3 page read back through the PCL tokenizer against the
// positions of the 2024 forms worked out apart from the layout (columns in
// tenths of an inch, 30 dots each; rows of the page set-up); then the
// whole path in the W-2 window (Ctrl+F with the laser print method, "PCL
// Print Options", Print into a printer whose port is a folder): the
// overlay at the top of every sheet only, the font pack once a run, the
// reset only with AutoRelease, Summary printing the W-3 alone, a
// reissued W-2 saying so on the two-up and the 4-up sheets, the refusal of a territory employer and a missing overlay file that ends the
// job as cancelled.
#include "formkit/printing/pcl_form_job.h"

#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/laser_print_dialog.h"
#include "formkit/printing/laser_printer.h"
#include "formkit/printing/pcl_overlay_file.h"
#include "forms/w2/state_local_dialog.h"
#include "forms/w2/w2_pcl_layout.h"
#include "platform/dataset/field.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "quillory/tax_year.h"
#include "tests/formkit/memory_raw_sink.h"
#include "tests/formkit/pcl_tokens.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using forms::w2::kW2PclForm;
using Texts = std::map<std::string, std::string, std::less<>>;

// A text placed on the page: its row (to the hundredth), its column in
// dots and the text as sent, trimmed of the blanks of the amount pictures.
struct Placed {
    double row = 0;
    int dots = 0;
    std::string text;
    friend bool operator==(const Placed&, const Placed&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Placed& p) {
        return out << "(" << p.row << ", " << p.dots << ", \"" << p.text << "\")";
    }
};

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Every text of `bytes` with the cursor place it was sent at.
std::vector<Placed> PlacedTexts(std::string_view bytes) {
    std::vector<Placed> placed;
    double row = 0;
    double dots = 0;
    for (const PclToken& token : ReadPclTokens(bytes)) {
        if (token.kind == PclToken::Kind::Parameterized && token.Name() == "&aR") row = token.Number();
        if (token.kind == PclToken::Kind::Parameterized && token.Name() == "*pX") dots = token.Number();
        if (token.kind == PclToken::Kind::Text)
            placed.push_back({std::round(row * 100) / 100, static_cast<int>(std::lround(dots)), Trimmed(token.text)});
    }
    return placed;
}

// The text at (row, dots); "" when nothing is placed there.
std::string At(const std::vector<Placed>& placed, double row, int dots) {
    for (const Placed& p : placed)
        if (std::fabs(p.row - row) < 0.001 && p.dots == dots) return p.text;
    return {};
}

// The tenths of an inch as dots.
int Dots(double tenths) { return static_cast<int>(std::lround(tenths * 30)); }

// Jane's W-2 as the form reads it; amounts in cents.
FormItemValues Jane(Texts texts = {}, std::map<std::string, int64_t, std::less<>> cents = {},
               std::vector<std::string> flags = {}) {
    Texts all{
        {"TINType", "SSN"},         {"TIN", "412345678"},        {"FirstName", "JANE"},
        {"MiddleInitial", "Q"},     {"LastName", "PUBLIC"},      {"Control", "C-17"},
        {"B12Code1", "D"},          {"State1", "CA"},            {"PayerState1Number", "123-4567-8"},
        {"State2", "99"},           {"PayerState2Number", "FLI PP# PP12345"}, {"Local1", "SF"},
    };
    for (auto& [field, text] : texts) all[field] = text;
    std::map<std::string, int64_t, std::less<>> amounts{
        {"Wages", 5000000}, {"Federal", 600000}, {"SSWages", 5000000}, {"SSTax", 310000},
        {"B12Amt1", 100000}, {"State1Wages", 5000000}, {"Nonqual", 1000}, {"NonqualNot457", 500}};
    for (auto& [field, amount] : cents) amounts[field] = amount;
    FormItemValues values;
    values.Text = [all = std::move(all)](std::string_view field) {
        const auto found = all.find(field);
        return found != all.end() ? found->second : std::string();
    };
    values.Amount = [amounts = std::move(amounts)](std::string_view field) {
        const auto found = amounts.find(field);
        return platform::Currency::FromCents(found != amounts.end() ? found->second : 0);
    };
    values.Flag = [flags = std::move(flags)](std::string_view field) {
        return std::find(flags.begin(), flags.end(), field) != flags.end();
    };
    values.Filer = {"ACME WIDGETS INC", "PAYROLL DEPT", "1 MAIN ST", "SUITE 5", "CHICAGO IL 60601"};
    values.FilerBlock = {"ACME WIDGETS INC", "PAYROLL DEPT", "1 MAIN ST", "SUITE 5", "CHICAGO IL 60601"};
    values.FilerTin = "36-1234567";
    values.Address = {"12 ELM ST", "APT 4", "SPRINGFIELD IL 62701", ""};
    return values;
}

class W2PclStreamTest : public ::testing::Test {
protected:
    W2PclStreamTest() {
        auto sink = std::make_unique<MemoryRawSink>();
        sink_ = sink.get();
        printer_ = std::make_unique<TLaserPrinter>(LaserPrinterServices{dialogs_, program_}, std::move(sink));
        printer_->SuppressZeros = true;
        printer_->StartJob("W-2");
    }
    void TearDown() override { dialogs_.Verify(); }

    std::vector<Placed> Sent() const { return PlacedTexts(sink_->OpenBytes()); }

    platform::ui::ScriptedDialogs dialogs_;
    datamodel::ProgramValues program_;
    MemoryRawSink* sink_ = nullptr;
    std::unique_ptr<TLaserPrinter> printer_;
};

TEST_F(W2PclStreamTest, TwoW2sOfASheetAtTheirPlacesTheLowerOne33RowsDown) {
    PrintPclForm(*printer_, kW2PclForm.forms, Jane({}, {}, {"Reissue", "RetirementPlan"}), 0);
    PrintPclForm(*printer_, kW2PclForm.forms, Jane({{"TIN", "987654320"}}), 1);
    const std::vector<Placed> sent = Sent();
    // (row, column in tenths, text) of the upper W-2, from the 2024 form.
    const std::tuple<double, double, std::string> upper[] = {
        {3.65, 22, "412-34-5678"},       {5.65, 18, "36-1234567"},    {5.75, 45, "50000.00"},
        {5.75, 62, "6000.00"},           {7.65, 5, "ACME WIDGETS INC"}, {8.65, 5, "PAYROLL DEPT"},
        {9.65, 5, "1 MAIN ST"},          {10.65, 5, "SUITE 5"},       {11.65, 5, "CHICAGO IL 60601"},
        {7.75, 45, "50000.00"},          {7.75, 62, "3100.00"},       {13.5, 18, "C-17"},
        {15.65, 5, "JANE Q"},            {15.65, 22, "PUBLIC"},       {15.75, 45, "15.00"},
        {15.75, 63, "D"},                {15.75, 66, "1000.00"},      {17.75, 51, "X"},
        {17.9, 5, "12 ELM ST"},          {18.9, 5, "APT 4"},          {19.9, 5, "SPRINGFIELD IL 62701"},
        {22.75, 45, "** REISSUED **"},   {24.65, 3.5, "CA"},          {24.65, 8, "123-4567-8"},
        {24.65, 25, "50000.00"},         {24.65, 71, "SF"},           {26.55, 3.5, "NJ"},
        {26.55, 8, "FLI PP# PP12345"},
    };
    for (const auto& [row, column, text] : upper) EXPECT_EQ(At(sent, row, Dots(column)), text) << row << "/" << column;
    // The SSN at dot 660 of both W-2s; the lower one 33 rows lower.
    EXPECT_EQ(At(sent, 36.65, 660), "987-65-4320");
    EXPECT_EQ(At(sent, 36.65 + 24.65 - 3.65, Dots(25)), "50000.00");
    // Zero amounts and an unset box print nothing; the lower W-2 is not
    // reissued.
    EXPECT_EQ(At(sent, 9.75, Dots(45)), "");
    EXPECT_EQ(At(sent, 17.75, Dots(46)), "");
    EXPECT_EQ(At(sent, 33 + 22.75, Dots(45)), "");
}

TEST_F(W2PclStreamTest, TheNoticesAndTheTruncatedSsn) {
    struct Case {
        Texts texts;
        std::vector<std::string> flags;
        bool truncate;
        std::string ssn, notice;
    };
    const Case cases[] = {
        {{}, {"Corrected", "Reissue"}, false, "412-34-5678", "- CORRECTED -"},
        {{}, {"Reissue"}, true, "XXX-XX-5678", "** REISSUED **"},
        {{{"B14Line4", "UNION 12.00"}}, {"Reissue"}, false, "412-34-5678", "UNION 12.00"},
        {{{"TIN", ""}}, {"AppliedFor"}, false, "APPLIED FOR", ""},
    };
    for (const Case& c : cases) {
        printer_->StartJob("W-2");
        FormItemValues values = Jane(c.texts, {}, c.flags);
        values.TruncateTins = c.truncate;
        PrintPclForm(*printer_, kW2PclForm.forms, values, 0);
        const std::vector<Placed> sent = Sent();
        EXPECT_EQ(At(sent, 3.65, 660), c.ssn);
        EXPECT_EQ(At(sent, 22.75, Dots(45)), c.notice);
        printer_->AbortJob();
    }
}

TEST_F(W2PclStreamTest, TheFourUpSheetPrintsTheReturnInEachQuarter) {
    PrintPclForm(*printer_, kW2PclForm.fourUp, Jane({}, {}, {"Reissue", "ThirdPartySickPay"}), 0);
    const std::vector<Placed> sent = Sent();
    for (const double y : {0.0, 44.0}) {
        for (const double x : {0.0, 41.9}) {
            SCOPED_TRACE(::testing::Message() << "quarter " << x << "/" << y);
            EXPECT_EQ(At(sent, y + 5.25, Dots(x + 3)), "412-34-5678");
            EXPECT_EQ(At(sent, y + 4.9, Dots(x + 15)), "50000.00");
            EXPECT_EQ(At(sent, y + 8.25, Dots(x + 3)), "36-1234567");
            // A filer of five lines starts a row higher.
            EXPECT_EQ(At(sent, y + 10.9, Dots(x + 3)), "ACME WIDGETS INC");
            EXPECT_EQ(At(sent, y + 14.9, Dots(x + 3)), "CHICAGO IL 60601");
            EXPECT_EQ(At(sent, y + 18, Dots(x + 25)), "REISSUED STATEMENT");
            EXPECT_EQ(At(sent, y + 19, Dots(x + 3)), "JANE Q PUBLIC");
            EXPECT_EQ(At(sent, y + 26.9, Dots(x + 28)), "D");
            EXPECT_EQ(At(sent, y + 26.9, Dots(x + 29)), "1000.00");
            EXPECT_EQ(At(sent, y + 32.9, Dots(x + 5)), "X");
            EXPECT_EQ(At(sent, y + 34.2, Dots(x + 1.4)), "CA");
        }
    }
    // A filer of three lines starts at its row.
    printer_->StartJob("4-up");
    FormItemValues short_ = Jane();
    short_.FilerBlock = {"ACME WIDGETS INC", "1 MAIN ST", "CHICAGO IL 60601"};
    PrintPclForm(*printer_, kW2PclForm.fourUp, short_, 0);
    EXPECT_EQ(At(Sent(), 11.9, Dots(3)), "ACME WIDGETS INC");
    EXPECT_EQ(At(Sent(), 13.9, Dots(3)), "CHICAGO IL 60601");
}

TEST_F(W2PclStreamTest, ASheetStartsWithItsOverlayOrItsPageSetUpAndItsFont) {
    platform::testing::TempDir folder;
    const std::string overlay = folder.File("W2B.OVR");
    const std::string_view ruling = "\x1b*c7F";
    WriteOverlayFile(overlay, std::span(reinterpret_cast<const uint8_t*>(ruling.data()), ruling.size()));
    struct Case {
        std::string overlay;
        const PclSheet* sheet;
        std::string expected;
    };
    const Case cases[] = {
        {overlay, &kW2PclForm.forms, std::string(ruling) + "\x1b(11U\x1b(s0p12h12v0s0b3T"},
        {"", &kW2PclForm.forms,
         "\x1b" "E\x1b&l1x2a0o0e66F\x1b&a0L\x1b&l8C\x1b&a0R\x1b*p0X\x1b(11U\x1b(s0p12h12v0s0b3T"},
        {"", &kW2PclForm.fourUp,
         "\x1b" "E\x1b&l1x-90u2a0o0e66f6C\x1b&a0L\x1b&a0R\x1b*p0X\x1b(8U\x1b(s0p16.67h8.5v0s0b0T"},
    };
    for (const Case& c : cases) {
        printer_->StartJob("sheet");
        printer_->OverlayFile = c.overlay;
        StartPclSheet(*printer_, *c.sheet, 0);
        StartPclSheet(*printer_, *c.sheet, 1); // the lower slot sends nothing
        EXPECT_EQ(sink_->OpenBytes(), c.expected);
        printer_->AbortJob();
    }
    // A missing overlay file raises and sends nothing.
    printer_->StartJob("sheet");
    printer_->OverlayFile = folder.File("GONE.OVR");
    EXPECT_THROW(StartPclSheet(*printer_, kW2PclForm.forms, 0), platform::Exception);
    EXPECT_EQ(sink_->OpenBytes(), "");
}

TEST_F(W2PclStreamTest, TheW3PageFromItsTotalsRecord) {
    FormItemValues totals = Jane({{"W2TypeOfEmployer", "R"}, {"W2KindOfEmployer", "T"}, {"FormCount", "2"},
                             {"W2EstablishmentNumber", "0042"}, {"W3OtherEIN", "271234567"},
                             {"W3State", "CA"}, {"W3StateId", "123-4567-8"},
                             {"ContactForQuestions", "ANA RUIZ"}, {"TelephoneForQuestions", "555-0100"},
                             {"EMail", "ana@example.com"}},
                            {{"Wages", 10000000}, {"NQPlans", 3000}, {"StateWages", 9000000}, {"LocalTax", 0}},
                            {"W3ThirdPartySickPayPayer"});
    PrintPclItems(*printer_, kW2PclForm.transmittal, totals, 0, 0);
    const std::vector<Placed> sent = Sent();
    const std::tuple<double, double, std::string> expected[] = {
        {5.9, 14.5, "X"},         {5.9, 19.5, ""},            {5.9, 55.5, "X"},        {7.9, 72.5, "X"},
        {9.8, 8, "2"},            {9.8, 22, "0042"},          {9.8, 40, "100000.00"},  {11.8, 12, "36-1234567"},
        {13.8, 3, "ACME WIDGETS INC"}, {18.8, 3, "CHICAGO IL 60601"}, {19.8, 40, "30.00"},
        {21.8, 12, "27-1234567"}, {23.8, 5, "CA"},            {23.8, 12, "123-4567-8"}, {25.8, 3, "90000.00"},
        {25.8, 61, ""},           {27.8, 4, "ANA RUIZ"},      {27.8, 37.5, "555-0100"}, {29.8, 37.5, "ana@example.com"},
    };
    for (const auto& [row, column, text] : expected)
        EXPECT_EQ(At(sent, row, Dots(column)), text) << row << "/" << column;
}

// ---- The W-2 window with the laser print method.

using qytest::AnswerModalOver;

constexpr int kPclFormW2 = 27;

class W2PclWindowTest : public TaxChildTest {
protected:
    // A printer "Office PCL" whose raw jobs go into jobs_, chosen for PCL
    // forms; the overlays of copies B and C and the font pack in the
    // program's folders; client C001 and its W-2 window with `names` as
    // its employees.
    // With `stateIds` the employer has the state id of CA, and a session
    // of copies asks the State/Local Reporting Filter first.
    TTaxChild& OpenW2(std::initializer_list<std::string_view> names, std::string_view taxCode = "",
                      bool stateIds = false) {
        const ClientStateId ids[] = {{"CA", "123-4567-8", true}};
        StartWithClient("{00000000-0000-0000-0000-00000000PCL2}", "C001",
                        [taxCode](zod::TZODTable& client) {
                            client.FieldByName("Name1").SetAsString("C001 EMPLOYER INC");
                            client.FieldByName("TINType").SetAsString("EIN");
                            client.FieldByName("TIN").SetAsString("271234567");
                            client.FieldByName("TaxYear").SetAsString("2024");
                            client.FieldByName("State").SetAsString("CA");
                            client.FieldByName("W2TypeOfEmployer").SetAsString("R");
                            client.FieldByName("MMREFTaxCode").SetAsString(std::string(taxCode));
                        },
                        stateIds ? std::span<const ClientStateId>(ids) : std::span<const ClientStateId>());
        platform::settings::SettingsKey& key = store_->CreateKey("Printers\\Office PCL");
        key.SetValue("Port", platform::settings::SettingsValue::OfString("FILE:" + jobs_.Path().string()));
        key.SetValue("Driver", platform::settings::SettingsValue::OfString("HP LaserJet PCL"));
        printer_->Refresh();
        program_.PrintMethod = "L";
        program_.PrefLaserFormPrinter = "Office PCL";
        program_.PrefSuppressZero = true;
        program_.PrefAutoDownload = true;
        program_.LaserFontsPending = true;
        program_.AppFolder = folders_.Path().string();
        program_.ResourcesFolder = folders_.File("RESOURCES");
        std::filesystem::create_directories(Overlays());
        std::filesystem::create_directories(program_.ResourcesFolder);
        WriteOverlay("W2B.OVR", kRulingB);
        WriteOverlay("W2C.OVR", kRulingC);
        std::ofstream(program_.ResourcesFolder + "/ZELM_FONTS.PCL", std::ios::binary) << kFontPack;
        TTaxChild* form = Open(kPclFormW2);
        if (form == nullptr) throw std::logic_error("no W-2 window");
        platform::TDataSet& returns = form->GetDataSet();
        int n = 0;
        for (std::string_view name : names) {
            returns.Append();
            returns.FieldByName("Id").SetAsString("C001");
            returns.FieldByName("TINType").SetAsString("SSN");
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
            returns.FieldByName("Summary").SetAsBoolean(true);
            if (const auto found = secondStates_.find(std::string(name)); found != secondStates_.end())
                returns.FieldByName("State2").SetAsString(found->second);
            returns.Post();
        }
        returns.First();
        return *form;
    }

    std::string Overlays() const { return program_.AppFolder + "/FORMS/" + std::string(quillory::kTaxYear); }
    void WriteOverlay(std::string_view name, std::string_view pcl) const {
        WriteOverlayFile(Overlays() + "/" + std::string(name),
                         std::span(reinterpret_cast<const uint8_t*>(pcl.data()), pcl.size()));
    }

    static void PressPrintForms(TTaxChild& form) {
        form.window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.window()));
        QWidget* name = form.EditorOf("FirstName");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    // Runs Print Forms with `script` answering the PCL dialog.
    void RunDialog(TTaxChild& form, const std::function<void(TLaserDlg&)>& script) {
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TLaserDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr);
            shown = true;
            script(*dialog);
            dialog->CancelButton().click();
        });
        PressPrintForms(form);
        EXPECT_TRUE(shown);
    }

    // The jobs the printer's folder holds, by file name, with their bytes.
    std::map<std::string, std::string> Jobs() const {
        std::map<std::string, std::string> jobs;
        for (const auto& entry : std::filesystem::directory_iterator(jobs_.Path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            jobs[entry.path().filename().string()] = bytes.str();
        }
        return jobs;
    }
    void ClearJobs() const {
        for (const auto& entry : std::filesystem::directory_iterator(jobs_.Path())) std::filesystem::remove(entry);
    }
    // The one job whose file name holds `part`.
    std::string Job(std::string_view part) const {
        std::string found;
        int count = 0;
        for (const auto& [name, bytes] : Jobs())
            if (name.find(part) != std::string::npos) {
                found = bytes;
                ++count;
            }
        EXPECT_EQ(count, 1) << part;
        return found;
    }

    static size_t Count(std::string_view bytes, std::string_view part) {
        size_t count = 0;
        for (size_t at = bytes.find(part); at != std::string_view::npos; at = bytes.find(part, at + 1)) ++count;
        return count;
    }

    static constexpr std::string_view kRulingB = "\x1b*c101F";
    static constexpr std::string_view kRulingC = "\x1b*c102F";
    static constexpr std::string_view kFontPack = "\x1b*c900D";

    platform::testing::TempDir jobs_;
    platform::testing::TempDir folders_;
    // The second state line of the employees named.
    std::map<std::string, std::string> secondStates_;
};

TEST_F(W2PclWindowTest, CopiesBAndCEachAJobWithTheOverlayAtTheTopOfEverySheet) {
    TTaxChild& form = OpenW2({"ANN", "BEN", "CARL"});
    RunDialog(form, [&](TLaserDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PCL Print Options"));
        dialog.Box(LaserBox::B).click();
        dialog.Box(LaserBox::C).click();
        dialog.MarkPrinted().click();
        shell::testing::ExpectWindowLooksRight(dialog, "pcl_print_options_w2");
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(),
                  QStringLiteral("Total returns printed for each designated form: 3"));
        EXPECT_FALSE(form.Busy().Printing);
    });
    // The font pack, copy B and copy C: three jobs.
    ASSERT_EQ(Jobs().size(), 3U);
    EXPECT_EQ(Job("Downloading"), kFontPack);
    for (const auto& [part, ruling] : {std::pair{"(B)", kRulingB}, std::pair{"(C)", kRulingC}}) {
        SCOPED_TRACE(part);
        const std::string bytes = Job(part);
        // Three W-2s on two sheets: the overlay before slot 0 only.
        EXPECT_EQ(Count(bytes, ruling), 2U);
        EXPECT_EQ(bytes.rfind(ruling, 0), 0U);
        const std::vector<Placed> sent = PlacedTexts(bytes);
        EXPECT_EQ(At(sent, 3.65, 660), "412-34-5671");
        EXPECT_EQ(At(sent, 36.65, 660), "412-34-5672");
        // The third on the second sheet's upper slot.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), Placed{15.65, Dots(5), "CARL"}), 1);
        EXPECT_EQ(At(sent, 24.65, Dots(3.5)), "CA");
        // With AutoRelease the printer is reset after the last sheet.
        EXPECT_TRUE(bytes.ends_with("\x1b" "E"));
    }
    // Marked during the last copy; the second run finds nothing and sends
    // no font pack again.
    platform::TDataSet& returns = form.GetDataSet();
    for (returns.First(); !returns.Eof(); returns.Next()) EXPECT_TRUE(returns.FieldByName("Printed").AsBoolean());
    ClearJobs();
    RunDialog(form, [&](TLaserDlg& dialog) {
        dialog.Box(LaserBox::B).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Nothing to print?"));
    });
    ASSERT_EQ(Jobs().size(), 1U);
    EXPECT_EQ(Count(Jobs().begin()->second, kFontPack), 0U);
}

TEST_F(W2PclWindowTest, WithoutAutoReleaseTheLastSheetStaysAndCopyAUsesItsOffsets) {
    TTaxChild& form = OpenW2({"ANN"});
    program_.PrefAutoRelease = false;
    program_.PrefRowOffsets[kPclFormW2] = 2;
    program_.PrefColOffsets[kPclFormW2] = 1;
    RunDialog(form, [&](TLaserDlg& dialog) {
        dialog.Box(LaserBox::A).click();
        dialog.PrintButton().click();
    });
    // The W-2's Copy A is the federal one.
    const std::string bytes = Job("(A)");
    EXPECT_FALSE(bytes.ends_with("\x1b" "E"));
    // No overlay: the page set-up, and every place moved by the offsets.
    EXPECT_EQ(bytes.rfind("\x1b" "E\x1b&l1x2a0o0e66F", 0), 0U);
    EXPECT_EQ(At(PlacedTexts(bytes), 17.65, 180), "ANN");
    EXPECT_EQ(At(PlacedTexts(bytes), 7.65, 570), "27-1234567");
}

TEST_F(W2PclWindowTest, SummaryPrintsTheW3Alone) {
    TTaxChild& form = OpenW2({"ANN", "BEN"}, "", true);
    RunDialog(form, [&](TLaserDlg& dialog) {
        dialog.Box(LaserBox::B).click();
        dialog.Box(LaserBox::Summary).click();
        ASSERT_TRUE(dialog.SummaryChecked());
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Transmittal W-3 is complete and is now printing"));
    });
    std::map<std::string, std::string> jobs = Jobs();
    std::erase_if(jobs, [](const auto& job) { return job.first.find("Downloading") != std::string::npos; });
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_NE(jobs.begin()->first.find("W-3 C001"), std::string::npos) << jobs.begin()->first;
    const std::vector<Placed> sent = PlacedTexts(jobs.begin()->second);
    EXPECT_EQ(At(sent, 5.9, Dots(14.5)), "X"); // kind of payer R
    EXPECT_EQ(At(sent, 9.8, Dots(8)), "2");
    EXPECT_EQ(At(sent, 9.8, Dots(40)), "100000.00");
    EXPECT_EQ(At(sent, 11.8, Dots(12)), "27-1234567");
    EXPECT_EQ(At(sent, 23.8, Dots(5)), "CA");
    EXPECT_EQ(At(sent, 23.8, Dots(12)), "123-4567-8");
    EXPECT_EQ(At(sent, 25.8, Dots(3)), "100000.00");
}

// A reissued W-2 says so on each sheet it prints on: "** REISSUED **" on
// the two-up sheet of copy B, "REISSUED STATEMENT" in each quarter of the
// 4-up sheet.
TEST_F(W2PclWindowTest, AReissuedW2SaysSoOnTheTwoUpAndTheFourUpSheets) {
    TTaxChild& form = OpenW2({"ANN"});
    platform::TDataSet& returns = form.GetDataSet();
    form.Busy().Importing = true;
    returns.Edit();
    returns.FieldByName("Reissue").SetAsBoolean(true);
    returns.Post();
    form.Busy().Importing = false;
    constexpr std::string_view kRulingFourUp = "\x1b*c104F";
    WriteOverlay("W24UP.OVR", kRulingFourUp);
    RunDialog(form, [&](TLaserDlg& dialog) {
        for (const LaserBox box : {LaserBox::B, LaserBox::FourUp}) {
            dialog.Box(box).click();
            dialog.PrintButton().click();
            EXPECT_EQ(dialog.MessageLabel().text(),
                      QStringLiteral("Total returns printed for each designated form: 1"));
        }
    });
    EXPECT_EQ(At(PlacedTexts(Job("(B)")), 22.75, Dots(45)), "** REISSUED **");
    std::map<std::string, std::string> jobs = Jobs();
    std::erase_if(jobs, [](const auto& job) {
        return job.first.find("Downloading") != std::string::npos || job.first.find("(B)") != std::string::npos;
    });
    ASSERT_EQ(jobs.size(), 1U);
    const std::string& fourUp = jobs.begin()->second;
    EXPECT_EQ(fourUp.rfind(kRulingFourUp, 0), 0U);
    const std::vector<Placed> sent = PlacedTexts(fourUp);
    for (const double y : {0.0, 44.0})
        for (const double x : {0.0, 41.9}) EXPECT_EQ(At(sent, y + 18, Dots(x + 25)), "REISSUED STATEMENT") << x << "/" << y;
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const Placed& p) { return p.text == "** REISSUED **"; }), 0);
}

TEST_F(W2PclWindowTest, ATerritoryEmployerIsRefusedAndAMissingOverlayCancelsTheJob) {
    TTaxChild& form = OpenW2({"ANN"}, "P");
    dialogs_.ExpectMessageBox("PCL: Employer's tax jurisdiction is not supported", "Error",
                              platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                              platform::ui::DialogResult::Ok);
    PressPrintForms(form);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Jobs().empty());

    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("MMREFTaxCode").SetAsString("");
    client.Post();
    std::filesystem::remove(Overlays() + "/W2C.OVR");
    dialogs_.ExpectMessageBox("Cannot open file \"" + Overlays() + "/W2C.OVR\". No such file or directory", "Error",
                              platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                              platform::ui::DialogResult::Ok);
    RunDialog(form, [&](TLaserDlg& dialog) {
        dialog.Box(LaserBox::C).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Job aborted"));
        EXPECT_FALSE(dialog.Printing());
    });
    // Only the font pack reached the printer.
    ASSERT_EQ(Jobs().size(), 1U);
    EXPECT_NE(Jobs().begin()->first.find("Downloading"), std::string::npos);
    EXPECT_FALSE(form.GetDataSet().FieldByName("Printed").AsBoolean());
}

// The employer has state ids: the State/Local Reporting Filter comes
// before the copies print; PA prints only the W-2 with a PA line, and its
// Cancel ends the session with nothing printed.
class W2PclFilterTest : public W2PclWindowTest {
protected:
    // Answers the filter shown over `open` with `state` and OK or Cancel.
    static void AnswerFilter(QWidget* open, std::string_view state, bool okay) {
        AnswerModalOver(open, [state, okay](QWidget* modal) {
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
};

TEST_F(W2PclFilterTest, PaPrintsOnlyTheW2sWithAPaLine) {
    secondStates_["BEN"] = "PA";
    TTaxChild& form = OpenW2({"ANN", "BEN"}, "", true);
    RunDialog(form, [&](TLaserDlg& dialog) {
        dialog.Box(LaserBox::B).click();
        AnswerFilter(&dialog, "pa", true);
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(),
                  QStringLiteral("Total returns printed for each designated form: 1"));
    });
    const std::vector<Placed> sent = PlacedTexts(Job("(B)"));
    EXPECT_EQ(At(sent, 15.65, Dots(5)), "BEN");
    EXPECT_EQ(At(sent, 36.65, 660), "");
}

TEST_F(W2PclFilterTest, ItsCancelEndsTheSessionWithNothingPrinted) {
    TTaxChild& form = OpenW2({"ANN", "BEN"}, "", true);
    RunDialog(form, [&](TLaserDlg& dialog) {
        dialog.Box(LaserBox::B).click();
        AnswerFilter(&dialog, "", false);
        dialog.PrintButton().click();
        EXPECT_FALSE(dialog.Printing());
        EXPECT_TRUE(dialog.Box(LaserBox::B).isChecked());
    });
    // Only the font pack reached the printer.
    ASSERT_EQ(Jobs().size(), 1U);
    EXPECT_NE(Jobs().begin()->first.find("Downloading"), std::string::npos);
}

} // namespace
} // namespace formkit::testing
