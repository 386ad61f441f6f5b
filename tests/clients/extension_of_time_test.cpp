// Tests of the extension-of-time window and its command over a real year
// database, driven as a person does (the type list's and the filer list's
// check boxes through a click and the space bar, the pop-up menu, the
// buttons, the search edit's keys), every prompt scripted: the filers
// offered, the counts and OK, the search, the file "IRS8809" against the
// golden file, the control report read back from its PDF, the report
// printer and its fall-back, filers that left the Client table meanwhile,
// a failed write, Help and closing, the command without a control code,
// and the window's picture.
#include "clients/reports/extension_control_report.h"
#include "clients/extension_of_time_command.h"
#include "clients/extension_of_time_window.h"
#include "clients/reports/extension_report_printing.h"
#include "clients/extension_request_record.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/print/printer.h"
#include "platform/print/printer_description.h"
#include "platform/print/printer_list.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/variant/variant.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/printer_choice.h"
#include "tests/clients/extension_record_checker.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace clients {
namespace extension_of_time_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using platform::ui::ToQString;

constexpr std::string_view kReportTitle = TrptExtOfTime::kTitle;
constexpr uint32_t kTableNumber = 4242;
constexpr std::string_view kTableName = "00004242E";
constexpr std::string_view kReportDate = "01/31/2025";
constexpr std::string_view kReportTime = "10:15:00 AM";

// The filers stored besides the golden two: one more offered, a domestic
// one without a TIN and an inactive one (neither offered).
struct OtherFiler {
    const char* Id;
    const char* Tin;
    const char* Name1;
    bool Inactive;
};
constexpr std::array<OtherFiler, 3> kOtherFilers = {{
    {"ZETA", "555443333", "Zeta Partners", false},
    {"BLNK", "", "Blank Tin Co", false},
    {"OLD", "222334444", "Old Filer Ltd", true},
}};

// The dialog service of a test whose error message names a temporary
// file: an error box whose text begins with `prefix` is recorded and
// answered OK; every other prompt goes to the script.
class ErrorPrefixDialogs final : public platform::ui::Dialogs {
public:
    ErrorPrefixDialogs(platform::ui::ScriptedDialogs& script, std::string prefix)
        : script_(script), prefix_(std::move(prefix)) {}
    DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        if (request.Type == platform::ui::DialogType::Error && request.Text.rfind(prefix_, 0) == 0) {
            errors.push_back(request.Text);
            return DialogResult::Ok;
        }
        return script_.ShowMessageBox(request);
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest& request) override {
        return script_.AskPassword(request);
    }
    void ShowWait(std::string_view text) override { script_.ShowWait(text); }
    void HideWait() override { script_.HideWait(); }
    void Beep(platform::ui::DialogBeep sound) override { script_.Beep(sound); }
    std::optional<std::string> AskFolder(const platform::ui::FolderRequest& request) override {
        return script_.AskFolder(request);
    }
    std::optional<platform::ui::PrinterSetupChoice> AskPrinterSetup(
        const platform::ui::PrinterSetupRequest& request) override {
        return script_.AskPrinterSetup(request);
    }

    std::vector<std::string> errors;

private:
    platform::ui::ScriptedDialogs& script_;
    std::string prefix_;
};

// The size every file of the process may reach, lowered for a test and put
// back; a write beyond it fails (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

class ExtensionOfTimeTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateTransmitterTable(datamodel::kCurrentYearDatabaseName);
        program_.IrsFolder = folder_.File("IRS");
        program_.PdfFolder = folder_.File("PDF");
        std::filesystem::create_directories(program_.PdfFolder);
        program_.PrintMethod = "L";
        program_.PrefLaserReportPrinter = "Office Laser";
        outFolder_ = folder_.File("out");
        std::filesystem::create_directories(outFolder_);
        store_ = std::make_unique<platform::settings::SettingsStore>(folder_.File("settings.qys"));
        for (const char* name : {"Dots", "Office Laser"}) store_->CreateKey(std::string("Printers\\") + name);
        printer_ = std::make_unique<platform::print::Printer>(platform::print::PrinterList(*store_));
        StoreFilers();
        StoreTransmitter("22K07", "");
        dm_->Client().Open();
        dialogsInUse_ = &dialogs_;
    }
    void TearDown() override {
        window_.reset();
        EXPECT_NO_THROW(dialogs_.Verify());
        printer_.reset();
        store_.reset();
        YearDatabaseTest::TearDown();
    }

    void StoreFilers() {
        zod::TZODTable& clients = Table("Client");
        clients.Open();
        for (const testing::GoldenFiler& filer : testing::kGoldenFilers) {
            clients.Append();
            clients.FieldByName("Id").SetAsString(filer.Id);
            clients.FieldByName("TIN").SetAsString(filer.Tin);
            clients.FieldByName("Name1").SetAsString(filer.Name1);
            clients.FieldByName("Name2").SetAsString(filer.Name2);
            clients.FieldByName("Street1").SetAsString(filer.Street1);
            clients.FieldByName("City").SetAsString(filer.City);
            clients.FieldByName("State").SetAsString(filer.State);
            clients.FieldByName("Zip").SetAsString(filer.Zip);
            clients.FieldByName("ZipExt").SetAsString(filer.ZipExt);
            clients.FieldByName("Foreign").SetAsBoolean(filer.Foreign);
            clients.FieldByName("InActive").SetAsBoolean(false);
            clients.FieldByName("TaxYear").SetAsString("2024");
            clients.Post();
        }
        for (const OtherFiler& filer : kOtherFilers) {
            clients.Append();
            clients.FieldByName("Id").SetAsString(filer.Id);
            clients.FieldByName("TIN").SetAsString(filer.Tin);
            clients.FieldByName("Name1").SetAsString(filer.Name1);
            clients.FieldByName("Foreign").SetAsBoolean(false);
            clients.FieldByName("InActive").SetAsBoolean(filer.Inactive);
            clients.FieldByName("TaxYear").SetAsString("2024");
            clients.Post();
        }
        clients.Close();
    }
    void DeleteFiler(std::string_view id) {
        zod::TZODTable& clients = Table("Client");
        clients.SetIndexName("CLIENT");
        clients.Open();
        ASSERT_TRUE(clients.FindKey(std::array{platform::Variant::FromString(std::string(id))})) << id;
        clients.Delete();
        clients.Close();
    }
    void StoreTransmitter(std::string_view tcc, std::string_view tcc42) {
        zod::TZODTable& table = dm_->Transmitter();
        if (!table.Active()) table.Open();
        if (table.IsEmpty())
            table.Append();
        else
            table.Edit();
        table.FieldByName("TCC").SetAsString(std::string(tcc));
        table.FieldByName("TCC42").SetAsString(std::string(tcc42));
        table.FieldByName("Name1").SetAsString("Pier Filing Services");
        table.FieldByName("Address").SetAsString("1 Harbor Way");
        table.FieldByName("City").SetAsString("Boston");
        table.FieldByName("State").SetAsString("MA");
        table.FieldByName("Zip").SetAsString("02110");
        table.Post();
    }

    ExtensionOfTimeServices Services() {
        return ExtensionOfTimeServices{
            .DataModule = *dm_,
            .Program = program_,
            .MainWindow = mainWindow_,
            .Dialogs = *dialogsInUse_,
            .Settings = *store_,
            .Printer = *printer_,
            .ShowHelp = [this](int32_t topic) { helpTopics_.push_back(topic); },
            .ReportClock = {[] { return std::string(kReportDate); }, [] { return std::string(kReportTime); }},
            .MemoryTableNumber = [] { return kTableNumber; },
        };
    }

    TfmExtensionOfTime& MakeWindow() {
        window_ = std::make_unique<TfmExtensionOfTime>(Services());
        testing::ShowActive(*window_);
        return *window_;
    }

    template <typename T>
    T& Child(std::string_view name) {
        T* child = window_->findChild<T*>(ToQString(name));
        if (child == nullptr) throw std::logic_error("no child " + std::string(name));
        return *child;
    }

    // Clicks the type's item and presses the space bar: its check turns.
    void ToggleType(int index) {
        QListWidget& list = window_->TypeList();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(index)).center());
        QTest::keyClick(&list, Qt::Key_Space);
    }
    // Clicks where the type's check box is drawn.
    void ClickTypeCheckBox(int index) {
        QListWidget& list = window_->TypeList();
        const QRect rect = list.visualItemRect(list.item(index));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
    }
    int FilerRow(std::string_view id) {
        QTableWidget& list = window_->FilerList();
        for (int row = 0; row < list.rowCount(); ++row)
            if (FromQString(list.item(row, 0)->text()) == id) return row;
        throw std::logic_error("no filer " + std::string(id));
    }
    // Clicks the filer's Client ID and presses the space bar.
    void ToggleFiler(std::string_view id) {
        QTableWidget& list = window_->FilerList();
        QTableWidgetItem* item = list.item(FilerRow(id), 0);
        list.scrollToItem(item);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
        QTest::keyClick(&list, Qt::Key_Space);
    }
    // The filers and types of the golden file checked.
    void CheckGoldenSelection() {
        for (const int type : testing::kGoldenTypes) ToggleType(type);
        for (const testing::GoldenFiler& filer : testing::kGoldenFilers) ToggleFiler(filer.Id);
    }
    void ChooseFromPopup(std::string_view actionName) {
        QTableWidget& list = window_->FilerList();
        const QPoint at(10, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
        QMenu& menu = window_->FilerPopup();
        ASSERT_TRUE(menu.isVisible());
        QAction* action = menu.findChild<QAction*>(ToQString(actionName));
        ASSERT_NE(action, nullptr) << actionName;
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
        EXPECT_FALSE(menu.isVisible());
    }
    std::vector<std::string> ListedIds() {
        std::vector<std::string> ids;
        QTableWidget& list = window_->FilerList();
        for (int row = 0; row < list.rowCount(); ++row) ids.push_back(FromQString(list.item(row, 0)->text()));
        return ids;
    }
    std::string Panes() {
        return FromQString(window_->FilersPane().text()) + " | " + FromQString(window_->RecordsPane().text());
    }

    // OK with the folder dialog answered `folder` and the report question
    // `report`; `then` scripts the prompts that follow.
    void ClickOk(const std::string& folder, DialogResult report, const std::function<void()>& then = {}) {
        dialogs_.ExpectFolder(TfmExtensionOfTime::kFolderDialogTitle, window_->StartFolder(), folder);
        dialogs_.ExpectMessageBox(TfmExtensionOfTime::kReportQuestion, TfmExtensionOfTime::kCaption,
                                  DialogButtons::YesNo, DialogIcon::Question, report);
        if (then) then();
        QTest::mouseClick(&window_->OkButton(), Qt::LeftButton);
    }
    // The printer setup that offers `name` (index in the list), answered
    // with that printer, or cancelled.
    void ExpectPrinterSetup(int offered, std::optional<int> chosen) {
        printer_->Refresh();
        platform::ui::PrinterSetupRequest request;
        request.Printers = printer_->Printers().Captions();
        request.PrinterIndex = offered;
        request.PaperSize = 1;
        std::optional<platform::ui::PrinterSetupChoice> answer;
        if (chosen) answer = platform::ui::PrinterSetupChoice{*chosen, 1, false};
        dialogs_.ExpectPrinterSetup(request, answer);
    }
    int PrinterIndex(std::string_view name) { return printer_->Printers().IndexOf(name); }

    std::string OutFile() const { return (std::filesystem::path(outFolder_) / "IRS8809").string(); }
    std::string ReportPdf(bool pdfPrinter = false) const {
        return shell::PrintJobFile(program_, pdfPrinter, kReportTitle);
    }
    // The words of every page of `pdf`, one string with a blank after each.
    static std::string PdfText(const std::string& pdf) {
        std::string text;
        for (const test_pdf::Page& page : test_pdf::Pages(pdf))
            for (const test_pdf::Word& word : page.Words) text += Unescaped(word.Text) + " ";
        return text;
    }
    // A word as pdftotext writes it into its XHTML.
    static std::string Unescaped(std::string word) {
        static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
            {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
        for (const auto& [entity, plain] : kEntities) {
            for (size_t at = word.find(entity); at != std::string::npos; at = word.find(entity, at + plain.size()))
                word.replace(at, entity.size(), plain);
        }
        return word;
    }
    // The words of `page` on the line of the word `first`, left to right.
    static std::string LineOf(const test_pdf::Page& page, const std::string& first) {
        const test_pdf::Word* anchor = page.Find(first);
        if (anchor == nullptr) return "<no " + first + ">";
        std::vector<const test_pdf::Word*> words;
        for (const test_pdf::Word& word : page.Words)
            if (std::abs(word.YMin - anchor->YMin) < 2) words.push_back(&word);
        std::sort(words.begin(), words.end(),
                  [](const test_pdf::Word* a, const test_pdf::Word* b) { return a->XMin < b->XMin; });
        std::string line;
        for (const test_pdf::Word* word : words) line += (line.empty() ? "" : " ") + Unescaped(word->Text);
        return line;
    }
    std::vector<std::pair<std::string, std::string>> Trays() const { return mainWindow_.TrayMessages(); }
    bool TrayShows(std::string_view title) const {
        const auto& trays = mainWindow_.TrayMessages();
        return !trays.empty() && trays.back().first == title;
    }
    bool MemoryTableExists() {
        zod::TZODTable probe;
        probe.SetInMemory(true);
        probe.SetTableName(std::string(kTableName));
        return probe.GetExists();
    }

    std::string outFolder_;
    std::unique_ptr<platform::settings::SettingsStore> store_;
    std::unique_ptr<platform::print::Printer> printer_;
    platform::ui::Dialogs* dialogsInUse_ = nullptr;
    std::unique_ptr<TfmExtensionOfTime> window_;
    std::vector<int32_t> helpTopics_;
};

// Showing: active filers with a TIN, and foreign ones, in Client ID order;
// the transmitter; the panes emptied and filled with zero counts; OK off;
// the types with the paper-only one disabled; the hints; the picture.
TEST_F(ExtensionOfTimeTest, OffersActiveFilersWithATinOrForeignAndShowsTheTransmitter) {
    MakeWindow();
    EXPECT_EQ(FromQString(window_->windowTitle()), "Extension of Time to File");
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"ACME", "NORD", "ZETA"}));
    QTableWidget& list = window_->FilerList();
    EXPECT_EQ(FromQString(list.item(FilerRow("ZETA"), 1)->text()), "Zeta Partners");
    EXPECT_EQ(FromQString(list.item(FilerRow("ACME"), 2)->text()), "123456789");
    EXPECT_EQ(FromQString(list.item(FilerRow("NORD"), 2)->text()), "");
    for (int column = 0; column < 3; ++column) {
        static constexpr const char* kCaptions[] = {"Client ID", "Name", "Taxpayer ID"};
        EXPECT_EQ(FromQString(list.horizontalHeaderItem(column)->text()), kCaptions[column]);
    }
    EXPECT_LE(list.columnWidth(0), 100);
    EXPECT_EQ(FromQString(Child<QLabel>("TCC").text()), "22K07");
    EXPECT_EQ(FromQString(Child<QLabel>("Name1").text()), "Pier Filing Services");
    EXPECT_EQ(FromQString(Child<QLabel>("City").text()), "Boston");
    EXPECT_EQ(FromQString(Child<QGroupBox>("gbTransmitter").title()), " Transmitter Information ");
    EXPECT_EQ(FromQString(Child<QGroupBox>("gbTypes").title()), " &Type of Returns ");
    EXPECT_EQ(Panes(), "Total clients selected = 0 | Extension file record count = 0");
    EXPECT_EQ(shell::Hint(window_->FilersPane()), "Number of clients selected below|");
    EXPECT_EQ(shell::Hint(window_->RecordsPane()), "Number of extension records in this transmittal|");
    EXPECT_EQ(shell::Hint(Child<QLabel>("SearchPicture")), "Locate a Client ID|Incremental Search Utility");
    EXPECT_EQ(shell::Hint(window_->SelectAllButton()), "Select all clients|");
    EXPECT_EQ(shell::Hint(window_->DeselectAllButton()), "Deselect all clients|");
    EXPECT_EQ(shell::Hint(window_->PrintButton()), "Preview/Print a Control Report|");
    EXPECT_FALSE(window_->OkButton().isEnabled());
    EXPECT_FALSE(window_->PrintButton().isVisible());
    EXPECT_TRUE(window_->SelectAllButton().isEnabled());
    EXPECT_EQ(FromQString(window_->CancelButton().text()), "Cancel");
    QListWidget& types = window_->TypeList();
    ASSERT_EQ(types.count(), 9);
    for (int i = 0; i < types.count(); ++i) {
        EXPECT_EQ(FromQString(types.item(i)->text()), kExtensionReturnTypes[static_cast<size_t>(i)]);
        EXPECT_EQ(static_cast<bool>(types.item(i)->flags() & Qt::ItemIsEnabled), i != 0) << i;
    }
    // The folder dialog starts in the IRS folder, made when missing.
    EXPECT_EQ(window_->StartFolder(), program_.IrsFolder);
    EXPECT_TRUE(std::filesystem::is_directory(program_.IrsFolder));
    // The work query is open while the window shows, closed when it closes.
    EXPECT_TRUE(dm_->ZODWorkQuery().Active());

    CheckGoldenSelection();
    shell::testing::ExpectWindowLooksRight(*window_, "ExtensionOfTime");
    for (const char* name : {"TypeList", "LView", "gbTransmitter", "lbNote", "StatusFilers", "StatusRecords",
                             "SearchPicture", "lbSearch", "SearchEdit", "bSelectAll", "bDeselectAll", "bOK",
                             "bCancel", "bHelp"}) {
        EXPECT_TRUE(Child<QWidget>(name).isVisible()) << name;
    }
    window_->reject();
    EXPECT_FALSE(dm_->ZODWorkQuery().Active());
}

