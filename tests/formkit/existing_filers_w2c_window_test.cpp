// The existing-filers window set up for the employers of a W-2c
// corrections file, as the corrections writer sets it up: its seven
// columns with their widths (the EIN centred), two employers' rows made
// from records the writer wrote, the caption and total, in view mode; the
// window's picture is kept.
#include "formkit/efile/existing_filers_window.h"

#include "datamodel/program_values.h"
#include "efile/efw2c_existing_file.h"
#include "efile/efw2c_writer.h"
#include "efile/existing_filers_dialog.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace formkit::w2c_window_testing {
namespace {

// The path runs from records to pixels: WrittenFile makes a real corrections file in a temp
// folder, ScanW2cFile turns its text into employers, W2cEmployerCells turns each employer into
// strings, and the window shows them as table rows. The expected rows are therefore tied to the
// employer values set in WrittenFile, and a change to one needs a change to the other. The
// fixture's services, program values and main window are passed to the window, which is local to
// the test and so is destroyed before them. Column and cell checks run before the window is shown;
// checks of visibility and looks run inside the modal callback.
class ExistingFilersW2cWindowTest : public ::testing::Test {
protected:
    ExistingFilersW2cWindowTest() { program_.ResourcesFolder = "/program/Resources"; }

    // A corrections file of two employers, written by the writer.
    std::string WrittenFile() {
        platform::ui::ScriptedDialogs dialogs;
        datamodel::RecordingMainWindow mainWindow;
        struct Employer {
            const char* Name;
            const char* Ein;
            const char* Code;
            const char* Kind;
            int Employees;
        };
        // These values reach the expected table rows: code R reads back as "941" and H as
        // "Household", kind T as "Tax Exempt" and an empty kind as an empty cell, and the counts 4
        // and 1 as the Employees column.
        const Employer employers[] = {{"Acme Widgets", "987654321", "R", "T", 4},
                                      {"Beta Household", "123456789", "H", "", 1}};
        for (const Employer& employer : employers) {
            // The second run appends; the scripted list answers Append.
            efile::ExistingFilersDialogFactory factory = [] {
                // Stands in for the window while the file is being written: the setters drop what
                // they are given and ShowModal returns Append at once, so the second run does not
                // wait for a person.
                class AppendAtOnce final : public efile::ExistingFilersDialog {
                public:
                    void SetCaption(std::string_view) override {}
                    void SetTotalText(std::string_view) override {}
                    void AddRow(const efile::ExistingFilerRow&) override {}
                    void SetColumns(std::span<const efile::ExistingFilersColumn>) override {}
                    void AddCells(std::span<const std::string>) override {}
                    void SelectRow(int32_t) override {}
                    void ShowFilerOnFile() override {}
                    void SetMode(int32_t) override {}
                    int32_t ShowModal() override { return efile::kExistingFilersAppend; }
                    int32_t SelectedIndex() const override { return 0; }
                };
                return std::unique_ptr<efile::ExistingFilersDialog>(std::make_unique<AppendAtOnce>());
            };
            // A new writer for each employer means no field carries over from the one before, and
            // the first writer is destroyed before the second opens the same folder.
            efile::TMagW2C writer(efile::MagServices{dialogs, mainWindow, factory});
            writer.SetFileName(folder_.Path().string());
            writer.Open();
            writer.SubmitterEIN = "123456789";
            writer.CompanyName = "Tax Transmitter Inc";
            writer.TaxYear = "2024";
            writer.EmployerEIN = employer.Ein;
            writer.EmployerName = employer.Name;
            writer.EstablishmentNumber = "0001";
            writer.EmploymentCode = employer.Code;
            writer.KindOfEmployer = employer.Kind;
            writer.WriteRCARecord();
            writer.WriteRCERecord();
            for (int i = 0; i < employer.Employees; ++i) {
                // The loop number is the last digit, so four employees get 111223330 to 111223333.
                // More than ten would make a ten-character number.
                writer.EmployeeSSN = "11122333" + std::to_string(i);
                writer.Wages = {platform::Currency::FromCents(100), platform::Currency::FromCents(200)};
                writer.WriteRCWRecord();
            }
            writer.WriteRCFRecord();
        }
        // Binary mode keeps the line ends as they were written, so the scan gets the exact bytes
        // on every platform.
        std::ifstream in(folder_.File("W2REPORT.TXT"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::string Text(const QString& text) { return platform::ui::FromQString(text); }

    platform::testing::TempDir folder_;
    shell::testing::TestServices services_;
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow mainWindow_;
};

TEST_F(ExistingFilersW2cWindowTest, ListsTheEmployersInTheW2cColumns) {
    // The text is already read from the temp folder; the path passed beside it is a fixed name,
    // not the place the file lies.
    const efile::W2cFileScan scan = efile::ScanW2cFile(WrittenFile(), "/data/SSA_W2C/W2REPORT.TXT");
    ASSERT_EQ(scan.Employers.size(), 2u);

    auto window = std::make_unique<TfrmAppend>(services_.Services(), program_, mainWindow_);
    window->SetCaption("/data/SSA_W2C/W2REPORT.TXT");
    window->SetTotalText("Total employers: 2");
    // The columns are set before any cells are added, since each row brings seven cells that must
    // match them.
    window->SetColumns(efile::W2cEmployerColumns());
    for (const efile::W2cEmployerOnFile& employer : scan.Employers) {
        const std::vector<std::string> cells = efile::W2cEmployerCells(employer);
        window->AddCells(cells);
    }
    window->SetMode(efile::kExistingFilersViewMode);

    QTableWidget& list = window->ListView1();
    struct Column {
        const char* caption;
        int width;
    };
    const Column columns[] = {{"Employer's Name", 260}, {"Estab", 43},     {"Year", 41},         {"EIN", 72},
                              {"Employees", 70},        {"Type", 95},      {"Employer Kind", 99}};
    // This stops the test on a wrong count, because Qt returns null for a header item that does
    // not exist and the loop would dereference it.
    ASSERT_EQ(list.columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(columns[c].caption);
        EXPECT_EQ(Text(list.horizontalHeaderItem(c)->text()), columns[c].caption);
        EXPECT_EQ(list.columnWidth(c), columns[c].width);
    }
    EXPECT_TRUE(list.horizontalHeaderItem(3)->textAlignment() & Qt::AlignHCenter);
    // The names were given in mixed case and are expected in capitals, as they come back from the
    // file.
    const std::vector<std::vector<std::string>> rows = {
        {"ACME WIDGETS", "0001", "2024", "987654321", "4", "941", "Tax Exempt"},
        {"BETA HOUSEHOLD", "0001", "2024", "123456789", "1", "Household", ""}};
    ASSERT_EQ(list.rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(Text(list.item(r, c)->text()), rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    EXPECT_EQ(Text(window->TotalLabel().text()), "Total employers: 2");

    bool answered = false;
    // The callback is registered before ShowModal, which does not return until the window closes.
    // The click on Cancel at its end is what lets the test go on.
    qytest::AnswerNextModal([&](QWidget* shown) {
        answered = true;
        EXPECT_EQ(shown, window.get());
        EXPECT_FALSE(window->AppendButton().isVisible());
        shell::testing::ExpectWindowLooksRight(*window, "ExistingFilersW2c");
        QTest::mouseClick(&window->CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(window->ShowModal(), efile::kExistingFilersCancel);
    // Without this flag the test could pass with the callback, and the checks in it, never run.
    EXPECT_TRUE(answered);
    EXPECT_EQ(window->SelectedIndex(), 0);
}

} // namespace
} // namespace formkit::w2c_window_testing
