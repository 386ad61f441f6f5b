// The transmittal print options dialog and the transmittal it prints,
// driven as a person does: the dialog of each kind of file (captions, the
// items enabled, disabled and selected by the file's type or resubmission
// indicator, Enter moving on, Cancel printing nothing; a picture of each),
// and Print into a PDF on "RODURID" read back with pdftotext -bbox: an IRS
// test file with corrected payees, an EFW2 file of two tax years, an EFW2C
// resubmission without a WFID with a lower-case e-mail address, the file
// numbers and TIN blanked in real-time mode, and a job that fails (the
// error box, the dialog closed, no file).
#include "formkit/printing/transmittal_print_dialog.h"

#include "efile/transmittal_file_check.h"
#include "efile/transmittal_options.h"
#include "formkit/printing/transmittal_form_print.h"
#include "platform/print/print_document.h"
#include "platform/print/printer_description.h"
#include "platform/print/printer_canvas.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/form_image_print_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace formkit::transmittal_print_dialog_test {
namespace {

using efile::TransmittalData;
using efile::TransmittalKind;
using formkit::testing::Points;

// A record of `length` blanks with `fields` placed at their 1-based
// positions.
std::string TransmittalLine(std::size_t length, std::initializer_list<std::pair<std::size_t, std::string>> fields) {
    std::string line(length, ' ');
    for (const auto& [position, text] : fields) line.replace(position - 1, text.size(), text);
    return line;
}

// What the viewer gathers from `lines` for a file of `kind`.
TransmittalData Gathered(TransmittalKind kind, const std::vector<std::string>& lines) {
    TransmittalData data;
    data.Options.Kind = kind;
    for (const std::string& line : lines) efile::ReadTransmittalRecord(kind, line, data);
    return data;
}

// An IRS FIRE file: the T record (test file when `test`) and payees whose
// corrected-return indicators are `corrected`, written in lower case where
// a person might type it.
TransmittalData IrsFile(bool test, const std::string& corrected) {
    std::vector<std::string> lines = {TransmittalLine(
        750, {{1, "T2024"},
              {7, "123456789"},
              {16, "12ABC"},
              {28, test ? "T" : " "},
              {30, "Tax Transmitter Inc"},
              {70, "Payroll Division"},
              {110, "Acme Payroll"},
              {150, "Attn Filing"},
              {190, "1 Main St"},
              {230, "Dayton"},
              {270, "OH"},
              {272, "45402"},
              {304, "Pat Doe"},
              {344, "9375551234"},
              {359, "pat.doe@example.com"}})};
    lines.push_back(TransmittalLine(750, {{1, "A2024"}}));
    for (const char indicator : corrected)
        lines.push_back(TransmittalLine(750, {{1, "B2024"}, {6, std::string(1, indicator)}}));
    lines.push_back(TransmittalLine(750, {{1, "F"}}));
    return Gathered(TransmittalKind::Irs, lines);
}

// The SSA submitter record (RA at 512 characters, RCA at 1,024).
std::string SsaSubmitter(TransmittalKind kind, const std::string& resub, const std::string& wfid) {
    if (kind == TransmittalKind::SsaW2)
        return TransmittalLine(512, {{1, "RA123456789AB12CD344187"},
                                     {29, resub},
                                     {30, wfid},
                                     {217, "Tax Transmitter Inc"},
                                     {274, "Suite 200"},
                                     {296, "1 Main St"},
                                     {318, "Dayton"},
                                     {340, "OH"},
                                     {342, "45402"},
                                     {347, "1234"},
                                     {396, "Pat Doe"},
                                     {423, "9375551234"},
                                     {446, "pat.doe@example.com"}});
    return TransmittalLine(1024, {{1, "RCA123456789AB12CD344187"},
                                  {32, "Tax Transmitter Inc"},
                                  {89, "Suite 200"},
                                  {111, "1 Main St"},
                                  {133, "Dayton"},
                                  {155, "OH"},
                                  {157, "45402"},
                                  {162, "1234"},
                                  {212, "Pat Doe"},
                                  {239, "9375551234"},
                                  {262, "pat.doe@example.com"},
                                  {317, resub},
                                  {318, wfid}});
}

// An EFW2 file: employers of `years` in file order, two employees each.
TransmittalData W2File(const std::string& resub, const std::vector<std::string>& years) {
    std::vector<std::string> lines = {SsaSubmitter(TransmittalKind::SsaW2, resub, "      ")};
    for (const std::string& year : years) {
        lines.push_back(TransmittalLine(512, {{1, "RE" + year}}));
        lines.push_back(TransmittalLine(512, {{1, "RW"}}));
        lines.push_back(TransmittalLine(512, {{1, "RW"}}));
    }
    lines.push_back(TransmittalLine(512, {{1, "RF"}}));
    return Gathered(TransmittalKind::SsaW2, lines);
}

// An EFW2C file of one employer of 2023 with three corrected employees.
TransmittalData W2cFile(const std::string& resub, const std::string& wfid) {
    std::vector<std::string> lines = {SsaSubmitter(TransmittalKind::SsaW2c, resub, wfid),
                                      TransmittalLine(1024, {{1, "RCE2023"}})};
    for (int i = 0; i < 3; ++i) lines.push_back(TransmittalLine(1024, {{1, "RCW"}}));
    lines.push_back(TransmittalLine(1024, {{1, "RCF"}}));
    return Gathered(TransmittalKind::SsaW2c, lines);
}

// The title a PDF carries (pdfinfo's "Title:" line, blanks trimmed).
std::string PdfTitle(const std::string& pdf) {
    const std::string info = test_pdf::CommandOutput("pdfinfo " + test_pdf::Quoted(pdf) + " 2>/dev/null");
    const std::size_t at = info.find("Title:");
    if (at == std::string::npos) return {};
    const std::size_t start = info.find_first_not_of(' ', at + 6);
    const std::size_t end = info.find('\n', at);
    return start == std::string::npos || start > end ? std::string() : info.substr(start, end - start);
}

// The file's name as the viewer hands it over: its in-house numbers in a
// "999" folder with a sub-folder.
const std::string kFileName = "/efile/999ABCDEF012345678XYZ_SUB7/RIRIDE";

class TransmittalPrintDialogTest : public formkit::testing::FormImagePrintTest {
protected:
    void SetUp() override {
        FormImagePrintTest::SetUp();
        // The PDF printer with an unprintable corner, so that the placement
        // must take it off.
        platform::settings::SettingsKey& pdf = store_->CreateKey("Printers\\RODURID");
        pdf.SetValue("ResolutionX", platform::settings::SettingsValue::OfInteger(300));
        pdf.SetValue("ResolutionY", platform::settings::SettingsValue::OfInteger(300));
        pdf.SetValue("OffsetLeft", platform::settings::SettingsValue::OfInteger(45));
        pdf.SetValue("OffsetTop", platform::settings::SettingsValue::OfInteger(30));
        printer_.emplace(platform::print::PrinterList(*store_));
        // Another printer is selected: the dialog's choice must select its own.
        printer_->SetPrinterIndex(printer_->Printers().IndexOf("Laser"));
    }
    void TearDown() override {
        EXPECT_NO_THROW(dialogs_.Verify());
        FormImagePrintTest::TearDown();
    }