// Every check and selection command recounts: OK only with a type and a
// filer, the panes and the record count, the cancel button back to
// "Cancel".
TEST_F(ExtensionOfTimeTest, CountsFollowEveryCheckAndOkNeedsATypeAndAFiler) {
    MakeWindow();
    struct Step {
        const char* what;
        std::function<void()> act;
        int filers;
        int records;
        bool ok;
        bool recounts = true;
    };
    const std::vector<Step> steps = {
        {"a type alone", [&] { ToggleType(1); }, 0, 0, false},
        {"one filer", [&] { ToggleFiler("ACME"); }, 1, 1, true},
        {"Select All button", [&] { QTest::mouseClick(&window_->SelectAllButton(), Qt::LeftButton); }, 3, 3, true},
        {"a second type", [&] { ToggleType(2); }, 3, 6, true},
        {"the paper-only type cannot be checked", [&] { ClickTypeCheckBox(0); }, 3, 6, true, false},
        {"pop-up Select None", [&] { ChooseFromPopup("SelectNone1"); }, 0, 0, false},
        {"pop-up Select All", [&] { ChooseFromPopup("SelectAll1"); }, 3, 6, true},
        {"one filer unchecked", [&] { ToggleFiler("ZETA"); }, 2, 4, true},
        {"both types unchecked", [&] {
             ToggleType(1);
             ToggleType(2);
         }, 2, 0, false},
        {"a type again", [&] { ToggleType(8); }, 2, 2, true},
        {"Deselect All button", [&] { QTest::mouseClick(&window_->DeselectAllButton(), Qt::LeftButton); }, 0, 0,
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        window_->CancelButton().setText(QStringLiteral("Close"));
        step.act();
        EXPECT_EQ(Panes(), "Total clients selected = " + std::to_string(step.filers) +
                               " | Extension file record count = " + std::to_string(step.records));
        EXPECT_EQ(window_->RecordCount(), step.records);
        EXPECT_EQ(window_->OkButton().isEnabled(), step.ok);
        // A click that changes nothing leaves the caption alone.
        EXPECT_EQ(FromQString(window_->CancelButton().text()), step.recounts ? "Cancel" : "Close");
        EXPECT_FALSE(window_->PrintButton().isVisible());
    }
    EXPECT_EQ(window_->TypeList().item(0)->checkState(), Qt::Unchecked);
}

// Without filers to offer, the selection buttons stay disabled.
TEST_F(ExtensionOfTimeTest, SelectionButtonsNeedFilersToSelect) {
    Exec("UPDATE CLIENT SET InActive=TRUE");
    MakeWindow();
    EXPECT_TRUE(ListedIds().empty());
    EXPECT_FALSE(window_->SelectAllButton().isEnabled());
    EXPECT_FALSE(window_->DeselectAllButton().isEnabled());
    ToggleType(1);
    EXPECT_FALSE(window_->OkButton().isEnabled());
}

// The search edit upper-cases what is typed and selects the first Client
// ID that begins with it; the label and the picture give it the focus.
TEST_F(ExtensionOfTimeTest, SearchSelectsTheFirstClientIdBeginningWithTheText) {
    MakeWindow();
    QLineEdit& edit = window_->SearchEdit();
    QTableWidget& list = window_->FilerList();
    QTest::mouseClick(&Child<QLabel>("lbSearch"), Qt::LeftButton);
    EXPECT_TRUE(edit.hasFocus());
    struct Case {
        const char* keys;
        const char* shown;
        const char* selected;
    };
    const Case cases[] = {{"z", "Z", "ZETA"}, {"e", "ZE", "ZETA"}, {"q", "ZEQ", "ZETA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        QTest::keyClicks(&edit, QString::fromLatin1(c.keys));
        EXPECT_EQ(FromQString(edit.text()), c.shown);
        EXPECT_EQ(FromQString(list.item(list.currentRow(), 0)->text()), c.selected);
    }
    edit.clear();
    list.setFocus();
    QTest::mouseClick(&Child<QLabel>("SearchPicture"), Qt::LeftButton);
    EXPECT_TRUE(edit.hasFocus());
    QTest::keyClicks(&edit, QStringLiteral("n"));
    EXPECT_EQ(FromQString(list.item(list.currentRow(), 0)->text()), "NORD");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QStringLiteral("a"));
    EXPECT_EQ(FromQString(list.item(list.currentRow(), 0)->text()), "ACME");
}

// OK with No to the report: six lines grouped by filer, byte for byte the
// golden file; the folder kept; the tray names the file; the Client index
// put back; "Close".
TEST_F(ExtensionOfTimeTest, OkWritesTheGoldenFileAndNamesItInTheTray) {
    MakeWindow();
    CheckGoldenSelection();
    EXPECT_EQ(window_->RecordCount(), 6);
    dm_->Client().SetIndexName("IX_NAME");
    ClickOk(outFolder_, DialogResult::No);

    const std::optional<std::string> written = testing::ReadWholeFile(OutFile());
    ASSERT_TRUE(written.has_value());
    for (const std::string& line : testing::FileLines(*written))
        EXPECT_TRUE(testing::RecordLineProblems(line).empty()) << ::testing::PrintToString(line);
    if (const std::optional<std::string> golden = testing::GoldenRequestFile()) {
        EXPECT_EQ(*written, *golden);
    }
    EXPECT_EQ(window_->Lines().size(), 6u);
    EXPECT_EQ(window_->FileName(), OutFile());
    EXPECT_EQ(window_->RecordCount(), 6);
    EXPECT_EQ(Trays().back(), (std::pair<std::string, std::string>{"Transmittal successfully written to", OutFile()}));
    EXPECT_EQ(dm_->Client().GetIndexName(), "IX_NAME");
    EXPECT_EQ(FromQString(window_->CancelButton().text()), "Close");
    EXPECT_TRUE(window_->CancelButton().hasFocus());
    EXPECT_FALSE(std::filesystem::exists(ReportPdf()));
    const platform::settings::RegIniFile ini(*store_, "QUILLORY");
    EXPECT_EQ(ini.ReadString("Efile\\RA2024", "RIRIDEDIR", ""), outFolder_);
    EXPECT_EQ(window_->StartFolder(), outFolder_);
    // Only the file: no temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outFolder_), std::filesystem::directory_iterator()),
              1);

    // A second run replaces the file whole; the stored folder is where
    // the dialog starts.
    ToggleType(8);
    EXPECT_EQ(FromQString(window_->CancelButton().text()), "Cancel");
    ClickOk(outFolder_, DialogResult::No);
    EXPECT_EQ(testing::FileLines(testing::ReadWholeFile(OutFile()).value_or("")).size(), 4u);
}

