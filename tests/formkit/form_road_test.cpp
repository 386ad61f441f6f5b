// One form's whole road through the shared window, on the road test form of
// tests/support: two returns typed into the window's boxes and posted (the
// hooks see each post), Verify from the Tools menu reports the form's own
// line for each, and the payee records the e-file walk writes from the
// window's return table read back to the values typed; File > Import >
// ASCII Text File... takes a line of dates and numbers in the layout's
// kinds and posts it through the form's import hook. Print Forms prints the
// two returns to PDF on token images of the road form's copies, each copy
// laid out on its sheet, and the values are read back with pdftotext.
#include "tests/formkit/tax_child_fixture.h"

#include "efile/fire_writer.h"
#include "formkit/efile/efile_return_walk.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/window/import_dialog_parts.h"
#include "formkit/files/riride_import.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/files/text_import.h"
#include "formkit/window/two_pass_dialog.h"
#include "datamodel/table_writers.h"
#include "platform/datetime/date_time.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_writer.h"
#include "platform/settings/settings_store.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "shell/printer_choice.h"
#include "shell/warning_log_window.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/formkit/print_fonts_notice.h"
#include "tests/formkit/printed_file_notice_expectation.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/test_form_catalog.h"
#include "tests/support/test_form_description.h"
#include "tests/support/test_road_form_description.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// A return as it is typed.
struct RoadReturn {
    std::string_view tin;
    std::string_view name;
    std::string_view origination;
    std::string_view property;
    std::string_view interest;
    std::string_view refund;
    bool propertyIndicator;
    // What the payee record holds: the date, the property's description
    // (blank when the property is the borrower's own address, the
    // indicator set), and the amounts in ten-thousandths.
    int year, month, day;
    std::string_view recordProperty;
    int64_t interestScaled, refundScaled;
};