    TransmittalPrintServices Services() { return TransmittalPrintServices{dialogs_, *printer_, program_, *dm_}; }
    platform::ui::PrintChoice Choice(const std::string& file) {
        platform::ui::PrintChoice choice;
        choice.PrinterIndex = printer_->Printers().IndexOf("RODURID");
        choice.FileName = file;
        return choice;
    }

    // Shows the dialog as the viewer does with `answer` acting in it (it
    // must close it).
    void Show(TransmittalData& data, const platform::ui::PrintChoice& choice,
              const std::function<void(Tfrm4804Opts&)>& answer) {
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* shown) {
            answered = true;
            auto* dialog = dynamic_cast<Tfrm4804Opts*>(shown);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            answer(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the answer left the dialog open";
                dialog->reject();
            }
        });
        // As the viewer's print command holds it.
        MakeTransmittalPrintCommand(Services(), data)(nullptr, kFileName, choice);
        EXPECT_TRUE(answered);
    }

    // Prints `data` with the type the dialog preselects into the job
    // `title`; the words of the page.
    std::vector<test_pdf::Word> Printed(TransmittalData& data, const std::string& name, const std::string& title) {
        const std::string pdf = Pdf(name);
        lastPdf_ = pdf;
        Show(data, Choice(pdf), [](Tfrm4804Opts& dialog) { QTest::mouseClick(&dialog.PrintButton(), Qt::LeftButton); });
        EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
        EXPECT_EQ(PdfTitle(pdf), title) << "the job's title";
        const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
        EXPECT_EQ(pages.size(), 1U);
        SavePagePicture(pdf, 0, std::filesystem::path(name).stem().string());
        // Every token of the image has its value.
        for (const test_pdf::Page& page : pages)
            for (const test_pdf::Word& word : page.Words) EXPECT_FALSE(word.Text.starts_with('~')) << word.Text;
        return pages.empty() ? std::vector<test_pdf::Word>{} : pages.front().Words;
    }

    // The type boxes of the last printed page at the image's base points
    // (inches), "+" for a ticked box and "," for an empty one: the box
    // glyphs are no text, so their middles are looked at, where a tick
    // crosses and an empty box has none.
    std::string Boxes(std::initializer_list<std::pair<double, double>> points) const {
        constexpr int kDotsPerInch = 200;
        std::string boxes;
        for (const auto& [x, y] : points) {
            const int cx = static_cast<int>((0.5 + x + 0.05) * kDotsPerInch);
            const int cy = static_cast<int>((0.5 + y - 0.06) * kDotsPerInch);
            const test_pdf::Picture picture = test_pdf::Render(lastPdf_, 1, kDotsPerInch, cx - 5, cy - 5, 11, 11);
            int ink = 0;
            for (int py = cy - 5; py <= cy + 5; ++py)
                for (int px = cx - 5; px <= cx + 5; ++px) ink += (picture.At(px, py) & 0xFF) < 0x80 ? 1 : 0;
            boxes += ink > 3 ? "+" : ",";
        }
        return boxes;
    }
    std::string Form4804Boxes() const { return Boxes({{0.3, 1.62}, {0.3, 1.86}, {1.6, 1.62}, {1.6, 1.86}}); }
    std::string SsaBoxes() const { return Boxes({{0.3, 1.62}, {1.6, 1.62}}); }

    std::string lastPdf_;
};