// Cancel in the folder dialog ends OK before anything is asked or written.
TEST_F(ExtensionOfTimeTest, CancellingTheFolderWritesNothing) {
    MakeWindow();
    CheckGoldenSelection();
    dialogs_.ExpectFolder(TfmExtensionOfTime::kFolderDialogTitle, program_.IrsFolder, std::nullopt);
    QTest::mouseClick(&window_->OkButton(), Qt::LeftButton);
    EXPECT_FALSE(std::filesystem::exists(OutFile()));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(program_.IrsFolder) / "IRS8809"));
    EXPECT_EQ(FromQString(window_->CancelButton().text()), "Cancel");
    const platform::settings::RegIniFile ini(*store_, "QUILLORY");
    EXPECT_EQ(ini.ReadString("Efile\\RA2024", "RIRIDEDIR", "<none>"), "<none>");
}

// A folder kept by the e-file options is where the dialog starts.
TEST_F(ExtensionOfTimeTest, TheFolderDialogStartsInTheStoredFolder) {
    {
        platform::settings::RegIniFile ini(*store_, "QUILLORY");
        ini.WriteString("Efile\\RA2024", "RIRIDEDIR", outFolder_);
    }
    EXPECT_EQ(MakeWindow().StartFolder(), outFolder_);
    window_.reset();
    {
        platform::settings::RegIniFile ini(*store_, "QUILLORY");
        ini.WriteString("Efile\\RA2024", "RIRIDEDIR", folder_.File("gone"));
    }
    EXPECT_EQ(MakeWindow().StartFolder(), program_.IrsFolder);
}