constexpr RoadReturn kRoadReturns[] = {
    {"412345678", "JANE DOE", "03/15/2024", "LOT 7", "1500.00", "20.00", true, 2024, 3, 15, "", 15'000'000, 200'000},
    {"512345679", "JOHN ROE", "11/02/2023", "UNIT 4B", "820.45", "0.00", false, 2023, 11, 2, "UNIT 4B", 8'204'500, 0},
};

using Names = std::vector<std::string>;

// The ids of the road form's images.
const std::set<std::string, std::less<>> kRoadImageIds = {"BOXA", "BOXADNC", "BOXB", "BOXI", "BOXC", "LEGPSEAL"};

// A form image of the road form for `id`: its id, then (but on the strip
// between forms) the return's TIN, name, amounts, property and property
// indicator, all on one line.
std::vector<uint8_t> RoadImage(std::string_view id) {
    const bool strip = id.ends_with("DNC");
    platform::print::MetafileWriter writer(7.3, strip ? 0.1665 : 3.2);
    platform::print::MetafileFont font;
    font.Face = "Arial";
    font.Height = 120;
    writer.SelectObject(writer.CreateFont(font));
    writer.SetTextAlign(platform::print::TA_BASELINE);
    const int32_t baseline = strip ? 140 : 500;
    writer.TextOut(200, baseline, id);
    if (!strip) {
        constexpr std::pair<int32_t, std::string_view> kTokens[] = {
            {1000, "~RTIN"}, {2000, "~R.2"}, {3300, "~6"}, {4500, "~7"}, {5600, "~5"}, {6700, "~8"}};
        for (const auto& [x, token] : kTokens) writer.TextOut(x, baseline, token);
    }
    return writer.Finish();
}

// The images of each page of `pdf`, top to bottom and left to right within
// a row: each image's words from its id on, joined by blanks.
std::vector<Names> ImagesOf(const std::string& pdf) {
    std::vector<Names> pages;
    for (const test_pdf::Page& page : test_pdf::Pages(pdf)) {
        std::vector<test_pdf::Word> words = page.Words;
        const auto row = [](const test_pdf::Word& word) { return std::lround(word.YMin / 2); };
        std::sort(words.begin(), words.end(), [&](const test_pdf::Word& a, const test_pdf::Word& b) {
            return row(a) != row(b) ? row(a) < row(b) : a.XMin < b.XMin;
        });
        Names images;
        for (const test_pdf::Word& word : words) {
            if (images.empty() || kRoadImageIds.contains(word.Text)) {
                images.push_back(word.Text);
                continue;
            }
            images.back() += " " + word.Text;
        }
        pages.push_back(images);
    }
    return pages;
}

class FormRoadTest : public TaxChildTest {
protected:
    void Click(std::string_view button) { QTest::mouseClick(&Button(button), Qt::LeftButton); }

    // Types `text` into the edit of `field` in place of what it holds and
    // leaves it with Tab.
    static void Type(TTaxChild& form, std::string_view field, std::string_view text) {
        auto* edit = qobject_cast<QLineEdit*>(form.EditorOf(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        edit->selectAll();
        if (!edit->text().isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, platform::ui::ToQString(text));
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    static void Enter(TTaxChild& form, const RoadReturn& road) {
        Type(form, "TIN", road.tin);
        Type(form, "Name1", road.name);
        Type(form, "Street", "1 MAIN ST");
        Type(form, "City", "SACRAMENTO");
        Type(form, "Zip", "95814");
        // The state's look-up list is not this test's concern.
        form.GetDataSet().FieldByName("State").SetAsString("CA");
        Type(form, "Origination", road.origination);
        Type(form, "Desc1", road.property);
        Type(form, "Interest", road.interest);
        Type(form, "Refund", road.refund);
        auto* check = qobject_cast<QCheckBox*>(form.EditorOf("PropertyIndicator"));
        ASSERT_NE(check, nullptr);
        if (check->isChecked() != road.propertyIndicator) QTest::mouseClick(check, Qt::LeftButton);
    }

    // Types each road return into the window and posts it with OK.
    void EnterRoadReturns(TTaxChild& form) {
        platform::TDataSet& returns = form.GetDataSet();
        for (const RoadReturn& road : kRoadReturns) {
            Click("sbNewRecipient");
            ASSERT_EQ(returns.State(), platform::dsInsert);
            Enter(form, road);
            Click("sbOK");
            QApplication::processEvents();
            ASSERT_EQ(returns.State(), platform::dsBrowse) << road.name;
        }
    }

    // The payee records of every e-filed return of the window's table.
    std::vector<std::string> PayeeRecords(TTaxChild& form) {
        datamodel::RecordingMainWindow mainWindow;
        const std::unique_ptr<FireFormWriter> made = FireFormWriter::Make(
            form.Description().returnTypeCode, efile::MagServices{dialogs_, mainWindow});
        if (!made) throw std::logic_error("no writer for the road form");
        efile::TMagBase& writer = made->Writer();
        writer.RecordBuffer.assign(efile::kFireRecordLength, ' ');
        EfileWalkSettings settings;
        settings.TaxYear = "2024";
        settings.TaxYearNumber = 2024;
        EfileReturnWalk walk(form.Description(), form.ReturnTable(), *made, dialogs_, std::move(settings));
        std::vector<std::string> records;
        walk.Run({}, [&] {
            writer.WriteBRecord();
            records.push_back(writer.RecordBuffer);
        });
        return records;
    }

    FormRoadTest() {
        findForm_ = [this](std::string_view name) -> QWidget* { return name == "fmTwoPass" ? twoPass_.get() : nullptr; };
    }
    ~FormRoadTest() override { twoPass_.reset(); }

    TTaxChild& OpenRoad() {
        Start();
        twoPass_ = std::make_unique<TfmTwoPass>(ImportDialogServicesOf(Services(), *window_));
        TTaxChild* form = Open(qytest::kTestBoxesFormType);
        if (form == nullptr) throw std::logic_error("no road form window");
        if (&form->Description() != &qytest::TestRoadFormDescription())
            throw std::logic_error("the catalog did not answer the road form");
        qytest::kTestRoadFormHooks.calls.clear();
        return *form;
    }

    qytest::RoadTestForm road_;
    // The program's rollup question, as the main window keeps it.
    std::unique_ptr<TfmTwoPass> twoPass_;
};

TEST_F(FormRoadTest, TypedReturnsAreVerifiedAndReadBackFromTheirPayeeRecords) {
    TTaxChild& form = OpenRoad();

    // Entry: each return typed and posted with the OK button.
    ASSERT_NO_FATAL_FAILURE(EnterRoadReturns(form));
    shell::testing::ExpectWindowLooksRight(*window_, "FormRoad");
    std::vector<std::string> posted;
    for (const qytest::HookCall& call : qytest::kTestRoadFormHooks.calls)
        if (call.hook == "BeforePost") posted.push_back(call.name + "/" + call.detail);
    EXPECT_EQ(posted, (std::vector<std::string>{"JANE DOE/everything", "JOHN ROE/everything"}));

    // Verify from the Tools menu: the form's own line for each return and
    // nothing else, since both returns pass the rules.
    dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n1098 - ACME\r\n\r\nOkay to proceed?",
                              "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    form.ToolsMenuOpened();
    QAction* verify = form.Menus().Tools->findChild<QAction*>(QStringLiteral("muMainToolsVerify"));
    ASSERT_NE(verify, nullptr);
    ASSERT_TRUE(verify->isEnabled());
    verify->trigger();
    QApplication::processEvents();
    std::vector<std::string> returnLines;
    for (const std::string& line : form.ErrorLog().Lines())
        if (line.rfind("ID # ", 0) == 0) returnLines.push_back(line);
    EXPECT_EQ(returnLines, (std::vector<std::string>{"ID # 1: " + std::string(qytest::RecordingFormHooks::kVerifyLine),
                                                    "ID # 2: " + std::string(qytest::RecordingFormHooks::kVerifyLine)}));

    // FIRE: each return's payee record reads back to what was typed.
    const std::vector<std::string> records = PayeeRecords(form);
    ASSERT_EQ(records.size(), std::size(kRoadReturns));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const RoadReturn& road = kRoadReturns[i];
        SCOPED_TRACE(road.name);
        const RiridePayee payee = ReadRiridePayee(records[i], form.Description(), true);
        EXPECT_EQ(payee.TIN, road.tin);
        EXPECT_EQ(platform::TrimStr(payee.Name1), road.name);
        EXPECT_EQ(platform::TrimStr(payee.Name2), qytest::RecordingFormHooks::kFireName2);
        const auto amount = [&](std::string_view field) -> int64_t {
            for (const RiridePayee::Amount& read : payee.Amounts)
                if (read.Field == field) return read.Value.Scaled();
            return -1;
        };
        EXPECT_EQ(amount("Interest"), road.interestScaled);
        EXPECT_EQ(amount("Refund"), road.refundScaled);
        ASSERT_EQ(payee.Dates.size(), 1u);
        EXPECT_EQ(payee.Dates[0].Field, "Origination");
        EXPECT_EQ(payee.Dates[0].Value, platform::EncodeDate(road.year, road.month, road.day));
        ASSERT_EQ(payee.Texts.size(), 1u);
        EXPECT_EQ(platform::TrimStr(payee.Texts[0].Value), road.recordProperty);
        ASSERT_EQ(payee.Flags.size(), 1u);
        EXPECT_EQ(payee.Flags[0].Set, road.propertyIndicator);
    }
}

// Print Forms, one press of Print for each copy of the road form's print
// dialog, to PDF: each copy's job holds the typed values on
// its images, as many images a sheet as the copy's sheet takes.
TEST_F(FormRoadTest, PrintFormsWritesTheTypedReturnsOnEachCopysSheet) {
    Names loads;
    formImages_ = [&loads](std::string_view id, platform::print::TMetafile& image) {
        loads.emplace_back(id);
        if (!kRoadImageIds.contains(id)) return false;
        image.LoadFromBytes(RoadImage(id));
        return true;
    };
    TTaxChild& form = OpenRoad();
    ASSERT_NO_FATAL_FAILURE(EnterRoadReturns(form));
    datamodel::CreateIndiciaTable(datamodel::kCurrentYearDatabaseName);
    dm_->Indicia().Open();
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("TaxYear").SetAsString("2024");
    client.FieldByName("Name1").SetAsString("ACME");
    client.Post();
    platform::testing::TempDir jobs;
    program_.PdfFolder = jobs.Path().string();
    program_.PrefPdfOutputFolder = jobs.Path().string();

    // What each return's image reads after its id: the TIN as an SSN, the
    // name (the second line of the address block, whose three lines sit at
    // its foot), a zero amount blank, the indicator's box ticked or not.
    const std::string jane = "412-34-5678 JANE DOE 1500.00 20.00 LOT 7 +";
    const std::string john = "512-34-5679 JOHN ROE 820.45 UNIT 4B ,";
    const auto with = [](std::string_view id, const std::string& values) { return std::string(id) + " " + values; };
    struct Case {
        const char* what;
        std::vector<GdiBox> boxes;
        std::string label;
        double pageHeight;
        std::vector<Names> pages;
    };
    const std::vector<Case> cases = {
        {"drawn copy A: three to a sheet, the strip below each form",
         {GdiBox::A},
         "A",
         11,
         {{with("BOXA", jane), "BOXADNC", with("BOXA", john), "BOXADNC"}}},
        {"copy B and its instructions: one return a sheet",
         {GdiBox::B, GdiBox::BInstructions},
         "B",
         11,
         {{with("BOXB", jane), with("BOXI", jane)}, {with("BOXB", john), with("BOXI", john)}}},
        {"copy C: three to a sheet, the last filled up with an empty form",
         {GdiBox::C},
         "C",
         11,
         {{with("BOXC", jane), with("BOXC", john), "BOXC"}}},
        {"the 2 x 2 sheet: four images of a return",
         {GdiBox::FourUp},
         "4UP",
         11,
         {{with("BOXB", jane), with("BOXC", jane), with("BOXB", jane), with("BOXC", jane)},
          {with("BOXB", john), with("BOXC", john), with("BOXB", john), with("BOXC", john)}}},
        {"the mailer: three images of a return on legal paper",
         {GdiBox::PressureSeal},
         "Pressure Seal",
         14,
         {{with("BOXI", jane), with("BOXB", jane), with("LEGPSEAL", jane)},
          {with("BOXI", john), with("BOXB", john), with("LEGPSEAL", john)}}},
    };
    const auto jobOf = [&](const Case& c) {
        return shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                   platform::ui::FromQString(form.windowTitle()) + " (" + c.label + ")");
    };

    // The printer setup answered with an office printer beside the PDF
    // printer (its jobs are PDF files in the PDF folder, without the PDF
    // printer's questions of files per recipient); after each press the
    // notice of the job's file.
    store_->CreateKey("Printers\\Office Laser")
        .SetValue("Port", platform::settings::SettingsValue::OfString("lpd://10.0.0.5/q"));
    printer_->Refresh();
    platform::ui::PrinterSetupRequest setup;
    setup.Printers = printer_->Printers().Captions();
    setup.PrinterIndex = printer_->Printers().DefaultIndex();
    dialogs_.ExpectPrinterSetup(
        setup, platform::ui::PrinterSetupChoice{printer_->Printers().IndexOf("Office Laser"), 1, false});
    ExpectPrintFontsNotice(dialogs_);
    for (const Case& c : cases) ExpectPrintedFileNotice(dialogs_, {jobOf(c)});
    std::vector<std::string> messages;
    bool shown = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TGDIDlg*>(modal);
        if (dialog == nullptr) modal->close();
        ASSERT_NE(dialog, nullptr) << "the print dialog was expected";
        shown = true;
        // Out of the timer that found the dialog, so that the prompts of
        // the runs are answered by timers in their turn.
        QMetaObject::invokeMethod(
            qApp,
            [&, dialog] {
                shell::testing::ExpectWindowLooksRight(*dialog, "GdiPrintRoad");
                for (const Case& c : cases) {
                    // A check box answers a click on its box.
                    for (GdiBox box : c.boxes) {
                        QCheckBox& check = dialog->Box(box);
                        QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(check.height() / 2, check.height() / 2));
                    }
                    QTest::mouseClick(&dialog->PrintButton(), Qt::LeftButton);
                    messages.push_back(platform::ui::FromQString(dialog->MessageLabel().text()));
                }
                QTest::mouseClick(&dialog->CancelButton(), Qt::LeftButton);
            },
            Qt::QueuedConnection);
    });
    form.FileMenuOpened();
    QAction* printForms = form.Menus().File->findChild<QAction*>(QStringLiteral("muMainFilePrintForms"));
    ASSERT_NE(printForms, nullptr);
    ASSERT_TRUE(printForms->isEnabled());
    printForms->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(shown);
    EXPECT_EQ(messages, Names(cases.size(), "Total returns printed for each designated form: 2"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string job = jobOf(c);
        ASSERT_TRUE(std::filesystem::exists(job)) << job;
        EXPECT_EQ(ImagesOf(job), c.pages);
        for (const test_pdf::Page& page : test_pdf::Pages(job)) {
            EXPECT_NEAR(page.Width, 8.5 * 72, 0.5);
            EXPECT_NEAR(page.Height, c.pageHeight * 72, 0.5);
        }
    }
    for (const std::string& id : loads) EXPECT_TRUE(kRoadImageIds.contains(id)) << id;
}