struct ItemState {
    bool enabled;
    bool checked;
};

void ExpectItems(const Tfrm4804Opts& dialog, const std::vector<std::string>& texts,
                 const std::vector<ItemState>& states) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(platform::ui::FromQString(dialog.TypeItem(i).text()), texts[static_cast<size_t>(i)]);
        EXPECT_EQ(dialog.TypeItem(i).isEnabled(), states[static_cast<size_t>(i)].enabled);
        EXPECT_EQ(dialog.TypeItem(i).isChecked(), states[static_cast<size_t>(i)].checked);
    }
}

const std::vector<std::string> kIrsItems = {"Original", "Test", "Replacement", "Correction"};
const std::vector<std::string> kSsaItems = {"Original", "Test", "Resubmission", "Correction"};

// The items each kind of file offers, with pictures of the three kinds.
TEST_F(TransmittalPrintDialogTest, ItemsByKindAndFile) {
    struct Case {
        const char* what;
        std::function<TransmittalData()> file;
        const char* caption;
        const char* panel;
        const std::vector<std::string>* texts;
        std::vector<ItemState> states;
        const char* formCaption;
        const char* picture;
    };
    const std::vector<Case> cases = {
        {"IRS original", [] { return IrsFile(false, "  "); }, "Form 4804 Options", "4804", &kIrsItems,
         {{true, true}, {true, false}, {true, false}, {true, false}}, "", "Tfrm4804Opts_4804"},
        {"IRS original with a corrected payee", [] { return IrsFile(false, " G "); }, "Form 4804 Options", "4804",
         &kIrsItems, {{false, false}, {true, false}, {true, false}, {true, true}}, "", nullptr},
        {"IRS test file with corrected payees", [] { return IrsFile(true, "GC"); }, "Form 4804 Options", "4804",
         &kIrsItems, {{true, false}, {true, true}, {true, false}, {true, false}}, "", nullptr},
        {"EFW2 original", [] { return W2File("0", {"2024"}); }, "Form W-2 Options", "W-2", &kSsaItems,
         {{true, true}, {false, false}, {false, false}, {false, false}}, "W-2", "Tfrm4804Opts_W-2"},
        {"EFW2 resubmission", [] { return W2File("1", {"2024"}); }, "Form W-2 Options", "W-2", &kSsaItems,
         {{false, false}, {false, false}, {true, true}, {false, false}}, "W-2", nullptr},
        {"EFW2C resubmission", [] { return W2cFile("1", "      "); }, "Form W-2C Options", "W-2C", &kSsaItems,
         {{false, false}, {false, false}, {true, true}, {false, false}}, "W-2C", "Tfrm4804Opts_W-2C"},
        {"EFW2C original", [] { return W2cFile("0", "      "); }, "Form W-2C Options", "W-2C", &kSsaItems,
         {{true, true}, {false, false}, {false, false}, {false, false}}, "W-2C", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransmittalData data = c.file();
        Show(data, Choice(Pdf("unused.pdf")), [&](Tfrm4804Opts& dialog) {
            EXPECT_EQ(platform::ui::FromQString(dialog.windowTitle()), c.caption);
            EXPECT_EQ(platform::ui::FromQString(dialog.Panel().text()), c.panel);
            EXPECT_EQ(platform::ui::FromQString(dialog.TypeGroup().title()), " &Type of Transmittal ");
            EXPECT_EQ(platform::ui::FromQString(dialog.PrintButton().text()), "&Print");
            EXPECT_EQ(platform::ui::FromQString(dialog.CancelButton().text()), "Cancel");
            EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            ExpectItems(dialog, *c.texts, c.states);
            // Two columns: the third item beside the first.
            EXPECT_GT(dialog.TypeItem(2).x(), dialog.TypeItem(0).x());
            EXPECT_EQ(dialog.TypeItem(2).y(), dialog.TypeItem(0).y());
            EXPECT_GT(dialog.TypeItem(1).y(), dialog.TypeItem(0).y());
            if (c.picture != nullptr) shell::testing::ExpectWindowLooksRight(dialog, c.picture);
            QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
        });
        EXPECT_EQ(data.Options.FormCaption, c.formCaption);
        EXPECT_FALSE(std::filesystem::exists(Pdf("unused.pdf"))) << "Cancel prints nothing";
    }
}

// Enter moves the focus from item to button without printing; Escape
// closes; the name's in-house numbers reach the transmittal.
TEST_F(TransmittalPrintDialogTest, EnterMovesOnAndEscapeCloses) {
    TransmittalData data = IrsFile(false, " ");
    Show(data, Choice(Pdf("unused.pdf")), [](Tfrm4804Opts& dialog) {
        EXPECT_EQ(QApplication::focusWidget(), &dialog.TypeItem(0)) << "the selected item has the focus";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), &dialog.TypeItem(0));
        EXPECT_TRUE(dialog.TypeItem(0).isChecked()) << "Enter changes no item";
        dialog.PrintButton().setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), &dialog.CancelButton());
        EXPECT_TRUE(dialog.isVisible()) << "Enter clicks no button";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_FALSE(std::filesystem::exists(Pdf("unused.pdf")));
    EXPECT_EQ(data.Options.FileSerial, "999ABCDEF0123");
    EXPECT_EQ(data.Options.FileCode9, "5678XYZ_S");
    EXPECT_EQ(data.Options.FileSub, "_SUB7");
}