// Yes to the report: the file, then the report on the report printer the
// setup confirms, and the printer named in the tray instead of the file.
TEST_F(ExtensionOfTimeTest, YesPrintsTheControlReportInsteadOfTheTrayMessage) {
    MakeWindow();
    CheckGoldenSelection();
    const int laser = PrinterIndex("Office Laser");
    ASSERT_GE(laser, 0);
    ClickOk(outFolder_, DialogResult::Yes, [&] { ExpectPrinterSetup(laser, laser); });

    ASSERT_TRUE(std::filesystem::exists(OutFile()));
    for (const auto& tray : Trays()) EXPECT_NE(tray.first, "Transmittal successfully written to");
    EXPECT_EQ(Trays().back(), (std::pair<std::string, std::string>{"Control Report is printing on", "Office Laser"}));
    EXPECT_EQ(FromQString(window_->CancelButton().text()), "Close");

    const std::string pdf = ReportPdf();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].Width, 612, 1);
    EXPECT_NEAR(pages[0].Height, 792, 1);
    const std::string text = PdfText(pdf);
    for (const std::string& expected : std::vector<std::string>{
             std::string(kReportDate) + " " + std::string(kReportTime), "Page 1",
             "Extension of Time to File Control Report", "( " + OutFile() + " )",
             "Submit the above transmittal to the IRS FIRE System", "Client ID Client (Filer) Name Taxpayer ID",
             "Transmitter Control Code (TCC): 22K07", "Total Filers: 2", "File Record Count: 6",
             "Pier Filing Services", "DOCUMENTS REQUESTED: - 1097/1098/1099/3921/3922/W-2G - 5498 - 1094/1095-C",
             "FOR TRANSMITTER'S USE", "Date Submitted:", "IRS File Name:"}) {
        EXPECT_NE(text.find(expected + " "), std::string::npos) << expected << "\nin: " << text;
    }
    EXPECT_EQ(text.find("ZETA"), std::string::npos);
    // The detail lines: ID, NAME (cut to its 40 characters), TIN.
    EXPECT_EQ(LineOf(pages[0], "ACME"), "ACME Acme Widgets, Inc. 123456789");
    EXPECT_EQ(LineOf(pages[0], "NORD"), "NORD Nordic Trading and Shipping Aktiebolag o");
    // The detail lines in Client ID order.
    const test_pdf::Word* acme = pages[0].Find("ACME");
    const test_pdf::Word* nord = pages[0].Find("NORD");
    ASSERT_TRUE(acme != nullptr && nord != nullptr);
    EXPECT_LT(acme->YMin, nord->YMin);

    // Everything borrowed is put back.
    EXPECT_EQ(dm_->WorkTable().GetTableName(), "WORKTABLE");
    EXPECT_FALSE(dm_->WorkTable().Active());
    EXPECT_FALSE(MemoryTableExists());
    EXPECT_EQ(mainWindow_.Calls().back(), "SetBusyCursor(0)");
}