TEST_F(FormRoadTest, ATextLineOfDatesAndNumbersBecomesAReturn) {
    TTaxChild& form = OpenRoad();
    platform::testing::TempDir folder;
    const std::string textFolder = folder.Path().string() + "/";
    program_.PrefTextDirectory = textFolder;
    const std::string textFile = textFolder + "ROAD.TXT";
    // The date in six digits, MMDDYY; no client id, so no filter is asked.
    std::ofstream(textFile, std::ios::binary)
        << "ANN LEE,3 ELM ST,DAVIS,CA,95616,SSN,612-34-5670,041524,2,12.5,300.00,5.00,\r\n";
    dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"ACME\"", textFolder, "", kTextImportOpenFilter,
                            textFile);
    dialogs_.ExpectMessageBox(TextImportConfirmText("ROAD.TXT", textFolder, 1) + "\r\n\r\nOkay to import?",
                              "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    bool rollupShown = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TfmTwoPass*>(modal);
        if (dialog == nullptr) modal->close();
        ASSERT_NE(dialog, nullptr) << "the rollup question was expected";
        rollupShown = true;
        QTest::mouseClick(&dialog->Item(TfmTwoPass::kAppend), Qt::LeftButton);
        dialog->accept();
    });
    form.FileMenuOpened();
    QAction* import = form.Menus().File->findChild<QAction*>(QStringLiteral("muMainFileImportText"));
    ASSERT_NE(import, nullptr);
    ASSERT_TRUE(import->isEnabled());
    import->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(rollupShown);

    zod::TZODTable& returns = form.ReturnTable();
    returns.First();
    ASSERT_FALSE(returns.Eof());
    EXPECT_EQ(platform::TrimStr(returns.FieldByName("Name1").AsString()), "ANN LEE");
    EXPECT_EQ(returns.FieldByName("TIN").AsString(), "612345670");
    EXPECT_EQ(returns.FieldByName("Origination").AsDateTime(), platform::EncodeDate(2024, 4, 15));
    EXPECT_EQ(returns.FieldByName("NumProperties").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(returns.FieldByName("MntPaidPct").AsFloat(), 12.5);
    EXPECT_EQ(returns.FieldByName("Interest").AsCurrency(), 3'000'000);
    EXPECT_EQ(returns.FieldByName("Refund").AsCurrency(), 50'000);
    returns.Next();
    EXPECT_TRUE(returns.Eof()) << "one line, one return";
    const std::vector<qytest::HookCall> expectedCalls = {{"ImportLine", "ANN LEE", "ANN LEE"},
                                                         {"BeforePost", "ANN LEE", "stamps only"}};
    std::vector<qytest::HookCall> importCalls;
    for (const qytest::HookCall& call : qytest::kTestRoadFormHooks.calls)
        if (call.hook == "ImportLine" || call.hook == "BeforePost") importCalls.push_back(call);
    EXPECT_EQ(importCalls, expectedCalls);
}

} // namespace
} // namespace formkit::testing