// The text of the word nearest to the image's point (x, y) (inches from
// the image's corner, the base line of a text), or "" when none lies
// within a character of it.
std::string WordAt(const std::vector<test_pdf::Word>& words, double x, double y) {
    const double px = Points(0.5 + x);
    const double py = Points(0.5 + y);
    const test_pdf::Word* best = nullptr;
    double bestDistance = 8;
    for (const test_pdf::Word& w : words) {
        if (py < w.YMin - 2 || py > w.YMax + 2) continue;
        const double distance = std::fabs(w.XMin - px);
        if (distance < bestDistance) {
            best = &w;
            bestDistance = distance;
        }
    }
    return best != nullptr ? best->Text : std::string();
}

// Whether a word `text` is centred on the image's x (inches) near its
// base line y.
bool CentredAt(const std::vector<test_pdf::Word>& words, const std::string& text, double x, double y) {
    for (const test_pdf::Word& w : words) {
        if (w.Text == text && std::fabs((w.XMin + w.XMax) / 2 - Points(0.5 + x)) < 3 &&
            Points(0.5 + y) >= w.YMin - 2 && Points(0.5 + y) <= w.YMax + 2)
            return true;
    }
    return false;
}

// The words of the row from the image's point (x, y) on, up to `count`.
std::string WordsFrom(const std::vector<test_pdf::Word>& words, double x, double y, size_t count) {
    const double px = Points(0.5 + x);
    const double py = Points(0.5 + y);
    std::vector<const test_pdf::Word*> row;
    for (const test_pdf::Word& w : words)
        if (py >= w.YMin - 2 && py <= w.YMax + 2 && w.XMin > px - 2) row.push_back(&w);
    std::sort(row.begin(), row.end(), [](const auto* a, const auto* b) { return a->XMin < b->XMin; });
    std::string text;
    for (size_t i = 0; i < row.size() && i < count; ++i) text += (i == 0 ? "" : " ") + row[i]->Text;
    return text;
}