// The report printer of the print method when it is installed, the default
// printer when it is not; Cancel in the setup prints nothing (the file
// stays written).
TEST_F(ExtensionOfTimeTest, TheReportGoesToTheReportPrinterOrTheDefault) {
    struct Case {
        const char* what;
        const char* preferred;
        bool cancel;
        bool pdfPrinter;
    };
    const Case cases[] = {
        {"installed", "Dots", false, false},
        {"not installed", "Gone Printer", false, true},
        {"setup cancelled", "Office Laser", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program_.PrefLaserReportPrinter = c.preferred;
        std::filesystem::remove_all(program_.PdfFolder);
        std::filesystem::create_directories(program_.PdfFolder);
        MakeWindow();
        CheckGoldenSelection();
        printer_->Refresh();
        const int named = PrinterIndex(c.preferred);
        const int offered = named >= 0 ? named : printer_->Printers().DefaultIndex();
        const size_t traysBefore = Trays().size();
        ClickOk(outFolder_, DialogResult::Yes,
                [&] { ExpectPrinterSetup(offered, c.cancel ? std::nullopt : std::optional<int>(offered)); });
        EXPECT_TRUE(std::filesystem::exists(OutFile()));
        EXPECT_EQ(std::filesystem::exists(ReportPdf(c.pdfPrinter)), !c.cancel);
        if (c.cancel) {
            for (size_t i = traysBefore; i < Trays().size(); ++i) EXPECT_TRUE(Trays()[i].first.empty());
        } else {
            EXPECT_EQ(Trays().back().second, printer_->Printers().Names()[static_cast<size_t>(offered)]);
        }
        EXPECT_FALSE(MemoryTableExists());
        EXPECT_EQ(FromQString(window_->CancelButton().text()), "Close");
        window_.reset();
    }
}

// A checked filer that left the Client table after the list was read is
// named in a warning and taken off the list; the file, the counts and the
// report hold only what was written. With none left, nothing is written
// and the old file stays.
TEST_F(ExtensionOfTimeTest, FilersNoLongerOnFileAreNamedAndNotCounted) {
    MakeWindow();
    ToggleType(1);
    ToggleType(2);
    QTest::mouseClick(&window_->SelectAllButton(), Qt::LeftButton);
    EXPECT_EQ(window_->RecordCount(), 6);
    DeleteFiler("NORD");
    ClickOk(outFolder_, DialogResult::Yes, [&] {
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Warning,
                                        "The following clients are no longer on file and were left out of "
                                        "IRS8809:\r\rNORD",
                                        DialogButtons::Ok),
            DialogResult::Ok);
        ExpectPrinterSetup(PrinterIndex("Office Laser"), PrinterIndex("Office Laser"));
    });

    const std::vector<std::string> lines = testing::FileLines(testing::ReadWholeFile(OutFile()).value_or(""));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(testing::RecordField(lines[0], "tin") + testing::RecordField(lines[0], "document"), "1234567892");
    EXPECT_EQ(testing::RecordField(lines[3], "tin") + testing::RecordField(lines[3], "document"), "5554433333");
    EXPECT_EQ(window_->RecordCount(), 4);
    EXPECT_EQ(Panes(), "Total clients selected = 2 | Extension file record count = 4");
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"ACME", "ZETA"}));
    const std::string text = PdfText(ReportPdf());
    EXPECT_NE(text.find("Total Filers: 2 "), std::string::npos) << text;
    EXPECT_NE(text.find("File Record Count: 4 "), std::string::npos) << text;
    EXPECT_EQ(text.find("NORD"), std::string::npos) << text;

    // Every checked filer gone: nothing written, the old file as it was.
    DeleteFiler("ACME");
    DeleteFiler("ZETA");
    const std::string old = testing::ReadWholeFile(OutFile()).value_or("");
    const size_t traysBefore = Trays().size();
    ClickOk(outFolder_, DialogResult::Yes, [&] {
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Warning,
                                        "The following clients are no longer on file and were left out of "
                                        "IRS8809:\r\rACME\rZETA\r\rNo transmittal was written.",
                                        DialogButtons::Ok),
            DialogResult::Ok);
    });
    EXPECT_EQ(testing::ReadWholeFile(OutFile()).value_or(""), old);
    EXPECT_TRUE(ListedIds().empty());
    EXPECT_EQ(Panes(), "Total clients selected = 0 | Extension file record count = 0");
    EXPECT_FALSE(window_->OkButton().isEnabled());
    EXPECT_EQ(Trays().size(), traysBefore);
    EXPECT_EQ(FromQString(window_->CancelButton().text()), "Close");
}

// A write that fails leaves the old file byte for byte (or no file), shows
// the system's error, prints no report (no printer setup is asked), puts
// the Client index back and offers "Close".
TEST_F(ExtensionOfTimeTest, AFailedWriteKeepsTheOldFileAndPrintsNoReport) {
    struct Case {
        const char* what;
        bool folderIsAFile;
    };
    const Case cases[] = {{"the folder is a file", true}, {"the disk refuses the bytes", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = c.folderIsAFile ? folder_.File("plain-file") : outFolder_;
        const std::string target = (std::filesystem::path(folder) / "IRS8809").string();
        const std::string old = "OLD TRANSMITTAL\r\n";
        {
            std::ofstream out(c.folderIsAFile ? folder : target, std::ios::binary | std::ios::trunc);
            out << old;
        }
        const std::string action = c.folderIsAFile ? "Cannot create file \"" : "Cannot write file \"";
        ErrorPrefixDialogs dialogs(dialogs_, action + target + ".tmp-");
        dialogsInUse_ = &dialogs;
        MakeWindow();
        // Enough records to pass the limit: three filers, eight types.
        for (int type = 1; type < 9; ++type) ToggleType(type);
        QTest::mouseClick(&window_->SelectAllButton(), Qt::LeftButton);
        dm_->Client().SetIndexName("IX_TIN");
        {
            std::optional<FileSizeLimit> limit;
            if (!c.folderIsAFile) limit.emplace(2048);
            ClickOk(folder, DialogResult::Yes);
        }
        EXPECT_EQ(dialogs.errors.size(), 1u);
        EXPECT_EQ(testing::ReadWholeFile(c.folderIsAFile ? folder : target).value_or(""), old);
        if (!c.folderIsAFile) {
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outFolder_),
                                    std::filesystem::directory_iterator()),
                      1);
        }
        EXPECT_FALSE(std::filesystem::exists(ReportPdf()));
        EXPECT_FALSE(TrayShows("Transmittal successfully written to"));
        EXPECT_FALSE(TrayShows("Control Report is printing on"));
        EXPECT_EQ(dm_->Client().GetIndexName(), "IX_TIN");
        EXPECT_EQ(FromQString(window_->CancelButton().text()), "Close");
        window_.reset();
        dialogsInUse_ = &dialogs_;
    }
}

// A memory table that cannot be made (one of the same name is open
// elsewhere) is named in the error box; nothing prints, the work table is
// its own again.
TEST_F(ExtensionOfTimeTest, AMemoryTableThatCannotBeMadeIsNamed) {
    zod::TZODTable blocking;
    blocking.SetInMemory(true);
    blocking.SetTableName(std::string(kTableName));
    blocking.FieldDefs().Add("X", platform::ftString, 4);
    blocking.CreateTable();
    blocking.Open();
    ErrorPrefixDialogs dialogs(dialogs_, "Error creating memory table 00004242E\r\n\r\n");
    dialogsInUse_ = &dialogs;
    MakeWindow();
    CheckGoldenSelection();
    ClickOk(outFolder_, DialogResult::Yes,
            [&] { ExpectPrinterSetup(PrinterIndex("Office Laser"), PrinterIndex("Office Laser")); });
    blocking.Close();
    blocking.DeleteTable();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].back(), '.') << dialogs.errors[0];
    EXPECT_FALSE(std::filesystem::exists(ReportPdf()));
    EXPECT_EQ(dm_->WorkTable().GetTableName(), "WORKTABLE");
    EXPECT_TRUE(std::filesystem::exists(OutFile()));
    window_.reset();
    dialogsInUse_ = &dialogs_;
}