TEST_F(TransmittalPrintDialogTest, Form4804OfATestFileWithCorrectedPayees) {
    program_.PrefRealTimeMode = false;
    TransmittalData data = IrsFile(true, "GGC");
    const std::vector<test_pdf::Word> words = Printed(data, "Form4804_test.pdf", "Form 4804");
    EXPECT_EQ(data.TransmittalType, efile::kTransmittalTest);
    EXPECT_EQ(printer_->PrinterIndex(), printer_->Printers().IndexOf("RODURID"));
    struct Case {
        double x, y;
        size_t count;
        const char* text;
    };
    const Case cases[] = {
        {3.2, 1.98, 1, "2024"}, {4.8, 1.98, 1, "12ABC"}, {0.2, 2.61, 3, "TAX TRANSMITTER INC"},
        {0.2, 2.83, 2, "PAYROLL DIVISION"}, {5.4, 2.7, 1, "123456789"}, {1.1095, 3.61, 2, "ACME PAYROLL"},
        {0.38, 3.95, 2, "ATTN FILING"}, {0.7637, 4.29, 3, "1 MAIN ST"}, {0.5744, 4.63, 1, "DAYTON"},
        {4.384, 4.63, 1, "OH"}, {5.7421, 4.63, 1, "45402"}, {1.0771, 4.97, 2, "PAT DOE"},
        {5.1893, 4.97, 1, "937-555-1234"}, {1.0662, 5.31, 1, "pat.doe@example.com"}, {0.15, 6.16, 1, "3"},
        {5.775, 6.16, 1, "999ABCDEF0123"}, {5.775, 6.31, 1, "5678XYZ_S"}, {5.775, 6.46, 1, "_SUB7"},
    };
    for (const Case& c : cases) EXPECT_EQ(WordsFrom(words, c.x, c.y, c.count), c.text) << c.x << ", " << c.y;
    // The image half an inch in from the paper's corner, whatever the
    // printer cannot reach there.
    const test_pdf::Word* tcc = test_pdf::FindWord(words, "12ABC");
    ASSERT_NE(tcc, nullptr);
    EXPECT_NEAR(tcc->XMin, Points(0.5 + 4.8), 1.5);
    // Original, Test, Replacement, Correction: a test file stays a test.
    EXPECT_EQ(Form4804Boxes(), ",+,,");
}