// The report alone: printed when it has no rows (the file name blank:
// "( IRS8809 )"), and over several pages in Client ID order whatever order
// the rows come in, the page header on every page and the summary once at
// the end.
TEST_F(ExtensionOfTimeTest, TheControlReportPrintsEmptyAndOverSeveralPages) {
    struct Case {
        const char* what;
        int rows;
        std::string fileName;
    };
    const Case cases[] = {{"no rows", 0, ""}, {"seventy rows", 70, "/data/IRS/IRS8809"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExtensionReportJob job;
        job.FileName = c.fileName;
        job.RecordCount = c.rows;
        job.Documents = {"5498"};
        job.Tcc = "22K07";
        job.TransmitterName = "Pier Filing Services";
        for (int i = c.rows; i >= 1; --i) {
            const std::string number = std::to_string(1000 + i).substr(1);
            job.Rows.push_back({"F" + number, "Filer " + number, "100000" + number});
        }
        const int laser = PrinterIndex("Office Laser");
        ExpectPrinterSetup(laser, laser);
        ASSERT_TRUE(PrintExtensionControlReport(Services(), job));
        const std::vector<test_pdf::Page> pages = test_pdf::Pages(ReportPdf());
        ASSERT_FALSE(pages.empty());
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            EXPECT_EQ(LineOf(pages[p], "Page"), "01/31/2025 10:15:00 AM Page " + std::to_string(p + 1));
            EXPECT_EQ(LineOf(pages[p], "Control"), "Extension of Time to File Control Report");
            EXPECT_EQ(LineOf(pages[p], "(").find(c.fileName.empty() ? "( IRS8809 )" : "( " + c.fileName + " )"), 0u);
            EXPECT_EQ(pages[p].Find("Filers:") != nullptr, p + 1 == pages.size());
        }
        EXPECT_EQ(LineOf(pages.back(), "Filers:"), "Total Filers: " + std::to_string(c.rows));
        if (c.rows == 0) {
            EXPECT_EQ(pages.size(), 1u);
            EXPECT_EQ(pages[0].Find("F001"), nullptr);
            continue;
        }
        EXPECT_GE(pages.size(), 2u);
        // Client ID order down the pages.
        std::vector<std::string> ids;
        for (const test_pdf::Page& page : pages) {
            std::vector<const test_pdf::Word*> column;
            for (const test_pdf::Word& word : page.Words) {
                const bool id = word.Text.size() == 4 && word.Text[0] == 'F' &&
                                std::isdigit(static_cast<unsigned char>(word.Text[1])) != 0;
                if (id) column.push_back(&word);
            }
            std::sort(column.begin(), column.end(),
                      [](const test_pdf::Word* a, const test_pdf::Word* b) { return a->YMin < b->YMin; });
            for (const test_pdf::Word* word : column) ids.push_back(word->Text);
        }
        ASSERT_EQ(ids.size(), 70u);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        EXPECT_EQ(ids.front(), "F001");
        EXPECT_FALSE(MemoryTableExists());
    }
}

// Help shows the window's topic; closing hides the tray message and closes
// the work query.
TEST_F(ExtensionOfTimeTest, HelpShowsItsTopicAndClosingTidiesUp) {
    MakeWindow();
    QTest::mouseClick(&window_->HelpButton(), Qt::LeftButton);
    EXPECT_EQ(helpTopics_, (std::vector<int32_t>{3690}));
    CheckGoldenSelection();
    ClickOk(outFolder_, DialogResult::No);
    ASSERT_TRUE(TrayShows("Transmittal successfully written to"));
    QTest::mouseClick(&window_->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(Trays().back(), (std::pair<std::string, std::string>{}));
    EXPECT_FALSE(dm_->ZODWorkQuery().Active());
}

// The command: without a control code the missing information is named
// and the transmitter window opens instead; with TCC42 only the window
// shows modally and the requests go under TCC42.
TEST_F(ExtensionOfTimeTest, TheCommandNeedsAControlCode) {
    struct Case {
        const char* what;
        std::optional<std::pair<const char*, const char*>> codes; // nullopt: no transmitter row
    };
    const Case missing[] = {
        {"both blank", std::pair{"", ""}},
        {"both only blanks", std::pair{"   ", "  "}},
        {"no transmitter row", std::nullopt},
    };
    for (const Case& c : missing) {
        SCOPED_TRACE(c.what);
        if (c.codes) {
            StoreTransmitter(c.codes->first, c.codes->second);
        } else {
            dm_->Transmitter().First();
            while (!dm_->Transmitter().IsEmpty()) dm_->Transmitter().Delete();
        }
        int transmitterCommands = 0;
        testing::ExpectErrorBox(dialogs_, "The following required information is missing:\r\rTransmitter Control "
                                          "Code (TCC)\r\rPlease correct and try again");
        RunExtensionOfTime(Services(), [&] { ++transmitterCommands; });
        EXPECT_EQ(transmitterCommands, 1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    StoreTransmitter("", "44X11");
    bool shown = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* window = dynamic_cast<TfmExtensionOfTime*>(modal);
        ASSERT_NE(window, nullptr);
        shown = true;
        EXPECT_EQ(FromQString(window->findChild<QLabel*>(QStringLiteral("TCC"))->text()), "44X11");
        QListWidget& types = window->TypeList();
        QTest::mouseClick(types.viewport(), Qt::LeftButton, {}, types.visualItemRect(types.item(3)).center());
        QTest::keyClick(&types, Qt::Key_Space);
        QTest::mouseClick(&window->SelectAllButton(), Qt::LeftButton);
        dialogs_.ExpectFolder(TfmExtensionOfTime::kFolderDialogTitle, window->StartFolder(), outFolder_);
        dialogs_.ExpectMessageBox(TfmExtensionOfTime::kReportQuestion, TfmExtensionOfTime::kCaption,
                                  DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        ExpectPrinterSetup(PrinterIndex("Office Laser"), PrinterIndex("Office Laser"));
        QTest::mouseClick(&window->OkButton(), Qt::LeftButton);
        QTest::mouseClick(&window->CancelButton(), Qt::LeftButton);
    });
    RunExtensionOfTime(Services(), [] { ADD_FAILURE() << "the transmitter window opened"; });
    EXPECT_TRUE(shown);
    const std::vector<std::string> lines = testing::FileLines(testing::ReadWholeFile(OutFile()).value_or(""));
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_EQ(testing::RecordField(line, "tcc"), "44X11");
        EXPECT_EQ(testing::RecordField(line, "document"), "4");
    }
    // The report names the code the file went under.
    EXPECT_NE(PdfText(ReportPdf()).find("Transmitter Control Code (TCC): 44X11 "), std::string::npos);
}

} // namespace
} // namespace extension_of_time_test
} // namespace clients