TEST_F(TransmittalPrintDialogTest, RealTimeModeBlanksTheFileNumbersAndTheTin) {
    ASSERT_TRUE(program_.PrefRealTimeMode);
    TransmittalData irs = IrsFile(false, " C");
    const std::vector<test_pdf::Word> form = Printed(irs, "Form4804_real_time.pdf", "Form 4804");
    EXPECT_EQ(Form4804Boxes(), ",,,+") << "a correction";
    EXPECT_EQ(WordAt(form, 5.4, 2.7), "");
    EXPECT_EQ(test_pdf::FindWord(form, "123456789"), nullptr);
    EXPECT_EQ(WordAt(form, 4.8, 1.98), "12ABC");
    for (const double y : {6.16, 6.31, 6.46}) EXPECT_EQ(WordAt(form, 5.775, y), "") << y;

    TransmittalData ssa = W2File("0", {"2024"});
    const std::vector<test_pdf::Word> sheet = Printed(ssa, "SSA_W-2_real_time.pdf", "SSA W-2");
    EXPECT_EQ(WordAt(sheet, 0.2, 2.75), "123456789") << "the SSA sheet keeps its EIN";
    for (const double y : {5.82, 5.97, 6.12}) EXPECT_EQ(WordAt(sheet, 5.775, y), "") << y;
}

TEST_F(TransmittalPrintDialogTest, SsaW2SheetOfTwoTaxYears) {
    TransmittalData data = W2File("0", {"2023", "2024", "2023"});
    const std::vector<test_pdf::Word> words = Printed(data, "SSA_W-2_two_years.pdf", "SSA W-2");
    EXPECT_EQ(data.TransmittalType, efile::kTransmittalOriginal);
    EXPECT_EQ(WordsFrom(words, 3.2, 1.98, 2), "2023 2024");
    EXPECT_EQ(std::count_if(words.begin(), words.end(), [](const test_pdf::Word& w) { return w.Text == "2023"; }), 1)
        << "a year several employers share prints once";
    EXPECT_EQ(SsaBoxes(), "+,");
    EXPECT_EQ(WordAt(words, 4.8, 1.98), "AB12CD34");
    EXPECT_EQ(WordAt(words, 4.8, 2.75), "4187");
    EXPECT_EQ(WordsFrom(words, 0.7637, 3.95, 5), "1 MAIN ST SUITE 200");
    EXPECT_EQ(WordAt(words, 5.7421, 4.29), "45402-1234");
    EXPECT_EQ(WordAt(words, 0.15, 5.82), "6");
    EXPECT_EQ(WordAt(words, 2.025, 5.82), "") << "no RCW records";
    EXPECT_EQ(WordAt(words, 3.9, 5.82), "") << "an original has no WFID";
    EXPECT_TRUE(CentredAt(words, "W-2", 6.5, 0.72)) << "the form's caption";
}

TEST_F(TransmittalPrintDialogTest, SsaW2cResubmissionWithoutWfid) {
    // The chosen printer is already selected, but turned to landscape.
    printer_->SetPrinterIndex(printer_->Printers().IndexOf("RODURID"));
    printer_->DeviceSettings().Orientation = platform::print::DMORIENT_LANDSCAPE;
    printer_->DeviceSettings().Fields |= platform::print::DM_ORIENTATION;
    printer_->Reselect();
    TransmittalData data = W2cFile("1", "      ");
    const std::vector<test_pdf::Word> words = Printed(data, "SSA_W-2C_resubmission.pdf", "SSA W-2C");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(lastPdf_);
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_LT(pages[0].Width, pages[0].Height) << "printed in portrait";
    EXPECT_EQ(data.TransmittalType, efile::kTransmittalReplacement);
    EXPECT_EQ(SsaBoxes(), ",+");
    EXPECT_EQ(WordAt(words, 3.9, 5.82), "??????");
    EXPECT_EQ(WordAt(words, 2.025, 5.82), "3");
    EXPECT_EQ(WordAt(words, 0.15, 5.82), "") << "no RW records";
    EXPECT_EQ(WordAt(words, 3.2, 1.98), "2023");
    EXPECT_EQ(WordAt(words, 1.0662, 4.97), "pat.doe@example.com") << "the e-mail keeps its case";
    EXPECT_EQ(WordsFrom(words, 1.1095, 3.61, 3), "TAX TRANSMITTER INC");
    EXPECT_EQ(WordsFrom(words, 1.0771, 4.63, 2), "PAT DOE");
    EXPECT_TRUE(CentredAt(words, "W-2C", 6.5, 0.72)) << "the form's caption";
}

// A job that cannot be written: the error box, the dialog closed, no file,
// and the program goes on.
TEST_F(TransmittalPrintDialogTest, AFailedJobIsReportedAndLeavesNoFile) {
    const std::string pdf = (jobs_.Path() / "missing" / "Form 4804.pdf").string();
    std::string message;
    try {
        platform::print::PrinterCanvas probe(*printer_, pdf, "probe");
    } catch (const platform::print::EPrintError& error) {
        message = error.Message();
    }
    ASSERT_FALSE(message.empty());
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Error, message, platform::ui::DialogButtons::Ok),
        platform::ui::DialogResult::Ok);
    TransmittalData data = IrsFile(false, " ");
    bool closed = false;
    Show(data, Choice(pdf), [&closed](Tfrm4804Opts& dialog) {
        QTest::mouseClick(&dialog.PrintButton(), Qt::LeftButton);
        closed = !dialog.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
}

TEST(TransmittalImageRectTest, SizeAndCornerInDevicePixels) {
    struct Case {
        int32_t dpiX, dpiY, offsetX, offsetY;
        platform::print::PrinterCanvas::Rect clip;
        platform::print::PrinterCanvas::Rect rect;
    };
    const Case cases[] = {
        {300, 300, 0, 0, {0, 0, 2550, 3300}, {150, 150, 2400, 3000}},
        {600, 600, 75, 60, {0, 0, 5000, 6400}, {225, 240, 4725, 5940}},
        // Truncated, not rounded: 0.5 x 203 = 101.5, 7.5 x 203 = 1522.5.
        {203, 203, 0, 1, {0, 0, 1700, 2200}, {101, 100, 1623, 2028}},
        // Lowered to the clipping rectangle.
        {300, 300, 0, 0, {0, 0, 2000, 2500}, {150, 150, 2000, 2500}},
    };
    for (const Case& c : cases) {
        const auto r = TransmittalImageRect(c.dpiX, c.dpiY, c.offsetX, c.offsetY, c.clip);
        EXPECT_EQ(r.Left, c.rect.Left) << c.dpiX;
        EXPECT_EQ(r.Top, c.rect.Top) << c.dpiX;
        EXPECT_EQ(r.Right, c.rect.Right) << c.dpiX;
        EXPECT_EQ(r.Bottom, c.rect.Bottom) << c.dpiX;
    }
    EXPECT_EQ(TransmittalJobTitle(TransmittalKind::Irs), "Form 4804");
    EXPECT_EQ(TransmittalJobTitle(TransmittalKind::SsaW2), "SSA W-2");
    EXPECT_EQ(TransmittalJobTitle(TransmittalKind::SsaW2c), "SSA W-2C");
}

} // namespace
} // namespace formkit::transmittal_print_dialog_test
